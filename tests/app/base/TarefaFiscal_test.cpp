#include "app/base/TarefaFiscal.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "fiscal/dfe/FilaPrincipal.h"

namespace {

// A window with two fiscal buttons (one already disabled) and a gauge; the Qt loop runs the main queue when
// woken, as the program's does.
class ExecutorFiscal : public ::testing::Test, public TAplicacaoJanelas {
protected:
    ExecutorFiscal() {
        DefinirAvisoFilaPrincipal([] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { ProcessarFilaPrincipal(); }, Qt::QueuedConnection);
        });
        gauge_ = new QProgressBar(&janela_);
        gerar_ = new QPushButton("GERAR CTE", &janela_);
        cancelar_ = new QPushButton("CANCELAR", &janela_);
        cancelar_->setEnabled(false);
        executor_ = std::make_unique<TExecutorFiscal>(gauge_);
        executor_->AdicionarBotao(gerar_);
        executor_->AdicionarBotao(cancelar_);
    }
    ~ExecutorFiscal() override {
        executor_.reset();
        DefinirAvisoFilaPrincipal({});
        ProcessarFilaPrincipal();
    }

    QWidget janela_;
    QProgressBar* gauge_;
    QPushButton *gerar_, *cancelar_;
    std::unique_ptr<TExecutorFiscal> executor_;
};

// The worker runs off the GUI thread while the window keeps processing events: it waits until a GUI timer has
// fired and the gauge shows its progress. Steps handed back run on the GUI thread; the buttons are disabled
// meanwhile and come back as they were; the completion runs on the GUI thread without an error.
TEST_F(ExecutorFiscal, TrabalhoForaDaJanela) {
    const std::thread::id principal = std::this_thread::get_id();
    std::promise<void> timerDisparou;
    std::future<void> aguardaTimer = timerDisparou.get_future();
    std::thread::id threadTrabalho, threadPasso, threadConclusao;
    std::vector<std::string> eventos;
    bool botoesDuranteTrabalho[2] = {true, true};
    QEventLoop laco;
    ASSERT_TRUE(executor_->Iniciar(
        [&](TContextoTarefa& Contexto) {
            threadTrabalho = std::this_thread::get_id();
            Contexto.Progresso(40);
            Contexto.NaJanela([&] {
                threadPasso = std::this_thread::get_id();
                botoesDuranteTrabalho[0] = gerar_->isEnabled();
                botoesDuranteTrabalho[1] = cancelar_->isEnabled();
                eventos.push_back("gauge " + std::to_string(gauge_->value()));
                QTimer::singleShot(0, &janela_, [&] {
                    eventos.push_back("timer");
                    timerDisparou.set_value();
                });
            });
            aguardaTimer.wait();
            Contexto.Progresso(91);
        },
        [&](std::exception_ptr Erro) {
            threadConclusao = std::this_thread::get_id();
            EXPECT_FALSE(Erro);
            eventos.push_back("fim gauge " + std::to_string(gauge_->value()));
            laco.quit();
        }));
    EXPECT_TRUE(executor_->Ocupado());
    laco.exec();  // the completion quits it

    EXPECT_NE(threadTrabalho, principal);
    EXPECT_EQ(threadPasso, principal);
    EXPECT_EQ(threadConclusao, principal);
    EXPECT_EQ(eventos, (std::vector<std::string>{"gauge 40", "timer", "fim gauge 91"}));
    EXPECT_FALSE(botoesDuranteTrabalho[0]);
    EXPECT_FALSE(botoesDuranteTrabalho[1]);
    EXPECT_TRUE(gerar_->isEnabled());
    EXPECT_FALSE(cancelar_->isEnabled());
    EXPECT_FALSE(executor_->Ocupado());
}

// One fiscal task at a time: a second start while one runs is refused and runs nothing; after the first ends
// the next one starts.
TEST_F(ExecutorFiscal, UmaTarefaPorVez) {
    std::promise<void> liberar;
    std::shared_future<void> liberado = liberar.get_future().share();
    bool segundaRodou = false;
    int conclusoes = 0;
    ASSERT_TRUE(executor_->Iniciar([liberado](TContextoTarefa&) { liberado.wait(); },
                                   [&](std::exception_ptr) { ++conclusoes; }));
    EXPECT_FALSE(
        executor_->Iniciar([&](TContextoTarefa&) { segundaRodou = true; }, [&](std::exception_ptr) { ++conclusoes; }));
    liberar.set_value();
    executor_->AguardarTermino();
    EXPECT_FALSE(segundaRodou);
    EXPECT_EQ(conclusoes, 1);

    ASSERT_TRUE(
        executor_->Iniciar([&](TContextoTarefa&) { segundaRodou = true; }, [&](std::exception_ptr) { ++conclusoes; }));
    executor_->AguardarTermino();
    EXPECT_TRUE(segundaRodou);
    EXPECT_EQ(conclusoes, 2);
}

// Failures: the worker's own exception reaches the completion; a step that fails on the GUI thread raises its
// exception again in the worker, which may handle it and go on.
TEST_F(ExecutorFiscal, Falhas) {
    std::string erroConclusao, erroNoTrabalho;
    ASSERT_TRUE(executor_->Iniciar(
        [&](TContextoTarefa& Contexto) {
            try {
                Contexto.NaJanela([] { throw std::runtime_error("Ação recusada na janela"); });
            } catch (const std::exception& e) {
                erroNoTrabalho = e.what();
            }
            throw std::runtime_error("Falha no envio: Ação");
        },
        [&](std::exception_ptr Erro) {
            ASSERT_TRUE(Erro);
            try {
                std::rethrow_exception(Erro);
            } catch (const std::exception& e) {
                erroConclusao = e.what();
            }
        }));
    executor_->AguardarTermino();
    EXPECT_EQ(erroNoTrabalho, "Ação recusada na janela");
    EXPECT_EQ(erroConclusao, "Falha no envio: Ação");
    EXPECT_TRUE(gerar_->isEnabled());
}

// The window going while a task runs: the runner waits for the worker, which still gets its GUI step run, and
// the completion is dropped.
TEST_F(ExecutorFiscal, JanelaFechadaDuranteTarefa) {
    std::promise<void> comecou;
    std::future<void> aguardaComeco = comecou.get_future();
    bool passoRodou = false, concluiu = false;
    ASSERT_TRUE(executor_->Iniciar(
        [&](TContextoTarefa& Contexto) {
            comecou.set_value();
            Contexto.NaJanela([&] { passoRodou = true; });
        },
        [&](std::exception_ptr) { concluiu = true; }));
    aguardaComeco.wait();
    executor_.reset();
    EXPECT_TRUE(passoRodou);
    EXPECT_FALSE(concluiu);
}

// Windows that share the runner hand it the same control more than once: it is disabled during the task and
// enabled again after it.
TEST_F(ExecutorFiscal, BotaoRepetidoVoltaComoEstava) {
    executor_->AdicionarBotao(gerar_);
    executor_->AdicionarBotao(cancelar_);
    ASSERT_TRUE(executor_->Iniciar([](TContextoTarefa&) {}, [](std::exception_ptr) {}));
    const bool durante = gerar_->isEnabled();
    executor_->AguardarTermino();
    EXPECT_FALSE(durante);
    EXPECT_TRUE(gerar_->isEnabled());
    EXPECT_FALSE(cancelar_->isEnabled());
}

}  // namespace
