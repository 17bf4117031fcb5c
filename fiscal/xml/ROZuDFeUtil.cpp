/*
 * Helpers around signed fiscal XML: they write an empty signature block, read the identifier it
 * refers to, cut one element out of a larger text, hash data with a key, and complete the city of
 * an address. The hash functions all end in HashBase64, the file one by way of the stream one. The
 * city functions take the first match of the IBGE query, and MunicipioUFDoEndereco chooses between
 * searching by code and by name.
 */
#include "fiscal/xml/ROZuDFeUtil.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <tuple>

#include "fiscal/xml/ConsultaIBGE.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* NamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* C14N10 = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* Envelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// One row ties a digest kind to both its signature and its digest algorithm, so the two methods in
// a template always match.
struct AlgoritmosDigest {
    TSSLDgst Digest;
    const char* Assinatura;
    const char* Resumo;
};

// Any digest kind without a row signs with RSA-SHA1.
constexpr AlgoritmosDigest Algoritmos[] = {
    {dgstSHA1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
    {dgstSHA256, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"},
    {dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512"},
};

std::string Metodo(const char* elemento, const char* algoritmo) {
    return std::string("<") + elemento + " Algorithm=\"" + algoritmo + "\" />";
}

// The text leaves UTF-8 before hashing, so accented letters give another hash than their UTF-8
// bytes would; plain ASCII is unaffected.
std::string HashBase64(const std::string& texto) { return CodificarBase64(SHA1Texto(Utf8ParaAnsi(texto))); }

}  // namespace

bool XMLPossuiAssinatura(const std::string& XML) { return LowerCase(XML).find("<signature") != std::string::npos; }

std::string ModeloAssinaturaXML(const std::string& URI, bool ComX509Data, const std::string& AtributosSignature,
                                TSSLDgst Digest) {
    // The first row is the fallback, so SHA-1 must stay at the top of the table.
    const AlgoritmosDigest* alg = &Algoritmos[0];
    for (const auto& a : Algoritmos)
        if (a.Digest == Digest) alg = &a;
    // AtributosSignature follows the closing quote directly, so the caller's text must begin with
    // a blank.
    std::string r = std::string("<Signature xmlns=\"") + NamespaceDSig + "\"" + AtributosSignature + ">";
    r += "<SignedInfo>";
    r += Metodo("CanonicalizationMethod", C14N10);
    r += Metodo("SignatureMethod", alg->Assinatura);
    // An empty reference means the whole document in XML signatures; otherwise the identifier gets
    // a # in front.
    r += "<Reference URI=\"" + (URI.empty() ? std::string() : "#" + URI) + "\">";
    // The enveloped transform takes the signature itself out of the digested content, and it must
    // precede canonicalization, whose output is what gets digested.
    r += "<Transforms>" + Metodo("Transform", Envelopada) + Metodo("Transform", C14N10) + "</Transforms>";
    r += Metodo("DigestMethod", alg->Resumo);
    r += "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>";
    if (ComX509Data) r += "<X509Data><X509Certificate></X509Certificate></X509Data>";
    r += "</KeyInfo></Signature>";
    return r;
}

std::string ExtrairURIAssinatura(const std::string& XML, const std::string& DocElement, const std::string& IdAttr) {
    const std::string atributo = IdAttr.empty() ? "Id" : IdAttr;
    size_t inicio = 0;
    if (!DocElement.empty()) {
        inicio = XML.find("<" + DocElement);
        if (inicio == std::string::npos) return "";
    }
    // The search runs from the element to the end of the text, not just within its opening tag, so
    // an identifier of a later element is returned when this one has none. A missing element or
    // attribute gives an empty text, while a missing quote raises.
    size_t pos = XML.find(atributo + "=", inicio);
    if (pos == std::string::npos) return "";
    size_t aspas1 = XML.find('"', pos + 2);
    if (aspas1 == std::string::npos) throw VIVOvOVaRuruvizir("Não encontrei inicio do URI: aspas inicial");
    size_t aspas2 = XML.find('"', aspas1 + 1);
    if (aspas2 == std::string::npos) throw VIVOvOVaRuruvizir("Não encontrei inicio do URI: aspas final");
    return XML.substr(aspas1 + 1, aspas2 - aspas1 - 1);
}

std::string HashCSRT(const std::string& CSRT, const std::string& Chave) { return HashBase64(CSRT + Chave); }

std::string HashDadosComChave(std::istream& Dados, const std::string& Prefixo) {
    // A stream already read to its end is in a failed state in which seekg does nothing, so the
    // state is cleared before rewinding.
    Dados.clear();
    Dados.seekg(0, std::ios::beg);
    std::string bytes((std::istreambuf_iterator<char>(Dados)), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw VIVOvOVaRuruvizir("Dados não especificados");
    // The prefix and the Base64 text are hashed as text of the code page, like the key-bearing hash above.
    return HashBase64(Prefixo + CodificarBase64(bytes));
}

std::string HashArquivoComChave(const std::string& Arquivo, const std::string& Prefixo) {
    if (Arquivo.empty()) throw VIVOvOVaRuruvizir("Path Arquivo não especificados");
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing its own exception; a folder is
    // refused here too.
    if (!std::filesystem::is_regular_file(Arquivo, ec))
        throw VIVOvOVaRuruvizir("Arquivo:  " + Arquivo + "não encontrado");
    std::ifstream f(Arquivo, std::ios::binary);
    if (!f) throw VIVOvOVaRuruvizir("Arquivo:  " + Arquivo + "não encontrado");
    return HashDadosComChave(f, Prefixo);
}

std::string ExtrairDocumentoXML(const std::string& XML, const std::string& Tag, const std::string& Namespace,
                                bool ParaAssinatura) {
    // The declaration is the first processing instruction, when it is named xml: any other belongs to the content.
    std::string declaracao;
    const size_t d1 = XML.find("<?");
    // The character after the name must be a blank or control character, so an xml-stylesheet
    // instruction is not taken for the declaration. The length test guards that index.
    if (d1 != std::string::npos && XML.compare(d1, 5, "<?xml") == 0 && d1 + 5 < XML.size() &&
        static_cast<unsigned char>(XML[d1 + 5]) <= 32) {
        const size_t d2 = XML.find("?>", d1 + 2);
        if (d2 != std::string::npos) declaracao = XML.substr(d1, d2 + 2 - d1);
    }
    if (Tag.empty()) return "";

    // The document element is looked for in the content only: a copy in a comment or a CDATA section before it is
    // no document. It is copied as it stands, its CDATA sections included.
    const TXmlParaCopia xml = XmlParaCopia(XML, ParaAssinatura);
    std::string resultado;
    auto [inicio, fim] = LugarDoElementoComNamespace(xml.Busca, Tag);
    // A signature covers the element as it stands, in the namespaces it is in, wherever they are declared: the
    // element without a declaration of its own is cut as it stands too.
    if (ParaAssinatura && inicio == std::string::npos)
        std::tie(inicio, fim) = LugarDoElemento(xml.Busca, Tag, false, true);
    if (ParaAssinatura && inicio == std::string::npos)
        std::tie(inicio, fim) = LugarDoElemento(xml.Busca, Tag, true, true);
    if (inicio != std::string::npos) {
        // The positions were found in Busca but cut from Texto, so the two texts must match
        // character for character.
        resultado = xml.Texto.substr(inicio, fim - inicio);
        // The insertion point is the end of the element's name, index 4 for an element named NFe,
        // so the added attributes come before its own.
        if (ParaAssinatura)
            resultado.insert(resultado.find_first_of(" \t\r\n/>"), AtributosHerdados(xml.Busca, inicio));
    } else {
        // Last resort: the element is rebuilt round its content, and its new opening tag carries
        // only the given namespace, none of the attributes it had.
        std::string conteudo = LerConteudoTag(XML, Tag, false, false, true);
        if (conteudo.empty()) conteudo = LerConteudoTag(XML, Tag, false, true, true);
        if (!conteudo.empty()) resultado = "<" + Tag + " xmlns=\"" + Namespace + "\">" + conteudo + "</" + Tag + ">";
    }
    // The declaration goes back only in front of a result, so nothing found stays an empty text.
    return resultado.empty() ? "" : declaracao + resultado;
}

std::string MunicipioDoCodigoIBGE(int cMun, std::string& UF, const std::string& PastaCache) {
    // Cleared first, so a failed query does not leave the caller with an earlier state.
    UF.clear();
    IConsultaIBGE& consulta = ObterConsultaIBGE(PastaCache);
    if (consulta.BuscarPorCodigo(cMun) <= 0 || consulta.CidadesEncontradas().empty()) return "";
    const TCidadeConsultaIBGE& cidade = consulta.CidadesEncontradas().front();
    UF = cidade.UF;
    return cidade.Municipio;
}

int CodigoIBGEDoMunicipio(const std::string& Municipio, const std::string& UF, const std::string& PastaCache) {
    IConsultaIBGE& consulta = ObterConsultaIBGE(PastaCache);
    if (consulta.BuscarPorNome(Municipio, UF, false) <= 0 || consulta.CidadesEncontradas().empty()) return 0;
    return consulta.CidadesEncontradas().front().CodMunicipio;
}

TMunicipioUF MunicipioUFDoEndereco(bool NoBrasil, const TMunicipioUF& Endereco, bool Completar,
                                   const std::string& PastaCache) {
    // An address abroad is replaced whole by the fixed values, whatever was passed, and neither
    // query below runs for it.
    TMunicipioUF r = NoBrasil ? Endereco : TMunicipioUF{CodigoMunicipioExterior, "EXTERIOR", "EX"};
    if (!Completar) return r;
    // A missing code is sought by name and state; only when there is a code is a missing name
    // sought by it.
    if (r.cMun == 0 && r.xMun != "EXTERIOR") {
        r.cMun = CodigoIBGEDoMunicipio(r.xMun, r.UF, PastaCache);
    } else if (r.xMun.empty() && r.cMun != CodigoMunicipioExterior) {
        std::string uf;
        r.xMun = MunicipioDoCodigoIBGE(r.cMun, uf, PastaCache);
        // The state found with the code replaces the one passed; when the query finds nothing,
        // name and state both end up empty.
        r.UF = uf;
    }
    return r;
}
