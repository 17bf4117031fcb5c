#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/EsquemaTabela.h"

class TConexaoBanco;

// A column as information_schema describes it, and the same description worked out from a schema row, so that
// tests compare the two field by field.
struct TColunaServidor {
    std::string Nome;
    std::string Tipo;  // COLUMN_TYPE, lower case
    bool AceitaNulo = true;
    std::optional<std::string> Padrao;  // COLUMN_DEFAULT: "NULL" for a NULL default, nothing for none
    bool AutoIncremento = false;
    bool Chave = false;  // part of the primary key

    bool operator==(const TColunaServidor&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TColunaServidor& c);

std::vector<TColunaServidor> ColunasNoServidor(TConexaoBanco& Conexao, const std::string& Banco,
                                               const std::string& Tabela);
std::vector<TColunaServidor> ColunasEsperadas(const TTabelaEsquema& Tabela);

// Every column and index of every table of a database, one line each, for before/after comparisons.
std::vector<std::string> RetratoDoBanco(TConexaoBanco& Conexao, const std::string& Banco);
