#pragma once

class QWidget;

// Shows the window in front of the others and makes it the active one: a window opened again, one opened by a
// window other than its owner, and the window a picker returns to come forward instead of staying behind.
void MostrarNaFrente(QWidget* Janela);
