/*
 * Keeps the table of CT-e sends in progress, one row per record. A send is marked by inserting its
 * row, given the digest of the signed document later, and ended by deleting the row; readers lock
 * the row first. Because `registro` is the primary key, the server itself refuses a second mark
 * for a record already being sent. Times come from the server's NOW(), so stations with different
 * clocks agree on a mark's age.
 */
#include "app/dados/EnviosCTe.h"

#include <QSysInfo>

#include "app/dados/AmbienteCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Tabela = "envio_cte";

}  // namespace

std::string InstrucaoEnviosCTe(const std::string& Banco) {
    const std::string prefixo = Banco.empty() ? "" : Identificador(Banco) + ".";
    return "CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(Tabela) +
           " (`registro` INT NOT NULL, `chave` VARCHAR(44) NOT NULL, `estacao` VARCHAR(200) NOT NULL,"
           " `inicio` DATETIME NOT NULL, `digest` VARCHAR(64) NOT NULL DEFAULT '', `tpamb` TINYINT NULL,"
           " PRIMARY KEY (`registro`), KEY `chave` (`chave`))"
           " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

namespace {

// The column Coluna (Definicao) added when the table lacks it. Asked first: an ALTER would wait for every open
// transaction that read the marks.
void AcrescentarColuna(TConexaoBanco& Conexao, const char* Coluna, const std::string& Definicao) {
    // DATABASE() limits the search to the connection's current database, so a table of the same
    // name in another company's database does not count.
    const auto linhas = Conexao.Consultar(
        "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
        "COLUMN_NAME = ?",
        {QString(Tabela), QString(Coluna)});
    if (!linhas.empty() && linhas[0][0].toInt() > 0) return;
    // IF NOT EXISTS covers another station adding the column between the question above and this
    // statement.
    Conexao.Executar("ALTER TABLE " + Identificador(Tabela) + " ADD COLUMN IF NOT EXISTS " + Identificador(Coluna) +
                     " " + Definicao);
}

}  // namespace

// The order matters: `tpamb` is placed after `digest`, which must exist by then.
void AtualizarEnviosCTe(TConexaoBanco& Conexao) {
    AcrescentarColuna(Conexao, "digest", "VARCHAR(64) NOT NULL DEFAULT '' AFTER `inicio`");
    // Marks written before it stay without an environment.
    AcrescentarColuna(Conexao, "tpamb", "TINYINT NULL AFTER `digest`");
}

std::optional<TEnvioCTe> TravarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    // FOR UPDATE holds the row only until the transaction ends, so the caller needs one open.
    // TIMESTAMPDIFF drops the unfinished minute: a mark 9 minutes 59 seconds old gives 9, still
    // below MinutosEnvioEmCurso.
    const auto linhas = Conexao.Consultar(
        "SELECT `chave`, `estacao`, `inicio`, TIMESTAMPDIFF(MINUTE, `inicio`, NOW()), `digest`, `tpamb` "
        "FROM " +
            Identificador(Tabela) + " WHERE `registro` = ? FOR UPDATE",
        {Registro});
    if (linhas.empty()) return std::nullopt;
    // The values are taken by position, so the SELECT list and the fields of TEnvioCTe must keep
    // the same order.
    return TEnvioCTe{linhas[0][0].toString().toStdString(),
                     linhas[0][1].toString().toStdString(),
                     linhas[0][2].toDateTime(),
                     linhas[0][3].toInt(),
                     linhas[0][4].toString().toStdString(),
                     AmbienteDoCodigo(linhas[0][5])};
}

// A plain INSERT on purpose of the key: an existing mark makes it fail instead of being
// overwritten. `digest` is left to its default, the empty text.
void MarcarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                    TpcnTipoAmbiente Ambiente, const std::string& Estacao) {
    Conexao.Executar(
        "INSERT INTO " + Identificador(Tabela) +
            " (`registro`, `chave`, `estacao`, `inicio`, `tpamb`) VALUES (?, ?, ?, NOW(), ?)",
        {Registro, QString::fromStdString(Chave), QString::fromStdString(Estacao), CodigoAmbiente(Ambiente)});
}

bool GuardarDigestEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                           const std::string& Digest) {
    // The key in the condition keeps the digest off a mark that another send has made for the same
    // record.
    return Conexao.Executar(
               "UPDATE " + Identificador(Tabela) + " SET `digest` = ? WHERE `registro` = ? AND `chave` = ?",
               {QString::fromStdString(Digest), Registro, QString::fromStdString(Chave)}) > 0;
}

void EncerrarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    Conexao.Executar("DELETE FROM " + Identificador(Tabela) + " WHERE `registro` = ?", {Registro});
}

// Matching no row is not an error here: the mark was already removed or belongs to another send.
void EncerrarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const TEnvioCTe& Envio) {
    Conexao.Executar("DELETE FROM " + Identificador(Tabela) + " WHERE `registro` = ? AND `chave` = ? AND `estacao` = ?",
                     {Registro, QString::fromStdString(Envio.Chave), QString::fromStdString(Envio.Estacao)});
}

// Without a user the machine's name stands alone, with no " em ".
std::string EstacaoAtual(const std::string& Usuario) {
    const std::string maquina = QSysInfo::machineHostName().toStdString();
    return Usuario.empty() ? maquina : Usuario + " em " + maquina;
}
