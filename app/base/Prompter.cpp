/*
 * Holds the prompter in use and the wrapper that turns a handler's exceptions into dialogs. Error
 * boxes raised there go through Prompter(), so a replacement set by DefinirPrompter receives them
 * too.
 */
#include "app/base/Prompter.h"

#include <exception>

#include "app/base/DigitadoGuardado.h"
#include "app/base/PrompterQt.h"
#include "platform/db/LinhaExcluida.h"
#include "platform/rtl/Excecoes.h"

namespace {

TPrompter*& PrompterDefinido() {
    static TPrompter* prompter = nullptr;
    return prompter;
}

}  // namespace

TPrompter& Prompter() {
    static TPrompterQt qt;
    return PrompterDefinido() ? *PrompterDefinido() : qt;
}

void DefinirPrompter(TPrompter* Prompter_) { PrompterDefinido() = Prompter_; }

void ExecutarMostrandoErro(const std::function<void()>& Passo) {
    // Exceptions not derived from std::exception pass through to the caller.
    try {
        Passo();
    } catch (const EAbort&) {
    } catch (const ELinhaExcluida& e) {
        OferecerDigitado(e);
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}
