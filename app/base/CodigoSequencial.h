#pragma once

#include <cstdint>
#include <string>

class TDataSet;

// The code of a new row: the highest Coluna of the dataset's table + 1, or 1 on an empty table, read from the
// database itself (the last row in the dataset's order need not hold the highest code).
int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna);
// The code of a new stock item (estoque): above every ITENSCOMPOSICAO and every numeric CodBarra of the table, so
// that neither repeats.
int64_t ProximoCodigoEstoque(TDataSet& Estoque);
