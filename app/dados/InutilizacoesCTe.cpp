/*
 * Keeps what is known of voided CT-e numbers in three tables: the voided number ranges, the access
 * keys taken off voided records, and the marks still pending on a record. The Instrucao functions
 * only return the text that creates these tables, which must exist before the other functions run.
 * AtualizarChavesInutilizadasCTe moves keys out of `notassai`, and ChaveInutilizadaDoRegistroCTe
 * finds a record's key again by its series and number. A question about a record's number goes
 * from text to whole number and then to a search of the ranges. Pending marks are saved, locked,
 * deleted and listed by record.
 */
#include "app/dados/InutilizacoesCTe.h"

#include <algorithm>
#include <cctype>

#include "app/dados/AjusteTabelas.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/SerieDocumento.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Faixas = "inutilizacao_cte";
constexpr const char* Chaves = "chave_inutilizada_cte";
constexpr const char* Pendentes = "marca_inutilizada_cte";
constexpr int ModeloCTe = 57;

// An empty Banco gives an unqualified name, which the server takes from the connection's current
// database. The reading and writing functions below use that unqualified form.
std::string Prefixo(const std::string& Banco) { return Banco.empty() ? "" : Identificador(Banco) + "."; }

// A number's value as a whole number; nothing for a text that is no number of a document.
std::optional<int64_t> ValorInteiro(const std::string& Numero) {
    const std::string valor = ValorNumero(Numero);
    // Eighteen digits fit an int64_t whatever they are, while nineteen may not, so the stoll below
    // cannot overflow. The digit test takes unsigned char because isdigit is undefined for
    // negative values.
    if (valor.empty() || valor.size() > 18 ||
        !std::all_of(valor.begin(), valor.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoll(valor);
}

}  // namespace

// The environment is part of the primary key, so one range can be stored once for each. The
// protocol is not, which lets GravarFaixaInutilizadaCTe meet the existing row when the same range
// comes again.
std::string InstrucaoInutilizacoesCTe(const std::string& Banco) {
    return "CREATE TABLE IF NOT EXISTS " + Prefixo(Banco) + Identificador(Faixas) +
           " (`modelo` SMALLINT NOT NULL, `serie` INT NOT NULL, `inicial` BIGINT NOT NULL, `final` BIGINT NOT NULL,"
           " `tpamb` TINYINT NOT NULL, `protocolo` VARCHAR(20) NOT NULL DEFAULT '', `quando` DATETIME NOT NULL,"
           " PRIMARY KEY (`modelo`, `serie`, `inicial`, `final`, `tpamb`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

// A key belongs to one record, but a record may have several keys; the index on `registro` serves
// the search by record.
std::string InstrucaoChavesInutilizadasCTe(const std::string& Banco) {
    return "CREATE TABLE IF NOT EXISTS " + Prefixo(Banco) + Identificador(Chaves) +
           " (`chave` VARCHAR(44) NOT NULL, `registro` INT NOT NULL, `quando` DATETIME NOT NULL,"
           " PRIMARY KEY (`chave`), KEY `registro` (`registro`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

// The primary key allows one pending mark per record. Series and number are stored as text, as the
// caller gives them.
std::string InstrucaoMarcasPendentesCTe(const std::string& Banco) {
    return "CREATE TABLE IF NOT EXISTS " + Prefixo(Banco) + Identificador(Pendentes) +
           " (`registro` INT NOT NULL, `serie` VARCHAR(20) NOT NULL DEFAULT '', `numero` VARCHAR(20) NOT NULL DEFAULT"
           " '', `quando` DATETIME NOT NULL, PRIMARY KEY (`registro`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

// Handles records marked voided, not marked sent, and still holding a key; a NULL in `Enviada`
// counts as not sent. Returns true when the work was done or there was none, and false when a lock
// was not obtained in time. Other database errors reach the caller.
bool AtualizarChavesInutilizadasCTe(TConexaoBanco& Conexao) {
    const std::string onde =
        " WHERE COALESCE(n.`Inutilizada`, 0) = 1 AND COALESCE(n.`Enviada`, 0) <> 1 AND COALESCE(n.`Chave_acesso`, '') "
        "<> ''";
    // Found first, then locked by their key and read again: no other row of the table is waited for.
    std::string marcas;
    std::vector<QVariant> registros;
    for (const auto& linha : Conexao.Consultar("SELECT n.`INDEX` FROM `notassai` n" + onde + " ORDER BY 1")) {
        // One placeholder per record, so three records give "?, ?, ?", in step with the values in
        // registros.
        marcas += marcas.empty() ? "?" : ", ?";
        registros.push_back(linha[0]);
    }
    if (registros.empty()) return true;
    // The conditions are repeated beside the ids because another station may change a record
    // between the first search and the lock; one that no longer qualifies is then left alone.
    const std::string deles = onde + " AND n.`INDEX` IN (" + marcas + ")";
    try {
        ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
            EmTransacao(Conexao, [&] {
                // Run for its locks, so the rows it returns are dropped. Taking them in ascending
                // order makes stations running this at once queue up instead of blocking each
                // other crosswise.
                Conexao.Consultar(
                    "SELECT n.`INDEX` FROM `notassai` n WHERE n.`INDEX` IN (" + marcas + ") ORDER BY 1 FOR UPDATE",
                    registros);
                // The copy comes before the clearing, in the same transaction, so a failure
                // between them loses no key. IGNORE skips a key already stored: if it is kept for
                // record 10 and record 12 also carries it, the join below does not match 12, which
                // keeps its own.
                Conexao.Executar("INSERT IGNORE INTO " + Identificador(Chaves) +
                                     " (`chave`, `registro`, `quando`) SELECT n.`Chave_acesso`, n.`INDEX`, NOW() FROM "
                                     "`notassai` n" +
                                     deles,
                                 registros);
                // A key already kept for another record stays where it is: emptied, it would be lost.
                Conexao.Executar("UPDATE `notassai` n JOIN " + Identificador(Chaves) +
                                     " c ON c.`chave` = n.`Chave_acesso` AND c.`registro` = n.`INDEX` SET "
                                     "n.`Chave_acesso` = NULL" +
                                     deles,
                                 registros);
            });
        });
    } catch (const ELinhaPresa&) {
        return false;
    }
    return true;
}

void GravarFaixaInutilizadaCTe(TConexaoBanco& Conexao, const TInutilizacaoCTe& I) {
    // Storing a range again fills in a protocol that was empty but does not replace one already
    // there, nor does it touch `quando`. A stored '' followed by '123' becomes '123'; a stored
    // '123' followed by '' stays.
    Conexao.Executar(
        "INSERT INTO " + Identificador(Faixas) +
            " (`modelo`, `serie`, `inicial`, `final`, `tpamb`, `protocolo`, `quando`) VALUES (?, ?, ?, ?, "
            "?, ?, NOW()) ON DUPLICATE KEY UPDATE `protocolo` = IF(`protocolo` = '', VALUES(`protocolo`), "
            "`protocolo`)",
        {I.Modelo, QVariant::fromValue<qlonglong>(I.Serie), QVariant::fromValue<qlonglong>(I.Inicial),
         QVariant::fromValue<qlonglong>(I.Final), CodigoAmbiente(I.Ambiente), QString::fromStdString(I.Protocolo)});
}

// Both ends of a range count: 100 to 120 covers 100, 105 and 120. Without Ambiente both
// environments are searched. Where ranges of one environment overlap, the one with the highest end
// is returned: for 105, the range 100 to 120 wins over 100 to 110.
std::optional<TInutilizacaoCTe> InutilizacaoDoNumeroCTe(TConexaoBanco& Conexao, int64_t Serie, int64_t Numero,
                                                        std::optional<TpcnTipoAmbiente> Ambiente) {
    std::string sql = "SELECT `inicial`, `final`, `tpamb`, `protocolo` FROM " + Identificador(Faixas) +
                      " WHERE `modelo` = ? AND `serie` = ? AND ? BETWEEN `inicial` AND `final`";
    std::vector<QVariant> valores{ModeloCTe, QVariant::fromValue<qlonglong>(Serie),
                                  QVariant::fromValue<qlonglong>(Numero)};
    if (Ambiente) {
        // The condition and its value are added together, last in both text and list, because
        // placeholders are filled by position.
        sql += " AND `tpamb` = ?";
        valores.push_back(CodigoAmbiente(*Ambiente));
    }
    // Production's first: a number voided there is the one that counts for the carrier's documents.
    const auto linhas = Conexao.Consultar(sql + " ORDER BY `tpamb`, `final` DESC LIMIT 1", valores);
    if (linhas.empty()) return std::nullopt;
    const auto& l = linhas[0];
    // A stored environment code that cannot be read is returned as homologation, so it is not
    // taken for a voiding in production.
    return TInutilizacaoCTe{ModeloCTe,
                            Serie,
                            l[0].toLongLong(),
                            l[1].toLongLong(),
                            AmbienteDoCodigo(l[2]).value_or(taHomologacao),
                            l[3].toString().toStdString()};
}

std::optional<TInutilizacaoCTe> InutilizacaoDoRegistroCTe(TConexaoBanco& Conexao, const std::string& Serie,
                                                          const std::string& Numero,
                                                          std::optional<TpcnTipoAmbiente> Ambiente) {
    const std::optional<int64_t> numero = ValorInteiro(Numero);
    // A text that is no whole number, or has more than 18 digits, is answered with nothing and no
    // query is sent.
    if (!numero) return std::nullopt;
    return InutilizacaoDoNumeroCTe(Conexao, NumeroSerie(Serie), *numero, Ambiente);
}

void GuardarChaveInutilizadaCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave) {
    // REPLACE gives a key already stored to the new record with a new time, unlike the INSERT
    // IGNORE of AtualizarChavesInutilizadasCTe, which leaves it with the first.
    Conexao.Executar("REPLACE INTO " + Identificador(Chaves) + " (`chave`, `registro`, `quando`) VALUES (?, ?, NOW())",
                     {QString::fromStdString(ChaveLida(Chave)), Registro});
}

// Returns the most recently kept key that still agrees with the series and number given, or an
// empty string. A record whose number has changed since is thus not answered with the key of its
// former number.
std::string ChaveInutilizadaDoRegistroCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Serie,
                                          const std::string& Numero) {
    if (Registro.isNull()) return "";
    for (const auto& linha : Conexao.Consultar(
             "SELECT `chave` FROM " + Identificador(Chaves) + " WHERE `registro` = ? ORDER BY `quando` DESC",
             {Registro})) {
        const std::string chave = linha[0].toString().toStdString();
        // The length is tested first, as substr raises when it starts past the end. Counting from
        // 0, characters 22 to 24 of the key are the series and 25 to 33 the number; both sides go
        // through the same conversion because the key pads them with zeros.
        if (chave.size() == 44 && NumeroSerie(chave.substr(22, 3)) == NumeroSerie(Serie) &&
            ValorNumero(chave.substr(25, 9)) == ValorNumero(Numero))
            return chave;
    }
    return "";
}

void GuardarMarcaPendenteCTe(TConexaoBanco& Conexao, const TMarcaPendenteCTe& M) {
    // A second mark for the same record overwrites the series and number, and its new time moves
    // the record back in the order of RegistrosComMarcaPendenteCTe.
    Conexao.Executar("REPLACE INTO " + Identificador(Pendentes) +
                         " (`registro`, `serie`, `numero`, `quando`) VALUES (?, ?, ?, NOW())",
                     {M.Registro, QString::fromStdString(M.Serie), QString::fromStdString(M.Numero)});
}

// A plain read that locks nothing, so the answer may be out of date by the time it is used;
// TravarMarcaPendenteCTe is the one to act upon.
bool TemMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    return !Conexao.Consultar("SELECT 1 FROM " + Identificador(Pendentes) + " WHERE `registro` = ?", {Registro})
                .empty();
}

// Call it inside a transaction: FOR UPDATE holds the row until that ends, and under autocommit the
// lock would go with the statement. Nothing is returned when the record has no mark.
std::optional<TMarcaPendenteCTe> TravarMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    const auto linhas = Conexao.Consultar(
        "SELECT `serie`, `numero` FROM " + Identificador(Pendentes) + " WHERE `registro` = ? FOR UPDATE", {Registro});
    if (linhas.empty()) return std::nullopt;
    return TMarcaPendenteCTe{Registro, linhas[0][0].toString().toStdString(), linhas[0][1].toString().toStdString()};
}

void ApagarMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    // Deleting a mark that is not there changes nothing and is no error.
    Conexao.Executar("DELETE FROM " + Identificador(Pendentes) + " WHERE `registro` = ?", {Registro});
}

// Oldest mark first. `quando` stores whole seconds, so the record's number settles the order of
// marks made within the same one.
std::vector<QVariant> RegistrosComMarcaPendenteCTe(TConexaoBanco& Conexao) {
    std::vector<QVariant> registros;
    for (const auto& linha :
         Conexao.Consultar("SELECT `registro` FROM " + Identificador(Pendentes) + " ORDER BY `quando`, `registro`"))
        registros.push_back(linha[0]);
    return registros;
}
