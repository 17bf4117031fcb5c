/*
 * Checks the request that voids a range of CT-e numbers, in both directions: TinutCTe writes it
 * with GerarXML and reads it back, with or without the authority's reply, through LerXML and
 * LerXMLFromString. Pedido supplies a valid request that each test alters, and the expected text
 * comes from the shared fixture's PedidoSemFechar, closed here with or without a signature block.
 * GerarXML also changes the object, as it fills ID and reduces ano to two digits. Invalid content
 * does not stop the writing: it makes the call return false and leaves alerts in the generator's
 * list.
 */
#include "fiscal/cte/pcteInutCTe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "InutCTeFixture.h"
#include "TestPaths.h"
#include "platform/rtl/DateTime.h"

namespace pcte_inut_cte_test {
using namespace cte;
using namespace inut_teste;

namespace {

const std::string EsquemaPedido = "PL_CTe_300a_NT2022.001/inutCTe_v3.00.xsd";

// Values of the shape a real signature has (a SHA-1 digest, a 2048-bit RSA value, a DER certificate, all in
// Base64); the schema checks their form, not the cryptography.
const std::string Digest = "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=";
// Base64 comes in groups of four characters, and the filler keeps to that: 340 + 4 = 344
// characters here and 22 + 100 + 2 = 124 in the certificate.
const std::string ValorAssinatura = std::string(340, 'Q') + "QUE=";
const std::string Certificado = "MIIDdzCCAl+gAwIBAgIJAO" + std::string(100, 'A') + "==";

// An alert raised inside infInut of the request whose Id is IdPedido.
std::string Alerta(const std::string& IdPedido, const std::string& Texto) {
    // The path in front of the message contains the Id, so a test that changes a field used in the
    // Id must pass the changed Id here.
    return "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infInut Id=\"" + IdPedido +
           "\"> " + Texto;
}

TinutCTe Pedido(int ano = 2023) {
    TinutCTe inut;
    inut.tpAmb = taHomologacao;
    inut.cUF = 35;
    inut.ano = ano;
    // Given with punctuation on purpose: both the Id and the CNPJ element carry only the 14
    // digits.
    inut.CNPJ = "12.345.678/0001-95";
    inut.modelo = 57;
    inut.serie = 1;
    inut.nCTIni = 10;
    inut.nCTFin = 20;
    inut.xJust = Justificativa;
    inut.Versao = "3.00";
    return inut;
}

// Spells out the signature block as GerarXML must write it from the four fields set by Assinar;
// the algorithm addresses are fixed text.
std::string BlocoAssinatura() {
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#" +
           ID +
           "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>" +
           Digest + "</DigestValue></Reference></SignedInfo><SignatureValue>" + ValorAssinatura +
           "</SignatureValue><KeyInfo><X509Data><X509Certificate>" + Certificado +
           "</X509Certificate></X509Data></KeyInfo></Signature>";
}

// Only fills the signature fields; nothing is computed. The URI can be set before GerarXML because
// the fixture's ID equals the one that an unaltered Pedido produces.
void Assinar(TinutCTe& inut) {
    inut.signature.URI = "#" + ID;
    inut.signature.DigestValue = Digest;
    inut.signature.SignatureValue = ValorAssinatura;
    inut.signature.X509Certificate = Certificado;
}

}  // namespace

TEST(TinutCTe, WritesTheRequestWithItsIdAndTheTwoDigitYear) {
    TinutCTe inut = Pedido();
    EXPECT_TRUE(inut.GerarXML()) << inut.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(inut.ID, ID);
    // The Id is "ID", the state, the CNPJ, the model, the series padded to 3 digits and the two
    // numbers padded to 9: 2 + 2 + 14 + 2 + 3 + 9 + 9 = 41 characters. The year is not part of it.
    EXPECT_EQ(inut.ID.size(), 41u);
    EXPECT_EQ(inut.ano, 23);  // the object keeps the reduced year
    EXPECT_EQ(inut.Gerador.ArquivoFormatoXML, PedidoSemFechar() + "</inutCTe>");
}

TEST(TinutCTe, YearIsWrittenWithTwoDigitsWhateverFormItIsGivenIn) {
    // A year that already has two digits must pass through unchanged, since the object keeps the
    // reduced value and may be generated again.
    for (int ano : {2023, 23}) {
        TinutCTe inut = Pedido(ano);
        EXPECT_TRUE(inut.GerarXML()) << ano;
        EXPECT_EQ(inut.ano, 23) << ano;
        EXPECT_NE(inut.Gerador.ArquivoFormatoXML.find("<ano>23</ano>"), std::string::npos) << ano;
    }
    // A year of one digit is padded: 2005 becomes 5, written 05.
    TinutCTe inut = Pedido(2005);
    EXPECT_TRUE(inut.GerarXML());
    EXPECT_EQ(inut.ano, 5);
    EXPECT_NE(inut.Gerador.ArquivoFormatoXML.find("<ano>05</ano>"), std::string::npos);
}

TEST(TinutCTe, SignedRequestValidatesAgainstTheSchema) {
    TinutCTe inut = Pedido();
    Assinar(inut);
    EXPECT_TRUE(inut.GerarXML()) << inut.Gerador.ListaDeAlertas.Text();
    // The signature goes after infInut, as the last child of inutCTe.
    EXPECT_EQ(inut.Gerador.ArquivoFormatoXML, PedidoSemFechar() + BlocoAssinatura() + "</inutCTe>");
    EXPECT_EQ(ErrosDeEsquema(inut.Gerador.ArquivoFormatoXML, EsquemaPedido), "");
}

TEST(TinutCTe, UnsignedRequestLacksTheSignatureTheSchemaDemands) {
    TinutCTe inut = Pedido();
    // A missing signature raises no alert, so the unsigned text can be produced first; only the
    // schema refuses it.
    EXPECT_TRUE(inut.GerarXML());
    EXPECT_NE(ErrosDeEsquema(inut.Gerador.ArquivoFormatoXML, EsquemaPedido), "");
}

TEST(TinutCTe, FinalNumberBelowTheFirstGivesTheAlertAndStillWritesTheXml) {
    TinutCTe inut = Pedido();
    inut.nCTIni = 10;
    inut.nCTFin = 5;
    EXPECT_FALSE(inut.GerarXML());
    ASSERT_EQ(inut.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(inut.Gerador.ListaDeAlertas[0],
              Alerta("ID351234567800019557001000000010000000005",
                     "ID:DP13/nCTFin(Numero final) - O numero final não pode ser menor que o inicial."));
    EXPECT_EQ(inut.ID, "ID351234567800019557001000000010000000005");
    std::string esperado = PedidoSemFechar() + "</inutCTe>";
    esperado.replace(esperado.find("<nCTFin>20</nCTFin>"), 19, "<nCTFin>5</nCTFin>");
    // The closing quote ties the match to the end of the Id attribute. The lengths 19 and 10 are
    // those of the searched texts and must change with them.
    esperado.replace(esperado.find("000000020\""), 10, "000000005\"");
    EXPECT_EQ(inut.Gerador.ArquivoFormatoXML, esperado);
}

TEST(TinutCTe, InvalidContentBecomesAlertsAndIsWrittenAllTheSame) {
    // Each case alters one field of the valid request. State and CNPJ are part of the Id, so their
    // expected alerts carry a changed Id; the justification is not, and its alert keeps the usual
    // one.
    struct Caso {
        const char* nome;
        void (*alterar)(TinutCTe&);
        std::vector<std::string> alertas;
        const char* trecho;
    };
    const Caso casos[] = {
        {"state 91",
         [](TinutCTe& i) { i.cUF = 91; },
         {Alerta("ID911234567800019557001000000010000000020",
                 "ID:DP07/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido.")},
         "<cUF>91</cUF>"},
        {"CNPJ check digit",
         [](TinutCTe& i) { i.CNPJ = "12345678000196"; },
         {Alerta("ID351234567800019657001000000010000000020", "ID:DP09/CNPJ(CNPJ(MF)) - Conteúdo inválido.")},
         "<CNPJ>12345678000196</CNPJ>"},
        {"short justification",
         [](TinutCTe& i) { i.xJust = "Sem uso"; },
         {Alerta(ID, "ID:CP14/xJust(Justificativa) - Tamanho menor que o mínimo permitido [Sem uso].")},
         "<xJust>Sem uso</xJust>"},
    };
    for (const Caso& caso : casos) {
        TinutCTe inut = Pedido();
        caso.alterar(inut);
        EXPECT_FALSE(inut.GerarXML()) << caso.nome;
        EXPECT_EQ(inut.Gerador.ListaDeAlertas.Count(), static_cast<int>(caso.alertas.size())) << caso.nome;
        // The loop is bounded by both sizes because the count above is checked with EXPECT, which
        // goes on after a failure; reading past the shorter list would hide the real mismatch.
        for (size_t i = 0; i < caso.alertas.size() && i < static_cast<size_t>(inut.Gerador.ListaDeAlertas.Count()); ++i)
            EXPECT_EQ(inut.Gerador.ListaDeAlertas[static_cast<int>(i)], caso.alertas[i]) << caso.nome;
        EXPECT_NE(inut.Gerador.ArquivoFormatoXML.find(caso.trecho), std::string::npos) << caso.nome;
    }
}

TEST(TinutCTe, ShortCnpjGivesTheIdAlert) {
    TinutCTe inut = Pedido();
    inut.CNPJ = "123";
    EXPECT_FALSE(inut.GerarXML());
    // The CNPJ is not padded, so three digits give an Id of 2 + 2 + 3 + 2 + 3 + 9 + 9 = 30
    // characters instead of 41.
    EXPECT_EQ(inut.ID, "ID3512357001000000010000000020");
    // Other alerts may follow the one for the Id, so only the first is compared. ASSERT protects
    // the index below from an empty list.
    ASSERT_GE(inut.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(inut.Gerador.ListaDeAlertas[0],
              Alerta("ID3512357001000000010000000020", "ID:DP04/ID() - ID de inutilização inválido."));
}

TEST(TinutCTe, JustificationIsFilteredOnceAndEscapedOnce) {
    TinutCTe inut = Pedido();
    // Covers each filter at once: outer spaces are cut, inner runs shrink to one space, the line
    // break becomes ";" and accents are removed. Escaping twice would turn "&" into "&amp;amp;",
    // which the comparison would catch.
    inut.xJust = "  Ação   de teste\r\nnúmeros 10 & 11 <pulados>  ";
    EXPECT_TRUE(inut.GerarXML()) << inut.Gerador.ListaDeAlertas.Text();
    EXPECT_NE(inut.Gerador.ArquivoFormatoXML.find("<xJust>Acao de teste;numeros 10 &amp; 11 &lt;pulados&gt;</xJust>"),
              std::string::npos)
        << inut.Gerador.ArquivoFormatoXML;
}

TEST(TinutCTe, EveryGenerationStartsWithAnEmptyAlertList) {
    TinutCTe inut = Pedido();
    inut.nCTFin = 5;
    EXPECT_FALSE(inut.GerarXML());
    inut.nCTFin = 20;
    // The second call starts from the year 23 left by the first and must still give the complete
    // valid text.
    EXPECT_TRUE(inut.GerarXML());
    EXPECT_EQ(inut.Gerador.ListaDeAlertas.Count(), 0);
    EXPECT_EQ(inut.Gerador.ArquivoFormatoXML, PedidoSemFechar() + "</inutCTe>");
}

TEST(TinutCTe, ReadsAProcessedInutilizationBack) {
    TinutCTe escrito = Pedido();
    Assinar(escrito);
    ASSERT_TRUE(escrito.GerarXML());
    // Builds the stored form of an accepted request, with the signed request and the authority's
    // reply side by side under one root.
    const std::string processado = "<procInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">" +
                                   escrito.Gerador.ArquivoFormatoXML + Resposta() + "</procInutCTe>";
    // Confirms that the text put together by hand is a valid document before the reader is judged
    // by it.
    ASSERT_EQ(ErrosDeEsquema(processado, "PL_CTe_300a_NT2022.001/procInutCTe_v3.00.xsd"), "");

    TinutCTe inut;
    ASSERT_TRUE(inut.LerXMLFromString(processado));
    EXPECT_EQ(inut.ID, ID);
    EXPECT_EQ(inut.Versao, "");  // the version sits on inutCTe, outside infInut
    EXPECT_EQ(inut.tpAmb, taHomologacao);
    EXPECT_EQ(inut.cUF, 35);
    EXPECT_EQ(inut.ano, 23);
    // The punctuation given in Pedido was dropped on writing, so the digits are what comes back.
    EXPECT_EQ(inut.CNPJ, "12345678000195");
    EXPECT_EQ(inut.modelo, 57);
    EXPECT_EQ(inut.serie, 1);
    EXPECT_EQ(inut.nCTIni, 10);
    EXPECT_EQ(inut.nCTFin, 20);
    EXPECT_EQ(inut.xJust, Justificativa);
    EXPECT_EQ(inut.signature.URI, "#" + ID);
    EXPECT_EQ(inut.signature.DigestValue, Digest);
    EXPECT_EQ(inut.signature.SignatureValue, ValorAssinatura);
    EXPECT_EQ(inut.signature.X509Certificate, Certificado);

    const TRetInutCTe& r = inut.RetInutCTe;
    EXPECT_EQ(r.Id, ID);
    EXPECT_EQ(r.versao, "");  // not copied from the reply
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "SP-CTe-2023-04");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.xMotivo, "Inutilizacao de numero homologado");
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.xJust, Justificativa);
    EXPECT_EQ(r.ano, 23);
    EXPECT_EQ(r.CNPJ, "12345678000195");
    EXPECT_EQ(r.Modelo, 57);
    EXPECT_EQ(r.Serie, 1);
    EXPECT_EQ(r.nCTIni, 10);
    EXPECT_EQ(r.nCTFin, 20);
    EXPECT_EQ(r.dhRecbto, EncodeDateTime(2023, 3, 11, 10, 0, 0));
    EXPECT_EQ(r.nProt, "135230000000050");
}

TEST(TinutCTe, ReadsAProcessedInutilizationUnderEitherRoot) {
    TinutCTe escrito = Pedido();
    Assinar(escrito);
    ASSERT_TRUE(escrito.GerarXML());
    // Files stored before the root took its official name begin with a capital letter.
    for (const std::string raiz : {"procInutCTe", "ProcInutCTe"}) {
        // Names the root in the failure messages, as both rounds run the same checks. This text
        // also starts with an XML declaration and puts versao before xmlns, unlike the one in the
        // test above.
        SCOPED_TRACE(raiz);
        const std::string processado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + raiz +
                                       " versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" +
                                       escrito.Gerador.ArquivoFormatoXML + Resposta() + "</" + raiz + ">";
        TinutCTe inut;
        ASSERT_TRUE(inut.LerXMLFromString(processado));
        EXPECT_EQ(inut.ID, ID);
        EXPECT_EQ(inut.nCTFin, 20);
        EXPECT_EQ(inut.signature.DigestValue, escrito.signature.DigestValue);
        EXPECT_EQ(inut.RetInutCTe.cStat, 102);
        EXPECT_EQ(inut.RetInutCTe.nProt, "135230000000050");
    }
}

TEST(TinutCTe, BareReplyGivesTheRequestItsIdAndEnvironment) {
    TinutCTe inut;
    ASSERT_TRUE(inut.LerXMLFromString(RespostaAvulsa()));
    // The reply's own infInut is the first of the text, so it fills the request fields.
    EXPECT_EQ(inut.ID, "ID135230000000050");
    EXPECT_EQ(inut.tpAmb, taHomologacao);
    EXPECT_EQ(inut.nCTFin, 20);
    EXPECT_EQ(inut.RetInutCTe.cStat, 102);
    // After a processed document this Id is filled. Here the single infInut went to the request
    // fields, and the reply's Id stays empty.
    EXPECT_EQ(inut.RetInutCTe.Id, "");
}

TEST(TinutCTe, ReadsAFileAndRefusesWhatHoldsNoInutilization) {
    const std::string caminho = PastaTemporariaTeste() + "/inut-ped.xml";
    {
        TinutCTe escrito = Pedido();
        ASSERT_TRUE(escrito.GerarXML());
        // The inner block closes the stream, so the file is complete on disk before LerXML opens
        // it. Binary mode keeps the bytes as generated.
        std::ofstream f(caminho, std::ios::binary);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << escrito.Gerador.ArquivoFormatoXML;
    }
    TinutCTe inut;
    EXPECT_TRUE(inut.LerXML(caminho));
    EXPECT_EQ(inut.ID, ID);
    EXPECT_EQ(inut.xJust, Justificativa);
    // A request stored without a reply is still read successfully, and the reply's status keeps
    // its initial 0.
    EXPECT_EQ(inut.RetInutCTe.cStat, 0);

    TinutCTe vazio;
    // Text without an inutilization returns false and leaves the object unfilled. A file that does
    // not exist also gives false instead of an exception.
    EXPECT_FALSE(vazio.LerXMLFromString("<retConsSitCTe versao=\"3.00\"/>"));
    EXPECT_EQ(vazio.ID, "");
    EXPECT_FALSE(vazio.LerXML(PastaTemporariaTeste() + "/nao-existe.xml"));
}

}  // namespace pcte_inut_cte_test
