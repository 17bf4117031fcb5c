#pragma once

#include <QDialog>

#include "app/base/SessaoFiscal.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Localizar MDFE": the manifests (qmdfe1), found by number, with the current manifest's route, unloading cities and
// documents; a click makes the clicked manifest the desk's current one (a double click also closes). Its three
// buttons mark the CT-e records again, each in one transaction of the company's connection. Made by the desk, which
// owns it; frees itself when closed.
class Tfrmlocmdfe : public QDialog {
public:
    Tfrmlocmdfe(const TSessaoFiscal& Sessao, QWidget* Dono);

    void FormShow();
    void FiltrarNumero();      // "Digite o numero do MDFE" changed
    void Escolher();           // a click on the manifests
    void VerificarEnviados();  // "Verificar CTES enviados"
    void MarcarTodos();        // "MARCAR TODOS COMO ENVIADOS"
    void LiberarDesdeData();   // "MARCAR TODOS APARTIR DA DATA"

    QLineEdit* edtNumero;
    QDateEdit* DateTimePicker1;  // "Dt CTE Inicial"
    QTableView *DBGrid1, *gradePercurso, *gradeDescarga, *gradeNotas;
    QPushButton *btnVerificar, *btnMarcarTodos, *btnLiberar;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    // Runs Passos in one transaction; the CT-e records shown by the editor are read again after it.
    void Remarcar(const std::function<void()>& Passos);

    TSessaoFiscal sessao_;
    bool mostrada_ = false;
};
