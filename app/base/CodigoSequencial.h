#pragma once

#include <cstdint>
#include <string>

class TDataSet;

// The codes of new rows (a movement, a client, a carrier, a company, a stock item) are taken from a counter of the
// table in the database (AlocarCodigo), so that two workstations saving new rows at once never take the same one.

// The code a new row is shown with while it is typed: the highest Coluna of the dataset's table + 1, or 1 on an
// empty table, read from the database itself (the last row in the dataset's order need not hold the highest code).
// Only shown: the save takes the code with CodigoNovo, which another station may have made higher.
int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna);

// Takes the code of a new row of the dataset's table: inside the caller's transaction, its counter row locked until
// that transaction ends; without one, in a transaction of its own, so that the code is taken at once (a row not
// stored then leaves its code unused).
int64_t CodigoNovo(TDataSet& Tabela, const std::string& Coluna);
// The same for a new stock item (estoque): above every ITENSCOMPOSICAO and every numeric CodBarra of the table, so
// that neither repeats.
int64_t CodigoNovoEstoque(TDataSet& Estoque);

// Posts the dataset's row, and writes its cached updates when it keeps them, in one transaction (the caller's when
// one is open): a row being inserted takes its Coluna with CodigoNovo first, in that transaction. Raises what the
// post raises, the transaction rolled back.
void GravarComCodigoNovo(TDataSet& Tabela, const std::string& Coluna);
