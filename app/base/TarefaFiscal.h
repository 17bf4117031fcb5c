#pragma once

#include <exception>
#include <functional>
#include <memory>

class QProgressBar;
class QWidget;

// What a fiscal task's worker may do with the window: move the gauge and run a step on the GUI thread. Both go
// through the main thread's queue (fiscal/dfe/FilaPrincipal.h); the worker itself touches no widget or dataset.
class TContextoTarefa {
public:
    virtual ~TContextoTarefa() = default;
    // Queues the gauge's new value and returns at once.
    virtual void Progresso(int Valor) = 0;
    // Runs Passo on the GUI thread and waits for it; an exception it throws is raised again in the worker.
    virtual void NaJanela(std::function<void()> Passo) = 0;
};

// Runs the window's fiscal tasks (signing, sending, polling, mailing) on a worker thread, one task at a time.
//
// While a task runs, the fiscal buttons handed to it are disabled (each gets back the state it had), the
// gauge follows the worker's progress and the busy cursor shows. When the worker ends, the completion runs on
// the GUI thread with the worker's exception (or null), after the buttons and the cursor are back.
//
// The runner lives on the GUI thread. Destroying it while a task runs waits for the worker (pumping the main
// queue, so a worker waiting on the GUI thread goes on) and drops the completion, since the window is going.
class TExecutorFiscal {
public:
    using TTrabalho = std::function<void(TContextoTarefa&)>;
    using TConclusao = std::function<void(std::exception_ptr Erro)>;

    // The gauge may be null (no progress shown); it may go before the runner.
    explicit TExecutorFiscal(QProgressBar* Gauge = nullptr);
    ~TExecutorFiscal();
    TExecutorFiscal(const TExecutorFiscal&) = delete;
    TExecutorFiscal& operator=(const TExecutorFiscal&) = delete;

    void DefinirGauge(QProgressBar* Gauge);
    // A button disabled while a task runs (one added again is kept once); it may go before the runner.
    void AdicionarBotao(QWidget* Botao);

    bool Ocupado() const;
    // Starts Trabalho on a worker thread and returns at once; false, starting nothing, while a task runs.
    bool Iniciar(TTrabalho Trabalho, TConclusao Concluir);
    // Pumps the main queue until no task runs (the completion included).
    void AguardarTermino();

private:
    struct TEstado;
    std::shared_ptr<TEstado> estado_;
};

// True when no task runs on Executor (or there is none); otherwise tells the user "Aguarde o término da operação em
// andamento." and returns false.
bool ExecutorLivre(const TExecutorFiscal* Executor);
// Starts the task as Iniciar does; while another runs, starts nothing and tells the user as ExecutorLivre does.
bool IniciarOuAvisar(TExecutorFiscal& Executor, TExecutorFiscal::TTrabalho Trabalho,
                     TExecutorFiscal::TConclusao Concluir);
