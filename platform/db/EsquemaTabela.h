#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The schema of a database as data: one row per column, from which both the SQL that creates the tables and the
// declared fields of the datasets are made, so that a column is spelled in one place only.

// Kinds of the declared fields of a dataset.
enum class TTipoCampo : uint8_t {
    ftString,
    ftInteger,
    ftSmallint,
    ftFloat,
    ftDate,
    ftDateTime,
    ftTime,
    ftMemo,
    ftBlob
};

// A column's type as a schema row gives it: a kind (with the length of a string), or the exact SQL type where
// the schema fixes one ("tinyint(3) UNSIGNED"). With an exact type, Tamanho is the declared field's length when
// it is shorter than the column's; otherwise the field follows the SQL type.
struct TTipoColuna {
    TTipoCampo Tipo = TTipoCampo::ftString;
    int Tamanho = 0;
    const char* Sql = nullptr;
};

// Options of a schema row.
enum TOpcaoColuna : unsigned {
    ocObrigatorio = 1,     // the declared field demands a value
    ocNaoNulo = 2,         // the column is NOT NULL
    ocChave = 4,           // part of the table's primary key
    ocAutoIncremento = 8,  // AUTO_INCREMENT
};

// The one form a text column stores its values in (an access key without the blanks around it): what a field of the
// column takes is stored so, whatever road gives it.
using TFormaTexto = std::string (*)(const std::string&);

// One row of a schema table as written in the source: compact, constant data.
struct TLinhaEsquema {
    const char* Tabela;
    const char* Nome;
    TTipoColuna Tipo;
    unsigned Opcoes = 0;
    const char* Padrao = nullptr;  // the SQL default expression ("NULL", "'0'", "current_timestamp()"); none when null
    TFormaTexto Forma = nullptr;
};

// One column with everything resolved: the declared field and the SQL column.
struct TColunaEsquema {
    std::string Nome;
    // The declared field.
    TTipoCampo Tipo = TTipoCampo::ftString;
    int Tamanho = 0;  // characters of a string field, 0 for other kinds
    bool Obrigatorio = false;
    // The SQL column.
    std::string TipoSql;  // as the server reports it for a kind ("varchar(20)", "int(11)"), else as the row spells it
    bool TipoExato = false;  // TipoSql came from the row, not from the kind
    bool AceitaNulo = true;
    std::optional<std::string> Padrao;
    bool Chave = false;
    bool AutoIncremento = false;
    TFormaTexto Forma = nullptr;
};

struct TTabelaEsquema {
    std::string Nome;
    std::vector<TColunaEsquema> Colunas;

    const TColunaEsquema* Coluna(std::string_view Nome) const;  // name compared without regard to case
    bool TemChave() const;
};

// The SQL type a kind makes, spelled as the server reports it.
std::string TipoSqlDoCampo(TTipoCampo Tipo, int Tamanho);

// The declared field of an exact SQL type: varchar(N) a string of N, int/integer an integer, tinyint and smallint a
// small integer, double and float a float, date, datetime, time, text kinds a memo. Raises EROZuException for a type
// it does not know, naming it.
TTipoColuna CampoDoTipoSql(std::string_view TipoSql);

// Groups rows into tables, in the order of their first row, and resolves every column. Raises EROZuException when
// a table's rows are not consecutive or a column repeats (names compared without regard to case).
std::vector<TTabelaEsquema> MontarTabelas(std::span<const TLinhaEsquema> Linhas);

// Resolves one row.
TColunaEsquema ResolverColuna(const TLinhaEsquema& Linha);
