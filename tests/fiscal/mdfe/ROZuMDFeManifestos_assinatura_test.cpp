// One manifest of the component: signing for real with the test certificate and its QR code, schema validation
// against the official package and the settings of each generation (what every stack does alike:
// AssinaturaDocumentos_test.cpp, ValidacaoDocumentos_test.cpp, RegrasDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_manifestos_assinatura_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

constexpr const char* CRLF = "\r\n";

class ManifestoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    }
};

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// ---------------------------------------------------------------------------------------------------------------
// Signing

// The signature and QR code kept in the model are tested over the three stacks (AssinaturaDocumentos_test.cpp).
TEST_F(ManifestoTest, TheSignedManifestHasTheTablesQRCodeKeepsTheAccentedIssuerAndMeetsTheSchemas) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    doc.Assinar();

    const std::string xml = doc.XMLAssinado();
    EXPECT_NE(xml.find(std::string("<xNome>") + NomeEmitenteAcentuado + "</xNome>"), std::string::npos);
    EXPECT_EQ(doc.NumID(), ChaveMDFeTeste);
    EXPECT_EQ(doc.MDFe.infMDFeSupl.qrCodMDFe, UrlServicoMDFeTeste(UrlBaseServicos, "MDFe_SVRS_H", "URL-QRCode") +
                                                  "?chMDFe=" + doc.NumID() + "&tpAmb=2");
    EXPECT_EQ(ErrosDeEsquema(xml, Esquema("mdfe_v3.00.xsd")), "");
    EXPECT_EQ(ErrosDeEsquema(ConteudoModal(xml), Esquema("mdfeModalRodoviario_v3.00.xsd")), "");
}

// An issuer with an alphanumeric CNPJ: the key the component names and finds the manifest by keeps the CNPJ's
// letters.
TEST_F(ManifestoTest, AnAlphanumericIssuersKeyKeepsItsLetters) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    doc.MDFe.emit.CNPJCPF = "12ABC34501DE35";
    doc.GerarXML();
    EXPECT_EQ(doc.NumID().size(), 44u);
    EXPECT_EQ(doc.NumID().substr(6, 14), "12ABC34501DE35");
    EXPECT_EQ("MDFe" + doc.NumID(), doc.MDFe.infMDFe.Id);
    EXPECT_TRUE(ChaveAcessoCorreta(doc.NumID())) << doc.NumID();
}

TEST_F(ManifestoTest, OnTheBuiltInTableTheQRCodeIsTheNationalOneAndTheManifestStillValidates) {
    ComponenteMDFeTeste t;
    t.UsarTabelaEmbutida();
    Manifesto& doc = t.NovoManifesto();
    doc.Assinar();
    EXPECT_EQ(doc.MDFe.infMDFeSupl.qrCodMDFe,
              "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + doc.NumID() + "&tpAmb=2");
    EXPECT_NO_THROW(doc.Validar());
    EXPECT_TRUE(Xmlsec1Aceita(doc.XMLAssinado(), t.Pasta, InfMDFeXmlsec1));
}

// ---------------------------------------------------------------------------------------------------------------
// Schema validation

// A data failure is tested over the three stacks (ValidacaoDocumentos_test.cpp); the modal has a schema of its
// own.
TEST_F(ManifestoTest, ValidarRaisesTheModalFailureWithTheAlertsAndTheValidatorTextOnlyWhenAsked) {
    for (const bool exibir : {true, false}) {
        SCOPED_TRACE(exibir ? "ExibirErroSchema on" : "ExibirErroSchema off");
        ComponenteMDFeTeste t;
        t.Config().Geral().ExibirErroSchema = exibir;
        Manifesto& doc = t.NovoManifesto();
        doc.MDFe.rodo.veicTracao.placa = "PLACA-X";
        doc.Assinar();

        const std::string mensagem = MensagemDe<EROZuMDFeException>([&] { doc.Validar(); });
        const std::string esperado =
            std::string("Falha na validação do Modal do Manifesto: 123") + CRLF + doc.Alertas();
        EXPECT_EQ(doc.ErroValidacao(), esperado);
        EXPECT_EQ(doc.ErroValidacaoCompleto().rfind(esperado + CRLF, 0), 0u);
        EXPECT_GT(doc.ErroValidacaoCompleto().size(), (esperado + CRLF).size());
        EXPECT_EQ(mensagem, exibir ? doc.ErroValidacaoCompleto() : esperado);
    }
}

// Without a modal group the modal schema is named after no modal, and the facade finds no such file.
TEST_F(ManifestoTest, ValidarWithoutAModalGroupFails) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    std::string xml = doc.GerarXML();
    const std::string rodo = "<rodo>" + TextoEntreMarcas(xml, "<rodo>", "</rodo>") + "</rodo>";
    xml.erase(xml.find(rodo), rodo.size());
    doc.SetXMLOriginal(xml);
    const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { doc.Validar(); });
    EXPECT_NE(mensagem.find("Erro_v3.00.xsd"), std::string::npos) << mensagem;
}

// ---------------------------------------------------------------------------------------------------------------
// Settings of each generation

TEST(ManifestoGeracao, EachRunTakesTheComponentsTimeZoneAndTechnicalResponsibleCode) {
    const struct {
        const char* Caso;
        const char* Fuso;  // empty: the states' own offsets
        int IdCSRT;
        const char* DataHora;
        bool ComCSRT;
    } casos[] = {
        {"state offsets, no CSRT", "", 0, "<dhEmi>2024-03-09T14:05:00-03:00</dhEmi>", false},
        {"manual offset and a CSRT", "-02:00", 1, "<dhEmi>2024-03-09T14:05:00-02:00</dhEmi>", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        if (*c.Fuso) {
            t.Config().WebServices().TimeZoneConf.SetModoDeteccao(tzManual);
            t.Config().WebServices().TimeZoneConf.SetTimeZoneStr(c.Fuso);
        }
        t.Config().RespTec().IdCSRT = c.IdCSRT;
        t.Config().RespTec().CSRT = c.IdCSRT ? "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO" : "";
        Manifesto& doc = t.Componente.Manifestos().Add();
        PreencherTudo(doc.MDFe, moRodoviario, 3.0);
        const std::string xml = doc.GerarXML();
        EXPECT_NE(xml.find(c.DataHora), std::string::npos) << TextoEntreMarcas(xml, "<ide>", "</ide>");
        EXPECT_EQ(xml.find("<hashCSRT>") != std::string::npos, c.ComCSRT);
        EXPECT_EQ(xml.find("<idCSRT>") != std::string::npos, c.ComCSRT);
    }
}

}  // namespace

}  // namespace rozu_mdfe_manifestos_assinatura_test
