// One CT-e document of the component: signing for real with the test certificate, schema validation against
// the official package and the business rules (what every stack does alike: AssinaturaDocumentos_test.cpp).
#include "fiscal/cte/ROZuCTeConhecimentos.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "EsquemaFixture.h"
#include "EventoFixture.h"
#include "Schemas.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;
using namespace cte_teste;

namespace {

constexpr const char* CRLF = "\r\n";

class ConhecimentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }
};

// The one element of the text cut out with the CT-e namespace, for an outside schema check.
std::string Documento(const std::string& Xml, const std::string& Elemento) {
    return ExtrairDocumentoXML(Xml, Elemento, NAME_SPACE_CTE);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Signing

TEST_F(ConhecimentoTest, AssinarSignsInfCteKeepsTheSignatureAndQRCodeInTheModelAndValidates) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.NovoDocumento();
    doc.Assinar();

    const std::string xml = doc.XMLAssinado();
    EXPECT_EQ(xml, doc.XMLOriginal());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe ", 0), 0u) << xml.substr(0, 80);
    EXPECT_TRUE(Xmlsec1Aceita(xml, t.Pasta));
    EXPECT_NE(xml.find(std::string("<xNome>") + NomeEmitenteAcentuado + "</xNome>"), std::string::npos);

    const TCTe& cte = doc.CTe;
    const std::string qrCode =
        t.Componente.GetURLQRCode(cte.ide.cUF, cte.ide.tpAmb, cte.ide.tpEmis, cte.infCTe.Id, cte.infCTe.versao);
    EXPECT_EQ(cte.infCTeSupl.qrCodCTe, qrCode);
    EXPECT_NE(qrCode.find("chCTe=" + doc.NumID()), std::string::npos) << qrCode;
    EXPECT_NE(xml.find("<qrCodCTe><![CDATA[" + qrCode + "]]></qrCodCTe>"), std::string::npos);
    EXPECT_EQ(cte.signature.DigestValue, TextoEntreMarcas(xml, "<DigestValue>", "</DigestValue>"));
    EXPECT_EQ(cte.signature.SignatureValue, TextoEntreMarcas(xml, "<SignatureValue>", "</SignatureValue>"));
    EXPECT_EQ(cte.signature.URI, "#CTe" + doc.NumID());
    EXPECT_EQ(doc.NumID().size(), 44u);

    EXPECT_NO_THROW(doc.Validar());
    EXPECT_EQ(ErrosDeEsquema(Documento(xml, "CTe"), std::string(EsquemasCTe) + "cte_v3.00.xsd"), "");
    EXPECT_TRUE(doc.VerificarAssinatura()) << doc.ErroValidacao();
}

TEST_F(ConhecimentoTest, UnderCTeOSTheNewDocumentIsModel67AndSignedOnCTeOS) {
    ComponenteCTeTeste t(moCTeOS);
    EXPECT_EQ(t.Componente.Conhecimentos().Add().CTe.ide.modelo, 67);
    t.Componente.Conhecimentos().Clear();

    Conhecimento& doc = t.NovoDocumento();
    doc.Assinar();
    const std::string xml = doc.XMLAssinado();
    EXPECT_NE(xml.find("<CTeOS "), std::string::npos);
    EXPECT_EQ(TextoEntreMarcas(xml, "</infCTeSupl>", "</CTeOS>").find("<Signature"), 0u);
    EXPECT_TRUE(Xmlsec1Aceita(xml, t.Pasta));
    EXPECT_NO_THROW(doc.Validar());
}

// ---------------------------------------------------------------------------------------------------------------
// Schema validation

TEST_F(ConhecimentoTest, ValidarRaisesTheDataFailureWithTheAlertsAndTheValidatorTextOnlyWhenAsked) {
    for (const bool exibir : {true, false}) {
        SCOPED_TRACE(exibir ? "ExibirErroSchema on" : "ExibirErroSchema off");
        ComponenteCTeTeste t;
        t.Config().Geral().ExibirErroSchema = exibir;
        Conhecimento& doc = t.NovoDocumento();
        doc.CTe.emit.xNome = "";
        doc.GerarXML();
        ASSERT_NE(doc.Alertas(), "");

        const std::string mensagem = MensagemDe<EROZuCTeException>([&] { doc.Validar(); });
        const std::string esperado =
            std::string("Falha na validação dos dados do Conhecimento: 1234") + CRLF + doc.Alertas();
        EXPECT_EQ(doc.ErroValidacao(), esperado);
        EXPECT_EQ(doc.ErroValidacaoCompleto().rfind(esperado + CRLF, 0), 0u);
        EXPECT_GT(doc.ErroValidacaoCompleto().size(), (esperado + CRLF).size());
        EXPECT_EQ(mensagem, exibir ? doc.ErroValidacaoCompleto() : esperado);
    }
}

TEST_F(ConhecimentoTest, ABrokenModalFailsFirstExceptForAComplementDocument) {
    const std::string modal = std::string("Falha na validação do Modal do Conhecimento: 1234") + CRLF;
    const struct {
        const char* Caso;
        TpcteTipoCTe Tipo;
        bool FalhaModal;
    } casos[] = {{"normal", tcNormal, true}, {"substitute", tcSubstituto, true}, {"complement", tcComplemento, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.NovoDocumento();
        doc.CTe.ide.tpCTe = c.Tipo;
        if (c.Tipo == tcComplemento) doc.CTe.infCteComp.chave = ChaveCTe(35);
        doc.CTe.infCTeNorm.rodo.RNTRC = "RNTRC-X";
        doc.Assinar();
        const std::string mensagem = MensagemDe<EROZuCTeException>([&] { doc.Validar(); });
        EXPECT_EQ(mensagem.rfind(modal, 0) == 0, c.FalhaModal) << mensagem;
        if (!c.FalhaModal) {
            EXPECT_EQ(mensagem, "(sem exceção)");
        }
    }
}

TEST_F(ConhecimentoTest, ValidarOnATextWithoutTheDocumentElementFails) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.NovoDocumento();
    doc.SetXMLOriginal("<outro xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte/></outro>");
    EXPECT_THROW(doc.Validar(), EROZuCTeException);
    EXPECT_TRUE(EndsStr("CTe não encontrada no XML", doc.ErroValidacaoCompleto())) << doc.ErroValidacaoCompleto();
}

// ---------------------------------------------------------------------------------------------------------------
// Business rules

namespace {

const char* const Regra502 =
    "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes";
const char* const Regra897 = "897-Rejeição: Código numérico em formato inválido ";
const char* const Regra252 =
    "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
    "ambiente do Web Service)";
const char* const Regra503 = "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)";
const char* const Regra226 = "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora";

struct CasoRegra {
    const char* Caso;
    std::function<void(TCTe&)> AntesDeGerar;  // what the key is built from
    std::function<void(TCTe&, TConfiguracoesCTe&)> DepoisDeGerar;
    std::vector<const char*> Falhas;
};

const auto Nada = [](TCTe&) {};
const auto NadaDepois = [](TCTe&, TConfiguracoesCTe&) {};

std::vector<CasoRegra> CasosRegras() {
    return {
        {"all pass", Nada, NadaDepois, {}},
        {"502 a field differs from the key", Nada, [](TCTe& c, TConfiguracoesCTe&) { c.ide.nCT = 1235; }, {Regra502}},
        {"502 a wrong check digit alone passes",
         Nada,
         [](TCTe& c, TConfiguracoesCTe&) { c.infCTe.Id.back() = c.infCTe.Id.back() == '0' ? '1' : '0'; },
         {}},
        {"897 cCT equal to nCT", [](TCTe& c) { c.ide.cCT = c.ide.nCT; }, NadaDepois, {Regra897}},
        {"897 cCT 12345678", [](TCTe& c) { c.ide.cCT = 12345678; }, NadaDepois, {Regra897}},
        {"252 environments differ",
         Nada,
         [](TCTe&, TConfiguracoesCTe& cfg) { cfg.WebServices().Ambiente = taHomologacao; },
         {Regra252}},
        {"503 series 889 passes", [](TCTe& c) { c.ide.serie = 889; }, NadaDepois, {}},
        {"503 series 890", [](TCTe& c) { c.ide.serie = 890; }, NadaDepois, {Regra503}},
        {"226 city of 31 under state 35",
         Nada,
         [](TCTe& c, TConfiguracoesCTe&) { c.emit.enderEmit.cMun = 3106200; },
         {Regra226}},
        {"226 city of 31 under state 31 passes",
         Nada,
         [](TCTe& c, TConfiguracoesCTe& cfg) {
             c.emit.enderEmit.cMun = 3106200;
             cfg.WebServices().SetUF("MG");
         },
         {}},
        {"all five",
         [](TCTe& c) { c.ide.cCT = c.ide.nCT; },
         [](TCTe& c, TConfiguracoesCTe& cfg) {
             c.ide.serie = 890;
             cfg.WebServices().Ambiente = taHomologacao;
             c.emit.enderEmit.cMun = 3106200;
         },
         {Regra502, Regra897, Regra252, Regra503, Regra226}},
    };
}

}  // namespace

TEST(ConhecimentoRegras, EachRuleFailsAloneAndAllFiveComeInRuleOrder) {
    for (const CasoRegra& c : CasosRegras()) {
        SCOPED_TRACE(c.Caso);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.NovoDocumento();
        c.AntesDeGerar(doc.CTe);
        doc.GerarXML();
        c.DepoisDeGerar(doc.CTe, t.Config());

        std::string esperado;
        if (!c.Falhas.empty()) {
            esperado = "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(doc.CTe.ide.nCT) + CRLF;
            for (const char* falha : c.Falhas) esperado += std::string(falha) + CRLF;
        }
        EXPECT_EQ(doc.ValidarRegrasdeNegocios(), c.Falhas.empty());
        EXPECT_EQ(doc.ErroRegrasdeNegocios(), esperado);

        std::string erros;
        EXPECT_EQ(t.Componente.Conhecimentos().ValidarRegrasdeNegocios(erros), c.Falhas.empty());
        EXPECT_EQ(erros, c.Falhas.empty() ? "" : esperado + CRLF);
    }
    TROZuCTe vazio;
    std::string erros = "anterior";
    EXPECT_TRUE(vazio.Conhecimentos().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, "");
}
