#pragma once

#include <QDialog>

#include "app/backoffice/financeiro/MovimentoDaJanela.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// "CANCELAMENTO DE DUPLICATAS", shown modally by the finance entry window: the settled instalments of the current
// movement (DTSQUITADOS), under a caption naming the movement (TMovimentoDaJanela), and the current one's value;
// "&Cancelar Baixa" reopens it (baixas::CancelarBaixa) and closes. Made at start-up and resident; failures go to the
// error box and leave it open, unless its movement went elsewhere: then it closes.
class TFRMCANCELAMENTO : public QDialog {
public:
    TFRMCANCELAMENTO(Tfrmmodule& Modulo, QWidget* Dono);

    void CancelarBaixa();

    QLabel* lblMovimento;
    QTableView* grdQuitadas;
    QLineEdit* edtTotal;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    Tfrmmodule& modulo_;
    TMovimentoDaJanela movimento_;
};
