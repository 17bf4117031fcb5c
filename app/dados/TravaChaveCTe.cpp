/*
 * Makes and uses a table whose rows serve only as locks, one per access key or protocol.
 * TravarChavesCTe brings the texts to one form and writes a row for each, and the server holds
 * those row locks until the caller's transaction ends.
 */
#include "app/dados/TravaChaveCTe.h"

#include <algorithm>

#include <QString>

#include "app/dados/ChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Tabela = "trava_chave_cte";

}  // namespace

std::string InstrucaoTravasChaveCTe(const std::string& Banco) {
    return "CREATE TABLE IF NOT EXISTS " + (Banco.empty() ? std::string() : Identificador(Banco) + ".") +
           Identificador(Tabela) + " (`chave` VARCHAR(100) NOT NULL, PRIMARY KEY (`chave`))" +
           " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

void TravarChavesCTe(TConexaoBanco& Conexao, std::vector<std::string> Textos) {
    // Without a transaction each insert would commit by itself and drop its lock at once.
    if (!Conexao.EmTransacao()) throw EBancoDados("Uma chave de acesso só é reservada dentro de uma transação.");
    // Texts are normalised before empties and repeats are dropped, so that two spellings of one
    // key give one row. Sorting makes transactions that share keys ask for them in the same order,
    // so they wait in turn instead of deadlocking.
    for (std::string& t : Textos) t = ChaveLida(t);
    std::erase(Textos, std::string());
    std::ranges::sort(Textos);
    Textos.erase(std::unique(Textos.begin(), Textos.end()), Textos.end());
    // An insert that finds the row locks it for writing at once: two stations never both hold it to read.
    for (const std::string& t : Textos)
        Conexao.Executar(
            "INSERT INTO " + Identificador(Tabela) + " (`chave`) VALUES (?) ON DUPLICATE KEY UPDATE `chave` = `chave`",
            {QString::fromStdString(t)});
}
