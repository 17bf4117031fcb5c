/*
 * Checks the text work around an XML signature: placing the empty signature block in a document,
 * tidying a document signed elsewhere, and reading back which digest a signature uses. The placing
 * goes through an object tied to a TDFeSSL facade, because the digest of the template comes from
 * that facade. The tidying and the reading are static and work on the given text alone. Each test
 * runs a table of inputs with the exact expected text, so a single stray blank or line break makes
 * it fail.
 */
#include "fiscal/dfe/ROZuDFeSSLXmlSign.h"

#include <gtest/gtest.h>

#include "AssinaturaFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/ROZuException.h"

namespace rozu_dfe_sslxml_sign_test {

namespace {

// In the batch row this is the Id of the first infCte: the template refers to it although it is
// placed before the last closing tag, after the element with Id CTe2.
const std::string URI = std::string("CTe") + ChaveCTeTeste;

}  // namespace

TEST(TDFeSSLXmlSignClass, TemplateGoesBeforeTheLastClosingTag) {
    TDFeSSL ssl;
    TDFeSSLXmlSignClass base(ssl);
    const std::string cte = CTeTeste();
    const std::string semSupl = CTeTeste(false, false);
    const std::string modelo = ModeloAssinaturaXML(URI, true, "", dgstSHA1);
    const std::string fim = "</CTe>";

    // The expected texts are made by cutting the six characters of the closing tag, then adding
    // the template and the tag again.
    const struct {
        const char* Caso;
        std::string XML;
        std::string Esperado;
    } casos[] = {
        // After infCte and, when present, after infCTeSupl.
        {"com suplemento", cte, cte.substr(0, cte.size() - fim.size()) + modelo + fim},
        {"sem suplemento", semSupl, semSupl.substr(0, semSupl.size() - fim.size()) + modelo + fim},
        // A batch closes the element twice: only the last closing tag gets the template.
        {"lote", "<CTe><infCte Id=\"" + URI + "\"/></CTe><CTe><infCte Id=\"CTe2\"/></CTe>",
         "<CTe><infCte Id=\"" + URI + "\"/></CTe><CTe><infCte Id=\"CTe2\"/>" + modelo + "</CTe>"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(base.InserirModeloAssinatura(c.XML, true, "", "", "CTe"), c.Esperado) << c.Caso;

    // The digest is changed after base was built, so the template must take it from the facade at
    // the time of the call. The Id "x" is read out of the document itself.
    ssl.SSLDgst = dgstSHA256;
    EXPECT_EQ(base.InserirModeloAssinatura("<a Id=\"x\"></a>", false, "", " Id=\"S\"", "a"),
              "<a Id=\"x\">" + ModeloAssinaturaXML("x", false, " Id=\"S\"", dgstSHA256) + "</a>");
    // The whole closing tag is searched for, so the </CTe> at the end of this document does not
    // count as a match for CTeOS.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { base.InserirModeloAssinatura(cte, true, "", "", "CTeOS"); }),
              "Não encontrei final do elemento: </CTeOS>");
}

TEST(TDFeSSLXmlSignClass, SignedTextIsTidied) {
    const std::string declaracaoLatin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string declaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Line breaks stand between tags and inside values, and blanks inside the signature value, one
    // certificate and the plain element b. Breaks must go everywhere, but blanks only from the
    // signature value and the certificates: "AB CD\nEF" becomes "ABCDEF" while "x y" keeps its
    // blank.
    const std::string corpo =
        "<a>\r\n<b>x y</b>\n<Signature><SignedInfo/><SignatureValue>AB CD\nEF</SignatureValue>"
        "<KeyInfo>\r<X509Data><X509Certificate>C1</X509Certificate>\n"
        "<X509Certificate>C2</X509Certificate><X509Certificate>C 3</X509Certificate>"
        "</X509Data></KeyInfo></Signature></a>";
    const std::string limpo = "<a><b>x y</b><Signature><SignedInfo/><SignatureValue>ABCDEF</SignatureValue><KeyInfo>";

    // A certificate passed in also replaces KeyInfo content of another kind, here a KeyName, but
    // adds nothing to a document without a signature.
    const struct {
        const char* Caso;
        std::string XML;
        std::string DER;
        std::string Esperado;
    } casos[] = {
        // The chain an outside signer writes becomes the one certificate given.
        {"cadeia trocada pelo certificado", corpo, "MEU",
         limpo + "<X509Data><X509Certificate>MEU</X509Certificate></X509Data></KeyInfo></Signature></a>"},
        // Without one, the last certificate (the signer's) stays.
        {"cadeia reduzida ao último", corpo, "",
         limpo + "<X509Data><X509Certificate>C3</X509Certificate></X509Data></KeyInfo></Signature></a>"},
        {"KeyInfo sem X509Data", "<a><SignatureValue>A</SignatureValue><KeyInfo><KeyName>k</KeyName></KeyInfo></a>",
         "MEU",
         "<a><SignatureValue>A</SignatureValue><KeyInfo><X509Data><X509Certificate>MEU</X509Certificate>"
         "</X509Data></KeyInfo></a>"},
        {"declaração que não é UTF-8 sai", declaracaoLatin + "\n<a>ã</a>", "", "<a>ã</a>"},
        {"declaração UTF-8 fica", declaracaoUTF8 + "\r\n<a>ã</a>", "", declaracaoUTF8 + "<a>ã</a>"},
        {"sem assinatura", "<a>\n<b>x y</b></a>", "MEU", "<a><b>x y</b></a>"},
    };
    for (const auto& c : casos) EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(c.XML, c.DER), c.Esperado) << c.Caso;
}

TEST(TDFeSSLXmlSignClass, DigestOfTheSignatureMethod) {
    const auto metodo = [](const std::string& algoritmo) {
        return "<Signature><SignedInfo><SignatureMethod Algorithm=\"" + algoritmo + "\" /></SignedInfo></Signature>";
    };
    // The algorithm name is matched without regard to case, so RSA-SHA1 gives the same digest as
    // rsa-sha1.
    const struct {
        std::string Algoritmo;
        TSSLDgst Digest;
    } validos[] = {
        {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", dgstSHA1},
        {"http://www.w3.org/2000/09/xmldsig#RSA-SHA1", dgstSHA1},
        {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", dgstSHA256},
        {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", dgstSHA512},
    };
    for (const auto& v : validos)
        EXPECT_EQ(TDFeSSLXmlSignClass::DigestDoXMLAssinado(metodo(v.Algoritmo)), v.Digest) << v.Algoritmo;

    // There are two different failures. With a known address, the unsupported name after the #
    // appears in the message. With an unknown address, or no SignatureMethod, the algorithm counts
    // as not found, even though "urn:outro#rsa-sha1" ends in a supported name.
    const struct {
        std::string XML;
        std::string Mensagem;
    } invalidos[] = {
        {metodo("http://www.w3.org/2001/04/xmldsig-more#rsa-sha384"), "Digest Algorithm, \"rsa-sha384\" não suportado"},
        {metodo("http://www.w3.org/2000/09/xmldsig#dsa-sha1"), "Digest Algorithm, \"dsa-sha1\" não suportado"},
        {metodo("urn:outro#rsa-sha1"), "Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
        {"<Signature><SignedInfo/></Signature>", "Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
    };
    for (const auto& i : invalidos)
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { TDFeSSLXmlSignClass::DigestDoXMLAssinado(i.XML); }), i.Mensagem)
            << i.XML;
}

}  // namespace rozu_dfe_sslxml_sign_test
