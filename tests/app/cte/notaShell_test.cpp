/*
 * Drives the main window Tfrmnota through its buttons and launch names, then checks what they
 * leave behind: log lines, stored rows, opened windows and keyboard focus. The fixture supplies a
 * fixed clock, a fake scheduler, a scripted prompter and the data module that the window is built
 * on. Tests that store data create a temporary database, point both module connections at it and
 * open the datasets before editing. Stored values are read back through the temporary database's
 * own connection, not through the dataset that was edited.
 */
#include <filesystem>
#include <set>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/RegistroUsuario.h"
#include "app/cte/nota.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace {

class Shell : public ::testing::Test {
protected:
    // The members below are already built when this body runs. The fixed time makes log lines
    // comparable as exact text: it appears there as 01/10/2030 14:05:09, day first.
    Shell() {
        GarantirAplicacaoJanelas();
        DefinirRelogio([] { return EncodeDateTime(2030, 10, 1, 14, 5, 9); });
    }
    // The clock is set through a free function, so it would outlive the fixture and reach later
    // tests if it were not cleared here.
    ~Shell() override { DefinirRelogio({}); }
    std::string LogPrograma() const { return estacao_.Programa() + "/Numnf.log"; }

    // Members are destroyed in reverse order, so modulo_ goes first, while the prompter, scheduler
    // and station still exist. Keep it last.
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    Tfrmmodule modulo_;
};

// With no database server to reach, the exit still logs the line and closes the window.
TEST_F(Shell, SairSemServidor) {
    TParametrosConexao ausente;
    // Nothing in the test creates this socket, so connecting through it cannot succeed.
    ausente.Socket = estacao_.Base() + "/sem-servidor.sock";
    modulo_.ConfigurarConexoes({ausente, ausente});
    Tfrmnota janela(modulo_);
    janela.usuario = "u";
    janela.show();
    janela.btnSair->click();
    EXPECT_FALSE(janela.isVisible());
    // The whole file is compared, so the exit must write exactly one line, ending in CR LF. The
    // memo text checked next has neither the time nor the double blank.
    EXPECT_EQ(LerArquivoBytes(LogPrograma()), "Saiu do Programa  User u 01/10/2030 14:05:09\r\n");
    EXPECT_EQ(janela.memousers->toPlainText().toStdString(), "Saiu do Programa u");
}

// Both exit buttons run the same exit: pending edits of the CT-e record are named, and stored as the clerk chooses.
TEST_F(Shell, SairGravaOCteEmEdicao) {
    TBancoTemporario banco("_s");
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    // The row must exist before tblnota is opened, so that Edit has a current record to work on.
    banco.Conexao().Executar("INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('7', 'X', 'Antes')");
    TParametrosConexao parametros = ParametrosServidorTeste();
    parametros.Banco = banco.Nome();
    modulo_.ConfigurarConexoes({parametros, parametros});
    modulo_.zconection_talvi.Conectar();
    modulo_.DataSet("tblnota").Open();
    // Opened on purpose: the later check that the exit closed this dataset would prove nothing
    // otherwise.
    modulo_.DataSet("tblitensnota").Open();
    Tfrmnota janela(modulo_);
    janela.usuario = "Ana";
    modulo_.DataSet("tblnota").Edit();
    modulo_.DataSet("tblnota").FieldByName("RazaoSocial").SetAsString("Ação Ltda");
    // The answer has to be scripted before the click, because the question is asked while the
    // click is still running. The final 0 picks the first option, "Gravar e sair", as the stored
    // name confirms.
    prompter_.EsperarEscolha(
        "Há valores digitados e não gravados em:\n\n- CT-e em edição (aba CTES)\n\n"
        "O que deseja fazer antes de sair do programa?",
        {"Gravar e sair", "Descartar e sair", "Não sair"}, 0);
    janela.btnSairCtes->click();
    EXPECT_FALSE(modulo_.DataSet("tblitensnota").Active());
    EXPECT_FALSE(modulo_.zconection_talvi.EmTransacao());
    // Reading through the other connection shows that the new name reached the database and is not
    // just held in the dataset's edit buffer.
    EXPECT_EQ(banco.Conexao().Consultar("SELECT RazaoSocial FROM notassai")[0][0].toString().toStdString(),
              "Ação Ltda");
    // The order matters: the record is logged as stored before the exit is logged. The 7 is the
    // record's NotaFiscal.
    EXPECT_EQ(LerArquivoBytes(LogPrograma()),
              "CTE Gravado 7 User Ana 01/10/2030 14:05:09\r\n"
              "Saiu do Programa  User Ana 01/10/2030 14:05:09\r\n");
}

// "GERAR SINTEGRA" stores pending edits first and leaves the CT-e record in editing.
TEST_F(Shell, GerarSintegraGravaEdicoesPendentes) {
    TBancoTemporario banco("_g");
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    banco.Conexao().Executar("INSERT INTO notassai (NotaFiscal, RazaoSocial) VALUES ('9', 'Antes')");
    TParametrosConexao parametros = ParametrosServidorTeste();
    parametros.Banco = banco.Nome();
    modulo_.ConfigurarConexoes({parametros, parametros});
    modulo_.zconection_talvi.Conectar();
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.Open();
    Tfrmnota janela(modulo_);
    nota.Edit();
    nota.FieldByName("RazaoSocial").SetAsString("São Paulo");
    // Unlike the exit test, no answer is scripted here: the launch stores the edit without
    // offering a choice.
    QWidget* sintegra = janela.Lancar("GERAR SINTEGRA");
    ASSERT_NE(sintegra, nullptr);
    EXPECT_EQ(sintegra->objectName(), "TFRMSINTEGRA");
    EXPECT_EQ(banco.Conexao().Consultar("SELECT RazaoSocial FROM notassai")[0][0].toString().toStdString(),
              "São Paulo");
    EXPECT_EQ(nota.State(), TDataSetState::dsEdit);
    // The test never opens tblitensnota itself, so finding it active is an effect of the code
    // being exercised.
    EXPECT_TRUE(modulo_.DataSet("tblitensnota").Active());
}

// Each launch button opens its window: the placeholder with the window's caption until the window is registered.
TEST_F(Shell, BotoesDeLancamento) {
    Tfrmnota janela(modulo_);
    struct Caso {
        const char* botao;
        const char* classe;
        const char* titulo;
        // True when a second click must build another window, false when it must bring back the
        // one already made.
        bool novaACadaClique;
    };
    const Caso casos[] = {
        {"CADASTRO DE CLIENTES/FORNECEDORES", "TFRMclientes", "Clientes e Fornecedores", false},
        {"EMPRESA MATRIZ/FILIAL", "TFRMEMPRESAS", "Empresas", true},
        {"ARQUIVOS FIM DE MES /SPEED", "TFrmSPEDPisCofins", "Arquivos de Fim de Mês", true},
        {"MANIFEST DESTINATARIO", "TFRMMANIFEST", "MANIFESTAÇÃO DESTINATARIO MDe ver 4.78", true},
        {"CONTROLE FINANCEIRO", "Tfrmlanca1", "Controle Financeiro", false},
        {"Relatorios", "TFRMRELNOTAS", "Relatórios", true},
        {"Le&r Codigo de Barra", "Tfrmlercodigobarra", "Leitura de Código de Barras", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Starting from some existing button keeps the pointer usable when no label matches; the
        // assertion after the loop then fails and prints the wrong text.
        auto* botao = janela.findChild<QPushButton*>();
        for (auto* b : janela.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.botao)) botao = b;
        ASSERT_EQ(botao->text(), QString::fromUtf8(c.botao));
        botao->click();
        QWidget* primeira = janela.Janela(c.classe);
        ASSERT_NE(primeira, nullptr);
        EXPECT_TRUE(primeira->isVisible());
        EXPECT_TRUE(primeira->isWindow());
        EXPECT_EQ(primeira->windowTitle().toStdString(), c.titulo);
        EXPECT_EQ(primeira->findChild<QLabel*>("lblIndisponivel")->text().toStdString(), TextoJanelaIndisponivel);
        botao->click();
        // For "EMPRESA MATRIZ/FILIAL" the class name must now lead to a second window, for
        // "CONTROLE FINANCEIRO" to the same one. In both cases the first window has to stay alive
        // and visible, since the next line still uses its pointer.
        EXPECT_EQ(janela.Janela(c.classe) != primeira, c.novaACadaClique);
        EXPECT_TRUE(primeira->isVisible());
    }
    // A launch that yields no window must return null and also leave no stray top-level widget,
    // hence the count before and after.
    const auto antes = QApplication::topLevelWidgets().size();
    EXPECT_EQ(janela.Lancar("GERAR BOLETOS"), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), antes);
}

// "GERAR MDFE" twice: two windows one after the other, each modal.
TEST_F(Shell, GerarMdfeModalDuasVezes) {
    Tfrmnota janela(modulo_);
    std::vector<std::string> modais;
    for (int i = 0; i < 2; ++i) {
        // Queued before the click because a modal window holds the click in its own event loop.
        // The timer fires inside that loop, notes the window and closes it, which lets the click
        // return; without it the test would hang.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            modais.push_back(modal ? modal->objectName().toStdString() + " | " + modal->windowTitle().toStdString()
                                   : "nenhuma");
            if (modal) modal->close();
        });
        janela.findChild<QPushButton*>("btnMdfe")->click();
    }
    EXPECT_EQ(modais, (std::vector<std::string>{"TFRMMDFENEW | MDF-e", "TFRMMDFENEW | MDF-e"}));
}

// A registered maker replaces the placeholder.
TEST_F(Shell, JanelaRegistradaSubstituiAProvisoria) {
    RegistrarJanela("TFRMEMPRESAS", [](QWidget* Dono) {
        // The owner becomes the Qt parent and so deletes the widget, while Qt::Window keeps it a
        // separate window in spite of having a parent.
        auto* w = new QWidget(Dono, Qt::Window);
        w->setObjectName("empresasReal");
        return w;
    });
    Tfrmnota janela(modulo_);
    EXPECT_EQ(janela.Lancar("EMPRESA MATRIZ/FILIAL")->objectName(), "empresasReal");
    // An empty maker cancels the registration, which brings the placeholder back and keeps this
    // maker away from later tests. This launch name builds a new window each time, so the second
    // call does not just return the first widget.
    RegistrarJanela("TFRMEMPRESAS", {});
    EXPECT_EQ(janela.Lancar("EMPRESA MATRIZ/FILIAL")->objectName(), "TFRMEMPRESAS");
}

// The update notice: once, 15 s after creation, only for NOVAATU "SIM", at the bottom right of the screen.
TEST_F(Shell, AvisoDeAtualizacao) {
    struct Caso {
        const char* nome;
        // Empty means that NOVAATU is not written at all, which differs from writing some other
        // value. The lower-case row shows that the match is case-sensitive.
        std::optional<std::string> valor;
        bool aviso;
    };
    const Caso casos[] = {{"SIM", "SIM", true}, {"sim", "sim", false}, {"ausente", std::nullopt, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts without the value stored by the previous one.
        std::filesystem::remove(CaminhoRegistroUsuario());
        if (c.valor) GravarRegistro(ChaveRegistroTalvi, "NOVAATU", *c.valor);
        Tfrmnota janela(modulo_);
        // The two steps add up to 15000 ms and pin the limit from both sides: nothing at 14999,
        // the check done one millisecond later.
        agendador_.Avancar(14999);
        EXPECT_EQ(janela.Janela("Tfrmnoticias"), nullptr);
        agendador_.Avancar(1);
        // No task may remain, whether or not the notice appeared, so the check does not repeat
        // itself.
        EXPECT_EQ(agendador_.Pendentes(), 0u);
        QWidget* aviso = janela.Janela("Tfrmnoticias");
        ASSERT_EQ(aviso != nullptr, c.aviso);
        if (!aviso) continue;
        EXPECT_TRUE(aviso->isVisible());
        EXPECT_TRUE(aviso->findChild<QPlainTextEdit*>("Memo1")->isVisible());
        const QRect tela = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(aviso->x(), tela.width() - aviso->width());
        // The notice ends 45 pixels above the bottom edge: on a screen 1080 high, a notice 200
        // high would sit at y = 835.
        EXPECT_EQ(aviso->y(), tela.height() - aviso->height() - 45);
        agendador_.Avancar(60000);
        EXPECT_EQ(janela.Janela("Tfrmnoticias"), aviso);
    }
}

void Enter(QWidget* Alvo) {
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and callers can check the focus at once.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Alvo, &tecla);
}

// Enter on the CT-e tab moves the focus forward and wraps; on an exit button it moves too, without exiting.
TEST_F(Shell, EnterAvancaOFoco) {
    Tfrmnota janela(modulo_);
    std::vector<QLineEdit*> edits;
    auto* layout = static_cast<QVBoxLayout*>(janela.paginaCtes->layout());
    for (const char* nome : {"ed1", "ed2", "ed3"}) {
        edits.push_back(new QLineEdit(janela.paginaCtes));
        edits.back()->setObjectName(nome);
        // The index runs 0, 1, 2, which puts the edits in order ahead of what the layout already
        // holds.
        layout->insertWidget(static_cast<int>(edits.size()) - 1, edits.back());
    }
    QWidget::setTabOrder(edits[0], edits[1]);
    QWidget::setTabOrder(edits[1], edits[2]);
    QWidget::setTabOrder(edits[2], janela.btnSairCtes);
    // Called after the edits are added, since they did not exist when the window was built.
    janela.LigarNavegacaoEnter(janela.paginaCtes);
    janela.PageControl->setCurrentWidget(janela.paginaCtes);
    janela.show();
    janela.activateWindow();
    // Focus needs a shown, active window, and both requests are completed by events. The assertion
    // below stops the test if focus was not obtained.
    QApplication::processEvents();
    edits[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edits[0]);
    Enter(edits[0]);
    EXPECT_EQ(QApplication::focusWidget(), edits[1]);
    Enter(edits[1]);
    Enter(edits[2]);
    EXPECT_EQ(QApplication::focusWidget(), janela.btnSairCtes);
    Enter(janela.btnSairCtes);
    EXPECT_NE(QApplication::focusWidget(), janela.btnSairCtes);
    EXPECT_TRUE(janela.isVisible());
    std::set<QWidget*> vistos;
    // The limit of 500 ends the loop if the focus never comes back to the first edit. A null entry
    // in the set would mean that the focus was lost on the way.
    for (int i = 0; i < 500 && QApplication::focusWidget() != edits[0]; ++i) {  // every control of the editor
        vistos.insert(QApplication::focusWidget());
        Enter(QApplication::focusWidget());
    }
    EXPECT_EQ(QApplication::focusWidget(), edits[0]);
    EXPECT_FALSE(vistos.count(nullptr));
}

}  // namespace
