#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// The movement search "LOCALIZA LANCAMENTOS": lists movements of lancbanco in the data module's QLANCAMENTO by
// number, document, name, kind or emission date, with the open and settled instalments of the one under the
// cursor; a click moves the finance entry window's movement (tbllancamento) to it, a double click closes. The
// typed texts are bound as "contains" values, never pasted into the SQL; QLANCAMENTO keeps the last search.
// Made at start-up and resident: closing only hides it.
class TFRMLOCLANCA : public QDialog {
public:
    TFRMLOCLANCA(Tfrmmodule& Modulo, QWidget* Dono);

    // "&OK": the movements of the day in "DATA EMISSAO"; "FILTRAR": those of the period; "&MOSTRAR TODOS".
    void BuscarPorData();
    void Filtrar();
    void MostrarTodos();
    // A click on a result line: the entry window's movement becomes that one, when it holds it.
    void Escolher();

    QTableView *grdLancamentos, *grdQuitados, *grdAbertos;
    QLineEdit *edtMovimento, *edtDocumento, *edtNome, *edtDataEmissao;
    QComboBox* cbTipoDoc;
    QDateEdit *dtInicio, *dtFinal;
    QPushButton *btnMostrarTodos, *btnFiltrar, *btnOk;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Buscar(const std::string& Sql, std::vector<QVariant> Valores);
    void BuscarContendo(const char* Coluna, const QString& Texto);
    void Montar();

    Tfrmmodule& modulo_;
};
