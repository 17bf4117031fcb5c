#pragma once

#include <functional>

class QWidget;

// Shows the window in front of the others and makes it the active one: a window opened again, one opened by a
// window other than its owner, and the window a picker returns to come forward instead of staying behind.
void MostrarNaFrente(QWidget* Janela);

// Shows Janela, a registry opened from the picker Seletor, over the picker and returns once it is closed: a dialog
// is shown modally, above the picker, so that it takes input even while the picker is modal itself (one already
// shown elsewhere is shown again over the picker); another window is only brought to the front. Then Relistar runs,
// for the picker to list what was registered, and the picker comes back to the front.
void MostrarCadastroSobre(QWidget* Janela, QWidget* Seletor, const std::function<void()>& Relistar);
