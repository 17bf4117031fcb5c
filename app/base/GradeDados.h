#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "app/base/RegraTexto.h"
#include "platform/db/DataSet.h"

class QAbstractItemView;
class QPersistentModelIndex;
class QTableView;

// One column of a data-aware grid: the field it shows, its title (the field's name when empty) and, for a number
// field, the mask its values show with (FormatarNumeroSistema: "#,##0.00" for money; empty: as the data-aware
// controls show them). A masked column lines its values up on the right; typing into it starts from the whole value.
// A column with a rule (RegraTexto.h) stores what is typed as the rule gives it and refuses what the rule refuses, as
// a value that cannot be read is refused.
struct TColunaGrade {
    std::string Campo;
    std::string Titulo;
    std::string Mascara = {};
    TRegraTexto Regra = {};
};

// The rows of a data source's dataset as a table model: one line per visible row, the given columns in their
// order (a column whose field the dataset lacks shows nothing). Values show as the data-aware controls show them.
// A cell typed into moves the dataset to that row, puts it into editing (unless the data source's automatic
// editing is off) and sets the field; a value that cannot be read is refused: the cell keeps its value and the
// dataset's message is shown from the event loop, once the edit has ended (a text the column's rule refused then
// goes back into the cell's editor, as typed). A value refused as the focus leaves the
// grid for another control of its window (a click on a button, a box) is not shown then: its editor stays open with
// the text, which the next action of the dataset receives first, as below. The text of a cell's editor still open
// when the dataset is about to post, move, read again or apply is handed to its row first (a refused one stops that
// action with the dataset's message and stays in its editor); an editor still open when the dataset shows its row
// anew without that (a cancel, a delete, a close) is closed, its text dropped with the row's change. The view is the
// model's parent, as LigarGrade makes it. A change of the dataset resets the
// model only when the number of lines changed; otherwise the lines are told they changed. While the view is hidden, a
// change whose lines the dataset would have to count on the server is shown only when the view is shown again: a grid
// no one sees makes no dataset count its rows. The data source and its dataset must outlive the model, or the model be
// pointed elsewhere first.
class TModeloDataSet : public QAbstractTableModel {
public:
    TModeloDataSet(std::vector<TColunaGrade> Colunas, TDataSource& Fonte, QObject* Pai);
    ~TModeloDataSet() override;

    TDataSource& Fonte() const { return *fonte_; }
    // Shows another data source (the empty one detaches the grid).
    void DefinirFonte(TDataSource& Fonte);
    const std::vector<TColunaGrade>& Colunas() const { return colunas_; }

    int rowCount(const QModelIndex& Pai = {}) const override;
    int columnCount(const QModelIndex& Pai = {}) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Indice) const override;
    bool setData(const QModelIndex& Indice, const QVariant& Valor, int Papel = Qt::EditRole) override;
    // Hands the editor's text to its cell as the focus leaves the grid for another control of its window: whether it
    // was taken; a refusal is kept silent, the editor left open.
    bool EntregarAoSair(QWidget* Editor);

    // Called after the model has been read again (the view follows the current row).
    std::function<void()> AoRecarregar;
    // Runs the move to the line the clerk chose (LigarGrade), its reading again included, when set: a window that
    // tells what the move left on it.
    std::function<void(const std::function<void()>& Trabalho)> Envolver;
    // Whether the lines may be counted now: the view shown, or the dataset's counts known without the server.
    bool PodeContar() const;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void Observar();
    void DeixarDeObservar();
    void Mudou(TMudancaDataSet Mudanca);
    QAbstractItemView* Grade() const;
    QWidget* EditorAberto() const;
    void EntregarEditor();
    void FecharEditor(QWidget* Editor);
    // Opens the cell's editor again with the text its column's rule refused.
    void ReabrirRecusado(const QPersistentModelIndex& Celula, const QVariant& Digitado);
    TDataSet* DataSet() const { return fonte_->DataSet; }

    std::vector<TColunaGrade> colunas_;
    TDataSource* fonte_;
    TDataSet* observado_ = nullptr;
    int observador_ = 0;
    int entrega_ = 0;
    bool gravando_ = false;
    bool recebendo_ = false;   // inside setData: the view is handing its editor over itself
    bool entregando_ = false;  // an editor's text handed over for the dataset: a refusal is thrown, not shown
    bool saindo_ = false;      // an editor's text handed over as the focus leaves the grid: a refusal is kept silent
    bool recusadoAoSair_ = false;
    std::exception_ptr recusa_;
    int linhasMostradas_ = 0;
    mutable bool atrasado_ = false;  // the dataset changed while the view was hidden
};

// Column widths from the titles and the first Amostra lines: measured once, never on every change.
void AjustarColunas(QTableView* Grade, int Amostra = 50);
// Asks the layout for the width the grid's columns take, so that its window opens wide enough to show every column
// without scrolling sideways (a window smaller than that grows to it).
void PedirLarguraDasColunas(QTableView* Grade);

// Binds a table view to a data source through a TModeloDataSet (a child of the view): the current row of the
// dataset is the view's current line, and choosing a line in the view moves the dataset there (a move refused because
// the record the dataset posted is gone reads the rows again: LerDeNovoSeExcluido); after a move refused, the view
// shows the row the dataset stayed on. The columns are as
// wide as their titles and the first lines (AjustarColunas) once the grid first has lines, and again on a double
// click on a column's edge.
TModeloDataSet* LigarGrade(QTableView* Grade, std::vector<TColunaGrade> Colunas, TDataSource& Fonte);
