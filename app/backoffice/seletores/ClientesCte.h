#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QVariant>
#include <QWidget>

#include "app/base/GradeDados.h"
#include "app/base/SeletoresCte.h"

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// What the two client pickers of the CT-e record share: the data module's client list query1 in the grid DBGrid1
// (a click on a line is the pick), the search boxes, the menus "Fornecedores" (F1) and "Clientes",
// "CADASTRAR CLIENTE/FORNECEDOR" (the client registry over the picker, then every client listed, on the one just
// registered: CadastrarClientes), "EXCLUIR CLIENTES" (the current client deleted at once),
// the name of the current client, Enter moving on and "." typed as ",". Each search replaces query1's statement,
// which stays for the list's next user; showing the window reads query1 again with the statement it has. Made at
// start-up and resident: closing or picking hides it. Handlers show their failures in the error box.
class TJanelaClientesCte : public QWidget {
public:
    // The boxes "UF" and "Insc Estadual" are the presumed-profit picker's.
    enum class TBuscas { Comuns, ComEstado };

    TJanelaClientesCte(Tfrmmodule& Modulo, QWidget* Dono, std::vector<TColunaGrade> Colunas, TBuscas Buscas);

    // The pick of the current client of query1 (line Linha of the grid, 0-based, when given).
    void EscolherLinha(std::optional<int> Linha = {});
    void MostrarFornecedores();
    void MostrarClientes();
    void ExcluirCliente();

    QTableView* DBGrid1;
    QLineEdit *Edit1, *Edit3, *Edit5, *Edit2 = nullptr, *Edit4 = nullptr;
    QLineEdit* EditRazaoSocial;
    QPushButton *btnCadastrar, *btnExcluir;
    QAction *actFornecedores, *actClientes;

protected:
    void showEvent(QShowEvent* Evento) override;
    // The pick, on the current client of query1.
    virtual void Escolher() = 0;
    // The row under the grid, for the picker's own controls.
    QHBoxLayout* Rodape() const { return rodape_; }

    // The client list, on the current client.
    TDataSet& Cliente() const;
    // The party columns of the record from the current client, and the record's city into the editor's sender
    // and start city.
    void CopiarParte(TDataSet& Nota) const;
    void CidadeDoRemetente(const TEdicaoCte& Edicao) const;

    Tfrmmodule& modulo_;
    std::optional<TEdicaoCte> edicao_;  // the CT-e the last showing was for

private:
    void Buscar(const std::string& Sql, std::vector<QVariant> Valores = {});

    QHBoxLayout* rodape_;
};
