#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The tables of a company database that start with rows: the IBGE city list (ibge, see CidadesIBGE.h), which the
// city pickers and the registry page readers search, and the payment forms the finance entry window offers
// (formapag): "A VISTA" and "SEM DATA" (one instalment, due on the emission date), "30 DIAS" (one, 30 days after),
// "30/60" and "30/60/90" (two and three, 30 days apart, the first 30 days after). The companies window fills them
// when it makes a database, and the local server's preparation (scripts/run) at every start; a table that holds
// rows, the company's own, is never touched.

enum class TTabelaInicial { Cidades, FormasPagamento };

// Fills the table of the database Banco (the connection's own when empty), in one transaction, when it holds no
// row. Two connections filling tables of the same server at once take turns, and the second finds the rows.
// Returns the rows inserted (0 when the table had rows). Raises EBancoDados with the server's message, nothing
// inserted.
size_t PreencherTabelaInicial(TConexaoBanco& Conexao, TTabelaInicial Tabela, const std::string& Banco = "");

// Each of those tables that exists in the database Banco, filled as above. Returns a line per table that could not
// be filled, naming the table, the database and the cause; the others are filled all the same.
std::vector<std::string> PreencherTabelasIniciais(TConexaoBanco& Conexao, const std::string& Banco);
