#pragma once

#include <string>

#include "app/dados/EsquemaBanco.h"

class TConexaoBanco;

// Makes the database Nome with every table of the schema of its kind, each with its key, in utf8mb4 and InnoDB,
// and the counters of the numbers the program takes for new rows.
// A database or table that already exists is left as it is (older ones are brought up to date by the schema
// statements). Raises EBancoDados with the server's message.
void CriarBancoDoEsquema(TConexaoBanco& Conexao, TBancoEsquema Banco, const std::string& Nome);
