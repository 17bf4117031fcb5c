/*
 * Runs a named step on the database until it once succeeds, using a table of names as the memory
 * between starts.
 */
#include "app/dados/AtualizacoesUnicas.h"

#include <QString>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Tabela = "atualizacao_banco";

}  // namespace

std::string InstrucaoAtualizacoesBanco(const std::string& Banco) {
    return "CREATE TABLE IF NOT EXISTS " + (Banco.empty() ? std::string() : Identificador(Banco) + ".") +
           Identificador(Tabela) + " (`nome` VARCHAR(64) NOT NULL, `quando` DATETIME NOT NULL, PRIMARY KEY (`nome`))" +
           " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

void AtualizarUmaVez(TConexaoBanco& Conexao, const std::string& Nome, const std::function<bool()>& Passo) {
    const QVariant nome = QString::fromStdString(Nome);
    if (!Conexao.Consultar("SELECT 1 FROM " + Identificador(Tabela) + " WHERE `nome` = ?", {nome}).empty()) return;
    // Recording comes after the step, so a false or an exception leaves no row behind.
    if (!Passo()) return;
    // IGNORE lets a second station that ran the same step meet the existing name without an error.
    Conexao.Executar("INSERT IGNORE INTO " + Identificador(Tabela) + " (`nome`, `quando`) VALUES (?, NOW())", {nome});
}
