#include <exception>
#include <utility>

#include "app/Prompter.h"
#include "app/TarefaFiscal.h"
#include "app/nota.h"
#include "platform/rtl/Excecoes.h"

// The window's fiscal runner and the way its tasks end: the completion on the GUI thread, a failure shown as the
// buttons show theirs.

TExecutorFiscal& Tfrmnota::ExecutorFiscal() {
    if (!executorFiscal_) executorFiscal_ = std::make_unique<TExecutorFiscal>(Gauge1);
    return *executorFiscal_;
}

void Tfrmnota::ExecutarTarefaFiscal(const std::string& Nome, std::function<void(TContextoTarefa&)> Trabalho,
                                    std::function<void()> Concluir) {
    auto concluir = [Nome, Concluir = std::move(Concluir)](std::exception_ptr Erro) {
        try {
            if (Erro) std::rethrow_exception(Erro);
            if (Concluir) Concluir();
        } catch (const EAbort&) {
            // The silent abort ends the task without a message.
        } catch (const std::exception& e) {
            Prompter().Erro(Nome + ": " + e.what());
        }
    };
    if (!ExecutorFiscal().Iniciar(std::move(Trabalho), std::move(concluir)))
        Prompter().Mensagem("Aguarde o término da operação em andamento.");
}
