#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/PrompterQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ExibicaoMensagem.h"
#include "fiscal/dfe/FilaPrincipal.h"

namespace {

class JanelaPrincipal : public ::testing::Test {
protected:
    JanelaPrincipal() { GarantirAplicacaoJanelas(); }

    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    Tfrmmodule modulo_;
};

TEST_F(JanelaPrincipal, TituloEAbas) {
    Tfrmnota janela(modulo_);
    EXPECT_EQ(janela.windowTitle(), "CTE v5.08");
    std::vector<std::string> abas;
    for (int i = 0; i < janela.PageControl->count(); ++i) abas.push_back(janela.PageControl->tabText(i).toStdString());
    EXPECT_EQ(abas, (std::vector<std::string>{"PRINCIPAL", "CTES", "CONFIGURAÇÕES", "IMPORTAR CTE", "REDE"}));
    EXPECT_EQ(janela.combotiponota->count(), 3);
    EXPECT_EQ(janela.ALIQICMS->text(), "0");
    EXPECT_EQ(janela.MARCA1->text(), "");
    EXPECT_EQ(agendador_.Pendentes(), 1u);  // the update notice's check
}

// Every tab, the settings pages, the history and a placeholder window as PNG files under build/artefacts/app,
// for a look at accents and clipping; each image must have the window's size.
TEST_F(JanelaPrincipal, ImagensDasAbas) {
    Tfrmnota janela(modulo_);
    janela.usuario = "Conceição";
    janela.lblUsuario->setText("Usuario => Conceição");
    janela.DTCERT->setText("10/10/2030");
    janela.memousers->appendPlainText("Entrou no programa Conceição");
    janela.resize(1024, 700);
    janela.show();
    QApplication::processEvents();
    const char* nomes[] = {"principal", "ctes", "configuracoes", "importar-cte", "rede"};
    for (int i = 0; i < janela.PageControl->count(); ++i) {
        SCOPED_TRACE(nomes[i]);
        janela.PageControl->setCurrentIndex(i);
        QApplication::processEvents();
        const QImage imagem(QString::fromStdString(GravarImagem(&janela, std::string("aba-") + nomes[i])));
        EXPECT_EQ(imagem.size(), janela.size());
    }
    janela.PageControl->setCurrentIndex(2);
    auto* paginas = janela.findChild<QTabWidget*>("PageControlConfig");
    paginas->setCurrentIndex(1);
    QApplication::processEvents();
    GravarImagem(&janela, "aba-configuracoes-conexao");

    janela.Loglocal("Entrou no Programa User Conceição 01/10/2030 14:05:09");
    janela.Loglocal("CTE Incluido 15 User Conceição 01/10/2030 14:06:00");
    janela.PageControl->setCurrentIndex(4);
    janela.btnHistorico->click();
    QApplication::processEvents();
    GravarImagem(&janela, "aba-rede-historico");

    QWidget* substituta = janela.Lancar("MANIFEST DESTINATARIO");
    QApplication::processEvents();
    GravarImagem(substituta, "janela-provisoria");
}

// On a 1366x768 screen, the usual office laptop, a maximised window has about 1366x700 inside its title bar and
// beside the task bar. The window fits there: every button outside a scrolled area lies inside the window on every
// tab and settings page, and every scrolled area too, its content reached by scrolling.
TEST_F(JanelaPrincipal, CabeNumaTelaDe1366x768) {
    const QSize tela(1366, 700);
    Tfrmnota janela(modulo_);
    EXPECT_LE(janela.minimumSizeHint().width(), tela.width());
    EXPECT_LE(janela.minimumSizeHint().height(), tela.height());
    janela.resize(tela);
    janela.show();
    auto* configuracoes = janela.findChild<QTabWidget*>("PageControlConfig");
    const auto dentro = [&](QWidget* w) {
        return QRect(QPoint(0, 0), janela.size()).contains(QRect(w->mapTo(&janela, QPoint(0, 0)), w->size()));
    };
    for (int aba = 0; aba < janela.PageControl->count(); ++aba) {
        janela.PageControl->setCurrentIndex(aba);
        const int paginas =
            janela.PageControl->currentWidget()->isAncestorOf(configuracoes) ? configuracoes->count() : 1;
        for (int pagina = 0; pagina < paginas; ++pagina) {
            if (paginas > 1) configuracoes->setCurrentIndex(pagina);
            QApplication::processEvents();
            const std::string nome = janela.PageControl->tabText(aba).toStdString() +
                                     (paginas > 1 ? " / " + configuracoes->tabText(pagina).toStdString() : "");
            SCOPED_TRACE(nome);
            EXPECT_EQ(janela.size(), tela);
            GravarImagem(&janela, "tela-1366x768-" + std::to_string(aba) + "-" + std::to_string(pagina));
            for (QAbstractButton* botao : janela.findChildren<QAbstractButton*>()) {
                if (!botao->isVisible()) continue;
                QWidget* alvo = botao;
                for (QWidget* w = botao->parentWidget(); w; w = w->parentWidget())
                    if (qobject_cast<QAbstractScrollArea*>(w)) alvo = w;
                EXPECT_TRUE(dentro(alvo)) << botao->objectName().toStdString() << " " << botao->text().toStdString();
            }
        }
    }
}

// On that screen the CTES tab shows the CT-e's own NF-e load whole without scrolling, ahead of the entry import
// (which records a purchase) in reading order.
TEST_F(JanelaPrincipal, CarregarXmlsAVistaAntesDaEntrada) {
    Tfrmnota janela(modulo_);
    janela.resize(1366, 700);
    janela.show();
    janela.PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    GravarImagem(&janela, "aba-ctes-1366x700");
    const QPoint carregar = janela.BitBtn7->mapTo(&janela, QPoint(0, 0));
    const QPoint entrada = janela.BitBtn9->mapTo(&janela, QPoint(0, 0));
    EXPECT_TRUE(janela.BitBtn7->isVisible());
    EXPECT_EQ(janela.BitBtn7->visibleRegion().boundingRect(), janela.BitBtn7->rect());
    EXPECT_TRUE(QRect(QPoint(0, 0), janela.size()).contains(QRect(carregar, janela.BitBtn7->size())));
    EXPECT_TRUE(carregar.y() < entrada.y() || (carregar.y() == entrada.y() && carregar.x() < entrada.x()))
        << "Carregar Xmls at " << carregar.x() << "," << carregar.y() << ", the entry import at " << entrada.x() << ","
        << entrada.y();
}

// The fiscal components' messages reach the window prompter, and a task queued on another thread runs from the
// Qt event loop.
TEST_F(JanelaPrincipal, ComponentesFiscaisLigadosAJanela) {
    LigarComponentesAJanela();
    prompter_.EsperarMensagem("Ação concluída");
    ExibirMensagem("Ação concluída");

    bool rodou = false;
    std::thread outra([&] { EnfileirarPrincipal([&] { rodou = true; }); });
    outra.join();
    EXPECT_FALSE(rodou);
    QApplication::processEvents();
    EXPECT_TRUE(rodou);

    // A message of a component working on another thread is shown by the GUI thread, that thread waiting.
    {
        struct TPrompterThreads : TPrompterRoteiro {
            void Mensagem(const std::string& Texto) override {
                Threads.push_back(std::this_thread::get_id());
                TPrompterRoteiro::Mensagem(Texto);
            }
            std::vector<std::thread::id> Threads;
        } prompter;
        prompter.EsperarMensagem("Lote em processamento");
        std::atomic<bool> exibida = false;
        std::thread trabalhador([&] {
            ExibirMensagem("Lote em processamento");
            exibida = true;
        });
        while (!exibida) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        trabalhador.join();
        EXPECT_EQ(prompter.Threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    }
    DefinirPrompter(&prompter_);
    DesligarComponentesDaJanela();
}

TEST(FiltroQt, ComoOQtEspera) {
    const std::pair<const char*, const char*> casos[] = {
        {"Arquivos XML|*.xml", "Arquivos XML (*.xml)"},
        {"XML|*.xml|Todos|*.*", "XML (*.xml);;Todos (*.*)"},
        {"Imagens|*.jpg;*.png", "Imagens (*.jpg *.png)"},
        {"", ""},
    };
    for (const auto& [delphi, qt] : casos) {
        SCOPED_TRACE(delphi);
        EXPECT_EQ(FiltroQt(delphi), qt);
    }
}

}  // namespace
