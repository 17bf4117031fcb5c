// One CT-e document of the component: signing for real with the test certificate and schema validation against
// the official package (what every stack does alike: AssinaturaDocumentos_test.cpp, ValidacaoDocumentos_test.cpp,
// RegrasDocumentos_test.cpp).
#include "fiscal/cte/ROZuCTeConhecimentos.h"

#include <gtest/gtest.h>

#include <string>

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

namespace rozu_cte_conhecimentos_test {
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

// ---------------------------------------------------------------------------------------------------------------
// Signing

// The signature and QR code kept in the model are tested over the three stacks (AssinaturaDocumentos_test.cpp).
TEST_F(ConhecimentoTest, TheSignedCTeKeepsTheAccentedIssuerAndMeetsTheSchema) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.NovoDocumento();
    doc.Assinar();

    const std::string xml = doc.XMLAssinado();
    EXPECT_NE(xml.find(std::string("<xNome>") + NomeEmitenteAcentuado + "</xNome>"), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(Documento(xml, "CTe"), std::string(EsquemasCTe) + "cte_v3.00.xsd"), "");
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

// A data failure and a text without the document are tested over the three stacks (ValidacaoDocumentos_test.cpp).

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

}  // namespace

}  // namespace rozu_cte_conhecimentos_test
