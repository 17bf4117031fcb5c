// Whole documents of the CT-e writer against the official schema package: a CT-e (model 57) of each modal, a
// CT-e OS (67) by road and a GTV-e (64), each signed through the signing facade with the test certificate,
// validated against the document schema, and the content of each infModal against its modal schema.
#include <gtest/gtest.h>

#include <string>

#include "CTeFixture.h"
#include "CTeFixtureModais.h"
#include "EsquemaFixture.h"
#include "GrupoModal.h"
#include "TestCertificates.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

namespace pcte_cte_w_schema_test {
using namespace cte;
using namespace cte_teste;

namespace {

const std::string Pacote = "PL_CTe_300a_NT2022.001/";

struct Documento {
    const char* Nome;
    int Modelo;
    TpcteModal Modal;
    const char* Schema;
    const char* Raiz;
    const char* SchemaModal;  // null: no modal block
    const char* GrupoModal;
};

const Documento Fixtures[] = {
    {"CT-e road", 57, mdRodoviario, "cte_v3.00.xsd", "CTe", "cteModalRodoviario_v3.00.xsd", "rodo"},
    {"CT-e air", 57, mdAereo, "cte_v3.00.xsd", "CTe", "cteModalAereo_v3.00.xsd", "aereo"},
    {"CT-e water", 57, mdAquaviario, "cte_v3.00.xsd", "CTe", "cteModalAquaviario_v3.00.xsd", "aquav"},
    {"CT-e rail", 57, mdFerroviario, "cte_v3.00.xsd", "CTe", "cteModalFerroviario_v3.00.xsd", "ferrov"},
    {"CT-e pipeline", 57, mdDutoviario, "cte_v3.00.xsd", "CTe", "cteModalDutoviario_v3.00.xsd", "duto"},
    {"CT-e multimodal", 57, mdMultimodal, "cte_v3.00.xsd", "CTe", "cteMultiModal_v3.00.xsd", "multimodal"},
    {"CT-e OS road", 67, mdRodoviario, "cteOS_v3.00.xsd", "CTeOS", "cteModalRodoviarioOS_v3.00.xsd", "rodoOS"},
    {"GTV-e", 64, mdRodoviario, "GTVe_v3.00.xsd", "GTVe", nullptr, nullptr},
};

// The modal group inside infModal as a document of its own, in the CT-e namespace its schema declares.
std::string ConteudoModal(const std::string& Xml) { return ::ConteudoModal(Xml, NAME_SPACE_CTE); }

class CTeWSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty())
            GTEST_SKIP() << "The official CT-e schema package is not in " << CaminhoSchemasCTe()
                         << "; the schema tests need it.";
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.SetSSLXmlSignLib(xsLibXml2);
    }

    TDFeSSL ssl;

    // The fixture's document of the row as written (the writer's alerts in Alertas), then signed by the facade.
    std::string Escrever(const Documento& D, TCTe& CTe, std::string& Alertas) {
        PreencherCTe(CTe, D.Modelo, 3.0);
        if (D.Modelo != 64) PreencherModal(CTe, D.Modal);
        // The GTV-e layout has no tax regime for its issuer.
        if (D.Modelo == 64) CTe.emit.CRT = crtNenhum;
        TCTeW W(CTe);
        // The schema takes whole-hour offsets only: the state rules give them on any computer.
        W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        W.GerarXml();
        Alertas = W.Gerador.ListaDeAlertas.Text();
        return ssl.Assinar(W.Gerador.ArquivoFormatoXML, D.Raiz, "infCte");
    }
};

TEST_F(CTeWSchemaTest, EveryFixtureValidatesWholeAndInItsModal) {
    for (const Documento& d : Fixtures) {
        SCOPED_TRACE(d.Nome);
        TCTe CTe;
        std::string alertas;
        const std::string xml = Escrever(d, CTe, alertas);
        EXPECT_EQ(alertas, "");

        std::string erro;
        DocumentoXml doc = LerXml(xml, &erro);
        ASSERT_TRUE(doc) << erro;
        EXPECT_EQ(Filhos(doc.get(), std::string("/c:") + d.Raiz), "infCte Signature");
        std::string msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(xml, msg, "infCte")) << msg;
        EXPECT_EQ(ErrosDeEsquema(xml, Pacote + d.Schema), "") << xml;
        // The facade's own check, which the document component runs before sending, agrees.
        EXPECT_TRUE(ssl.Validar(xml, PastaSchemasCTe() + "/" + d.Schema, msg)) << msg;

        if (!d.SchemaModal) {
            EXPECT_EQ(Contar(doc.get(), "//c:infModal"), 0);
            continue;
        }
        EXPECT_EQ(Valor(doc.get(), "//c:infCTeNorm/c:infModal/@versaoModal"), "3.00");
        EXPECT_EQ(Filhos(doc.get(), "//c:infModal"), d.GrupoModal);
        EXPECT_EQ(ErrosDeEsquema(ConteudoModal(xml), Pacote + d.SchemaModal), "") << ConteudoModal(xml);
    }
}

TEST_F(CTeWSchemaTest, ABrokenFixtureFailsWithAReadableMessage) {
    TCTe CTe;
    std::string alertas;
    Escrever(Fixtures[0], CTe, alertas);

    // The writer alerts and writes all the same; the schema names the element and the rule it breaks.
    CTe.ide.natOp.clear();
    CTe.infCTeNorm.rodo.RNTRC = "1234567";
    TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    EXPECT_FALSE(W.GerarXml());
    const std::string xml = ssl.Assinar(W.Gerador.ArquivoFormatoXML, "CTe", "infCte");

    const std::string erros = ErrosDeEsquema(xml, Pacote + "cte_v3.00.xsd");
    EXPECT_EQ(erros.rfind("linha ", 0), 0u) << erros;
    EXPECT_NE(erros.find("Element '{http://www.portalfiscal.inf.br/cte}natOp'"), std::string::npos) << erros;
    EXPECT_NE(erros.find("minimum length of '1'"), std::string::npos) << erros;
    std::string msg;
    EXPECT_FALSE(ssl.Validar(xml, PastaSchemasCTe() + "/cte_v3.00.xsd", msg));
    EXPECT_NE(msg.find("natOp"), std::string::npos) << msg;

    const std::string errosModal = ErrosDeEsquema(ConteudoModal(xml), Pacote + "cteModalRodoviario_v3.00.xsd");
    EXPECT_NE(errosModal.find("Element '{http://www.portalfiscal.inf.br/cte}RNTRC'"), std::string::npos) << errosModal;
    EXPECT_NE(errosModal.find("'1234567'"), std::string::npos) << errosModal;

    // A modal group is no document: against the CT-e schema it is refused.
    const std::string errado = ErrosDeEsquema(ConteudoModal(xml), Pacote + "cte_v3.00.xsd");
    EXPECT_NE(errado.find("No matching global declaration available for the validation root"), std::string::npos)
        << errado;
}

TEST_F(CTeWSchemaTest, UnsignedDocumentIsRefusedForItsMissingSignature) {
    TCTe CTe;
    PreencherCTe(CTe);
    TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    EXPECT_TRUE(W.GerarXml()) << W.Gerador.ListaDeAlertas.Text();
    DocumentoXml doc = LerXml(W.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(Filhos(doc.get(), "/c:CTe"), "infCte");
    const std::string erros = ErrosDeEsquema(W.Gerador.ArquivoFormatoXML, Pacote + "cte_v3.00.xsd");
    EXPECT_NE(erros.find("Missing child element(s)"), std::string::npos) << erros;
    EXPECT_NE(erros.find("{http://www.w3.org/2000/09/xmldsig#}Signature"), std::string::npos) << erros;
}

}  // namespace

}  // namespace pcte_cte_w_schema_test
