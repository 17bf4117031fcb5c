// An event about a CT-e goes to the service its key names, in its document's environment, whatever emission form the
// window's settings last applied: the cancellation of the main window and the correction letter against the fake
// authority, whose addresses tell the places apart.

#include <string>
#include <vector>

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CartaCorrecaoFixture.h"
#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/nota.h"
#include "fiscal/cte/ROZuCTe.h"

namespace {

// The paths of the requests of the authority whose body holds <Raiz.
std::vector<std::string> Caminhos(const TFakeAuthority& Autoridade, const std::string& Raiz) {
    std::vector<std::string> caminhos;
    for (const auto& r : Autoridade.Requisicoes())
        if (r.Corpo.find("<" + Raiz) != std::string::npos) caminhos.push_back(r.Caminho);
    return caminhos;
}

// The window's settings on SVC-SP, as its last issue in contingency applied them to the component.
void FormaSVCSP(Tfrmnota& J) {
    J.cbFormaEmissao->setCurrentIndex(teSVCSP);
    J.ROZuCTe1().Configuracoes().Geral().FormaEmissao = teSVCSP;
}

class CancelamentoPelaChave : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }
};

// CT-e 41 of SP, authorized in the normal form in homologation; the settings left on SVC-SP. "CANCELAR CTE" sends its
// event to the addresses of the key's state, in homologation; the component's form is SVC-SP again afterwards.
TEST_F(CancelamentoPelaChave, CancelamentoVaiAoServicoDaChave) {
    const std::string chave = NovoCTeEmitido(41);
    FormaSVCSP(J());
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 41 ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", PastaCTe() + chave + "-cte.xml");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento",
                              "Identificador de controle do Lote de envio do Evento", "1", "1");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento", "Justificativa", "", Justificativa);
    prompter_.EsperarMensagem("135000000000001");
    prompter_.EsperarMensagem("CTE 41 CANCELADA COM SUCESSO.");
    Clicar(J().btnCancNF);
    const std::vector<std::string> caminhos = Caminhos(autoridade_, "eventoCTe");
    ASSERT_EQ(caminhos.size(), 1u);
    EXPECT_EQ(caminhos[0], "/CTe_SP_H/RecepcaoEvento");
    ASSERT_EQ(Eventos().size(), 1u);
    EXPECT_EQ(Campo(Eventos()[0].Corpo, "tpAmb"), "2");
    EXPECT_EQ(ColunaNota("41", "Cancelada").toInt(), 1);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().FormaEmissao, teSVCSP);
}

class CartaPelaChave : public CartaCorrecaoTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }
};

// The correction letter's window on CT-e 8 of SP (normal form, homologation), the settings left on SVC-SP: the query
// of the window's showing and the letter go to the addresses of the key's state.
TEST_F(CartaPelaChave, CartaVaiAoServicoDaChave) {
    FormaSVCSP(J());
    QPointer<Tfrmcorrecao> janela = Abrir();
    ASSERT_TRUE(janela);
    prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
    EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ AÇÃO", "1");
    prompter_.EsperarMensagem("135");
    prompter_.EsperarMensagem("135000000000001");
    janela->BitBtn6->click();
    Aguardar(janela);
    const std::vector<std::string> consultas = Caminhos(autoridade_, "consSitCTe");
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0], "/CTe_SP_H/CTeConsultaProtocolo");
    const std::vector<std::string> eventos = Caminhos(autoridade_, "eventoCTe");
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(eventos[0], "/CTe_SP_H/RecepcaoEvento");
    EXPECT_EQ(Elemento(EventosRecebidos()[0], "tpAmb"), "2");
    EXPECT_EQ(Op2Gravado(), "2");
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Geral().FormaEmissao, teSVCSP);
    Recolher();
}

}  // namespace
