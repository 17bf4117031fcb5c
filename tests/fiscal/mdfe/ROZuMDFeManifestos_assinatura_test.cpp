// One manifest of the component: signing for real with the test certificate and its QR code, schema validation
// against the official package and the business rules (what every stack does alike: AssinaturaDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "TestMensagem.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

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

std::string QRCodeDe(TROZuMDFe& Componente, const TMDFe& M) {
    return Componente.GetURLQRCode(M.Ide.cUF, M.Ide.tpAmb, M.Ide.tpEmis, M.infMDFe.Id, M.infMDFe.versao);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Signing

TEST_F(ManifestoTest, AssinarSignsInfMDFeKeepsTheSignatureAndQRCodeInTheModelAndValidates) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    doc.Assinar();

    const std::string xml = doc.XMLAssinado();
    EXPECT_EQ(xml, doc.XMLOriginal());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe ", 0), 0u) << xml.substr(0, 80);
    EXPECT_TRUE(Xmlsec1Aceita(xml, t.Pasta, InfMDFeXmlsec1));
    EXPECT_EQ(TextoEntreMarcas(xml, "</infMDFeSupl>", "</MDFe>").find("<Signature"), 0u);
    EXPECT_NE(xml.find(std::string("<xNome>") + NomeEmitenteAcentuado + "</xNome>"), std::string::npos);

    const TMDFe& m = doc.MDFe;
    EXPECT_EQ(doc.NumID(), ChaveMDFeTeste);
    EXPECT_EQ(m.infMDFeSupl.qrCodMDFe, QRCodeDe(t.Componente, m));
    EXPECT_EQ(m.infMDFeSupl.qrCodMDFe, UrlServicoMDFeTeste(UrlBaseServicos, "MDFe_SVRS_H", "URL-QRCode") +
                                           "?chMDFe=" + doc.NumID() + "&tpAmb=2");
    EXPECT_NE(xml.find("<qrCodMDFe><![CDATA[" + m.infMDFeSupl.qrCodMDFe + "]]></qrCodMDFe>"), std::string::npos);
    EXPECT_EQ(m.signature.DigestValue, TextoEntreMarcas(xml, "<DigestValue>", "</DigestValue>"));
    EXPECT_EQ(m.signature.URI, "#MDFe" + doc.NumID());

    EXPECT_NO_THROW(doc.Validar());
    EXPECT_EQ(ErrosDeEsquema(xml, Esquema("mdfe_v3.00.xsd")), "");
    EXPECT_EQ(ErrosDeEsquema(ConteudoModal(xml), Esquema("mdfeModalRodoviario_v3.00.xsd")), "");
    EXPECT_TRUE(doc.VerificarAssinatura()) << doc.ErroValidacao();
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

TEST_F(ManifestoTest, ValidarRaisesTheModalOrDataFailureWithTheAlertsAndTheValidatorTextOnlyWhenAsked) {
    const struct {
        const char* Caso;
        std::function<void(TMDFe&)> Estragar;
        const char* Inicio;
    } casos[] = {
        {"a modal element the schema refuses", [](TMDFe& m) { m.rodo.veicTracao.placa = "PLACA-X"; },
         "Falha na validação do Modal do Manifesto: 123"},
        {"an empty issuer name", [](TMDFe& m) { m.emit.xNome = ""; }, "Falha na validação dos dados do Manifesto: 123"},
    };
    for (const auto& c : casos) {
        for (const bool exibir : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Caso << (exibir ? ", ExibirErroSchema on" : ", off"));
            ComponenteMDFeTeste t;
            t.Config().Geral().ExibirErroSchema = exibir;
            Manifesto& doc = t.NovoManifesto();
            c.Estragar(doc.MDFe);
            doc.Assinar();

            const std::string mensagem = MensagemDe<EROZuMDFeException>([&] { doc.Validar(); });
            const std::string esperado = std::string(c.Inicio) + CRLF + doc.Alertas();
            EXPECT_EQ(doc.ErroValidacao(), esperado);
            EXPECT_EQ(doc.ErroValidacaoCompleto().rfind(esperado + CRLF, 0), 0u);
            EXPECT_GT(doc.ErroValidacaoCompleto().size(), (esperado + CRLF).size());
            EXPECT_EQ(mensagem, exibir ? doc.ErroValidacaoCompleto() : esperado);
        }
    }
}

TEST_F(ManifestoTest, ValidarOnATextWithoutTheManifestOrWithoutAModalGroupFails) {
    ComponenteMDFeTeste t;
    Manifesto& doc = t.NovoManifesto();
    doc.SetXMLOriginal("<outro xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></outro>");
    EXPECT_THROW(doc.Validar(), EROZuMDFeException);
    EXPECT_TRUE(EndsStr("MDFe não encontrada no XML", doc.ErroValidacaoCompleto())) << doc.ErroValidacaoCompleto();

    // Without a modal group the modal schema is named after no modal, and the facade finds no such file.
    std::string xml = doc.GerarXML();
    const std::string rodo = "<rodo>" + TextoEntreMarcas(xml, "<rodo>", "</rodo>") + "</rodo>";
    xml.erase(xml.find(rodo), rodo.size());
    doc.SetXMLOriginal(xml);
    const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { doc.Validar(); });
    EXPECT_NE(mensagem.find("Erro_v3.00.xsd"), std::string::npos) << mensagem;
}

// ---------------------------------------------------------------------------------------------------------------
// Business rules

namespace {

const char* const Regra897 = "897-Rejeição: Código numérico em formato inválido ";
const char* const Regra252 = "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service";
const char* const Regra226 = "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora";
const char* const Regra247 = "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service";
const char* const Regra227 =
    "227-Rejeição: Chave de Acesso do Campo Id difere da concatenação dos campos correspondentes";
const char* const Regra666 = "666-Rejeição: Ano da chave de acesso é inferior a 2012";
const char* const Regra458 = "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido";

struct CasoRegra {
    const char* Caso;
    std::function<void(TMDFe&)> AntesDeGerar;  // what the key is built from
    std::function<void(TMDFe&, TConfiguracoesMDFe&)> DepoisDeGerar;
    std::vector<const char*> Falhas;
};

const auto Nada = [](TMDFe&) {};
const auto NadaDepois = [](TMDFe&, TConfiguracoesMDFe&) {};

// An own-cargo road transport by a carrier whose tractor belongs to the issuer.
void CargaPropria(TMDFe& m) {
    m.Ide.tpTransp = ttETC;
    m.Ide.tpEmit = teTranspCargaPropria;
    m.rodo.veicTracao.prop.CNPJCPF = m.emit.CNPJCPF;
}

void EmissaoEm(TMDFe& m, int Ano) { m.Ide.dhEmi = EncodeDateTime(Ano, 3, 9, 14, 5, 0); }

std::vector<CasoRegra> CasosRegras() {
    return {
        {"all pass", Nada, NadaDepois, {}},
        {"897 cMDF equal to nMDF", [](TMDFe& m) { m.Ide.cMDF = m.Ide.nMDF; }, NadaDepois, {Regra897}},
        {"897 cMDF 12345678", [](TMDFe& m) { m.Ide.cMDF = 12345678; }, NadaDepois, {Regra897}},
        {"252 environments differ",
         Nada,
         [](TMDFe&, TConfiguracoesMDFe& cfg) { cfg.WebServices().Ambiente = taProducao; },
         {Regra252}},
        {"226 city of 35 under state 31",
         Nada,
         [](TMDFe& m, TConfiguracoesMDFe&) { m.emit.enderEmit.cMun = 3550308; },
         {Regra226}},
        {"247 issuer in SP, services of MG",
         Nada,
         [](TMDFe& m, TConfiguracoesMDFe&) { m.emit.enderEmit.UF = "SP"; },
         {Regra247}},
        {"227 the Id changed in one digit",
         Nada,
         [](TMDFe& m, TConfiguracoesMDFe&) { m.infMDFe.Id[34] = m.infMDFe.Id[34] == '9' ? '8' : '9'; },
         {Regra227}},
        {"666 a key of 2011", [](TMDFe& m) { EmissaoEm(m, 2011); }, NadaDepois, {Regra666}},
        {"666 a key of 2012 passes", [](TMDFe& m) { EmissaoEm(m, 2012); }, NadaDepois, {}},
        {"458 own cargo with the issuer's tractor", CargaPropria, NadaDepois, {Regra458}},
        {"458 own cargo with another owner's tractor passes",
         [](TMDFe& m) {
             CargaPropria(m);
             m.rodo.veicTracao.prop.CNPJCPF = "11222333000181";
         },
         NadaDepois,
         {}},
        {"458 skipped under layout 1.00",
         CargaPropria,
         [](TMDFe&, TConfiguracoesMDFe& cfg) { cfg.Geral().VersaoDF = ve100; },
         {}},
        {"all failing",
         [](TMDFe& m) {
             m.Ide.cMDF = m.Ide.nMDF;
             EmissaoEm(m, 2011);
             CargaPropria(m);
         },
         [](TMDFe& m, TConfiguracoesMDFe& cfg) {
             cfg.WebServices().Ambiente = taProducao;
             m.emit.enderEmit.cMun = 3550308;
             m.emit.enderEmit.UF = "SP";
             m.infMDFe.Id[34] = m.infMDFe.Id[34] == '9' ? '8' : '9';
         },
         {Regra897, Regra252, Regra226, Regra247, Regra227, Regra666, Regra458}},
    };
}

}  // namespace

TEST(ManifestoRegras, EachRuleFailsAloneAndAllComeInRuleOrder) {
    for (const CasoRegra& c : CasosRegras()) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        Manifesto& doc = t.NovoManifesto();
        c.AntesDeGerar(doc.MDFe);
        doc.GerarXML();
        c.DepoisDeGerar(doc.MDFe, t.Config());

        std::string esperado;
        if (!c.Falhas.empty()) {
            esperado = std::string("Erro(s) nas Regras de negócios do Manifesto: 123") + CRLF;
            for (const char* falha : c.Falhas) esperado += std::string(falha) + CRLF;
        }
        EXPECT_EQ(doc.ValidarRegrasdeNegocios(), c.Falhas.empty());
        EXPECT_EQ(doc.ErroRegrasdeNegocios(), esperado);

        std::string erros;
        EXPECT_EQ(t.Componente.Manifestos().ValidarRegrasdeNegocios(erros), c.Falhas.empty());
        EXPECT_EQ(erros, c.Falhas.empty() ? "" : esperado + CRLF);
    }
    TROZuMDFe vazio;
    std::string erros = "anterior";
    EXPECT_TRUE(vazio.Manifestos().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, "");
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
