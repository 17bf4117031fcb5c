#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataSet;

// The codes of new rows (a movement, a client, a carrier, a company, a stock item): the highest code stored + 1,
// taken inside the transaction that stores the row with the table's counter row locked (AlocarCodigo), so that two
// workstations saving new rows at once never take the same one.

// The code a new row is shown with while it is typed: the highest Coluna of the dataset's table + 1, or 1 on an
// empty table, read from the database itself (the last row in the dataset's order need not hold the highest code).
// Only shown: the save takes the code with CodigoNovo, which another station's save may have made higher.
int64_t ProximoCodigo(TDataSet& Tabela, const std::string& Coluna);

// Takes the code of a new row of the dataset's table, inside the transaction that stores the row (raises
// EBancoDados without one).
int64_t CodigoNovo(TDataSet& Tabela, const std::string& Coluna);
// The same for a new finance movement (lancbanco): above every movement, every number instalments (lancpag) carry
// and every movement a record (notassai) links to, so that the number of a deleted movement is not taken again while
// instalments settled under it stayed or a record still links to it: those instalments never count as the new
// movement's, and a record's link never names another's movement.
int64_t CodigoNovoMovimento(TDataSet& Movimentos);
// The same for a new stock item (estoque): above every ITENSCOMPOSICAO and every numeric CodBarra of the table, so
// that neither repeats.
int64_t CodigoNovoEstoque(TDataSet& Estoque);
// The code a new stock item is shown with before the transaction that stores it: CodigoNovoEstoque as the stock is
// now.
int64_t ProximoCodigoEstoque(TDataSet& Estoque);

// At "Incluir": from then on every new row the dataset writes, by any post or cached apply, takes its Coluna (and
// the columns Copias) with CodigoNovo inside the transaction that writes it. Gives the code the row is shown with
// meanwhile (ProximoCodigo).
int64_t NumerarNovasLinhas(TDataSet& Tabela, const std::string& Coluna, const std::vector<std::string>& Copias = {});

// Posts the dataset's row, and writes its cached updates when it keeps them, each in the caller's transaction or one
// of its own: a new row takes its Coluna with CodigoNovo inside the transaction that writes it, and the columns Copias
// take the same code (from then on every new row the dataset writes does). Raises what the post raises, the row
// left as typed; a lost link leaves the window as the dataset's own post leaves it.
void GravarComCodigoNovo(TDataSet& Tabela, const std::string& Coluna, const std::vector<std::string>& Copias = {});
