#pragma once

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Makers of the main window's controls: each control is a child of Pai and carries its name as object name, so
// that tests and later parts of the window find it. Texts are UTF-8.
namespace controles {

QPushButton* Botao(const char* Nome, const char* Texto, QWidget* Pai);
// A small button beside an edit; Dica says what it does.
QToolButton* BotaoLateral(const char* Nome, const char* Texto, const char* Dica, QWidget* Pai);
QLabel* Rotulo(const char* Nome, const char* Texto, QWidget* Pai);
QLineEdit* Edit(const char* Nome, const char* Texto, QWidget* Pai);
QCheckBox* Caixa(const char* Nome, const char* Texto, QWidget* Pai);
// A drop-down list whose text can only be one of its items.
QComboBox* Lista(const char* Nome, QWidget* Pai);
// Runs Acao when the focus leaves the control for another control of the window (not when the window itself
// loses the focus or a list opens its drop-down), before the control handles the leaving itself.
void AoSair(QWidget* Controle, std::function<void()> Acao);

}  // namespace controles
