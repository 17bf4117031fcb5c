#pragma once

#include <string>

#include <QDialog>

#include "app/base/SessaoFiscal.h"

class QLineEdit;
class QPushButton;
class QTableView;

// The MDF-e desk's city window: "Filtrar cidade" lists the IBGE cities (qibge) whose name holds the typed text, and
// a click on a city applies it by the desk's mode bibge and closes: empty, the manifest's loading city (its
// loading row and the header's localcarga and ufcarga, stored together); "EX", the current unloading row, left in
// editing for the desk's next save, and the mode cleared; any other value, nothing. Made by the desk, which owns
// it; frees itself when closed.
class Tfrmibgemdf : public QDialog {
public:
    Tfrmibgemdf(const TSessaoFiscal& Sessao, std::string& bibge, QWidget* Dono);

    void Filtrar();   // "Filtrar cidade" changed
    void Escolher();  // a click on the grid

    QLineEdit* edtFiltro;
    QTableView* DBGrid1;
    QPushButton* btnFechar;  // hidden, without action

private:
    void CidadeCarga();
    void CidadeDescarga();

    TSessaoFiscal sessao_;
    std::string& bibge_;
};
