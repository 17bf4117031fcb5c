// The finance entry window's "Forma de Pagamento": the payment-form row the box names, and when leaving the box
// replaces the open instalments.

#include <cmath>
#include <string>

#include <QComboBox>
#include <QLineEdit>

#include "app/backoffice/financeiro/LANCA1.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ControlesDados.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

namespace {

std::string Substituir(const QString& Forma) {
    return "ESTE MOVIMENTO TEM PARCELAS QUITADAS OU INCLUÍDAS À MÃO. Substituir as parcelas em aberto pelas da "
           "forma de pagamento \"" +
           Forma.toStdString() + "\"? As quitadas ficam como estão.";
}

}  // namespace

// Spaces around the name and the case of its letters do not count, so " a vista" matches "A
// VISTA". Two blank names match as well.
bool Tfrmlanca1::MesmaForma(const QString& A, const QString& B) {
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// Returns the row counted from 1, as RecNo and SetRecNo take it, and 0 for a blank or unregistered
// name or a closed dataset. ValorNaLinha counts from 0, so a match at i = 2 returns 3.
int Tfrmlanca1::LinhaDaForma(const QString& Nome) const {
    TDataSet& formas = Formas();
    if (Nome.trimmed().isEmpty() || !formas.Active()) return 0;
    const int campo = formas.IndiceCampo("Descricao");
    for (int i = 0; i < formas.RecordCount(); ++i)
        if (MesmaForma(formas.ValorNaLinha(i, campo).toString(), Nome)) return i + 1;
    return 0;
}

void Tfrmlanca1::SeguirForma() {
    ExecutarMostrandoErro([this] {
        const int linha = LinhaDaForma(cbFormaPag->currentText());
        edtParcelas->setEnabled(linha != 0);
        if (linha == 0) return edtParcelas->clear();
        // The row moves only when it differs, which spares the dataset a needless change of
        // current row.
        if (Formas().RecNo() != linha) Formas().SetRecNo(linha);
        // Needed even when the row did not move: an unregistered text typed in between has emptied
        // the box, and no move would fill it again.
        parcelasDaForma_->Mostrar();
    });
}

// Keeps the movement's form, total and due date as the reference MudouDesdeBase compares with.
// Call it once a change has been dealt with; called earlier, it hides that change from the
// handlers that run when a control is left.
void Tfrmlanca1::GuardarBase() {
    TDataSet& mov = Movimentos();
    if (!mov.Active() || mov.IsEmpty()) {
        base_ = {};
        return;
    }
    base_ = {mov.FieldByName("Movimento").Value(), QString::fromStdString(Campo(mov, "Formpag")),
             mov.FieldByName("ValorTotalNOTA").AsFloat(), mov.FieldByName("DataSaidaEntrada").AsDateTime()};
}

bool Tfrmlanca1::MudouDesdeBase(bool ComVencimento) const {
    TDataSet& mov = Movimentos();
    // The total counts as changed from half a cent up: 100.00 against 100.004 is the same, against
    // 100.01 it is not. This keeps floating-point noise from replacing instalments.
    return !MesmaForma(cbFormaPag->currentText(), base_.Forma) ||
           std::abs(mov.FieldByName("ValorTotalNOTA").AsFloat() - base_.Total) >= 0.005 ||
           (ComVencimento && mov.FieldByName("DataSaidaEntrada").AsDateTime() != base_.Vencimento);
}

void Tfrmlanca1::MovimentoMudou() {
    TDataSet& mov = Movimentos();
    const QVariant numero = mov.Active() && !mov.IsEmpty() ? mov.FieldByName("Movimento").Value() : QVariant();
    // An edit within the same movement keeps the old base, so the difference stays visible until
    // the box is left. Without a movement the number is an invalid QVariant.
    if (numero != base_.Movimento) GuardarBase();
}

// Hand-added open instalments ("+", the rest of a partial settlement) carry no payment form.
bool Tfrmlanca1::TemParcelasQuitadasOuAMao() const {
    if (Quitadas().Active() && !Quitadas().IsEmpty()) return true;
    TDataSet& abertas = Abertas();
    if (!abertas.Active()) return false;
    const int forma = abertas.IndiceCampo("Formpag");
    for (int i = 0; i < abertas.RecordCount(); ++i)
        if (abertas.ValorNaLinha(i, forma).toString().trimmed().isEmpty()) return true;
    return false;
}

bool Tfrmlanca1::SubstituirAbertas(const QString& Forma) { return Prompter().Confirmar(Substituir(Forma)); }

// The one registered form every open instalment carries (a settlement may have given the movement another), else
// the movement's own.
QString Tfrmlanca1::FormaDasAbertas() const {
    TDataSet& abertas = Abertas();
    const int campo = abertas.IndiceCampo("Formpag");
    QString forma;
    for (int i = 0; i < abertas.RecordCount(); ++i) {
        const QString daLinha = abertas.ValorNaLinha(i, campo).toString();
        // Open instalments of different forms name no single one, so the movement's own form
        // stands.
        if (i > 0 && !MesmaForma(daLinha, forma)) return base_.Forma;
        forma = daLinha;
    }
    const int linha = LinhaDaForma(forma);
    // Gives the name as registered, not as the instalment spells it.
    return linha == 0 ? base_.Forma : Formas().ValorNaLinha(linha - 1, Formas().IndiceCampo("Descricao")).toString();
}

void Tfrmlanca1::VoltarForma() {
    TDataSet& mov = Movimentos();
    const QString forma = FormaDasAbertas();
    if (!mov.Active() || mov.IsEmpty() || MesmaForma(cbFormaPag->currentText(), forma)) return;
    mov.Edit();
    if (forma.isEmpty())
        mov.FieldByName("Formpag").Clear();
    else
        Texto(mov, "Formpag", forma.toStdString());
    // The form put back becomes the base, so leaving the box again is not taken for a change. The
    // movement stays in edit mode, unposted.
    base_.Forma = forma;
    SeguirForma();
}

void Tfrmlanca1::FormaDeixada() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        if (!mov.Active() || mov.IsEmpty()) return;
        const QString forma = cbFormaPag->currentText().trimmed();
        const bool semParcelas = Abertas().IsEmpty() && Quitadas().IsEmpty();
        // A change of due date alone is left to ParcelaUnica, hence the false. A movement without
        // instalments goes on even when nothing changed.
        if (!semParcelas && !MudouDesdeBase(false)) return;
        // The question comes last, asked when there is something to lose. An unregistered form
        // goes straight to GerarParcelas, which refuses it with a message and writes nothing.
        if (semParcelas || LinhaDaForma(forma) == 0 || !TemParcelasQuitadasOuAMao() || SubstituirAbertas(forma))
            GerarParcelas();
        // Declined or refused: a generation that stored the form made it the base.
        VoltarForma();
    });
}
