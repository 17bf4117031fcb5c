#include "app/base/TarefaFiscal.h"

#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "app/base/Prompter.h"
#include "fiscal/dfe/FilaPrincipal.h"

// The state is shared with the tasks queued for the GUI thread, so a gauge step or a completion still queued
// when the runner goes finds it in place. Everything in it is read and written on the GUI thread only; the
// worker reaches it solely through the queue.
struct TExecutorFiscal::TEstado {
    QPointer<QProgressBar> gauge;
    std::vector<QPointer<QWidget>> botoes;
    std::vector<std::pair<QPointer<QWidget>, bool>> estadosBotoes;  // the enabled state before the task
    std::thread trabalhador;
    bool ocupado = false;
    bool encerrando = false;

    void Bloquear() {
        estadosBotoes.clear();
        for (const QPointer<QWidget>& b : botoes) {
            if (!b) continue;
            estadosBotoes.emplace_back(b, b->isEnabled());
            b->setEnabled(false);
        }
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    void Liberar() {
        for (const auto& [botao, habilitado] : estadosBotoes)
            if (botao) botao->setEnabled(habilitado);
        estadosBotoes.clear();
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
    }
};

namespace {

constexpr const char* TextoTarefaEmAndamento = "Aguarde o término da operação em andamento.";

// The worker's view: the gauge value is queued with the shared state, the steps are synchronised.
class TContextoTrabalhador : public TContextoTarefa {
public:
    explicit TContextoTrabalhador(std::function<void(int)> Mover) : mover_(std::move(Mover)) {}
    void Progresso(int Valor) override {
        EnfileirarPrincipal([mover = mover_, Valor] { mover(Valor); });
    }
    void NaJanela(std::function<void()> Passo) override { SincronizarPrincipal(std::move(Passo)); }

private:
    std::function<void(int)> mover_;
};

}  // namespace

TExecutorFiscal::TExecutorFiscal(QProgressBar* Gauge) : estado_(std::make_shared<TEstado>()) { estado_->gauge = Gauge; }

TExecutorFiscal::~TExecutorFiscal() {
    estado_->encerrando = true;
    while (estado_->trabalhador.joinable()) AguardarFilaPrincipal(10);
}

void TExecutorFiscal::DefinirGauge(QProgressBar* Gauge) { estado_->gauge = Gauge; }

// Kept once: a control listed twice would get back the disabled state its first entry gave it.
void TExecutorFiscal::AdicionarBotao(QWidget* Botao) {
    for (const QPointer<QWidget>& b : estado_->botoes)
        if (b == Botao) return;
    estado_->botoes.emplace_back(Botao);
}

bool TExecutorFiscal::Ocupado() const { return estado_->ocupado; }

bool TExecutorFiscal::Iniciar(TTrabalho Trabalho, TConclusao Concluir) {
    if (estado_->ocupado) return false;
    estado_->ocupado = true;
    estado_->Bloquear();
    std::weak_ptr<TEstado> fraco = estado_;
    auto mover = [fraco](int Valor) {
        if (auto estado = fraco.lock(); estado && estado->gauge) estado->gauge->setValue(Valor);
    };
    // The completion joins the worker: the worker queues it as its very last act, so the join is short.
    auto concluir = [estado = estado_, Concluir = std::move(Concluir)](std::exception_ptr Erro) {
        estado->trabalhador.join();
        estado->ocupado = false;
        if (estado->encerrando) return;
        estado->Liberar();
        if (Concluir) Concluir(Erro);
    };
    try {
        estado_->trabalhador = std::thread([Trabalho = std::move(Trabalho), mover, concluir]() mutable {
            std::exception_ptr erro;
            try {
                TContextoTrabalhador contexto(mover);
                Trabalho(contexto);
            } catch (...) {
                erro = std::current_exception();
            }
            EnfileirarPrincipal([concluir, erro] { concluir(erro); });
        });
    } catch (...) {
        estado_->Liberar();
        estado_->ocupado = false;
        throw;
    }
    return true;
}

void TExecutorFiscal::AguardarTermino() {
    while (estado_->ocupado) AguardarFilaPrincipal(10);
}

bool ExecutorLivre(const TExecutorFiscal* Executor) {
    if (!Executor || !Executor->Ocupado()) return true;
    Prompter().Mensagem(TextoTarefaEmAndamento);
    return false;
}

bool IniciarOuAvisar(TExecutorFiscal& Executor, TExecutorFiscal::TTrabalho Trabalho,
                     TExecutorFiscal::TConclusao Concluir) {
    if (Executor.Iniciar(std::move(Trabalho), std::move(Concluir))) return true;
    Prompter().Mensagem(TextoTarefaEmAndamento);
    return false;
}
