#include "app/backoffice/financeiro/TransacaoFinanceira.h"

#include <array>
#include <vector>

#include "app/backoffice/financeiro/MovimentoDaJanela.h"
#include "app/base/InutilizadoNaMesa.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"

namespace {

std::array<TDataSet*, 3> DataSets(Tfrmmodule& Modulo) {
    return {&Modulo.DataSet("tblduplicli"), &Modulo.DataSet("TBLQUITADOS"), &Modulo.DataSet("tbllancamento")};
}

// After a rollback the rows in memory are no longer those stored: edits are dropped and everything read again, the
// window back on the movement it showed before the run (Movimento, when it showed one), not on a new one the run
// made: the rollback may have undone it, and its number then goes to the next movement stored, another station's.
// Whether every dataset was read.
bool Reler(Tfrmmodule& Modulo, const std::string& Movimento) {
    bool relidos = true;
    for (TDataSet* d : DataSets(Modulo)) {
        try {
            if (d->Editando()) d->Cancel();
            if (d->Active()) d->Refresh();
        } catch (const std::exception&) {
            relidos = false;
        }
    }
    TDataSet& mov = Modulo.DataSet("tbllancamento");
    try {
        if (relidos && !Movimento.empty()) mov.Locate("Movimento", {QString::fromStdString(Movimento)});
    } catch (const std::exception&) {
        relidos = false;
    }
    return relidos;
}

// The run itself, Passos on the desk's rows in one transaction.
void Executar(Tfrmmodule& Modulo, const std::function<void()>& Passos, const std::function<void()>& Conferir) {
    // What a grid still holds typed goes into its row first, so that it is kept when the run fails; a value refused
    // is refused here, before the rollback's reading could drop it.
    std::vector<TDataSet::TMemoria> antes;
    std::vector<TDataSet*> conferir;
    for (TDataSet* d : DataSets(Modulo)) {
        if (d->Active()) d->EntregarPendentes();
        antes.push_back(d->GuardarMemoria());
        if (d != &Modulo.DataSet("tblduplicli") || !ParcelaVazia(*d)) conferir.push_back(d);
    }
    ConferirAlterados(conferir);
    TDataSet& mov = Modulo.DataSet("tbllancamento");
    const std::string movimento = mov.Active() && !mov.IsEmpty() ? mov.FieldByName("Movimento").AsString() : "";
    const QVariant gravado = mov.Active() && !mov.IsEmpty() ? mov.ValorGravado("Movimento") : QVariant();
    try {
        EmTransacao(Modulo.zconection_talvi, [&] {
            // A CT-e's records first, as every writer of its finance locks them, before the movement's row.
            TravarCTeDoMovimento(Modulo.zconection_talvi, gravado);
            if (Conferir) Conferir();
            for (TDataSet* d : DataSets(Modulo))
                if (!d->RelerSeNaoRelido() && d == &mov)
                    throw EROZuException(MovimentoExcluido(Modulo.zconection_talvi, gravado, true));
            Passos();
        });
    } catch (const std::exception& Falha) {
        if (Reler(Modulo, movimento)) throw;
        // The server out of reach: the window keeps what it showed and what was typed, marked as not read again.
        for (size_t i = 0; i < antes.size(); ++i) DataSets(Modulo)[i]->VoltarSemReler(std::move(antes[i]));
        RelancarAcrescido(Falha, TextoNaoRelido);
    }
}

}  // namespace

bool ParcelaVazia(TDataSet& Parcelas) {
    return Parcelas.State() == TDataSetState::dsInsert && Parcelas.FieldByName("DataVencimento").IsNull() &&
           Parcelas.FieldByName("Valor").IsNull();
}

void EmTransacaoFinanceira(Tfrmmodule& Modulo, const std::function<void()>& Passos,
                           const std::function<void()>& Conferir) {
    NaMesa(Modulo, [&] { Executar(Modulo, Passos, Conferir); });
}
