#pragma once

#include <QDialog>

#include "app/backoffice/financeiro/MovimentoDaJanela.h"

class QLineEdit;
class QPushButton;
class Tfrmmodule;

// "VALOR E DATA", shown by "BAIXA DE DUPLICATAS" over it: gives the current open instalment a new value and due
// date (baixas::AlterarValorEData); its cheque fields and rate are edited in place (dtsdupliCLI). Showing it fills
// "INFORME VALOR RECEBIDO" and "ALTERAR DATA DE PAG." from the instalment. Made at start-up and resident; failures
// go to the error box and leave it open, unless the movement it was shown on went elsewhere: then it closes, and so
// does "BAIXA DE DUPLICATAS" under it (TMovimentoDaJanela). Enter moves on and a typed "." becomes ",".
class TFRMDATA : public QDialog {
public:
    TFRMDATA(Tfrmmodule& Modulo, QWidget* Dono);

    void Concluir();

    QLineEdit *edtValor, *edtData, *edtJuros, *edtAgencia, *edtContaCorrente, *edtNumCheque, *edtEmitente;
    QPushButton* btnConcluir;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    Tfrmmodule& modulo_;
    TMovimentoDaJanela movimento_;
};
