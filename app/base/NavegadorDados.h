#pragma once

#include <QWidget>

struct TDataSource;

// A row of small buttons that move through and edit the dataset of a data source: first, previous, next, last,
// insert, delete (without a question), post and cancel. A failure is shown in the error box. The data source
// and its dataset must outlive the navigator.
class TNavegadorDados : public QWidget {
public:
    TNavegadorDados(const char* Nome, TDataSource& Fonte, QWidget* Pai);
};
