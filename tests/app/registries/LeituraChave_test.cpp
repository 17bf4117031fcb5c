/*
 * Drives the key-reading window against a local HTTPS peer that plays the portal. The fixture
 * writes the settings, sets the page and shows the window, so each test starts with one page
 * request made and the memo holding its address. Tests then enter a key and press the buttons,
 * checking the memo, the form elements read back from the page, or the decoded fields.
 */
#include <fstream>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CadastrosFixture.h"
#include "NavegadorFixture.h"
#include "TestCertificates.h"
#include "app/registries/NavegadorEmbutido.h"
#include "app/registries/lercodigobarra.h"

namespace {

constexpr const char* CampoChave = "ctl00$ContentPlaceHolder1$txtChaveAcessoResumo";
constexpr const char* Consulta = "/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=abc";

// The window with the NF-e portal on the lookup peer over HTTPS (the test CA trusted), the page holding the key
// field, or another one.
class LeituraChave : public CadastrosTeste {
protected:
    // The settings and the page come before show(), since showing the window already loads the
    // portal. The temporary stream closes at the end of its statement, so the file is complete by
    // then.
    LeituraChave() {
        std::ofstream(configuracao_) << "[Portais]\nHostNFe=127.0.0.1:" << peer_.Porta() << "\nTipoConteudoNFe=abc\n";
        DefinirPagina(std::string("<form><input name=\"") + CampoChave + "\" value=\"\">" +
                      "<input type=\"submit\" name=\"btnConsultar\" value=\"Continuar\"></form>");
        janela_ = std::make_unique<Tfrmlercodigobarra>(
            configuracao_, [] { return std::vector<std::string>{CertificadoTeste("ca.pem")}; }, nullptr);
        janela_->show();
        janela_->WebBrowser1->EsperarCarregamento(15000);
    }
    void DefinirPagina(const std::string& Formulario) {
        peer_.DefinirRegras(nlohmann::json::array({PaginaHtml("/portal/consultaRecaptcha.aspx", Formulario)}));
    }
    QLineEdit* Edit(const char* Nome) { return janela_->findChild<QLineEdit*>(Nome); }
    QStringList Memo() { return janela_->findChild<QPlainTextEdit*>("Memo_Dados")->toPlainText().split('\n'); }

    // Order matters: configuracao_ is built from estacao_, and janela_ comes last so that the
    // window is destroyed before the peer and the station.
    TEstacaoTeste estacao_;
    std::string configuracao_ = estacao_.Base() + "/talvi.ini";
    TPeerConsulta peer_{{.CertificadoServidor = "server.pem"}};
    std::unique_ptr<Tfrmlercodigobarra> janela_;
};

TEST_F(LeituraChave, ShowingOpensThePortalAndTheKeyGoesIntoItsField) {
    EXPECT_TRUE(janela_->isMaximized());
    ASSERT_TRUE(janela_->WebBrowser1->TemPagina());
    ASSERT_EQ(RequisicoesEm(peer_, "/portal").size(), 1u);
    EXPECT_EQ(RequisicoesEm(peer_, "/portal").front().Caminho, Consulta);
    EXPECT_EQ(Memo(), QStringList{QString::fromStdString(peer_.Url(Consulta))});

    Digitar(Edit("Edit_CodigoBarras"), "31230312345678000195550010000012341000012345");
    janela_->findChild<QPushButton*>("Button_Pesquisar")->click();
    // The first line is the address, hence mid(1). The key field is listed empty because the
    // elements are listed before the key is written; the value shows in the fresh read below.
    EXPECT_EQ(Memo().mid(1), (QStringList{QString(CampoChave) + " >> ", "btnConsultar >> Continuar"}));
    const auto elementos = janela_->WebBrowser1->ElementosFormularios();
    ASSERT_EQ(elementos.size(), 2u);
    EXPECT_EQ(elementos[0].Valor, "31230312345678000195550010000012341000012345");
    janela_->Button_DecodificarClick();
    DeixarDesenhar();
    GravarImagem(janela_.get(), "lercodigobarra");
}

TEST_F(LeituraChave, APageWithoutTheKeyFieldOnlyHasItsElementsListed) {
    DefinirPagina("<form><input name=\"outro\" value=\"x\"></form>");
    janela_->Button_AbrirSiteClick();
    ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
    Digitar(Edit("Edit_CodigoBarras"), "3123");
    janela_->Button_PesquisarClick();
    EXPECT_EQ(Memo().mid(1), QStringList{"outro >> x"});
    const auto elementos = janela_->WebBrowser1->ElementosFormularios();
    ASSERT_EQ(elementos.size(), 1u);
    EXPECT_EQ(elementos[0].Valor, "x");
    // One load by the fixture and one by this test; the search itself asks the portal for nothing.
    EXPECT_EQ(RequisicoesEm(peer_, "/portal").size(), 2u);
}

TEST_F(LeituraChave, DecodingSplitsTheKeyByPosition) {
    const char* campos[] = {"Edit_CodEstado", "Edit_AnoMes",       "Edit_Cnpj",     "Edit_Modelo", "Edit_Serie",
                            "Edit_NumFiscal", "Edit_FormaEmissao", "Edit_CodChave", "Edit_Digito"};
    // The widths are 2, 4, 14, 2, 3, 9, 1, 8 and 1, which makes 44 digits. A short key is no
    // error: 3123 gives 31 and then the two digits left, 23, and the other fields lose the first
    // case's values.
    const struct {
        const char* chave;
        std::vector<std::string> partes;
    } casos[] = {
        {"31230312345678000195550010000012341000012345",
         {"31", "2303", "12345678000195", "55", "001", "000001234", "1", "00001234", "5"}},
        {"3123", {"31", "23", "", "", "", "", "", "", ""}},
    };
    auto* painel = janela_->findChild<QWidget*>("Panel_Chave");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        Digitar(Edit("Edit_CodigoBarras"), c.chave);
        janela_->findChild<QPushButton*>("Button_Decodificar")->click();
        EXPECT_TRUE(painel->isVisible());
        for (size_t i = 0; i < c.partes.size(); ++i) EXPECT_EQ(Edit(campos[i])->text().toStdString(), c.partes[i]);
    }
    janela_->Button_LimparClick();
    for (const char* campo : campos) EXPECT_TRUE(Edit(campo)->text().isEmpty()) << campo;
    janela_->Button_FecharPainelClick();
    EXPECT_FALSE(painel->isVisible());
}

}  // namespace
