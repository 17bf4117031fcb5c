#pragma once

#include <string>

#include <QWidget>

#include "platform/db/DataSet.h"

class QLineEdit;
class QTableView;
class Tfrmmodule;

// "LOCALIZAR PEDIDO": the sales orders (qpedidos) with the items of the current one, searched by number (the
// whole number) or client name (anywhere in it); a double click on an order copies it into the current CT-e record
// and its lines (ImportacaoPedido.h) in one transaction and hides the window, refused at the click on a record the
// server holds authorized or being sent. A failure rolls the whole import back and leaves the record and its lines
// as the clerk had them, what was typed included (EscolherInteiro), and shows the error. Made at start-up; no button
// shows it.
class TFRMLOCPED : public QWidget {
public:
    TFRMLOCPED(Tfrmmodule& Modulo, QWidget* Dono);

    // The import of the order on line Linha (0-based) of the orders grid.
    void Importar(int Linha);

    QLineEdit *Edit1, *Edit2;         // "Numero", "Nome do Cliente"
    QLineEdit *ICMS, *PIS, *CONFINS;  // the rates of nota.ini the last import read
    QTableView *DBGrid1, *DBGrid2;    // the orders, the items of the current order

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Buscar(const std::string& Sql, const QVariant& Valor);

    Tfrmmodule& modulo_;
    TDataSource itens_;  // the data module's DTSITENSPED shows nothing: the items grid has its own
};
