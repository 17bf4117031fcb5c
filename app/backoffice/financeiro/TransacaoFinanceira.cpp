#include "app/backoffice/financeiro/TransacaoFinanceira.h"

#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// After a rollback the rows in memory are no longer those stored: edits are dropped and everything read again.
void Reler(Tfrmmodule& Modulo) {
    for (const char* nome : {"tblduplicli", "TBLQUITADOS", "tbllancamento"}) {
        TDataSet& d = Modulo.DataSet(nome);
        Tentar([&] {
            if (d.Editando()) d.Cancel();
            if (d.Active()) d.Refresh();
        });
    }
}

}  // namespace

void EmTransacaoFinanceira(Tfrmmodule& Modulo, const std::function<void()>& Passos) {
    try {
        EmTransacao(Modulo.zconection_talvi, Passos);
    } catch (...) {
        Reler(Modulo);
        throw;
    }
}
