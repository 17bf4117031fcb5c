#include <QProgressBar>

#include "app/module.h"
#include "app/nota.h"

// "&Gravar": what the editor shows is stored, the current invoice line and the record in one transaction, and the
// save is logged. Deriving the record's totals, taxes, carrier and finance entries builds on this step.

void Tfrmnota::BitBtn12Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    Gauge1->setValue(1);
    conexao.StartTransaction();
    try {
        nota.Open();
        if (itens.Active()) itens.CheckBrowseMode();
        nota.CheckBrowseMode();
        conexao.Commit();
    } catch (...) {
        if (conexao.EmTransacao()) conexao.Rollback();
        throw;
    }
    RegistrarAcao("CTE Gravado ", nota.FieldByName("NotaFiscal").AsString());
    Gauge1->setValue(100);
}
