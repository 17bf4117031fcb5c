#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QVariant>

class QAction;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// The party pick "Fornecedores": lists the client registry in the data module's shared client list query1 by
// CNPJ or name and copies the chosen client or supplier into the current movement of tbllancamento, which it
// leaves in editing for the finance entry window to save. The typed texts are bound as "contains" values. Made
// at start-up and resident: closing only hides it. "Cadastrar Clientes" opens the client registry over it
// (CadastrarClientes); once the registry closes, every client is listed, on the one just registered.
class TfrmlocFORN : public QDialog {
public:
    TfrmlocFORN(Tfrmmodule& Modulo, QWidget* Dono);

    // A click on a line: name, address, CNPJ, account, account description, code and phone copied; closes.
    void CopiarCompleto();
    // "INCLUIR": the same without address and phone; closes.
    void CopiarResumido();
    // "CLIENTES": the active clients.
    void SomenteClientes();

    QTableView* grdClientes;
    QLineEdit *edtCnpj, *edtNome;
    QPushButton *btnCadastrar, *btnFechar;
    QAction *actIncluir, *actClientes;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Buscar(const std::string& Sql, std::vector<QVariant> Valores = {});
    void Copiar(bool Completo);

    Tfrmmodule& modulo_;
};
