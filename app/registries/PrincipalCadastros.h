#pragma once

#include <string>

class QWidget;
class Tfrmmodule;
struct TSeletoresCte;
namespace cte {
class TROZuCTe;
}

// What the registries' windows need of the running main window, which their makers receive only as the owner:
// the main window itself, the data module, the CT-e editor's pickers, into which the start-up makers put their
// roles, the CT-e component (whose settings name the extra trusted authorities) and the program's settings file
// (whose section "Enderecos" names the lookups' hosts). The program publishes it while the main window lives and
// withdraws it with an empty one.
struct TPrincipalCadastros {
    QWidget* Janela = nullptr;
    Tfrmmodule* Modulo = nullptr;
    TSeletoresCte* Seletores = nullptr;
    cte::TROZuCTe* CTe = nullptr;
    std::string ArquivoConfiguracao;
};

void PublicarPrincipalCadastros(const TPrincipalCadastros& Principal);
// Raises EROZuException when none was published.
const TPrincipalCadastros& PrincipalCadastros();
