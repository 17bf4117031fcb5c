#pragma once

class QWidget;
class Tfrmmodule;

// The data module of the main window, for the windows of the other families that it owns: the main window ties
// its module to itself when it is made, and a window's maker, which receives the main window as owner, finds it
// there. The module must outlive the window it is tied to.
void LigarModuloJanela(QWidget& Janela, Tfrmmodule& Modulo);
// The module tied to Janela or to the nearest of its owners; raises std::runtime_error when none is.
Tfrmmodule& ModuloDaJanela(const QWidget* Janela);
