#include "app/base/Prompter.h"

#include <exception>

#include "app/base/PrompterQt.h"
#include "platform/rtl/Excecoes.h"

namespace {

TPrompter*& Definido() {
    static TPrompter* prompter = nullptr;
    return prompter;
}

}  // namespace

TPrompter& Prompter() {
    static TPrompterQt qt;
    return Definido() ? *Definido() : qt;
}

void DefinirPrompter(TPrompter* Prompter_) { Definido() = Prompter_; }

void ExecutarMostrandoErro(const std::function<void()>& Passo) {
    try {
        Passo();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}
