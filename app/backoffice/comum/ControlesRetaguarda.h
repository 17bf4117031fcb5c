#pragma once

class QGroupBox;
class QTableView;
class QWidget;

// Controls the back-office windows build alike.

// A grid named Nome that selects whole rows, 22-pixel rows, a child of Pai.
QTableView* Grade(const char* Nome, QWidget* Pai);
// A titled frame around Conteudo (which it adopts), with 4-pixel margins, a child of Pai.
QGroupBox* Grupo(const char* Titulo, QWidget* Conteudo, QWidget* Pai);
