#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "app/base/GradeDados.h"

class QBoxLayout;
class QLineEdit;
class QTableView;
class TDataSet;
class TQuery;
class Tfrmmodule;

// A search box: as the user types, the window's query is read again with Sql, whose one "?" (after LIKE) takes
// the typed text with "%" on both sides; the text is bound, never pasted into the statement. Maiusculas turns
// typed letters into capitals first.
struct TCaixaBusca {
    const char* Nome;  // the edit's object name
    const char* Rotulo;
    const char* Sql;
    bool Maiusculas = false;
};

// What a search window shows: its class and caption, the data module's query it searches and shows, the grid's
// columns and its search boxes.
struct TDefinicaoBusca {
    const char* Classe;
    const char* Titulo;
    const char* Consulta;
    const char* Fonte;                 // the query's data source, shown by the grid
    std::vector<std::string> Colunas;  // the grid's fields, titled by their names
    std::vector<TCaixaBusca> Caixas;
};

// The common frame of the registry's search and pick windows: the search boxes above a read-only grid that
// selects whole rows, and room below for the window's buttons. The search replaces the query's statement, which
// stays after the window closes, so the next window that opens the query starts from the last search. Enter
// moves to the next control.
class TJanelaBusca : public QDialog {
public:
    TJanelaBusca(Tfrmmodule& Modulo, const TDefinicaoBusca& Definicao, QWidget* Dono);

    QTableView* Grade() const { return grade_; }
    Tfrmmodule& Modulo() const { return modulo_; }
    TQuery& Consulta() const;

protected:
    // Room for the window's own controls, below the grid.
    QBoxLayout* Rodape() const { return rodape_; }
    // Closes the query, gives it Sql and opens it.
    void TrocarSql(const std::string& Sql);
    // Opens the query with the statement it holds, or reads it again as the server holds it now, unless it holds
    // values not stored (TDataSet::AbrirOuReler).
    void AbrirConsulta();
    // After a click on a cell (the query stands on its row), and after a double click.
    virtual void CliqueCelula() {}
    virtual void DuploClique() {}
    // The window's own controls are in place: Enter can move through them.
    void LigarEnter();

private:
    void Buscar(const TCaixaBusca& Caixa, QLineEdit* Edit);

    Tfrmmodule& modulo_;
    std::string consulta_;
    QTableView* grade_;
    QBoxLayout* rodape_;
};

// Writes into the current row of Destino, put into editing (opened first when closed), the values of the current
// row of Origem: each pair is (field of Destino, field of Origem), a text as the field of Destino holds it
// (CopiaCabivel: a representative's 50-character name into the client's 40). The row is not posted.
void CopiarCampos(TDataSet& Destino, TDataSet& Origem,
                  std::initializer_list<std::pair<const char*, const char*>> Campos);
