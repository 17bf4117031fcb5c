#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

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
