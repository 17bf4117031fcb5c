#include "app/dados/EmpresaConectada.h"

#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"

namespace {

// The companies database's table of the companies in use: a company's row there is what every transaction of a
// station connected to it locks in share mode, and what the deletion of the company takes (its foreign key deletes
// it with the company's row), so that neither the company's own row nor a save of its fields meets those locks.
constexpr const char* TabelaEmUso = "empresa_em_uso";

std::string NaBaseDasEmpresas(Tfrmmodule& Modulo, const char* Tabela) {
    return Identificador(Modulo.zconection_talviemp.Parametros().Banco) + "." + Identificador(Tabela);
}

QVariant CodigoConectado(Tfrmmodule& Modulo) { return Modulo.DataSet("tblempresa").FieldByName("Codigo").Value(); }

}  // namespace

std::vector<std::string> InstrucoesEmpresasEmUso(const std::string& Banco) {
    const std::string empresa = Identificador(Banco) + ".`empresa`";
    const std::string emUso = Identificador(Banco) + "." + Identificador(TabelaEmUso);
    return {"ALTER TABLE " + emUso +
                " ADD CONSTRAINT `empresa_em_uso_da_empresa` FOREIGN KEY IF NOT EXISTS (`Codigo`) REFERENCES " +
                empresa + " (`Codigo`) ON DELETE CASCADE",
            "INSERT IGNORE INTO " + emUso + " (`Codigo`) SELECT `Codigo` FROM " + empresa};
}

// A filter rather than a position: moving through tblempresa, by code or in a grid bound to it, cannot reach
// another company. A company's database is its Banco, or its Nome while it has none (BancoDaEmpresa); once found, the
// row is followed by its key, which a correction of the name does not change.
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
    if (empresa.IsEmpty()) return false;
    const QVariant codigo = CodigoConectado(Modulo);
    empresa.SetFilter(
        [codigo = codigo.toLongLong()](const TRegistro& R) { return R.Valor("Codigo").toLongLong() == codigo; });
    Modulo.zconection_talviemp.Executar("INSERT IGNORE INTO " + NaBaseDasEmpresas(Modulo, TabelaEmUso) +
                                            " (`Codigo`) SELECT `Codigo` FROM " + NaBaseDasEmpresas(Modulo, "empresa") +
                                            " WHERE `Codigo` = ?",
                                        {codigo});
    return true;
}

// A company gone is told without reading tblempresa again, which keeps its name for every refusal after.
TDataSet& LerEmpresaConectada(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active()) empresa.Open();
    if (empresa.IsEmpty() ||
        Modulo.zconection_talviemp
            .Consultar("SELECT 1 FROM " + NaBaseDasEmpresas(Modulo, "empresa") + " WHERE `Codigo` = ?",
                       {CodigoConectado(Modulo)})
            .empty())
        throw EEmpresaAusente(TextoEmpresaAusente(Modulo));
    if (empresa.Editando() && !empresa.Alterado()) empresa.Cancel();
    empresa.Refresh();
    return empresa;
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

// Read on the company connection, from the companies database of the same server, so that the shared lock joins the
// transaction that stores the record.
void ExigirEmpresaConectada(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) throw EEmpresaAusente(TextoEmpresaAusente(Modulo));
    if (Modulo.zconection_talvi
            .Consultar(
                "SELECT 1 FROM " + NaBaseDasEmpresas(Modulo, TabelaEmUso) + " WHERE `Codigo` = ? LOCK IN SHARE MODE",
                {CodigoConectado(Modulo)})
            .empty())
        throw EEmpresaAusente(TextoEmpresaAusente(Modulo));
}
