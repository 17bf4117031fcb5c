/*
 * Sends a message to the registered handler, or to standard error when there is none.
 */
#include "fiscal/dfe/ExibicaoMensagem.h"

#include <iostream>
#include <utility>

namespace {

// Built on first use, whatever the initialization order.
TExibidorMensagem& Exibidor() {
    static TExibidorMensagem exibidor;
    return exibidor;
}

}  // namespace

void DefinirExibidorMensagem(TExibidorMensagem Exibidor_) { Exibidor() = std::move(Exibidor_); }

void ExibirMensagem(const std::string& Texto) {
    if (Exibidor()) {
        Exibidor()(Texto);
        return;
    }
    std::cerr << Texto << '\n';
}
