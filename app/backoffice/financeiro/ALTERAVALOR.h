#pragma once

#include <QDialog>

#include "app/backoffice/financeiro/MovimentoDaJanela.h"

class QLineEdit;
class QPushButton;
class Tfrmmodule;

// "ALTERACAO DE VALORES", shown by "BAIXA DE DUPLICATAS" over it: settles part of the current open instalment and
// carries the rest into a new one (baixas::Reparcelar). Showing it fills "INFORME VALOR RECEBIDO" and the hidden
// edit with the instalment's value and "DATA DA PROXIMA PARCELA" with its due date. Made at start-up and
// resident; failures go to the error box and leave it open, the hidden edit then holding the value of the
// instalment now current (the rows are read again after a failure; what was typed stays), unless the movement it was
// shown on went elsewhere: then it closes, and so does "BAIXA DE DUPLICATAS" under it (TMovimentoDaJanela). Enter moves
// on and a typed
// "." becomes ",".
class TFRMALTERAVALOR : public QDialog {
public:
    TFRMALTERAVALOR(Tfrmmodule& Modulo, QWidget* Dono);

    void Concluir();

    QLineEdit *edtRecebido, *edtProximaParcela, *edtValorAnterior;
    QPushButton* btnConcluir;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    Tfrmmodule& modulo_;
    TMovimentoDaJanela movimento_;
};
