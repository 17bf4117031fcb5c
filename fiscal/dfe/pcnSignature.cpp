/*
 * Reads the values of an XML signature out of a document and writes the whole Signature element
 * back from them. Ler takes them from the reader's current group under the prefix found there,
 * while LerValoresAssinatura takes them from a signed text by unprefixed names. GerarXML rebuilds
 * the block in the object's own Gerador, and EscreverEm runs it and appends the result to a
 * document's writer. DeveGerarAssinatura is a separate decision that works on the three values
 * alone. No digest or signature is computed here.
 */
#include "fiscal/dfe/pcnSignature.h"

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/TextUtil.h"

namespace {

const std::string NamespaceDSigGrupo = "http://www.w3.org/2000/09/xmldsig#";
const std::string C14N10 = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const std::string RSASHA1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const std::string Envelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
const std::string SHA1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// Ler and GerarXML both take the element names from these layouts, so a changed TAG affects
// reading and writing together.
constexpr TCampoLayout CampoDigestValue{"XS17", "DigestValue", tcStr, 0, 999, 1, "Digest Value"};
constexpr TCampoLayout CampoSignatureValue{"XS18", "SignatureValue", tcStr, 0, 999, 1, "Signature Value"};
constexpr TCampoLayout CampoX509Certificate{"XS21", "X509Certificate", tcStr, 0, 999, 1, "X509 Certificate"};

// The self-closing elements go through the group call and so raise the indentation level like an opening tag;
// these tags (with the block's prefix) are written one level less deep to keep the indented block aligned.
std::string TagsUmNivelAcima(const std::string& Prefixo) {
    // With the prefix "ds:" the list begins "|ds:Reference URI|ds:SignatureMethod|" and ends
    // "|/ds:Transforms|/ds:Reference|"; in a closing tag the slash comes before the prefix.
    std::string lista = "|";
    for (const char* tag : {"Reference URI", "SignatureMethod", "Transform Algorithm=\"http://www.w3.org/TR"})
        lista += Prefixo + tag + "|";
    for (const char* tag : {"Transforms", "Reference"}) lista += "/" + Prefixo + tag + "|";
    return lista;
}

// The prefix of the first Signature element of the text ("ds" of "<ds:Signature "), '' when the first one has
// none or there is none.
std::string PrefixoDaAssinatura(const std::string& Texto) {
    for (size_t p = Texto.find("Signature"); p != std::string::npos; p = Texto.find("Signature", p + 1)) {
        const size_t fim = p + 9;
        // The 9 is the length of "Signature". The name must end there, at ">" or at a blank, so
        // SignatureValue and SignatureMethod are passed over.
        if (fim >= Texto.size() || (Texto[fim] != '>' && static_cast<unsigned char>(Texto[fim]) > ' ')) continue;
        // An unprefixed opening tag settles the answer, even if a prefixed signature follows later
        // in the text.
        if (p > 0 && Texto[p - 1] == '<') return "";
        if (p == 0 || Texto[p - 1] != ':') continue;
        size_t inicio = p - 1;
        // Walks back from the colon to the start of the prefix. In "<ds:Signature>" p is 4 and
        // inicio goes from 3 to 1, which gives the two characters "ds". A closing tag stops at its
        // slash, fails the test for "<" below, and the search goes on.
        while (inicio > 0 && Texto[inicio - 1] != '<' && Texto[inicio - 1] != '/' &&
               static_cast<unsigned char>(Texto[inicio - 1]) > ' ')
            --inicio;
        if (inicio > 0 && Texto[inicio - 1] == '<' && inicio < p - 1) return Texto.substr(inicio, p - 1 - inicio);
    }
    return "";
}

// An element with only an Algorithm attribute, self-closing.
std::string Algoritmo(const std::string& Elemento, const std::string& Identificador) {
    return Elemento + " Algorithm=\"" + Identificador + "\"/";
}

}  // namespace

// Gerador is left alone, so its options and the last block it wrote remain.
void TSignature::Clear() {
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
    Prefixo.clear();
    Lida = false;
}

void TSignature::Assign(const TSignature& Origem) {
    URI = Origem.URI;
    DigestValue = Origem.DigestValue;
    SignatureValue = Origem.SignatureValue;
    X509Certificate = Origem.X509Certificate;
    Prefixo = Origem.Prefixo;
    Lida = Origem.Lida;
}

void TSignature::Ler(TLeitor& Leitor) {
    // Has to come first, because the element names looked up below are qualified with this prefix.
    Prefixo = PrefixoDaAssinatura(Leitor.Grupo);
    const std::string p = Prefixo.empty() ? "" : Prefixo + ":";
    URI = Leitor.rAtributo("URI=", p + "Reference").ToString();
    DigestValue = Leitor.rCampo(tcStr, p + CampoDigestValue.TAG).ToString();
    SignatureValue = Leitor.rCampo(tcStr, p + CampoSignatureValue.TAG).ToString();
    X509Certificate = Leitor.rCampo(tcStr, p + CampoX509Certificate.TAG).ToString();
    // SignatureValue alone decides; a digest or certificate without it does not count as a
    // signature read.
    Lida = !SignatureValue.empty();
}

void LerValoresAssinatura(const std::string& XMLAssinado, TSignature& Assinatura) {
    TLeitor leitor;
    leitor.Arquivo = XMLAssinado;
    if (leitor.rExtrai(1, "Signature").empty()) return;
    // Prefixo and Lida are not touched by this function and keep what the object held before.
    Assinatura.URI = leitor.rAtributo("Reference URI=").ToString();
    Assinatura.DigestValue = leitor.rCampo(tcStr, "DigestValue").ToString();
    Assinatura.SignatureValue = leitor.rCampo(tcStr, "SignatureValue").ToString();
    Assinatura.X509Certificate = leitor.rCampo(tcStr, "X509Certificate").ToString();
}

bool TSignature::GerarXML() {
    ReiniciarGerador(Gerador);
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // Set again at each generation, since Prefixo may have changed; the list on the next line must
    // be built with the same prefix.
    Gerador.Prefixo = Prefixo.empty() ? "" : Prefixo + ":";
    Gerador.IgnorarTagIdentacao = TagsUmNivelAcima(Gerador.Prefixo);

    // The Base64 values skip the text filter, which would turn the line breaks some certificates carry into ";".
    const std::string declaracao = Prefixo.empty() ? "xmlns" : "xmlns:" + Prefixo;
    // With Prefixo "ds" the declaration is "xmlns:ds", otherwise the default "xmlns"; the elements
    // inside inherit it.
    Gerador.wGrupo("Signature " + declaracao + "=\"" + NamespaceDSigGrupo + "\"", "XS01");
    // XML-DSig fixes the order of the elements in SignedInfo, and SignatureValue covers their
    // canonical form, so moving or renaming one would invalidate the signature.
    Gerador.wGrupo("SignedInfo", "XS02");
    Gerador.wGrupo(Algoritmo("CanonicalizationMethod", C14N10), "XS03");
    Gerador.wGrupo(Algoritmo("SignatureMethod", RSASHA1), "XS05");
    Gerador.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
    Gerador.wGrupo("Transforms", "XS10");
    // Transforms apply in the order written: this one takes the Signature element out of the
    // digested content, then the next one canonicalises what remains.
    Gerador.wGrupo(Algoritmo("Transform", Envelopada), "SX12");
    Gerador.wGrupo(Algoritmo("Transform", C14N10), "SX12");
    Gerador.wGrupo("/Transforms");
    Gerador.wGrupo(Algoritmo("DigestMethod", SHA1), "XS15");
    Gerador.wCampo(CampoDigestValue, DigestValue, false);
    Gerador.wGrupo("/Reference");
    Gerador.wGrupo("/SignedInfo");
    Gerador.wCampo(CampoSignatureValue, SignatureValue, false);
    Gerador.wGrupo("KeyInfo", "XS19");
    Gerador.wGrupo("X509Data", "XS20");
    Gerador.wCampo(CampoX509Certificate, X509Certificate, false);
    Gerador.wGrupo("/X509Data");
    Gerador.wGrupo("/KeyInfo");
    Gerador.wGrupo("/Signature");

    return Gerador.ListaDeAlertas.Empty();
}

bool DeveGerarAssinatura(TpcnTagAssinatura Opcao, const std::string& DigestValue, const std::string& SignatureValue,
                         const std::string& X509Certificate) {
    const bool digest = !Trim(DigestValue).empty();
    const bool assinatura = !Trim(SignatureValue).empty();
    const bool certificado = !Trim(X509Certificate).empty();
    switch (Opcao) {
        case taSempre:
            return true;
        case taNunca:
            return false;
        case taSomenteSeAssinada:
            // Not the opposite of the case below: with only the digest filled, both give false and
            // no block is written.
            return digest && assinatura && certificado;
        case taSomenteParaNaoAssinada:
            return !digest && !assinatura && !certificado;
    }
    // Reached only by a value outside the four options.
    return false;
}

void TSignature::EscreverEm(TGerador& Destino) {
    if (URI.empty()) return;
    // Must precede GerarXML, which writes with this option; it replaces whatever the caller had
    // set on this Gerador.
    Gerador.Opcoes.IdentarXML = Destino.Opcoes.IdentarXML;
    // The result is not consulted: a block with alerts is still appended.
    GerarXML();
    Destino.wTexto(Gerador.ArquivoFormatoXML);
}
