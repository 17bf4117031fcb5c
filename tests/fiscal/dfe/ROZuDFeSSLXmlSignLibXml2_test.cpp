/*
 * Tests signing, signature checking and schema validation of CT-e documents through TDFeSSL with
 * its libxml2 back-end. Most tests sign a sample with Assinar, alter the text with Trocar and hand
 * it to VerificarAssinatura or Validar, comparing both the result and the exact message. Assinar
 * reports failure by an exception, while the other two return false and fill msg. Xmlsec1Aceita
 * gives a second opinion on signatures, so that signing and checking cannot pass merely by
 * agreeing with each other. ConfigurarAssinatura comes before any operation on a facade. The last
 * tests cover schemas that change on disk and several threads working at once.
 */
#include "fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "AssinaturaFixture.h"
#include "Schemas.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_dfe_sslxml_sign_lib_xml2_test {

namespace {

// Signed texts are expected to start with exactly these bytes, and other tests use them as the
// place to insert or swap a declaration.
const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The reference is "#" followed by the Id of the signed group, which is "CTe" plus the access key.
const std::string Referencia = std::string("<Reference URI=\"#CTe") + ChaveCTeTeste + "\">";
const std::string DigestAlterado = "DigestValue não confere. Conteúdo de \"infCte\" foi alterado";

std::string SchemaCTe() { return PastaSchemasCTe() + "/cte_v3.00.xsd"; }

// The text with its first occurrence of De replaced.
std::string Trocar(const std::string& Texto, const std::string& De, const std::string& Para) {
    // When De is missing the test is marked as failed and the text comes back unchanged. ASSERT_NE
    // cannot be used here, since it needs a function that returns void.
    const size_t p = Texto.find(De);
    EXPECT_NE(p, std::string::npos) << De;
    return p == std::string::npos ? Texto : Texto.substr(0, p) + Para + Texto.substr(p + De.size());
}

// What lies between the end of the last group (infCTeSupl when present, else infCte) and the signature.
std::string AntesDaAssinatura(const std::string& XML) {
    // 9 and 13 are the lengths of "</infCte>" and "</infCTeSupl>", so grupo ends just past the
    // closing tag. A signature that is absent or stands before that point gives "(fora de ordem)",
    // which fails the caller's comparison with an empty text.
    const size_t assinatura = XML.find("<Signature ");
    size_t grupo = XML.rfind("</infCTeSupl>");
    grupo = grupo == std::string::npos ? XML.rfind("</infCte>") + 9 : grupo + 13;
    return assinatura == std::string::npos || assinatura < grupo ? "(fora de ordem)"
                                                                 : XML.substr(grupo, assinatura - grupo);
}

// One signing choice and what it must produce. Nome becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores. The two method fields are the identifiers
// expected in the signature, which may differ from what Digest asks for, as in the MD5 row.
struct CasoAssinatura {
    const char* Nome;
    bool Indentado;
    bool ComSupl;
    TSSLDgst Digest;
    const char* SignatureMethod;
    const char* DigestMethod;
    bool LeiauteCTe;  // the CT-e layout's schema fixes RSA-SHA1 and SHA-1
};

// RsaSha1 also serves SignatureCheck as the text to swap for identifiers that must be refused.
constexpr const char* RsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char* Sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
constexpr const char* RsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr const char* Sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";

const CasoAssinatura CasosAssinatura[] = {
    {"UmaLinhaComSupl", false, true, dgstSHA1, RsaSha1, Sha1, true},
    {"UmaLinhaSemSupl", false, false, dgstSHA1, RsaSha1, Sha1, true},
    // Indented input: the line breaks leave before the digest, the indentation blanks stay and are signed.
    {"IndentadoComSupl", true, true, dgstSHA1, RsaSha1, Sha1, true},
    {"IndentadoSemSupl", true, false, dgstSHA1, RsaSha1, Sha1, true},
    {"Sha256", false, true, dgstSHA256, RsaSha256, Sha256, false},
    {"Sha256Indentado", true, false, dgstSHA256, RsaSha256, Sha256, false},
    {"Sha512", false, true, dgstSHA512, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",
     "http://www.w3.org/2001/04/xmlenc#sha512", false},
    // Any other choice signs with what the template names: RSA-SHA1 over SHA-1.
    {"Md5AssinaComSha1", false, true, dgstMD5, RsaSha1, Sha1, true},
};

class AssinaturaCTe : public ::testing::TestWithParam<CasoAssinatura> {};

// Runs one signed text through four judgements: its literal layout, xmlsec1, the facade's own
// check and the schema. The layout comes first because a signature may be valid and still stand in
// a place the schema refuses.
TEST_P(AssinaturaCTe, SignatureIsTheLastChildAndVerifies) {
    const CasoAssinatura& c = GetParam();
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    ssl.SSLDgst = c.Digest;

    const std::string assinado = ssl.Assinar(CTeTeste(c.Indentado, c.ComSupl), "CTe", "infCte");

    // rfind with position 0 matches only at the start, so this is a "starts with" test.
    EXPECT_EQ(assinado.rfind(Declaracao + "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">", 0), 0u);
    EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
    // Indented input may leave blanks between the group and the signature, because only line
    // breaks are removed; hence the Trim.
    EXPECT_EQ(Trim(AntesDaAssinatura(assinado)), "");
    EXPECT_TRUE(EndsStr("</KeyInfo></Signature></CTe>", assinado));
    EXPECT_EQ(Ocorrencias(assinado, "<Signature "), 1u);
    EXPECT_EQ(Ocorrencias(assinado, Referencia), 1u);
    EXPECT_EQ(Ocorrencias(assinado, std::string("<SignatureMethod Algorithm=\"") + c.SignatureMethod + "\">"), 1u);
    EXPECT_EQ(Ocorrencias(assinado, std::string("<DigestMethod Algorithm=\"") + c.DigestMethod + "\">"), 1u);
    // The certificate must appear as one unbroken base64 text, the same that DadosCertificado
    // gives.
    EXPECT_EQ(Ocorrencias(assinado, "<X509Certificate>" + ssl.DadosCertificado().DERBase64 + "</X509Certificate>"), 1u);
    EXPECT_NE(assinado.find("<natOp>PRESTAÇÃO DE SERVIÇO DE TRANSPORTE</natOp>"), std::string::npos);
    // The supplement must keep its CDATA section as such, and a document without a supplement must
    // not gain one.
    EXPECT_EQ(c.ComSupl, assinado.find("<![CDATA[https://") != std::string::npos);

    EXPECT_TRUE(Xmlsec1Aceita(assinado, PastaTemporariaTeste()));
    // Starting from a text that is not empty proves that success clears msg rather than leaving it
    // untouched.
    std::string msg = "antes";
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infCte")) << msg;
    EXPECT_EQ(msg, "");
    // SHA-256 and SHA-512 signatures verify above and still fail here, because the schema fixes
    // the algorithms. In those rows Validar returns false with a reason in msg.
    EXPECT_EQ(ssl.Validar(assinado, SchemaCTe(), msg), c.LeiauteCTe) << msg;
    EXPECT_EQ(msg.empty(), c.LeiauteCTe) << msg;
}

INSTANTIATE_TEST_SUITE_P(TDFeSSLXmlSignLibXml2, AssinaturaCTe, ::testing::ValuesIn(CasosAssinatura),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST(TDFeSSLXmlSignLibXml2, SigningAgainReplacesTheSignature) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // uma already holds a signature when it is signed again, so equality below means that the old
    // one left no trace in the digest or in the text.
    const std::string uma = ssl.Assinar(CTeTeste(), "CTe", "infCte");
    // The same content and key give the same signature (RSA PKCS#1 v1.5 is deterministic).
    EXPECT_EQ(ssl.Assinar(uma, "CTe", "infCte"), uma);

    // A signature over other content is replaced, not kept beside the new one.
    const std::string alterado = Trocar(uma, "<vTPrest>1500.00</vTPrest>", "<vTPrest>1600.00</vTPrest>");
    const std::string outra = ssl.Assinar(alterado, "CTe", "infCte");
    EXPECT_EQ(Ocorrencias(outra, "<Signature "), 1u);
    EXPECT_EQ(Ocorrencias(outra, "<DigestValue>"), 1u);
    EXPECT_TRUE(Xmlsec1Aceita(outra, PastaTemporariaTeste()));
    // The counterpart of the line above: the same changed content under the old signature is
    // refused, so acceptance of outra comes from signing again.
    EXPECT_FALSE(Xmlsec1Aceita(alterado, PastaTemporariaTeste()));
}

TEST(TDFeSSLXmlSignLibXml2, AnotherDeclarationIsSignedAsUtf8AndComesBackWithout) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // Only the declared name changes; the bytes stay UTF-8. Decoding them as ISO-8859-1 would
    // spoil the accented letters and change the digest.
    const std::string latin1 = Trocar(CTeTeste(), Declaracao, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const std::string assinado = ssl.Assinar(latin1, "CTe", "infCte");
    EXPECT_EQ(assinado.rfind("<CTe xmlns=", 0), 0u);
    // Apart from the missing declaration the result equals the ordinary one, signature included,
    // since canonical XML leaves the declaration out of what is digested.
    EXPECT_EQ(assinado, ssl.Assinar(CTeTeste(), "CTe", "infCte").substr(Declaracao.size()));
    EXPECT_TRUE(Xmlsec1Aceita(assinado, PastaTemporariaTeste()));
}

TEST(TDFeSSLXmlSignLibXml2, SigningFailures) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // Each row stops at a different stage: parsing, finding the group to sign, finding the element
    // that receives the signature, and reading the Id. In the last row the quote that closes the
    // Id is missing, so the end of the reference cannot be found.
    const struct {
        const char* Caso;
        std::string XML;
        const char* docElement;
        const char* infElement;
        const char* Mensagem;
    } casos[] = {
        {"não é XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe><infCte Id=\"CTe1\">", "CTe", "infCte",
         "Assinatura: XML mal formado (linha 1): Premature end of data in tag infCte line 1"},
        {"grupo assinado ausente", CTeTeste(), "CTe", "infNFSe", "Erro: Falha ao localizar o nó de Assinatura"},
        {"elemento da assinatura ausente", "<CTe><infCte Id=\"CTe1\"/></CTe>", "CTeOS", "infCte",
         "Nenhum elemento encontrado"},
        {"aspas do Id", "<CTe><infCte Id=\"CTe1></infCte></CTe>", "CTe", "infCte",
         "Não encontrei inicio do URI: aspas final"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { ssl.Assinar(c.XML, c.docElement, c.infElement); }), c.Mensagem)
            << c.Caso;
}

// The check, and the digest value it gives of the signature it found valid: of two signatures, the later one is
// checked.
TEST(TDFeSSLXmlSignLibXml2, SignatureCheck) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    const std::string assinado = ssl.Assinar(CTeTeste(), "CTe", "infCte");
    const std::string digest = TextoEntreMarcas(assinado, "<DigestValue>", "</DigestValue>");
    // 16 is the length of "<SignatureValue>", so valor points to the first base64 character of the
    // signature.
    const size_t valor = assinado.find("<SignatureValue>") + 16;
    // Swaps that character for 'A', or for 'B' if it already is 'A', so the text always changes
    // and stays base64. The digest still matches; only the signature over it fails, which is why
    // its row expects false with an empty message.
    const std::string outraAssinatura =
        assinado.substr(0, valor) + (assinado[valor] == 'A' ? 'B' : 'A') + assinado.substr(valor + 1);
    TDFeSSL outra;
    ConfigurarAssinatura(outra);
    outra.SetArquivoPFX(CertificadoTeste("a1-outra.pfx"));
    // Signed by another company over a changed value, so this digest differs from the first one
    // and shows which signature was checked.
    const std::string deNovo =
        outra.Assinar(Trocar(CTeTeste(), "<vTPrest>1500.00</vTPrest>", "<vTPrest>1600.00</vTPrest>"), "CTe", "infCte");
    const std::string digestDeNovo = TextoEntreMarcas(deNovo, "<DigestValue>", "</DigestValue>");
    // With equal digests the row holding two signatures could not tell them apart.
    ASSERT_NE(digestDeNovo, digest);

    // Resultado and Mensagem are what VerificarAssinatura gives; Digest is what
    // DigestDaAssinaturaValida gives, empty whenever the check fails. In the row with two
    // signatures, the original one is put before the new one although its digest belongs to
    // 1500.00 and the content says 1600.00. The expected true and digestDeNovo are therefore
    // possible only if the later signature is the one checked.
    const struct {
        const char* Caso;
        std::string XML;
        bool Resultado;
        std::string Mensagem;
        std::string Digest;
    } casos[] = {
        {"inalterado", assinado, true, "", digest},
        {"valor do grupo assinado alterado",
         Trocar(assinado, "<vTPrest>1500.00</vTPrest>", "<vTPrest>1600.00</vTPrest>"), false, DigestAlterado, ""},
        {"texto acentuado alterado", Trocar(assinado, "RUA DAS ACÁCIAS", "RUA DAS ACACIAS"), false, DigestAlterado, ""},
        {"assinatura alterada", outraAssinatura, false, "", ""},
        // The supplement lies outside the signed group.
        {"suplemento alterado", Trocar(assinado, "tpAmb=2]]>", "tpAmb=1]]>"), true, "", digest},
        {"assinado de novo, a assinatura original antes",
         Trocar(deNovo, "<Signature ", TextoEntreMarcas(assinado, "<Signature ", "</Signature>", true) + "<Signature "),
         true, "", digestDeNovo},
        {"sem assinatura", CTeTeste(), false, "Erro: Falha ao localizar o nó de Assinatura", ""},
        {"não é XML", "<CTe>", false,
         "Verificação da assinatura: XML mal formado (linha 1): Premature end of data in tag CTe line 1", ""},
        {"método sem namespace conhecido", Trocar(assinado, RsaSha1, "urn:rsa-sha1"), false,
         "Não foi possivel recuperar o \"Digest Algorithm\" do XML", ""},
        {"método não suportado", Trocar(assinado, RsaSha1, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha384"), false,
         "Digest Algorithm, \"rsa-sha384\" não suportado", ""},
    };
    const std::string serie = ssl.CertNumeroSerie();
    for (const auto& c : casos) {
        std::string msg = "antes";
        EXPECT_EQ(ssl.VerificarAssinatura(c.XML, msg, "infCte"), c.Resultado) << c.Caso;
        EXPECT_EQ(msg, c.Mensagem) << c.Caso;
        // msg is reset so that the second call has to set it by itself and cannot pass on what the
        // first one left.
        msg = "antes";
        EXPECT_EQ(ssl.DigestDaAssinaturaValida(c.XML, msg, "infCte"), c.Digest) << c.Caso;
        EXPECT_EQ(msg, c.Mensagem) << c.Caso;
        // The check has a certificate of its own: the company's stays loaded.
        EXPECT_TRUE(ssl.CertificadoLido()) << c.Caso;
        EXPECT_EQ(ssl.CertNumeroSerie(), serie) << c.Caso;
    }
    // After the whole table, failures included, signing gives the same bytes as before, so the
    // checks left key and settings as they were.
    EXPECT_EQ(ssl.Assinar(CTeTeste(), "CTe", "infCte"), assinado);
}

// A document signed by another company verifies, and the company's own certificate stays the one that signs.
TEST(TDFeSSLXmlSignLibXml2, CheckingAnotherCompanysSignatureKeepsTheCompanysCertificate) {
    // This facade signs as the other company. ssl never loads that certificate, so the key for the
    // check has to come from the document.
    TDFeSSL outra;
    ConfigurarAssinatura(outra);
    outra.SetArquivoPFX(CertificadoTeste("a1-outra.pfx"));
    const std::string daOutra = outra.Assinar(CTeTeste(), "CTe", "infCte");

    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    const std::string proprio = ssl.Assinar(CTeTeste(), "CTe", "infCte");
    const std::string serie = ssl.CertNumeroSerie();
    // With equal serial numbers the comparisons below would pass even if the certificates were
    // mixed up.
    ASSERT_NE(outra.CertNumeroSerie(), serie);
    std::string msg;
    // The second round starts after checks of both documents and a signing, so anything they left
    // behind would show there.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(ssl.VerificarAssinatura(daOutra, msg, "infCte")) << msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(proprio, msg, "infCte")) << msg;
        EXPECT_EQ(ssl.CertNumeroSerie(), serie);
        EXPECT_EQ(ssl.Assinar(CTeTeste(), "CTe", "infCte"), proprio);
    }
    // A failed check takes another way out than a successful one and must also leave the company's
    // certificate loaded.
    const std::string trocado = Trocar(daOutra, "<vTPrest>1500.00</vTPrest>", "<vTPrest>1600.00</vTPrest>");
    EXPECT_FALSE(ssl.VerificarAssinatura(trocado, msg, "infCte"));
    EXPECT_EQ(ssl.CertNumeroSerie(), serie);
}

TEST(TDFeSSLXmlSignLibXml2, SchemaValidation) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    const std::string pasta = PastaTemporariaTeste();
    const std::string naoSchema = pasta + "/nao-schema.xsd";
    // Well-formed XML whose root is no schema, so it passes the parser and fails when compiled.
    // The temporary stream closes at the end of the statement, so the file is complete before use.
    std::ofstream(naoSchema) << "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"/>";
    const std::string assinado = ssl.Assinar(CTeTeste(), "CTe", "infCte");

    // The messages start with libxml2's error number: 1839 for a value that misses its pattern,
    // 1871 for wrong element content. The rows run in order on the same thread, and the last one
    // repeats the first after all the failures, so it must stay at the end.
    const struct {
        const char* Caso;
        std::string XML;
        std::string Schema;
        bool Resultado;
        std::string Mensagem;
    } casos[] = {
        {"válido", assinado, SchemaCTe(), true, ""},
        {"válido, indentado", ssl.Assinar(CTeTeste(true, false), "CTe", "infCte"), SchemaCTe(), true, ""},
        {"valor fora do tipo", Trocar(assinado, "<vTPrest>1500.00</vTPrest>", "<vTPrest>1.500,00</vTPrest>"),
         SchemaCTe(), false,
         "1839 - Element '{http://www.portalfiscal.inf.br/cte}vTPrest': [facet 'pattern'] The value '1.500,00' is "
         "not accepted by the pattern '0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?'."},
        {"sem assinatura", CTeTeste(), SchemaCTe(), false,
         "1871 - Element '{http://www.portalfiscal.inf.br/cte}CTe': Missing child element(s). Expected is "
         "( {http://www.w3.org/2000/09/xmldsig#}Signature )."},
        {"arquivo que não é schema", assinado, naoSchema, false, "Erro: Schema inválido"},
        {"não é XML", "<CTe><infCte>", SchemaCTe(), false,
         "Validação: XML mal formado (linha 1): Premature end of data in tag infCte line 1"},
        {"vazio", "", SchemaCTe(), false, "Validação: XML mal formado (linha 1): Document is empty"},
        // each thread reuses its validation context: the failures above leave nothing behind
        {"válido depois das falhas", assinado, SchemaCTe(), true, ""},
    };
    for (const auto& c : casos) {
        std::string msg = "antes";
        EXPECT_EQ(ssl.Validar(c.XML, c.Schema, msg), c.Resultado) << c.Caso;
        EXPECT_EQ(msg, c.Mensagem) << c.Caso;
    }
}

// Outside XML: a document type declaration (its entities, an outside DTD) is refused by every operation with the
// safe-parsing unit's reason, before anything of it is read.
TEST(TDFeSSLXmlSignLibXml2, DocumentTypesAreRefusedByEveryOperation) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // The file really exists, so a parser that followed the entity would find text to put into the
    // document.
    const std::string segredo = PastaTemporariaTeste() + "/segredo.txt";
    std::ofstream(segredo) << "SEGREDO LOCAL";
    const std::string entidade = "<!DOCTYPE CTe [<!ENTITY nome SYSTEM \"file://" + segredo + "\">]>";
    const std::string dtd = "<!DOCTYPE CTe SYSTEM \"file://" + PastaTemporariaTeste() + "/cte.dtd\">";
    const std::string assinado = ssl.Assinar(CTeTeste(), "CTe", "infCte");
    // Puts the type declaration right after the XML declaration and replaces a name by a reference
    // to the entity, so the entity is not only declared but used.
    const auto comDeclaracao = [&](const std::string& xml, const std::string& declaracao) {
        return Trocar(Trocar(xml, Declaracao, Declaracao + declaracao), "<xNome>EMPRESA TESTE LTDA</xNome>",
                      "<xNome>&nome;</xNome>");
    };
    const std::string motivo = ": declaração de tipo de documento (DTD) não é aceita";
    for (const std::string& declaracao : {entidade, dtd}) {
        SCOPED_TRACE(declaracao);
        std::string msg;
        EXPECT_FALSE(ssl.Validar(comDeclaracao(assinado, declaracao), SchemaCTe(), msg));
        EXPECT_EQ(msg, "Validação" + motivo);
        // The changed name would break the digest anyway, so false alone proves little; the
        // message shows that the refusal came from the document type.
        EXPECT_FALSE(ssl.VerificarAssinatura(comDeclaracao(assinado, declaracao), msg, "infCte"));
        EXPECT_EQ(msg, "Verificação da assinatura" + motivo);
        EXPECT_EQ(
            MensagemDe<VIVOvOVaRuruvizir>([&] { ssl.Assinar(comDeclaracao(CTeTeste(), declaracao), "CTe", "infCte"); }),
            "Assinatura" + motivo);
    }
}

TEST(TDFeSSLXmlSignLibXml2, TextsAboveTheSizeLimitAreNotParsed) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // The limit is filled with blanks and the tags add 30 bytes, so the text is just above it and
    // otherwise well-formed.
    const std::string grande =
        "<CTe>" + std::string(TDFeSSLXmlSignLibXml2::TamanhoMaximoXML, ' ') + "<infCte Id=\"CTe1\"/></CTe>";
    std::string msg;
    EXPECT_FALSE(ssl.Validar(grande, SchemaCTe(), msg));
    const std::string tamanho = std::to_string(grande.size());
    const std::string limite = std::to_string(TDFeSSLXmlSignLibXml2::TamanhoMaximoXML);
    EXPECT_EQ(msg, "Validação: XML grande demais (" + tamanho + " bytes; o limite é " + limite + ")");
    // Assinar reports a larger size than Validar for the same text: the XML declaration is put in
    // front before the size is measured, which adds the 38 bytes of Declaracao.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { ssl.Assinar(grande, "CTe", "infCte"); }),
              "Assinatura: XML grande demais (" + std::to_string(grande.size() + Declaracao.size()) +
                  " bytes; o limite é " + limite + ")");
}

TEST(TDFeSSLXmlSignLibXml2, SignatureWithoutReferenceCoversTheWholeDocument) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    // No Id on the document element: the reference is "" and the digest covers the document minus the signature.
    const std::string xml = Declaracao + "<lote xmlns=\"urn:teste\"><item>Ação</item><item>2</item></lote>";
    // Empty names for both elements leave no group to look for, so the signature goes in as the
    // last child of the root.
    const std::string assinado = ssl.Assinar(xml, "", "");
    EXPECT_NE(assinado.find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_TRUE(EndsStr("</Signature></lote>", assinado));
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "")) << msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(Trocar(assinado, "<item>2</item>", "<item>3</item>"), msg, ""));
    // The quotes are empty because the message repeats the element name passed by the caller, here
    // "".
    EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"\" foi alterado");
}

TEST(TDFeSSL, MsXmlSettingSignsWithLibXml2) {
    // Both settings must lead to the same back-end, yet SSLXmlSignLib keeps returning the value
    // that was set, not the one that does the work.
    for (TSSLXmlSignLib lib : {xsLibXml2, xsMsXml}) {
        TDFeSSL ssl;
        ConfigurarAssinatura(ssl, lib);
        EXPECT_EQ(ssl.SSLXmlSignLib(), lib);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
        EXPECT_TRUE(Xmlsec1Aceita(ssl.Assinar(CTeTeste(), "CTe", "infCte"), PastaTemporariaTeste()));
        // A refused kind keeps the back-end that signs.
        EXPECT_THROW(ssl.SetSSLXmlSignLib(xsXmlSec), VIVOvOVaRuruvizir);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
        // Unlike the refused kind, xsNone is accepted and replaces the signing back-end by the
        // base class.
        ssl.SetSSLXmlSignLib(xsNone);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignClass");
    }
}

// A schema whose element "a" takes texts up to Maximo characters, its type in an included file.
std::string SchemaPrincipal() {
    // Holds no limit of its own: the rule comes from the included file, which is named relative to
    // this one. A change of the rule can therefore leave this file untouched.
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:include schemaLocation=\"tipos.xsd\"/>"
           "<xs:element name=\"a\" type=\"TTexto\"/></xs:schema>";
}
// maxLength on a string counts characters, not bytes, which the accented test texts rely on.
std::string SchemaDoTipo(int Maximo) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:simpleType name=\"TTexto\">"
           "<xs:restriction base=\"xs:string\"><xs:maxLength value=\"" +
           std::to_string(Maximo) + "\"/></xs:restriction></xs:simpleType></xs:schema>";
}

// A compiled schema serves until its file or one it includes changes on disk: the new rule applies at once.
TEST(TDFeSSLXmlSignLibXml2, SchemaChangedOnDiskIsCompiledAgain) {
    TDFeSSL ssl;
    ConfigurarAssinatura(ssl);
    const std::string pasta = PastaTemporariaTeste();
    const std::string principal = pasta + "/principal.xsd", tipos = pasta + "/tipos.xsd";
    GravarArquivoAtomico(principal, SchemaPrincipal());
    GravarArquivoAtomico(tipos, SchemaDoTipo(3));
    // "Ação" has four characters in six UTF-8 bytes, "Açãoxx" six characters in eight. A limit of
    // 3 refuses both, 4 accepts only the first and 10 accepts both; counting bytes would refuse
    // the first under 4.
    const std::string quatro = "<a>Ação</a>", seis = "<a>Açãoxx</a>";

    // The steps build on each other, so their order matters. Going from limit 3 to 4 rewrites the
    // included file with the same number of bytes, so a comparison of sizes alone would miss that
    // change.
    struct Passo {
        const char* caso;
        std::function<void()> mudar;
        bool quatroValido, seisValido;
    } passos[] = {
        {"first compilation", [] {}, false, false},
        {"unchanged", [] {}, false, false},
        {"included file rewritten in place",
         [&] { std::ofstream(tipos, std::ios::binary | std::ios::trunc) << SchemaDoTipo(4); }, true, false},
        {"schema file replaced by another",
         [&] {
             // For a moment the schema names a file that does not exist yet; that does no harm, as
             // nothing validates until both writes are done.
             GravarArquivoAtomico(principal, StringReplace(SchemaPrincipal(), "tipos.xsd", "tipos10.xsd"));
             GravarArquivoAtomico(pasta + "/tipos10.xsd", SchemaDoTipo(10));
         },
         true, true},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.caso);
        // The change comes before both validations, so the first one already has to notice it.
        p.mudar();
        std::string msg;
        EXPECT_EQ(ssl.Validar(quatro, principal, msg), p.quatroValido) << msg;
        EXPECT_EQ(ssl.Validar(seis, principal, msg), p.seisValido) << msg;
    }
}

// Eight threads, each with its own facade, sign, validate and check at once: every result is byte for byte what
// one thread alone gets, the compiled schema being shared among them.
TEST(TDFeSSLXmlSignLibXml2, EightThreadsGiveWhatOneThreadGives) {
    // Joins everything the calls return into one text, so that a single comparison covers
    // signatures, results and messages. The facade and the texts are local, so each call depends
    // on no other caller.
    const auto trabalho = [] {
        TDFeSSL ssl;
        ConfigurarAssinatura(ssl);
        std::string resultado;
        for (int i = 0; i < 6; ++i) {
            // The number runs from 1 to 6, which gives each pass its own digest and signature; a
            // result mixed up between passes or threads would show.
            const std::string texto = Trocar(CTeTeste(), "<nCT>1</nCT>", "<nCT>" + std::to_string(i + 1) + "</nCT>");
            const std::string assinado = ssl.Assinar(texto, "CTe", "infCte");
            std::string valido, errado, verificado;
            const bool ok = ssl.Validar(assinado, SchemaCTe(), valido);
            const bool recusado = !ssl.Validar(Trocar(assinado, "<vTPrest>1500.00</vTPrest>", "<vTPrest>x</vTPrest>"),
                                               SchemaCTe(), errado);
            const bool confere = ssl.VerificarAssinatura(assinado, verificado, "infCte");
            // The three outcomes become one digit, and valido is empty on success, so a good pass
            // reads "</CTe>|1|" followed by the message of the refused document.
            resultado += assinado + "|" + std::to_string(ok && recusado && confere) + valido + "|" + errado + "|" +
                         verificado + "\n";
        }
        return resultado;
    };
    // The reference is made before any thread starts, and the two assertions make sure it holds
    // real, successful results; eight equal failures would otherwise pass.
    const std::string sozinho = trabalho();
    ASSERT_NE(sozinho.find("<SignatureValue>"), std::string::npos);
    ASSERT_EQ(Ocorrencias(sozinho, "</CTe>|1|"), 6u) << sozinho;
    // The vector gets its full size before the threads start and never grows, so the references
    // they hold stay valid. Each thread writes only its own element, which needs no lock, and the
    // elements are read after every join.
    std::vector<std::string> resultados(8);
    std::vector<std::thread> threads;
    for (std::string& r : resultados) threads.emplace_back([&r, &trabalho] { r = trabalho(); });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < resultados.size(); ++i) EXPECT_EQ(resultados[i], sozinho) << "thread " << i;
}

}  // namespace

}  // namespace rozu_dfe_sslxml_sign_lib_xml2_test
