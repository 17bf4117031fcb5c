#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/dados/EsquemaBanco.h"

class TConexaoBanco;

// The schema statements of the data module: each creates a table the program adds itself or brings an older
// database up to date, and each is run inside a guard whose failure is ignored (a column, key or table that is
// already there makes some of them fail, harmlessly). CREATE statements are written from the schema rows; every
// table is InnoDB, since records, finance and stock are written in transactions.
struct TInstrucaoEsquema {
    std::string Nome;
    TBancoEsquema Banco;  // the connection it runs on
    std::string Texto;
};

// The 38 statements in the data module's order.
const std::vector<TInstrucaoEsquema>& InstrucoesEsquema();
// One by name (exact); raises EROZuException naming an unknown one.
const TInstrucaoEsquema& InstrucaoEsquema(std::string_view Nome);

// The statements that give the eight MDF-e tables without a key (all but mdfe_reboque) an `id` numbered by the
// server and the primary key; run after the tables' creation, they fail harmlessly once the key is there.
std::vector<std::string> InstrucoesChavesMdfe();

// Runs the named statement on Conexao inside a guard. Returns whether it ran; the server's message goes to Erro
// when that is given.
bool ExecutarInstrucao(TConexaoBanco& Conexao, std::string_view Nome, std::string* Erro = nullptr);
