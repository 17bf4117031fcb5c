#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

// Today, as the program's clock (Date()) gives it.
QDate Hoje();
// The date pickers of the windows: set to today, a calendar drop-down showing "dd/MM/yyyy", named Nome, a child
// of Pai.
QDateEdit* SeletorData(const char* Nome, QWidget* Pai);
