#pragma once

#include <QDialog>

#include "app/backoffice/financeiro/MovimentoDaJanela.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// "BAIXA DE DUPLICATAS", shown modally by the finance entry window: the open instalments of the current movement
// (dtsdupliCLI), under a caption naming the movement (TMovimentoDaJanela), with the current one's value and payment
// date, which the user may type. "&Baixar Duplicata"
// settles the current instalment (baixas::Baixar) and closes; "REPARCELAR CONTA" and "ALTERAR VALOR E DATA" show
// the start-up windows TFRMALTERAVALOR and TFRMDATA over it. Made at start-up and resident; failures go to the
// error box and leave the window open, unless its movement went elsewhere: then it closes, as does one over it.
// Enter moves on and a typed "." becomes ",".
class TFRMBAIXA : public QDialog {
public:
    TFRMBAIXA(Tfrmmodule& Modulo, QWidget* Dono);

    void Baixar();

    QLabel* lblMovimento;
    QTableView* grdAbertas;
    QLineEdit *edtTotal, *edtDataPagamento;
    QPushButton *btnReparcelar, *btnAlterar, *btnBaixar, *btnSair;

protected:
    // The columns measured again on what the grid now lists: the window stays made while the instalments change.
    void showEvent(QShowEvent* Evento) override;

private:
    void MostrarJanela(const char* Classe);

    Tfrmmodule& modulo_;
    TMovimentoDaJanela movimento_;
};
