/*
 * Records why a finance movement was deleted and for which CT-e, one row per movement number. The
 * reason travels as a word of MotivosRemocao, which the write searches by reason and the read by
 * word, so both directions depend on that one list. The write runs on the caller's connection and
 * opens no transaction itself.
 */
#include "app/dados/MovimentosRemovidos.h"

#include <algorithm>
#include <iterator>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* TabelaRemovidos = "movimento_removido";

// Each reason as the table writes it.
constexpr struct {
    TMotivoRemocao Motivo;
    // These words are stored: changing one makes the rows already written with it read as no
    // reason at all. A new one has to fit the 16 characters of `motivo`.
    const char* Codigo;
} MotivosRemocao[] = {
    {TMotivoRemocao::ExcluidoNoFinanceiro, "FINANCEIRO"},
    {TMotivoRemocao::CTeInutilizado, "INUTILIZADO"},
    {TMotivoRemocao::CTeCancelado, "CANCELADO"},
    {TMotivoRemocao::CTeExcluido, "EXCLUIDO"},
};

std::string NaTabelaRemovidos(const std::string& Sql) { return Sql + Identificador(TabelaRemovidos); }

}  // namespace

std::string InstrucaoMovimentosRemovidos(const std::string& Banco) {
    const std::string prefixo = Banco.empty() ? "" : Identificador(Banco) + ".";
    return "CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(TabelaRemovidos) +
           " (`movimento` DOUBLE NOT NULL, `motivo` VARCHAR(16) NOT NULL, `cte` VARCHAR(20) NOT NULL DEFAULT '',"
           " PRIMARY KEY (`movimento`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

std::optional<TMovimentoRemovido> LerMovimentoRemovido(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return std::nullopt;
    const auto linhas =
        Conexao.Consultar(NaTabelaRemovidos("SELECT `motivo`, `cte` FROM ") + " WHERE `movimento` = ?", {Movimento});
    if (linhas.empty()) return std::nullopt;
    const std::string codigo = linhas[0][0].toString().toStdString();
    const auto m = std::find_if(std::begin(MotivosRemocao), std::end(MotivosRemocao),
                                [&](const auto& M) { return codigo == M.Codigo; });
    // A word that is not in the list gives the same answer as a missing row, so the caller cannot
    // tell the two apart.
    if (m == std::end(MotivosRemocao)) return std::nullopt;
    return TMovimentoRemovido{m->Motivo, linhas[0][1].toString().toStdString()};
}

void GravarMovimentoRemovido(TConexaoBanco& Conexao, const QVariant& Movimento, const TMovimentoRemovido& Removido) {
    const auto m = std::find_if(std::begin(MotivosRemocao), std::end(MotivosRemocao),
                                [&](const auto& M) { return M.Motivo == Removido.Motivo; });
    // The entry found is used without a check, so a value added to TMotivoRemocao needs its line
    // in MotivosRemocao first. CTeCancelado, for one, is written as "CANCELADO".
    Conexao.Executar(NaTabelaRemovidos("REPLACE INTO ") + " (`movimento`, `motivo`, `cte`) VALUES (?, ?, ?)",
                     {Movimento, QString(m->Codigo), QString::fromStdString(Removido.CTe)});
}
