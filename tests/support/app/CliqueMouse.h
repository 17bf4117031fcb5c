#pragma once

class QWidget;

// A left click as the window system delivers it: the focus moved as a click moves it, then press and release
// through the application's event dispatch, so that what the handler lets escape meets the program's guard
// (AplicacaoProtegida.h), not the test.
void ClicarComMouse(QWidget* Controle);
