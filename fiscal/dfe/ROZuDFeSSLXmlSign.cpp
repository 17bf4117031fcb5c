/*
 * Edits and reads signed XML as plain text for the signature back-ends, by searching for tags and
 * without an XML parser. InserirModeloAssinatura prepares a document for signing with the facade's
 * SSLDgst, AjustarXMLAssinado tidies a text already signed, and DigestDoXMLAssinado tells which
 * digest a signature uses. Because the searches match exact text, tags with a prefix or added
 * attributes are not found. Signing, validating and verifying throw until a back-end overrides
 * them.
 */
#include "fiscal/dfe/ROZuDFeSSLXmlSign.h"

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* NamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";
// RFC 4051: the additional signature methods (rsa-sha256, rsa-sha512).
constexpr const char* NamespaceDSigMore = "http://www.w3.org/2001/04/xmldsig-more#";

struct MetodoAssinatura {
    const char* Nome;
    TSSLDgst Digest;
};

// Names are in lower case because DigestDoXMLAssinado lowers the text's name before comparing; a
// new entry must be too.
constexpr MetodoAssinatura Metodos[] = {
    {"rsa-sha1", dgstSHA1},
    {"rsa-sha256", dgstSHA256},
    {"rsa-sha512", dgstSHA512},
};

// Replaces the content between the end of the opening tag found at Abre and the closing tag found at Fecha.
std::string TrocarConteudo(const std::string& XML, size_t Abre, size_t TamanhoAbre, size_t Fecha,
                           const std::string& Conteudo) {
    return XML.substr(0, Abre + TamanhoAbre) + Conteudo + XML.substr(Fecha);
}

}  // namespace

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&) {
    throw VIVOvOVaRuruvizir(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro) {
    // Emptied before the throw, so the caller does not keep a message from an earlier call.
    MsgErro.clear();
    throw VIVOvOVaRuruvizir("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& MsgErro, std::string& DigestValue,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&) {
    MsgErro.clear();
    DigestValue.clear();
    throw VIVOvOVaRuruvizir("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

std::string TDFeSSLXmlSignClass::InserirModeloAssinatura(const std::string& XML, bool ComX509Data,
                                                         const std::string& IdAttr, const std::string& IdSignature,
                                                         const std::string& docElement) const {
    const std::string URI = ExtrairURIAssinatura(XML, docElement, IdAttr);
    const std::string fechamento = "</" + docElement + ">";
    // The last closing tag is taken, so an inner element of the same name does not receive the
    // signature: "<a><b/></a>" becomes "<a><b/>", the template, "</a>".
    const size_t pos = XML.rfind(fechamento);
    if (pos == std::string::npos) throw VIVOvOVaRuruvizir("Não encontrei final do elemento: " + fechamento);
    return XML.substr(0, pos) + ModeloAssinaturaXML(URI, ComX509Data, IdSignature, FpDFeSSL.SSLDgst) + XML.substr(pos);
}

std::string TDFeSSLXmlSignClass::AjustarXMLAssinado(const std::string& XML, const std::string& X509DER) {
    std::string r = XMLDeclaraUTF8(XML) ? XML : RetirarDeclaracaoXML(XML);
    // Line breaks go from the whole document, not just from the signature.
    r = StringReplace(StringReplace(r, "\n", ""), "\r", "");

    // Works on the last signature in the text. The opening tags below are searched from here on,
    // which leaves the certificates of earlier signatures alone.
    const size_t valor = r.rfind("<SignatureValue>");
    if (valor != std::string::npos) {
        if (!X509DER.empty()) {
            const std::string certificado = "<X509Certificate>" + X509DER + "</X509Certificate>";
            const size_t dados = r.find("<X509Data>", valor);
            const size_t fimDados = r.rfind("</X509Data>");
            const size_t chave = r.find("<KeyInfo>", valor);
            const size_t fimChave = r.rfind("</KeyInfo>");
            // The 10 and 9 are the lengths of "<X509Data>" and "<KeyInfo>". An existing X509Data
            // has its content replaced; otherwise the whole content of KeyInfo gives way to a new
            // X509Data. With neither, no certificate is inserted.
            if (dados != std::string::npos && fimDados != std::string::npos && fimDados > dados)
                r = TrocarConteudo(r, dados, 10, fimDados, certificado);
            else if (chave != std::string::npos && fimChave != std::string::npos && fimChave > chave)
                r = TrocarConteudo(r, chave, 9, fimChave, "<X509Data>" + certificado + "</X509Data>");
        } else {
            // An outside signer may write the whole chain; the signer's certificate is the last one.
            const size_t primeiro = r.find("<X509Certificate>", valor);
            // Erases from the first certificate up to the start of the last: of A, B and C only C
            // stays. With a single one both positions are equal and nothing is erased.
            if (primeiro != std::string::npos) r.erase(primeiro, r.rfind("<X509Certificate>") - primeiro);
        }
    }

    const size_t inicio = r.rfind("<SignatureValue>");
    const size_t fim = inicio == std::string::npos ? std::string::npos : r.find("</KeyInfo>", inicio);
    // Each space in the range goes, those inside tags included, which joins Base64 text split by
    // blanks. When either mark is missing the text stays as it is.
    if (fim != std::string::npos)
        r = r.substr(0, inicio) + StringReplace(r.substr(inicio, fim - inicio), " ", "") + r.substr(fim);
    return r;
}

TSSLDgst TDFeSSLXmlSignClass::DigestDoXMLAssinado(const std::string& XML) {
    std::string valor;
    if (const size_t metodo = XML.find("SignatureMethod"); metodo != std::string::npos) {
        const std::string atributo = "Algorithm=\"";
        const size_t inicio = XML.find(atributo, metodo);
        // A missing attribute carries npos on to fim, so valor stays empty and the search ends in
        // the first error below.
        const size_t fim = inicio == std::string::npos ? inicio : XML.find('"', inicio + atributo.size());
        if (fim != std::string::npos) valor = XML.substr(inicio + atributo.size(), fim - inicio - atributo.size());
    }
    std::string nome;
    bool achou = false;
    for (const std::string ns : {NamespaceDSig, NamespaceDSigMore}) {
        // With position 0, rfind only tests whether valor starts with the namespace. The rest is
        // the method name: the xmldsig-more namespace followed by "RSA-SHA256" leaves
        // "rsa-sha256", which the table maps to dgstSHA256.
        if (valor.rfind(ns, 0) == 0) {
            nome = LowerCase(valor.substr(ns.size()));
            achou = true;
            break;
        }
    }
    if (!achou) throw VIVOvOVaRuruvizir("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
    for (const auto& m : Metodos)
        if (nome == m.Nome) return m.Digest;
    throw VIVOvOVaRuruvizir("Digest Algorithm, \"" + nome + "\" não suportado");
}
