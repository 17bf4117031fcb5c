#include <exception>
#include <initializer_list>
#include <utility>

#include <QPushButton>

#include "app/base/Prompter.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "platform/rtl/Excecoes.h"

// The way the window's fiscal tasks end: the completion on the GUI thread, a failure shown as the buttons show
// theirs.

// The settings tab's fiscal buttons; those of the CTES tab's fiscal row are the runner's already.
void Tfrmnota::LigarServicosFiscais() {
    for (QWidget* botao : std::initializer_list<QWidget*>{btnStatusServ, btnValidarRegrasNegocio, btnValidarXML,
                                                          btnInutilizar, BitBtn21, BitBtn19, BitBtn47})
        ExecutorFiscal().AdicionarBotao(botao);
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
    IniciarOuAvisar(ExecutorFiscal(), std::move(Trabalho), std::move(concluir));
}
