#pragma once

class QWidget;
class Tfrmmodule;
struct TSeletoresCte;

// What the registries' windows need of the running main window, which their makers receive only as the owner:
// the main window itself, the data module and the CT-e editor's pickers, into which the start-up makers put
// their roles. The program publishes it while the main window lives and withdraws it with an empty one.
struct TPrincipalCadastros {
    QWidget* Janela = nullptr;
    Tfrmmodule* Modulo = nullptr;
    TSeletoresCte* Seletores = nullptr;
};

void PublicarPrincipalCadastros(const TPrincipalCadastros& Principal);
// Raises EROZuException when none was published.
const TPrincipalCadastros& PrincipalCadastros();
