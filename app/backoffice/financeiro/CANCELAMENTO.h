#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// "CANCELAMENTO DE DUPLICATAS", shown modally by the finance entry window: the settled instalments of the current
// movement (DTSQUITADOS) and the current one's value; "&Cancelar Baixa" reopens it (baixas::CancelarBaixa) and
// closes. Made at start-up and resident; failures go to the error box and leave it open.
class TFRMCANCELAMENTO : public QDialog {
public:
    TFRMCANCELAMENTO(Tfrmmodule& Modulo, QWidget* Dono);

    void CancelarBaixa();

    QTableView* grdQuitadas;
    QLineEdit* edtTotal;
    QPushButton* btnCancelar;

private:
    Tfrmmodule& modulo_;
};
