/*
 * Checks the XML signature block that TSignature writes from its four values: URI, digest,
 * signature and certificate. The tests fill those fields, call GerarXML, then read the text and
 * the alerts from the object's own Gerador, comparing the text with what Bloco builds
 * independently. Selected blocks also go through the XML schema, where an empty error text means
 * valid. Beyond the table of single calls, the tests cover state that outlives a call: repeated
 * generation, indentation, Assign, copying and Clear.
 */
#include "fiscal/dfe/pcnSignature.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"

namespace pcn_signature_test {

namespace {

const std::string EsquemaDSig = "PL_CTe_300a_NT2022.001/xmldsig-core-schema_v1.01.xsd";

// The block around its four values, as the CT-e, MDF-e and NF-e layouts expect it.
std::string Bloco(const std::string& uri, const std::string& digest, const std::string& assinatura,
                  const std::string& certificado) {
    // The values are joined in exactly as given, with no escaping or trimming, so a comparison
    // with this text also proves that the generator left them alone.
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
           "<Reference URI=\"" +
           uri +
           "\"><Transforms>"
           "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
           "<DigestValue>" +
           digest +
           "</DigestValue></Reference></SignedInfo>"
           "<SignatureValue>" +
           assinatura +
           "</SignatureValue>"
           "<KeyInfo><X509Data><X509Certificate>" +
           certificado +
           "</X509Certificate></X509Data></KeyInfo>"
           "</Signature>";
}

// The leading # makes this a reference to an element of the same document, by its Id. After it
// come CTe and 44 digits.
const std::string Chave = "#CTe35240111222333000181570010000000011000000010";
// 28 Base64 characters with one = hold 20 bytes, the size of the SHA-1 digest that the block
// declares.
const std::string Digest = "9zXh2q0cH2m6B8bUQz3Z5mH0t9E=";
const std::string Assinatura = "Qm9hIGFzc2luYXR1cmEgZGUgdGVzdGU=";
const std::string Certificado = "TUlJRGR6Q0NBbCtnQXdJQkFnSUpBTw==";
// A is a valid Base64 character, so a length divisible by four is well-formed Base64: 1000, 1200
// and 1400 can pass the schema, while 999 is 249 groups and three characters over.
const std::string Base64Longo(int tamanho) { return std::string(static_cast<size_t>(tamanho), 'A'); }

}  // namespace

// The pair 999 and 1000 pins the limit for the digest: the first gives no alert, the second gives
// one and makes GerarXML return false. Even then the whole value must be in the output.
TEST(TSignature, WritesTheWholeBlockOnOneLine) {
    struct {
        const char* caso;
        std::string uri, digest, assinatura, certificado;
        bool esperado;
        const char* alerta;   // part of the one alert expected, "" for none
        bool validarEsquema;  // the schema wants a URI and Base64 values, so only filled blocks are checked
    } casos[] = {
        {"empty values give empty elements", "", "", "", "", true, "", false},
        {"filled block", Chave, Digest, Assinatura, Certificado, true, "", true},
        {"URI as given, no # added", "CTe123", Digest, Assinatura, Certificado, true, "", false},
        // (999 characters are no whole Base64 groups, so the schema is not asked)
        {"values of 999 characters pass", Chave, Base64Longo(999), Base64Longo(999), Base64Longo(999), true, "", false},
        {"over-long digest written whole", Chave, Base64Longo(1000), Assinatura, Certificado, false,
         "ID:XS17/DigestValue(Digest Value) - Tamanho maior que o máximo permitido [", true},
        {"over-long signature written whole", Chave, Digest, Base64Longo(1200), Certificado, false,
         "ID:XS18/SignatureValue(Signature Value) - Tamanho maior que o máximo permitido [", true},
        // the Base64 certificate of an ordinary 2048-bit key is some 1,400 characters long
        {"certificate of a 2048-bit key", Chave, Digest, Assinatura, Base64Longo(1400), false,
         "ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior que o máximo permitido [", true},
        // the values skip the text filter: nothing is escaped or folded
        {"values unfiltered", Chave, "a&b", "Ação", Certificado, true, "", false},
    };
    for (const auto& c : casos) {
        TSignature s;
        s.URI = c.uri;
        s.DigestValue = c.digest;
        s.SignatureValue = c.assinatura;
        s.X509Certificate = c.certificado;
        EXPECT_EQ(s.GerarXML(), c.esperado) << c.caso;
        EXPECT_EQ(s.Gerador.ArquivoFormatoXML, Bloco(c.uri, c.digest, c.assinatura, c.certificado)) << c.caso;
        // An empty string starts with its terminating zero, so this is true just for cases that
        // expect an alert.
        if (*c.alerta) {
            // This has to stop the test on failure, because the next line reads element 0.
            ASSERT_EQ(s.Gerador.ListaDeAlertas.Count(), 1) << c.caso;
            EXPECT_NE(s.Gerador.ListaDeAlertas[0].find(c.alerta), std::string::npos)
                << c.caso << ": " << s.Gerador.ListaDeAlertas[0];
        } else {
            EXPECT_EQ(s.Gerador.ListaDeAlertas.Count(), 0) << c.caso << ": " << s.Gerador.ListaDeAlertas.Text();
        }
        if (c.validarEsquema) {
            EXPECT_EQ(ErrosDeEsquema(s.Gerador.ArquivoFormatoXML, EsquemaDSig), "") << c.caso;
        }
        // The level is back at zero only if the elements opened were also closed, even with
        // indentation off or after an alert.
        EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0) << c.caso;
    }
}

// One object is used throughout. The over-long digest gives one alert per call, so a count of 1
// after two calls shows that the list is emptied first; otherwise it would be 2.
TEST(TSignature, EachGenerationReportsItsOwnAlerts) {
    TSignature s;
    s.URI = Chave;
    s.DigestValue = Base64Longo(1000);
    EXPECT_FALSE(s.GerarXML());
    EXPECT_FALSE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ListaDeAlertas.Count(), 1);

    // Correcting the value is enough to recover: the failed calls leave no alert, text or result
    // behind.
    s.DigestValue = Digest;
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador.ListaDeAlertas.Count(), 0);
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, Bloco(Chave, Digest, "", ""));
}

TEST(TSignature, IndentedBlockIsBalancedAndAligned) {
    TSignature s;
    s.URI = Chave;
    s.DigestValue = Digest;
    s.SignatureValue = Assinatura;
    s.X509Certificate = Certificado;
    s.Gerador.Opcoes.IdentarXML = true;
    ASSERT_TRUE(s.GerarXML());
    ASSERT_TRUE(s.GerarXML());  // a second call starts from empty output at the same level

    // This is a reference to the generator's own string, so another GerarXML call here would
    // change what the checks below read.
    const std::string& x = s.Gerador.ArquivoFormatoXML;
    // The line breaks around a fragment tie it to one exact indentation, three spaces per level:
    // Transform sits four levels deep and needs twelve. SignatureValue and X509Certificate are
    // matched only up to their opening tag, because the value follows on the same line.
    struct {
        const char* linha;
    } linhas[] = {
        {"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n"},
        {"\r\n   <SignedInfo>\r\n"},
        {"\r\n      <CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"},
        {"\r\n      <SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\r\n"},
        {"\r\n      <Reference URI=\"#CTe35240111222333000181570010000000011000000010\">\r\n"},
        {"\r\n         <Transforms>\r\n"},
        {"\r\n            <Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\r\n"},
        {"\r\n            <Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"},
        {"\r\n         </Transforms>\r\n"},
        {"\r\n      </Reference>\r\n"},
        {"\r\n   </SignedInfo>\r\n"},
        {"\r\n   <SignatureValue>"},
        {"\r\n   <KeyInfo>\r\n"},
        {"\r\n         <X509Certificate>"},
        {"\r\n   </KeyInfo>\r\n"},
        {"\r\n</Signature>\r\n"},
    };
    for (const auto& l : linhas) EXPECT_NE(x.find(l.linha), std::string::npos) << l.linha << "\n" << x;
    // Searching backwards from position 0 can match only at the start, so this rules out a line
    // break or spaces before the block.
    EXPECT_EQ(x.rfind("<Signature", 0), 0u);
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    EXPECT_EQ(ErrosDeEsquema(x, EsquemaDSig), "");
}

TEST(TSignature, AssignCopiesTheValuesOnly) {
    TSignature origem;
    origem.URI = Chave;
    origem.DigestValue = Digest;
    origem.SignatureValue = Assinatura;
    origem.X509Certificate = Certificado;
    origem.Gerador.Opcoes.IdentarXML = true;
    ASSERT_TRUE(origem.GerarXML());

    TSignature destino;
    // A marker text, so that an Assign which also copied the generator's output would be noticed.
    destino.Gerador.ArquivoFormatoXML = "<anterior/>";
    destino.Assign(origem);
    EXPECT_EQ(destino.URI, Chave);
    EXPECT_EQ(destino.DigestValue, Digest);
    EXPECT_EQ(destino.SignatureValue, Assinatura);
    EXPECT_EQ(destino.X509Certificate, Certificado);
    EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, "<anterior/>");
    EXPECT_FALSE(destino.Gerador.Opcoes.IdentarXML);

    // A model holding the block by value copies it with the rest of the document.
    TSignature copia = origem;
    // Unlike Assign, the copy constructor takes the generator and its options along, so generating
    // again from the copy gives the same indented text as the original.
    EXPECT_EQ(copia.URI, Chave);
    ASSERT_TRUE(copia.GerarXML());
    EXPECT_EQ(copia.Gerador.ArquivoFormatoXML, origem.Gerador.ArquivoFormatoXML);

    destino.Clear();
    // The joined text is empty only when each of the four fields is.
    EXPECT_EQ(destino.URI + destino.DigestValue + destino.SignatureValue + destino.X509Certificate, "");
    ASSERT_TRUE(destino.GerarXML());
    // Bloco has no line breaks, so this also confirms that the indentation of origem never reached
    // destino.
    EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, Bloco("", "", "", ""));
}

}  // namespace pcn_signature_test
