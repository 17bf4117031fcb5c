#include "app/base/Prompter.h"

#include "app/base/PrompterQt.h"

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
