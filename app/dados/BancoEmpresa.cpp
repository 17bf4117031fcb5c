#include "app/dados/BancoEmpresa.h"

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

std::vector<std::string> InstrucoesBancoEmpresa(const std::string& Tabela) {
    const TColunaEsquema& coluna = *TabelaEsquema("empresa").Coluna(ColunaBancoEmpresa);
    return {
        "ALTER TABLE " + Tabela + " ADD COLUMN IF NOT EXISTS " + DefinicaoColuna(coluna, false) + ";",
        "UPDATE " + Tabela + " SET `Banco` = `Nome` WHERE (`Banco` IS NULL OR `Banco` = '') AND `Nome` <> '';",
    };
}

std::string BancoDaEmpresa(TDataSet& Empresas) {
    if (!Empresas.Active() || Empresas.IsEmpty()) return "";
    const std::string banco = Empresas.FieldByName(ColunaBancoEmpresa).AsString();
    return banco.empty() ? Empresas.FieldByName("Nome").AsString() : banco;
}

void FixarBancoEmpresa(TDataSet& Empresas) {
    if (!Empresas.FieldByName(ColunaBancoEmpresa).AsString().empty()) return;
    const std::string nome = Empresas.FieldByName("Nome").AsString();
    if (nome.empty()) return;
    if (const std::string recusa = MensagemNomeBancoRecusado(nome); !recusa.empty()) throw EROZuException(recusa);
    // Database names compare without regard to case on this server, and so does the table's collation.
    const bool ocupado = !Empresas.Conexao()
                              .Consultar(
                                  "SELECT 1 FROM `empresa` WHERE COALESCE(NULLIF(`Banco`, ''), `Nome`) = ? "
                                  "AND NOT (`Codigo` <=> ?)",
                                  {QString::fromStdString(nome), Empresas.FieldByName("Codigo").Value()})
                              .empty();
    if (ocupado)
        throw EROZuException("Já existe uma empresa com o banco de dados \"" + nome +
                             "\". Escolha outra Razão Social para a nova empresa.");
    Empresas.FieldByName(ColunaBancoEmpresa).SetAsString(nome);
}
