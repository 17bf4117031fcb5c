/*
 * Keeps at most one row per CT-e record about its deleted finance movement, with the record as the
 * primary key. The write and the removal open no transaction of their own, so they stand or fall
 * with the caller's.
 */
#include "app/dados/MovimentosExcluidosCTe.h"

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Tabela = "movimento_excluido_cte";

std::string NaTabela(const std::string& Sql) { return Sql + Identificador(Tabela); }

}  // namespace

std::string InstrucaoMovimentosExcluidosCTe(const std::string& Banco) {
    const std::string prefixo = Banco.empty() ? "" : Identificador(Banco) + ".";
    // CREATE TABLE commits an open transaction in MySQL, so this statement is not one to run in
    // the middle of the caller's work.
    return "CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(Tabela) +
           " (`registro` INT NOT NULL, `movimento` DOUBLE NOT NULL, `quitado` DOUBLE NOT NULL DEFAULT 0,"
           " `quando` DATETIME NOT NULL, PRIMARY KEY (`registro`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

std::optional<TMovimentoExcluidoCTe> LerMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    if (Registro.isNull()) return std::nullopt;
    const auto linhas = Conexao.Consultar(
        NaTabela("SELECT `movimento`, `quitado`, `quando` FROM ") + " WHERE `registro` = ?", {Registro});
    if (linhas.empty()) return std::nullopt;
    // The column is a DOUBLE; going through a whole number writes 1234567 as "1234567", with
    // neither fraction nor exponent.
    return TMovimentoExcluidoCTe{QString::number(linhas[0][0].toLongLong()).toStdString(), linhas[0][1].toDouble(),
                                 linhas[0][2].toDateTime()};
}

void GravarMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro, const QVariant& Movimento,
                                double Quitado) {
    // REPLACE relies on the primary key: a second delete for the same record overwrites movement,
    // settled value and time together.
    Conexao.Executar(
        NaTabela("REPLACE INTO ") + " (`registro`, `movimento`, `quitado`, `quando`) VALUES (?, ?, ?, NOW())",
        {Registro, Movimento, Quitado});
}

void EsquecerMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    Conexao.Executar(NaTabela("DELETE FROM ") + " WHERE `registro` = ?", {Registro});
}
