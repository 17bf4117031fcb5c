#include "app/dados/NumeracaoDocumentos.h"

#include <algorithm>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* TabelaContadores = "numeracao";

// One kind of the company's own documents: where they are stored and what tells them from the other rows there.
struct TNumeracao {
    const char* Modelo;
    const char* Tabela;
    const char* Numero;
    const char* Proprios;     // the condition of the company's own rows
    const char* Serie;        // the series column; null when every series shares the numbers
    const char* ColunaChave;  // a generated column the key is made on; null: the key is on Numero itself
    const char* Chave;        // the unique key's name
};

// The company's CT-e are its outgoing rows of model 57; imported outgoing NF-e, incoming notes and other carriers'
// CT-e are not.
constexpr TNumeracao CTe{"57",    "notassai",       "NotaFiscal",    "`Saida` = 'X' AND `OP4` = '57'",
                         "Serie", "numero_proprio", "numero_proprio"};
constexpr TNumeracao MDFe{"58", "mdfe", "nummdfe", "`nummdfe` IS NOT NULL", nullptr, nullptr, "nummdfe_unico"};
constexpr const TNumeracao* Numeracoes[] = {&CTe, &MDFe};

const TNumeracao& Numeracao(TDocumentoProprio Documento) { return Documento == TDocumentoProprio::CTe ? CTe : MDFe; }

// What the unique key holds for a row: its series and number for the company's own rows, null for the others.
std::string ValorChave(const TNumeracao& N) {
    if (!N.ColunaChave) return Identificador(N.Numero);
    return std::string("IF(") + N.Proprios + ", CONCAT(TRIM(COALESCE(" + Identificador(N.Serie) + ", '')), '/', " +
           Identificador(N.Numero) + "), NULL)";
}

bool Existe(TConexaoBanco& Conexao, const std::string& Sql, const std::vector<QVariant>& Valores) {
    return !Conexao.Consultar(Sql, Valores).empty();
}

bool TemTabela(TConexaoBanco& Conexao, const char* Tabela) {
    return Existe(Conexao, "SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
                  {QString(Tabela)});
}

bool TemColuna(TConexaoBanco& Conexao, const char* Tabela, const char* Coluna) {
    return Existe(Conexao,
                  "SELECT 1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                  "COLUMN_NAME = ?",
                  {QString(Tabela), QString(Coluna)});
}

bool TemChave(TConexaoBanco& Conexao, const char* Tabela, const char* Chave) {
    return Existe(Conexao,
                  "SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                  "INDEX_NAME = ?",
                  {QString(Tabela), QString(Chave)});
}

// Adds the key, or returns the repetitions that keep it from being added.
std::vector<std::string> ChaveUnica(TConexaoBanco& Conexao, const TNumeracao& N) {
    if (!TemTabela(Conexao, N.Tabela) || TemChave(Conexao, N.Tabela, N.Chave)) return {};
    const std::string tabela = Identificador(N.Tabela);
    if (N.ColunaChave && !TemColuna(Conexao, N.Tabela, N.ColunaChave))
        Conexao.Executar("ALTER TABLE " + tabela + " ADD COLUMN " + Identificador(N.ColunaChave) + " VARCHAR(40) AS (" +
                         ValorChave(N) + ") VIRTUAL INVISIBLE");
    const std::string valor = ValorChave(N);
    std::vector<std::string> repetidos;
    for (const auto& linha : Conexao.Consultar("SELECT " + valor + ", COUNT(*) FROM " + tabela + " WHERE " +
                                               N.Proprios + " GROUP BY " + valor + " HAVING COUNT(*) > 1 ORDER BY 1"))
        repetidos.push_back("O número " + linha[0].toString().toStdString() + " aparece em " +
                            linha[1].toString().toStdString() + " documentos próprios de modelo " + N.Modelo +
                            " (tabela " + N.Tabela +
                            "); nada foi apagado, e a chave que impede números repetidos só será criada depois de "
                            "corrigidos.");
    if (repetidos.empty())
        Conexao.Executar("ALTER TABLE " + tabela + " ADD UNIQUE KEY " + Identificador(N.Chave) + " (" +
                         Identificador(N.ColunaChave ? N.ColunaChave : N.Numero) + ")");
    return repetidos;
}

// The series as a number: its decimal digits, 0 when it has none.
int64_t NumeroSerie(const std::string& Serie) {
    int64_t n = 0;
    for (const char c : Serie)
        if (c >= '0' && c <= '9' && n < 1000000) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

void PrepararContadores(TConexaoBanco& Conexao) {
    Conexao.Executar(std::string("CREATE TABLE IF NOT EXISTS ") + Identificador(TabelaContadores) +
                     " (`modelo` VARCHAR(2) NOT NULL, `serie` INT NOT NULL, `ultimo` BIGINT NOT NULL DEFAULT 0,"
                     " PRIMARY KEY (`modelo`, `serie`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
}

std::vector<std::string> AtualizarNumeracao(TConexaoBanco& Conexao) {
    PrepararContadores(Conexao);
    std::vector<std::string> avisos;
    for (const TNumeracao* n : Numeracoes) {
        std::vector<std::string> repetidos = ChaveUnica(Conexao, *n);
        avisos.insert(avisos.end(), repetidos.begin(), repetidos.end());
    }
    return avisos;
}

int64_t AlocarNumero(TConexaoBanco& Conexao, TDocumentoProprio Documento, const std::string& Serie) {
    if (!Conexao.EmTransacao()) throw EBancoDados("O número de um documento só é reservado dentro de uma transação.");
    const TNumeracao& n = Numeracao(Documento);
    const int64_t serie = n.Serie ? NumeroSerie(Serie) : 0;
    const std::vector<QVariant> contador = {QString(n.Modelo), QVariant::fromValue<qlonglong>(serie)};
    const std::string contadores = Identificador(TabelaContadores);
    // An insert that finds the row locks it for writing at once (a plain read would take a shared lock first, and
    // two workstations upgrading theirs would deadlock).
    Conexao.Executar("INSERT INTO " + contadores +
                         " (`modelo`, `serie`, `ultimo`) VALUES (?, ?, 0) ON DUPLICATE KEY UPDATE `ultimo` = `ultimo`",
                     contador);
    const auto linhas = Conexao.Consultar(
        "SELECT `ultimo` FROM " + contadores + " WHERE `modelo` = ? AND `serie` = ? FOR UPDATE", contador);
    int64_t maior = linhas.empty() ? 0 : linhas[0][0].toLongLong();
    // Every stored number counts, the company's own or not, of any series: a number in use is never given again.
    const std::string numero = "TRIM(" + Identificador(n.Numero) + ")";
    const auto guardados = Conexao.Consultar("SELECT MAX(CAST(" + numero + " AS UNSIGNED)) FROM " +
                                             Identificador(n.Tabela) + " WHERE " + numero + " REGEXP '^[0-9]{1,18}$'");
    if (!guardados.empty() && !guardados[0][0].isNull()) maior = std::max<int64_t>(maior, guardados[0][0].toLongLong());
    Conexao.Executar("UPDATE " + contadores + " SET `ultimo` = ? WHERE `modelo` = ? AND `serie` = ?",
                     {QVariant::fromValue<qlonglong>(maior + 1), contador[0], contador[1]});
    return maior + 1;
}
