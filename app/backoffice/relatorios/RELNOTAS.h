#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "platform/db/DataSet.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TModeloDataSet;
class TRelatorio;
class TTabelaMemoria;
class Tfrmcalculadora;
class Tfrmmodule;
enum class TLayoutNotas;
struct TNotaListada;
struct TRotulosRelatorio;

// The CT-e reports window "NOTAS": the period's CT-e records (qnotassai) printed in its listings, per-contact PDF
// files beside the program, the contacts list (cadvendedor) rebuilt from the period, the stock (estoque) recounted
// from the period's entries and exits, and the sales of each contact summed by product family.
//
// A top-level window owned by the main window; it deletes itself when closed and maximizes itself when shown. The
// data module must outlive it. While one lives, qnotassai shows its rows in the order of the selection's ORDER BY
// (the module's own order comes back when the last window that turned it off goes). Dates are bound by their day,
// contact and client names as whole-column LIKE patterns. The handlers show their failures in the error box.
class TFRMRELNOTAS : public QWidget {
public:
    TFRMRELNOTAS(Tfrmmodule& Modulo, QWidget* Dono);
    ~TFRMRELNOTAS() override;

    // Selections: by date, by client, by contact with the pieces count in Edit1.
    void SelecionarPorData();
    void SelecionarPorClientes();
    void OrdenarPorContato();
    // Listings shown in the preview.
    void Imprimir();             // "IMPRIMIR": the current selection, detailed
    void ListaSimples();         // the period's exits, two in a row
    void SelecionarCliente();    // the client of the client box, a message with the running total per CT-e
    void SelecionarContato();    // the contact of Edit2, detailed
    void RelacaoCtes();          // the period's CT-e with their state, the total into saldo
    void TotalPorReferencias();  // the period's lines by reference code
    // Per-contact PDF files beside the program: the current contact of the list, or every contact of it.
    void PdfDetalhado();
    void PdfSimples();
    void TodosPdfDetalhados();
    void TodosPdfSimples();
    // The contacts list and the stock.
    void RecarregarRepresentantes();
    void LimparRepresentantes();
    void CalcularEstoque();
    // Sales by family, and the deletion of one family row or one group row.
    void VendasNoPeriodo();
    void VendasPorRepresentante();
    void ExcluirItens();
    void ExcluirNotaTemporaria();
    Tfrmcalculadora* AbrirCalculadora();

    QDateEdit *D1, *D2;
    QLineEdit *Edit1, *Edit2;
    QComboBox* DBLookupComboBox2;
    QProgressBar* Gauge1;
    QTableView *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4, *DBGrid5;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Montar();
    QWidget* MontarFiltros(QWidget* Pai);
    QWidget* MontarGrades(QWidget* Pai);
    QWidget* MontarBotoes(QWidget* Pai);
    void Executar(void (TFRMRELNOTAS::*Acao)());
    void Progresso(int Valor);

    // qnotassai on the period's rows (and Condicao's, with its values), in the order Ordem, at its first row.
    void SelecionarPeriodo(const std::string& Condicao, const std::vector<QVariant>& Valores, const char* Ordem);
    void SelecionarContatoDoPeriodo(const std::string& Contato, const char* Ordem);
    // tblqitensnotassai on the lines of the current CT-e of qnotassai.
    TDataSet& LinhasDaNota();
    // The pieces of the selection's lines, each rounded half to even.
    int ContarPares();
    void LigarGrades();
    void DesligarGrades();
    // The dataset opened, or read again when open, so that it holds what other windows wrote.
    TDataSet& Atualizada(const char* DataSet);
    void EsvaziarTabela(const char* DataSet);
    // The selection, each CT-e with its lines, as rows of the layouts.
    void ListarSelecao(TTabelaMemoria& Linhas, bool ComLinhas);
    TNotaListada NotaAtual();
    void Visualizar(TLayoutNotas Layout, TTabelaMemoria& Linhas, const TRotulosRelatorio& Rotulos);
    // The contact's listing of Edit2 written as "<Nome> <Tipo> dd-mm-yyyy.PDF" beside the program.
    void GravarPdfContato(TLayoutNotas Layout, const char* Tipo);
    void TodosPdf(void (TFRMRELNOTAS::*Pdf)());
    // Adds the contacts of the selection missing from the list, numbered after the highest one; the first row
    // of an emptied list becomes the reset row (number 0, no name).
    void RegistrarContatos();
    // Sales: the family totals of the current group row.
    void SomarFamilias(bool TabelaPeriodo);
    void VisualizarVendas(TLayoutNotas Layout, const std::string& Contato);

    TDataSet& DS(const char* Nome) const;
    TDataSet& Notas() const;

    Tfrmmodule& modulo_;
    TModeloDataSet *modeloNotas_, *modeloLinhas_, *modeloItens1_, *modeloGrupos_, *modeloContatos_;
    TDataSource vazia_{"vazia"};
};
