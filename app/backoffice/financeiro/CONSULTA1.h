#pragma once

#include <string>
#include <vector>

#include <QVariant>
#include <QWidget>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSet;
class Tfrmmodule;
struct TConsultaLancamento;
struct TTotaisLancamento;

// "FRMCONSULTA1", the payables and receivables window that the finance entry window's "Relatorios" shows: the
// instalments of every movement (QLANCPAG, DTSQLANCPAG) listed by due date and state (ConsultasLancamento.h),
// their totals kept in the one row of saldo (tblsaldo, dtssaldo) and shown as money ("1.234,50") in "VENDAS",
// "COMPRAS" and "Saldo", the listings and receipts previewed through the print service with saving as PDF, and
// single instalments settled, deleted or marked for a receipt.
//
// Every write of an instalment takes its movement's lock first (TravarParcelasPeloMovimento): one on an instalment or
// a movement another station deleted meanwhile is refused naming it, and the list is read again.
//
// Made at start-up and resident: closing hides it and lists every instalment again. Showing it deletes nothing.
// Handlers show their failures in the error box; none escapes into the event loop. Enter moves on; a "." typed
// into the totals becomes ",".
class TFRMCONSULTA1 : public QWidget {
public:
    TFRMCONSULTA1(Tfrmmodule& Modulo, QWidget* Dono);

    // A query button: the list, then, when the button has them, the totals and the preview.
    void Consultar(const std::string& Botao);
    // The typed filters: the text is the whole LIKE pattern.
    void FiltrarMovimento();
    void FiltrarNome();
    // "QUITAR ATUAL": the current instalment "RECEBIDA" or "PAGA" by its side; nothing else is written.
    void Quitar();
    // "DELETAR ATUAL": the current instalment deleted, without asking.
    void Deletar();
    // "ATUALIZA": the stored totals shown again.
    void AtualizarTotais();
    // Double click on the list: "IMPRESSO" becomes "IMPRIMIR", any other mark "IMPRESSO"; stored when the cursor moves.
    void TrocarMarcaRecibo();
    // "RECIBOS": the hint, then the open receivables marked "IMPRIMIR" due in range, and their receipts previewed.
    void Recibos();

    QDateEdit *dtInicial, *dtFinal;
    QLineEdit *edtFiltroLancamento, *edtFiltroNome, *edtVendas, *edtCompras, *edtSaldo;
    QTableView* grdParcelas;
    QPushButton *btnPesquisar, *btnDeletar, *btnQuitar, *btnAtualiza;
    QAction* actRecibos;

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;

private:
    void Montar();
    QWidget* MontarFiltros();
    QWidget* MontarConsultas();
    QWidget* MontarRodape();
    TDataSet& Lista() const;
    void TrocarLista(const std::string& Sql, std::vector<QVariant> Valores);
    // The totals replace the saldo row in one transaction: a failure keeps the previous row.
    void GravarTotais(const TTotaisLancamento& Totais);
    void Imprimir(const TConsultaLancamento& Consulta, const TTotaisLancamento& Totais);

    Tfrmmodule& modulo_;
    std::string titulo_;  // the general list's title, as the last button set it
};
