// The finance entry window's handlers that write movements and instalments.

#include <cmath>
#include <string>

#include <QComboBox>
#include <QLabel>

#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/MovimentoDaJanela.h"
#include "app/backoffice/financeiro/PlanoParcelas.h"
#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* AmbosOsLados = "SELECIONE APENAS UM TIPO DE CONTA ANTES DE GRAVAR.";
constexpr const char* NenhumLado = "SELECIONE SE CONTAS A PAGAR OU A RECEBER PRIMEIRO.";
constexpr const char* FormaSemParcelas =
    "A FORMA DE PAGAMENTO ESCOLHIDA NÃO TEM PARCELAS. Corrija a quantidade de parcelas e escolha-a de novo.";

std::string FormaDesconhecida(const std::string& Nome) {
    return "NÃO HÁ FORMA DE PAGAMENTO \"" + Nome + "\" CADASTRADA. Escolha uma das formas da lista.";
}

// What ParcelaUnica does with the open instalments: leave them, update the single one in place, or
// delete them and create one.
enum class TUnica { Nenhuma, Seguir, Substituir };

std::string Inteiro(double Numero) { return std::to_string(static_cast<long long>(std::trunc(Numero))); }

// A new movement carries its number in three fields, the last one as text; the window's document
// box shows that one and lets the clerk change it.
void Numerar(TDataSet& Mov, double Numero) {
    Mov.FieldByName("Movimento").SetAsFloat(Numero);
    Mov.FieldByName("NotaFiscal").SetAsFloat(Numero);
    Texto(Mov, "Unidade ADM", Inteiro(Numero));
}

}  // namespace

bool Tfrmlanca1::Lado(const char* Campo) const { return Movimentos().FieldByName(Campo).AsString() == "X"; }

void Tfrmlanca1::EmTransacao(const std::function<void()>& Passos) { EmTransacaoFinanceira(modulo_, Passos); }

// The instalments' pending edits, then the movement's. With anything to write, the movement's row is locked first,
// as every writer of them does, and a movement deleted meanwhile refuses it.
void Tfrmlanca1::Salvar(bool ComParcelaIniciada) {
    TDataSet& abertas = Abertas();
    TDataSet& mov = Movimentos();
    const bool pendente = abertas.Alterado() || Quitadas().Alterado() || mov.Alterado();
    // A movement still being inserted has no stored row to lock, so it goes without. The lock
    // comes before the first post below.
    if (pendente && mov.Active() && !mov.IsEmpty() && mov.State() != TDataSetState::dsInsert) TravarMovimento(modulo_);
    // With ComParcelaIniciada false, a row begun in the open grid is left as it is, still being
    // typed.
    if (ComParcelaIniciada || abertas.State() != TDataSetState::dsInsert) {
        abertas.EntregarPendentes();
        // The test comes after the pending edits are delivered, so that it sees them. A row still
        // empty is cancelled here because the observer on the open instalments refuses to post
        // one, which would fail the whole save.
        if (ParcelaVazia(abertas)) abertas.Cancel();
        abertas.CheckBrowseMode();
    }
    Quitadas().CheckBrowseMode();
    mov.CheckBrowseMode();
}

void Tfrmlanca1::Status(const char* Texto, bool Credito) {
    lblStatus->setText(Texto);
    lblStatus->setStyleSheet(Credito ? "color: green;" : "color: red;");
}

void Tfrmlanca1::StatusDoMovimento() {
    if (Movimentos().IsEmpty()) return;
    if (Lado("Entrada"))
        Status("CREDITO", true);
    else if (Lado("Saida"))
        Status("DEBITO", false);
}

void Tfrmlanca1::Gravar() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        if (!mov.Active() || mov.IsEmpty()) return;
        // Both sides marked stops the save before anything is written. Neither side marked is
        // accepted here and leaves the caption as it was; it is the generation of instalments that
        // demands a side.
        if (Lado("Entrada") && Lado("Saida")) {
            Prompter().Mensagem(AmbosOsLados);
            return;
        }
        if (Lado("Entrada"))
            Status("A RECEBER", true);
        else if (Lado("Saida"))
            Status("A PAGAR", false);
        EmTransacao([this] { Salvar(); });
    });
}

void Tfrmlanca1::Incluir() {
    // Gravar shows its own failures and returns normally, so the outcome is read from the
    // dataset's state below, not from an exception.
    Gravar();
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        mov.Open();
        if (mov.Editando()) return;  // the movement could not be saved: it stays on screen, as typed
        // Declared outside the transaction because the search after it needs the number to find
        // the new movement again.
        double numero = 0;
        EmTransacao([&] {
            // The number is taken in the same transaction that stores the movement, so a failure
            // in between leaves neither the row nor its instalments half written.
            numero = static_cast<double>(CodigoNovoMovimento(mov));
            mov.Append();
            Texto(mov, "EspecieNota", "DOC");
            mov.FieldByName("DataEmissao").SetAsDateTime(Date());
            Numerar(mov, numero);
            mov.Post();
            ApagarParcelas(Abertas());
        });
        // Read again, the window stands on the movement by its number; one another station deleted at once is not
        // replaced by whatever row the reading left current.
        mov.Refresh();
        if (!mov.Locate("Movimento", {numero}))
            throw EROZuException("O MOVIMENTO " + Inteiro(numero) + " FOI EXCLUÍDO EM OUTRA ESTAÇÃO LOGO DEPOIS DE " +
                                 "CRIADO. Clique em \"&Incluir\" de novo para criar outro.");
    });
}

void Tfrmlanca1::Excluir() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        if (!mov.Active() || mov.IsEmpty()) return;
        // A movement not yet stored is dropped by cancelling the insert; there is nothing on the
        // server to delete.
        if (mov.State() == TDataSetState::dsInsert) {
            mov.Cancel();
        } else {
            EmTransacao([this] { ApagarMovimento(modulo_); });
        }
        StatusDoMovimento();
    });
}

// A move posts what the grids hold typed, refused when its movement or instalment was deleted meanwhile.
void Tfrmlanca1::Mover(void (TDataSet::*Movimento)()) {
    ExecutarMostrandoErro([&] {
        NaMesa(modulo_, [&] { LerDeNovoSeExcluido({&Abertas(), &Quitadas()}, [&] { (Movimentos().*Movimento)(); }); });
        StatusDoMovimento();
    });
}

void Tfrmlanca1::Anterior() { Mover(&TDataSet::Prior); }

void Tfrmlanca1::Proximo() { Mover(&TDataSet::Next); }

void Tfrmlanca1::Sair() {
    ExecutarMostrandoErro([this] {
        // hide comes after the transaction: a failed save is shown in the error box and the window
        // stays open with what was typed.
        if (Movimentos().Active()) EmTransacao([this] { Salvar(); });
        hide();
    });
}

// Writes both fields at once, so marking one side clears the other. The movement is put in edit
// mode and not posted.
void Tfrmlanca1::MarcarLado(bool Receber) {
    ExecutarMostrandoErro([&] {
        TDataSet& mov = Movimentos();
        if (!mov.Active() || mov.IsEmpty()) return;
        mov.Edit();
        Texto(mov, "Entrada", Receber ? "X" : "");
        Texto(mov, "Saida", Receber ? "" : "X");
    });
}

void Tfrmlanca1::EscolherParte() {
    if (Movimentos().Active() && !Lado("Entrada") && !Lado("Saida")) {
        Prompter().Mensagem(NenhumLado);
        return;
    }
    MostrarJanela("TfrmlocFORN", true);
}

void Tfrmlanca1::ParcelaIncluida(TDataSet& Parcela) {
    TDataSet& mov = Movimentos();
    const bool receber = mov.Active() && !mov.IsEmpty() && Lado("Entrada");
    const bool pagar = mov.Active() && !mov.IsEmpty() && Lado("Saida");
    // Equal means both sides marked or neither, and in both cases the instalment has no side to
    // take. The new row is cancelled before the message, so it is not left open behind the box.
    if (receber == pagar) {
        Parcela.Cancel();
        Prompter().Mensagem(receber ? AmbosOsLados : NenhumLado);
        return;
    }
    ParcelaDoMovimento(mov, Parcela);
    Parcela.FieldByName("DataEmissao").SetAsDateTime(Date());
}

// The checks run before the transaction, and a failed one leaves the stored instalments untouched.
// The plan then comes from the registered form's row, not from the text typed.
void Tfrmlanca1::GerarParcelas() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        TDataSet& formas = Formas();
        const QString nome = cbFormaPag->currentText().trimmed();
        if (!mov.Active() || mov.IsEmpty() || nome.isEmpty()) return;
        if (!Lado("Entrada") && !Lado("Saida")) {
            Prompter().Mensagem(NenhumLado);
            return;
        }
        const int linha = LinhaDaForma(nome);
        if (linha == 0) {
            Prompter().Mensagem(FormaDesconhecida(nome.toStdString()));
            return;
        }
        // FieldByName reads the current row, so the form found must be made current before its
        // name, count and interval are read.
        if (formas.RecNo() != linha) formas.SetRecNo(linha);
        const std::string formpag = Campo(formas, "Descricao");
        const int64_t parcelas = formas.FieldByName("QtdParcelas").AsInteger();
        if (parcelas <= 0) {
            Prompter().Mensagem(FormaSemParcelas);
            return;
        }
        const TPlanoParcelas plano{formpag, parcelas, formas.FieldByName("IntervaloDias").AsInteger(),
                                   formas.FieldByName("PrimVenc").AsInteger() == 0};
        EmTransacao([&] { GravarPlano(modulo_, plano); });
        // Reached only when the transaction went through. After a failure the old base stays, so
        // leaving the form box again still sees the change.
        GuardarBase();
    });
}

// The single instalment never undoes what was settled or typed by hand: a movement without instalments gets it, the
// one this road made follows the due date and the total, and anything else is replaced only when the clerk says so.
void Tfrmlanca1::ParcelaUnica() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        if (!mov.Active() || mov.IsEmpty()) return;
        const QString forma = cbFormaPag->currentText().trimmed();
        const bool unica = FormaDeParcelaUnica(forma);
        if (unica && !Lado("Entrada") && !Lado("Saida")) {
            Prompter().Mensagem(NenhumLado);
            return;
        }
        // A row begun with "+" is the clerk's to store; the road waits for a later pass.
        const bool iniciada = Abertas().State() == TDataSetState::dsInsert;
        // Delivers what is still being typed in the movement, so that the comparison with the base
        // works on it.
        mov.EntregarPendentes();
        TUnica acao = TUnica::Nenhuma;
        // Decided before the transaction, so none is running while the clerk answers. With one
        // open instalment made by this road for 300.00 and the total now 350.00, the choice is
        // Seguir; with two open instalments the clerk is asked, and a refusal leaves
        // TUnica::Nenhuma.
        if (unica && !iniciada) {
            if (Abertas().IsEmpty() && Quitadas().IsEmpty())
                acao = TUnica::Substituir;
            else if (!MudouDesdeBase(true))
                acao = TUnica::Nenhuma;
            else if (AbertaEhAUnica())
                acao = TUnica::Seguir;
            else if (SubstituirAbertas(forma))
                acao = TUnica::Substituir;
        }
        EmTransacao([&] {
            // The movement is posted before LancarUnica, which reads the total and due date from
            // it.
            mov.CheckBrowseMode();
            if (acao != TUnica::Nenhuma) LancarUnica(acao == TUnica::Seguir);
            Salvar(false);
        });
        // With a row begun by "+", the base is kept, so the change is still there for the pass
        // after that row is stored.
        if (!iniciada) GuardarBase();
    });
}

bool Tfrmlanca1::FormaDeParcelaUnica(const QString& Forma) {
    return MesmaForma(Forma, "SEM DATA") || MesmaForma(Forma, "A VISTA");
}

// For movement 1234 this gives "1234-1/1". AbertaEhAUnica recognises the instalment by this exact
// text, so the two must change together.
std::string Tfrmlanca1::FormaDaUnica() const {
    return Inteiro(Movimentos().FieldByName("Movimento").AsFloat()) + "-1/1";
}

// Made by this road, by the plan of a single-instalment form, or reopened by "Cancelar Baixas" ("SEM DATA").
bool Tfrmlanca1::AbertaEhAUnica() const {
    TDataSet& abertas = Abertas();
    if (abertas.RecordCount() != 1) return false;
    const QString forma = abertas.ValorNaLinha(0, abertas.IndiceCampo("Formpag")).toString();
    return forma == QString::fromStdString(FormaDaUnica()) || FormaDeParcelaUnica(forma);
}

void Tfrmlanca1::LancarUnica(bool NaPropria) {
    TDataSet& mov = Movimentos();
    TDataSet& p = Abertas();
    TravarMovimento(modulo_);
    // Read after the lock, so the settled amount belongs to the locked movement. A total of 500.00
    // with 200.00 settled leaves an open instalment of 300.00.
    const double valor = mov.FieldByName("ValorTotalNOTA").AsFloat() - QuitadoNoServidor(modulo_);
    const double vencimento = mov.FieldByName("DataSaidaEntrada").AsDateTime();
    // Updating in place keeps the instalment's row; First is enough because AbertaEhAUnica
    // accepted exactly one. When less than half a cent is left, even the own instalment goes on to
    // the deletion below and none is created.
    if (NaPropria && valor >= 0.005) {
        p.First();
        p.Edit();
        p.FieldByName("DataVencimento").SetAsDateTime(vencimento);
        ValorMonetario(p, "Valor", valor);
        p.Post();
        return;
    }
    ApagarParcelas(p);
    if (valor >= 0.005) NovaParcela(modulo_, FormaDaUnica(), valor, vencimento, Date());
}
