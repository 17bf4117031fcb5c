#pragma once

#include <functional>
#include <string>

#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCampoDados;
class TDataSet;
class TNavegadorDados;
class Tfrmmodule;

// The finance entry window "Controle Financeiro": the user creates, edits, browses and deletes the movements of
// lancbanco (tbllancamento, DTSLANCAMENTO) and generates their instalments in lancpag from a payment form
// (tblformpag, DTSFORMPAG); the grids show the movement's open (dtsdupliCLI) and settled (DTSQUITADOS) instalments.
// A movement is a receivable when "CONTAS A RECEBER" (Entrada) holds "X" and a payable when "CONTAS A PAGAR"
// (Saida) does; its instalments take that side: Entrada 1 and "A RECEBER", or Saida 1 and "A PAGAR", those
// generated and those added with "+" under EM ABERTO alike, so that every one shows there and can be settled.
//
// Made at start-up and resident: closing only hides it. Shown across a company change, it shows the movement of the
// same number of the company then open, else its last. Every handler that writes finance rows runs in one
// transaction on the company's connection: a failure rolls it back, shows the error and reads the datasets
// again. The handlers show their failures in the error box; none escapes into the event loop. "✓" under EM ABERTO
// refuses a begun instalment with neither due date nor value. Every write of an instalment, the grids' own included,
// takes its movement's lock first (TravarParcelasPeloMovimento): one on a movement or an instalment another station
// deleted meanwhile is refused naming it, and the window reads them again. Enter moves on, and
// a typed "." becomes ",", in the movement's fields, the grids and the buttons.
class Tfrmlanca1 : public QWidget {
public:
    Tfrmlanca1(Tfrmmodule& Modulo, QWidget* Dono);
    ~Tfrmlanca1() override;

    // The switches of LANCA.ini beside the program: "N" hides the captions "Historico" (HIST) and "Plano Contas"
    // (PLANO) and the navigators of the open (ABERTO) and settled (QUITADOS) instalments; hidden stays hidden.
    void AplicarConfiguracao();
    // Reads the movements again and goes to the last one; the instalments and payment forms follow, and what its
    // open instalments are taken to have been made from is the movement as read (GuardarBase).
    void Atualizar();

    // "&Incluir": saves the current movement, then a new one numbered with the highest Movimento + 1.
    void Incluir();
    // "&Gravar": refuses a movement on both sides; otherwise the status caption and the movement with its
    // instalments stored.
    void Gravar();
    // "&Excluir": the movement and every instalment of it, without asking; a CT-e's movement stays deleted for the
    // CT-e's stores (ApagarMovimento, PlanoParcelas.h).
    void Excluir();
    void Anterior();
    void Proximo();
    // "&Sair": saves and hides the window.
    void Sair();
    // A click on a side field: that side "X", the other cleared.
    void MarcarLado(bool Receber);
    // "===": the party pick, once a side is marked.
    void EscolherParte();
    // The open instalments replaced by those of the payment form whose name "Forma de Pagamento" shows (without
    // regard to case; the movement then holds the form's own name). An empty box generates nothing; a name no form
    // has gives a message naming it and generates nothing.
    void GerarParcelas();
    // Leaving "DataVencimento" under "SEM DATA" or "A VISTA": one open instalment of the total less what was settled,
    // due on that date, booked when the movement has none; the one it booked follows a changed date or total; other
    // open instalments beside settled, hand-added or several are replaced only when the clerk confirms it, as on
    // leaving "Forma de Pagamento". Nothing changed since the movement became current, nothing booked. A row begun
    // with "+" stays being typed and stops the road for this pass. Then saves.
    void ParcelaUnica();

    QLineEdit *edtReceber, *edtPagar, *edtMovimento, *edtEmissao, *edtDocumento, *edtCliForn, *edtNome, *edtContato;
    QLineEdit *edtValorTotal, *edtVencimento, *edtParcelas, *edtDataPagamento, *edtValorJuros, *edtRecibo;
    QComboBox *cbTipoDoc, *cbPlano, *cbHistorico, *cbFormaPag;
    QLabel *lblStatus, *lblPlano, *lblHistorico;
    QTableView *grdAbertas, *grdQuitadas;
    TNavegadorDados *navAbertas, *navQuitadas;
    QPushButton *btnParte, *btnBaixar, *btnCancelarBaixas, *btnIncluir, *btnGravar, *btnExcluir, *btnAnterior;
    QPushButton *btnProximo, *btnLocalizar, *btnAtualizar, *btnSair, *btnRelatorios, *btnFormaPgto;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void Montar();
    QWidget* MontarMovimento();
    QWidget* MontarParcelas();
    QWidget* MontarBotoes();
    void LigarTeclado();
    void PreencherFormas();

    // The payment-form list (tblformpag, which "Qte de PArcelas" shows) on the form the box names, typed or picked;
    // "Qte de PArcelas" empty and shut while the box names none.
    void SeguirForma();
    // Whether two payment-form names are one, without regard to case or surrounding blanks.
    static bool MesmaForma(const QString& A, const QString& B);
    // The row (1-based) of tblformpag whose name is Nome (MesmaForma); 0 for none.
    int LinhaDaForma(const QString& Nome) const;
    // Leaving "Forma de Pagamento": generates when the movement has no instalment, or when the form in the box or
    // "Valor Total" changed since its open instalments were made (since the movement became current or they were
    // last generated); a movement with settled or hand-added instalments asks first.
    void FormaDeixada();
    bool TemParcelasQuitadasOuAMao() const;
    // The question of replacing the open instalments by those of Forma.
    static bool SubstituirAbertas(const QString& Forma);
    // Whether the movement's form, total or (ComVencimento) due date differ from what GuardarBase kept.
    bool MudouDesdeBase(bool ComVencimento) const;
    // After "Não" or a form generation refused: the box shows again the form the open instalments were made with,
    // so that the movement never stores one they were not made with.
    void VoltarForma();
    // The one registered form every open instalment carries, else the movement's (GuardarBase).
    QString FormaDasAbertas() const;
    static bool FormaDeParcelaUnica(const QString& Forma);
    // The form text of the single instalment: the movement's number and "-1/1".
    std::string FormaDaUnica() const;
    // Whether the movement's one open instalment is the single one.
    bool AbertaEhAUnica() const;
    // Inside the transaction: the single instalment written into the one open (NaPropria), or replacing them all.
    void LancarUnica(bool NaPropria);
    // What the open instalments are taken to have been made from: the current movement's form and total, kept
    // when the movement becomes current, after a generation and after the settlement windows.
    void GuardarBase();
    void MovimentoMudou();
    // Once a company change ends (TrocaDeEmpresa.h).
    void EmpresaTrocada();

    TDataSet& Movimentos() const;
    TDataSet& Abertas() const;
    TDataSet& Quitadas() const;
    TDataSet& Formas() const;
    bool Lado(const char* Campo) const;
    // Runs the steps in one transaction; a failure reads the datasets again before it goes on to the caller.
    void EmTransacao(const std::function<void()>& Passos);
    // Stores the instalments' pending edits (a begun open one with neither due date nor value is dropped), then the
    // movement's. Without ComParcelaIniciada, as on leaving a field of the movement, an open instalment the clerk
    // began with "+" is left being typed, on its row: only the clerk stores it.
    void Salvar(bool ComParcelaIniciada = true);
    // "&Anterior", "&Proximo".
    void Mover(void (TDataSet::*Movimento)());
    void Status(const char* Texto, bool Credito);
    void StatusDoMovimento();
    // "+" under EM ABERTO: the new row takes the movement's side, open state, party, account and history and
    // today's emission date; a movement marked on neither side or on both gets its message and no row.
    void ParcelaIncluida(TDataSet& Parcela);
    // A window the main window made at start-up, shown modally or not.
    void MostrarJanela(const char* Classe, bool Modal);

    Tfrmmodule& modulo_;
    TCampoDados* parcelasDaForma_ = nullptr;
    struct TBaseParcelas {
        QVariant Movimento;
        QString Forma;
        double Total = 0;
        double Vencimento = 0;
    } base_;
    QVariant movimentoAntesDaTroca_;  // the movement shown as a company change began
    int observador_ = 0;
    int observadorAbertas_ = 0;
};
