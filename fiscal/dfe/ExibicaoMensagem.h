#pragma once

#include <functional>
#include <string>

// The modal message box of the fiscal components, as a seam: the windows register one that shows a dialog
// and returns when it is closed; tests register a recorder. Until one is registered (a program without
// windows) the text goes to standard error, so nothing waits for a user who is not there.
using TExibidorMensagem = std::function<void(const std::string& Texto)>;

// An empty function restores the standard-error fallback.
void DefinirExibidorMensagem(TExibidorMensagem Exibidor);
void ExibirMensagem(const std::string& Texto);
