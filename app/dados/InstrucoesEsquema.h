#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dados/AjusteTabelas.h"
#include "app/dados/EsquemaBanco.h"

class TConexaoBanco;

// The schema statements of the data module: each creates a table the program adds itself or brings an older
// database up to date. CREATE statements are written from the schema rows; every table is InnoDB, since records,
// finance and stock are written in transactions. An ALTER TABLE is written from what it makes the table hold
// (AjusteTabelas.h), its columns from their schema rows, so that the start compares the same needs with the database
// and runs only what differs (AjustarInstrucao).
struct TInstrucaoEsquema {
    std::string Nome;
    TBancoEsquema Banco;  // the connection it runs on
    std::string Texto;
    std::string Criada;                   // the table a creation statement makes; empty for the others
    std::optional<TAjusteTabela> Ajuste;  // the needs an ALTER TABLE is written from
};

// The 38 statements in the data module's order.
const std::vector<TInstrucaoEsquema>& InstrucoesEsquema();
// One by name (exact); raises EROZuException naming an unknown one.
const TInstrucaoEsquema& InstrucaoEsquema(std::string_view Nome);

// The statements that give the eight MDF-e tables without a key (all but mdfe_reboque) an `id` numbered by the
// server and the primary key.
std::vector<std::string> InstrucoesChavesMdfe();

// Runs the named statement on Conexao as it stands, inside a guard (a column, key or table that is already there makes
// some of them fail, harmlessly). Returns whether it ran; the server's message goes to Erro when that is given.
bool ExecutarInstrucao(TConexaoBanco& Conexao, std::string_view Nome, std::string* Erro = nullptr);

// The named statement, only where the connection's database differs from what it makes: a creation only when its
// table is missing, an ALTER TABLE with the clauses the catalogue lacks alone, waiting a bounded time for the table
// (AjustarTabela); nothing is sent for a database that holds it all. Returns what the clerk is told of a change left
// for the next start (the table held by another station, or refused by the server); nothing when none was left.
// Raises EROZuException naming an unknown statement, and EBancoDados when the catalogue cannot be read.
std::optional<std::string> AjustarInstrucao(TConexaoBanco& Conexao, std::string_view Nome);
