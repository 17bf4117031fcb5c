#include "app/dados/EmpresaConectada.h"

#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

// A filter rather than a position: moving through tblempresa, by code or in a grid bound to it, cannot reach
// another company. A company's database is its Banco, or its Nome while it has none (BancoDaEmpresa).
bool ConectarEmpresa(Tfrmmodule& Modulo, const std::string& Banco) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    empresa.SetFilter([Banco](const TRegistro& R) {
        const std::string proprio = R.Texto(ColunaBancoEmpresa);
        return (proprio.empty() ? R.Texto("Nome") : proprio) == Banco;
    });
    empresa.SetFiltered(true);
    Modulo.zconection_talvi.AoIniciarTransacao = [&Modulo] { ExigirEmpresaConectada(Modulo); };
    if (empresa.Active())
        empresa.Refresh();
    else
        empresa.Open();
    return !empresa.IsEmpty();
}

void RelerEmpresaConectada(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (empresa.Active()) empresa.Refresh();
}

bool EmpresaNaoEncontrada(Tfrmmodule& Modulo) {
    const TDataSet& empresa = Modulo.DataSet("tblempresa");
    return Modulo.zconection_talvi.AoIniciarTransacao && (!empresa.Active() || empresa.IsEmpty());
}

std::string TextoEmpresaAusente(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    const std::string nome = empresa.Active() && !empresa.IsEmpty() ? empresa.FieldByName("Nome").AsString() : "";
    return (nome.empty() ? "Nenhuma empresa cadastrada com o banco de dados \"" +
                               Modulo.zconection_talvi.Parametros().Banco + "\""
                         : "A empresa " + nome + " foi excluída do cadastro de empresas, talvez em outra estação") +
           ": nada foi gravado. Escolha uma empresa cadastrada na lista da aba PRINCIPAL e clique em Alterar.";
}

// The company's row by its key, as tblempresa holds it; read on the company connection, from the companies database of
// the same server, so that the shared lock joins the transaction that stores the record.
void ExigirEmpresaConectada(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) throw EEmpresaAusente(TextoEmpresaAusente(Modulo));
    const std::string tabela = Identificador(Modulo.zconection_talviemp.Parametros().Banco) + ".`empresa`";
    if (Modulo.zconection_talvi
            .Consultar("SELECT 1 FROM " + tabela + " WHERE `Codigo` = ? LOCK IN SHARE MODE",
                       {empresa.FieldByName("Codigo").Value()})
            .empty())
        throw EEmpresaAusente(TextoEmpresaAusente(Modulo));
}
