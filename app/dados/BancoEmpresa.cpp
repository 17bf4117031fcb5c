/*
 * Gives each company row its own database name in `Banco` and reads it back, with `Nome` standing
 * in while `Banco` is empty. Older rows are filled either by the SQL text of
 * InstrucoesBancoEmpresa, which its caller runs, or by AtualizarBancoEmpresa on an open
 * connection; both use the condition SemBanco, so they pick the same rows. FixarBancoEmpresa only
 * sets the field and leaves the post to its caller.
 */
#include "app/dados/BancoEmpresa.h"

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Excecoes.h"

namespace {

const TColunaEsquema& ColunaBanco() { return *TabelaEsquema("empresa").Coluna(ColunaBancoEmpresa); }

// The companies saved before the column, whose Nome named their database.
constexpr const char* SemBanco = " WHERE (`Banco` IS NULL OR `Banco` = '') AND `Nome` <> ''";

}  // namespace

std::vector<std::string> InstrucoesBancoEmpresa(const std::string& Tabela) {
    // The order matters: the UPDATE names the column that the ALTER adds.
    return {
        "ALTER TABLE " + Tabela + " ADD COLUMN IF NOT EXISTS " + DefinicaoColuna(ColunaBanco(), false) + ";",
        "UPDATE " + Tabela + " SET `Banco` = `Nome`" + SemBanco + ";",
    };
}

std::optional<std::string> AtualizarBancoEmpresa(TConexaoBanco& Conexao) {
    const TResultadoAjuste ajuste = AjustarTabela(Conexao, {"empresa", {ColunaPresente(ColunaBanco(), "")}, ""});
    if (ajuste.Aviso) return ajuste.Aviso;
    // The column is tested first because the SELECT names it and would fail on a table without it.
    if (!TemColuna(Conexao, "empresa", ColunaBancoEmpresa) ||
        Conexao.Consultar(std::string("SELECT 1 FROM `empresa`") + SemBanco + " LIMIT 1").empty())
        return std::nullopt;
    try {
        // On ELinhaPresa the rows stay unfilled and BancoDaEmpresa goes on answering with their
        // Nome; any other error reaches the caller.
        ComEsperaCurta(Conexao, EsperaAlteracaoSegundos,
                       [&] { Conexao.Executar(std::string("UPDATE `empresa` SET `Banco` = `Nome`") + SemBanco); });
    } catch (const ELinhaPresa&) {
        return "O programa não pôde anotar agora o banco de dados das empresas cadastradas antes dele (tabela "
               "empresa), porque outra estação está usando essa tabela. O programa tenta de novo na próxima vez que "
               "for aberto.";
    }
    return std::nullopt;
}

std::string BancoDaEmpresa(TDataSet& Empresas) {
    if (!Empresas.Active() || Empresas.IsEmpty()) return "";
    const std::string banco = Empresas.FieldByName(ColunaBancoEmpresa).AsString();
    return banco.empty() ? Empresas.FieldByName("Nome").AsString() : banco;
}

void FixarBancoEmpresa(TDataSet& Empresas) {
    // A name already there is kept even when Nome was edited, which is what holds the company to
    // its database.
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
    // A row without Banco counts by its Nome, since that is the database it uses. "<=>" also
    // compares nulls: with a null Codigo, "<>" would match no row and hide a clash.
    if (ocupado)
        throw EROZuException("Já existe uma empresa com o banco de dados \"" + nome +
                             "\". Escolha outra Razão Social para a nova empresa.");
    Empresas.FieldByName(ColunaBancoEmpresa).SetAsString(nome);
}
