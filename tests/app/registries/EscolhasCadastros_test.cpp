/*
 * Runs the registry windows the way a main window does: each is made by class name for principal_,
 * and the editor reaches the city and contact windows through the pickers in seletores_. Making
 * such a window puts it behind its picker, so a test calls Criar first and the picker after. Picks
 * come back through the strings and tables that Edicao hands over. Blocking windows are driven by
 * a NoDialogo handler, set before the call that opens them.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "CadastrosFixture.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/REGISTROtransp.h"
#include "app/registries/REP.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The registries' makers for a main window that is a plain widget tied to a session with the placeholder pickers;
// the makers are taken back afterwards.
class EscolhasCadastros : public CadastrosTeste {
protected:
    EscolhasCadastros() : seletores_(SeletoresProvisorios()) {
        RegistrarJanelasCadastros();
        // The session is built from the fixture's members when the lambda is called, so a maker
        // works on the same seletores_ as the tests. The tie has to exist before Criar, as
        // CriarJanela throws for an owner outside a main window.
        LigarSessaoJanela(principal_,
                          [this] { return TSessaoFiscal{principal_, modulo_, cte_, executor_, seletores_, ""}; });
        DataSet("tblnota").Open();
        DataSet("tblitensnota").Open();
    }
    ~EscolhasCadastros() override {
        // An empty maker takes each name back; a name registered above but left out of Classes
        // would stay registered for later tests.
        for (const char* c : Classes) RegistrarJanela(c, {});
    }
    QWidget* Criar(const char* Classe) {
        QWidget* janela = CriarJanela(Classe, "", &principal_);
        // A child widget shows only once its parent is shown, and principal_ stays hidden. As a
        // window of its own it can be visible, which the isVisible checks depend on.
        janela->setWindowFlag(Qt::Window);
        return janela;
    }
    TEdicaoCte Edicao() {
        // The values are matched by position, and a pick writes through to the fixture's own
        // strings: cMunIni1 holds the new city after MostrarModal although this object was a
        // temporary.
        return {principal_,
                DataSet("tblnota"),
                DataSet("tblitensnota"),
                cMunIni1,
                xmun1,
                ufmun1,
                codmunnormal,
                cidadenormal,
                ufnormal,
                codestnormal,
                IDestrangeiro,
                saidapais,
                codpaisext,
                paisext,
                {},
                {},
                {}};
    }

    static constexpr const char* Classes[] = {"TFRMclientes",  "Tfrmregistro",       "Tfrmibge",
                                              "Tfrmagenda",    "Tfrmregistrotransp", "TFRMREP",
                                              "TFRMLOCREPPED", "Tfrmconstransibge",  "TFRMCONSSINt"};
    QWidget principal_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
    std::string cMunIni1, xmun1, ufmun1, codmunnormal, cidadenormal, ufnormal, codestnormal, IDestrangeiro, saidapais,
        codpaisext, paisext;
};

TEST_F(EscolhasCadastros, FabricasFazemAsJanelasEPapeisSoParaAPrincipal) {
    for (const char* c : Classes) {
        QWidget* janela = Criar(c);
        EXPECT_EQ(janela->objectName().toStdString(), c);
        EXPECT_EQ(janela->findChild<QWidget*>("lblIndisponivel"), nullptr) << c;
    }
    // Made for another window of the main window, the windows leave its pickers alone.
    TSeletorContato* contato = seletores_.Contato.get();
    auto* outro = new QWidget(&principal_, Qt::Window);
    delete CriarJanela("TFRMLOCREPPED", "", outro);
    EXPECT_EQ(seletores_.Contato.get(), contato);
    // No window is made outside a main window.
    QWidget solta;
    for (QWidget* dono : {&solta, static_cast<QWidget*>(nullptr)})
        EXPECT_THROW(CriarJanela("Tfrmagenda", "", dono), EROZuException);
}

// The city role: the record's city before each pick is kept, the picked one handed to the editor and announced.
TEST_F(EscolhasCadastros, CidadeDeOrigemPeloPapel) {
    auto* janela = Criar("Tfrmconstransibge");
    const struct {
        const char* Filtro;
        const char* Mensagem;
        const char* Codigo;
        const char* CidadeAntes;
    } escolhas[] = {
        {"horiz", "Cidade de origem foi alterada p/ BELO HORIZONTE UF MG Codigo 3106200", "3106200", "3550308"},
        {"janeiro", "Cidade de origem foi alterada p/ RIO DE JANEIRO UF RJ Codigo 3304557", "3304557", "3106200"},
    };
    TDataSet& nota = DataSet("tblnota");
    // The rows depend on their order. The first pick finds 3550308 in the record and brings
    // 3106200, which is then posted, so the second finds 3106200 as its previous city and brings
    // 3304557.
    for (const auto& e : escolhas) {
        SCOPED_TRACE(e.Filtro);
        prompter_.EsperarMensagem(e.Mensagem);
        // MostrarModal returns only when the window closes, so the expected message and this
        // handler are set up beforehand. The click on row 0 picks the city and ends the modal run.
        NoDialogo([&](QWidget* Dialogo) {
            EXPECT_EQ(Dialogo, janela);
            Digitar(Dialogo->findChild<QLineEdit*>("edtCidade"), e.Filtro);
            if (std::string(e.Filtro) == "horiz") GravarImagem(Dialogo, "Tfrmconstransibge");
            Clicar(static_cast<TJanelaBusca*>(Dialogo)->Grade(), 0);
        });
        seletores_.Cidade->MostrarModal(Edicao());
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(codmunnormal, e.CidadeAntes);
        EXPECT_EQ(cMunIni1, e.Codigo);
        // As the editor does after the pick.
        nota.Edit();
        // codmunnormal takes the previous city from the record; without this write the second pass
        // would still find 3550308.
        nota.FieldByName("Codcidade").SetAsString(cMunIni1);
        nota.Post();
    }
}

TEST_F(EscolhasCadastros, ContatoNoCteERepresentanteNoCliente) {
    auto* contatos = static_cast<TJanelaBusca*>(Criar("TFRMREP"));
    auto* escolha = static_cast<TJanelaBusca*>(Criar("TFRMLOCREPPED"));
    seletores_.Contato->Mostrar(Edicao());
    ASSERT_TRUE(escolha->isVisible());
    Digitar(escolha->findChild<QLineEdit*>("edtNome"), "DOR");
    GravarImagem(escolha, "TFRMLOCREPPED");
    Clicar(escolha->Grade(), 0);
    EXPECT_FALSE(escolha->isVisible());
    TDataSet& nota = DataSet("tblnota");
    // The pick leaves the record in edit without posting it, so posting stays with the caller.
    EXPECT_EQ(nota.State(), TDataSetState::dsEdit);
    EXPECT_EQ(nota.FieldByName("nomecliente").AsString(), "DORA");
    EXPECT_EQ(nota.FieldByName("Campo3").AsString(), "11988887777");

    // "Cadastrar  novo Contato": the contacts window made beside it, modally over it; once it closes, the pick lists
    // every contact again.
    escolha->show();
    Digitar(escolha->findChild<QLineEdit*>("edtNome"), "DOR");
    ASSERT_EQ(escolha->Grade()->model()->rowCount(), 1);
    TDataSet& clientes = DataSet("tblclientes");
    clientes.Open();
    bool mostrada = false;
    NoDialogo([&](QWidget* Dialogo) {
        mostrada = Dialogo == contatos;
        EXPECT_EQ(contatos->Grade()->model()->rowCount(), 2);
        GravarImagem(contatos, "TFRMREP");
        DuploClique(contatos->Grade(), 0);
        // The click on BitBtn1 does not return while the contacts window is open, so it is closed
        // here if the double click has not done so.
        if (contatos->isVisible()) contatos->close();
    });
    escolha->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_TRUE(mostrada);
    EXPECT_FALSE(contatos->isVisible());
    EXPECT_EQ(escolha->Grade()->model()->rowCount(), 2);
    EXPECT_EQ(escolha->findChild<QLineEdit*>("edtNome")->text(), "");
    EXPECT_EQ(clientes.State(), TDataSetState::dsEdit);
    EXPECT_EQ(clientes.FieldByName("REPRESENTANTE").AsString(), "CARLOS");

    // The navigator deletes at once.
    contatos->show();
    contatos->findChild<QPushButton*>("btnExcluir")->click();
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM cadvendedor"), "1");
}

TEST_F(EscolhasCadastros, TransportadoraFicaNaEscolhida) {
    auto* janela = static_cast<TJanelaBusca*>(Criar("Tfrmregistrotransp"));
    janela->show();
    Digitar(janela->findChild<QLineEdit*>("edtNome"), "SUL");
    GravarImagem(janela, "Tfrmregistrotransp");
    Clicar(janela->Grade(), 0);
    EXPECT_FALSE(janela->isVisible());
    // The result is the position of qtransp: the window hides and leaves the query on the chosen
    // record.
    EXPECT_EQ(modulo_.Query("qtransp").FieldByName("Nome").AsString(), "SUL CARGAS");
    janela->show();  // the last search stays
    EXPECT_EQ(janela->Grade()->model()->rowCount(), 1);
}

}  // namespace
