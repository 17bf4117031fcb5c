#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "app/base/SeletoresCte.h"

class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmmodule;

// The CT-e list: the records of notassai in the data module's qnotassai (upper grid) and invoice lines of
// itensnota in tblqitensnotassai (lower grid "S"), both editable in place, with search boxes that replace the
// lists' statements (the statement stays for the lists' next users). A click on a record makes it the main window's
// current CT-e; a double click picks it: the nature box takes its NaturezaOp, the action lines say "Usando CTE"
// and the window hides. The buttons delete a CT-e with its lines or alone (asking, and never a CT-e sent to the
// tax authority), a line, every record without RazaoSocial, or append a record with only a number. Made at
// start-up and resident; handlers show their failures in the error box.
class TFRMLISTNOTAS : public QWidget {
public:
    TFRMLISTNOTAS(Tfrmmodule& Modulo, QWidget* Dono);

    // The CT-e being edited, whose record the pick moves.
    void Preparar(const TEdicaoCte& Edicao);

    // Line Linha (0-based) of the upper grid, or the current record.
    void ClicarRegistro(std::optional<int> Linha = {});
    void EscolherRegistro(std::optional<int> Linha = {});
    void ClicarLinha(std::optional<int> Linha = {});
    void DeletarCteEItens();
    void DeletarSomenteCte();
    void ExcluirItem();
    void DeletarEmBranco();
    void IncluirEmBranco();

    QTableView *DBGrid1, *S;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;
    QPushButton *btnDeletarCteItens, *btnDeletarCte, *btnExcluirItens, *btnDeletarEmBranco, *btnIncluirEmBranco;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QWidget* MontarBuscas();
    QWidget* MontarBotoes();
    void Buscar(size_t Indice);
    void Reabrir(const char* Lista, const std::string& Sql, std::vector<QVariant> Valores);
    TDataSet& Registros() const;
    TDataSet& Linhas() const;

    Tfrmmodule& modulo_;
    std::optional<TEdicaoCte> edicao_;
};

// The window as the CT-e editor's list role: shown not modally, centred on the editor.
class TListaCtesRetaguarda : public TListaCtes {
public:
    explicit TListaCtesRetaguarda(TFRMLISTNOTAS* Janela) : janela_(Janela) {}
    void Mostrar(const TEdicaoCte& Edicao) override;

private:
    QPointer<TFRMLISTNOTAS> janela_;
};
