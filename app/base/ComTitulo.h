#pragma once

class QWidget;

// A caption over its control: a new widget, a child of Pai, holding the caption Titulo (UTF-8) and the control.
QWidget* ComTitulo(const char* Titulo, QWidget* Controle, QWidget* Pai);
