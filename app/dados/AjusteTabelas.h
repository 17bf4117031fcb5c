#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/EsquemaTabela.h"

class TConexaoBanco;

// What the program needs a table of a database to hold, each need with the clause of ALTER TABLE that makes it so:
// the statements that create or bring a database up to date are written from these needs, and the start compares the
// same needs with the server's catalogue (information_schema) and sends a change only for what differs. A change of
// a table takes it whole for a moment, and waits for every open transaction that read it while every other statement
// on it queues behind: so a table whose catalogue already holds what the program needs is never altered, and a change
// waits for the table at most EsperaAlteracaoSegundos.

inline constexpr int EsperaAlteracaoSegundos = 3;

enum class TTipoExigencia {
    Coluna,         // the column is there (ADD COLUMN IF NOT EXISTS, after the column Depois when given)
    Definicao,      // the column is as its schema row says: type, length, NULL, default, AUTO_INCREMENT, and
                    // collation (Colacao; empty: the table's own, as a column written without one takes it) (MODIFY)
    ChavePrimaria,  // the table has a primary key (ADD PRIMARY KEY on Colunas)
    Indice,         // an index begins with Colunas, whatever its name (ADD KEY IF NOT EXISTS Nome)
};

struct TExigencia {
    TTipoExigencia Tipo = TTipoExigencia::Coluna;
    std::string Nome;                      // the column, or the index
    std::vector<std::string> Colunas;      // of the key or the index, in order
    std::string Definicao;                 // Coluna: the column as ALTER TABLE writes it
    std::string Depois;                    // Coluna: the column it follows
    std::optional<TColunaEsquema> Coluna;  // Coluna, Definicao: its schema row, when it has one
    std::string Colacao;                   // Definicao: an explicit collation ("latin1_swedish_ci")
};

// A column as its schema row Coluna describes it, in the collation Colacao (empty: the table's).
TExigencia ColunaComo(const TColunaEsquema& Coluna, const std::string& Colacao = "");
// A column of the schema added where missing, after the column Depois.
TExigencia ColunaPresente(const TColunaEsquema& Coluna, const std::string& Depois);
// A column the program adds where missing, written as Definicao ("`x` BIGINT AS (...) VIRTUAL INVISIBLE").
TExigencia ColunaAcrescentada(const std::string& Nome, const std::string& Definicao);
TExigencia ChavePrimaria(const std::vector<std::string>& Colunas);
TExigencia Indice(const std::string& Nome, const std::vector<std::string>& Colunas);

// The needs of one table (the program's name). Para says, for the clerk, what they serve when the start has to leave
// them for later ("as buscas rápidas por número"); empty: the message names the changes left.
struct TAjusteTabela {
    std::string Tabela;
    std::vector<TExigencia> Exigencias;
    std::string Para;
};

// ALTER TABLE with every clause of Ajuste, in order, ending in ";": the statement that makes them all, for a table
// that holds none of them.
std::string TextoAjuste(const TAjusteTabela& Ajuste);

// What the start did to a table.
struct TResultadoAjuste {
    bool Alterada = false;             // an ALTER TABLE was sent and done
    std::optional<std::string> Aviso;  // for the clerk: what was left for the next start, and why
};

// Compares Ajuste with the catalogue of the connection's database and, where the table differs, sends one ALTER TABLE
// with the clauses of the needs it lacks alone, waiting at most EsperaAlteracaoSegundos for the table. A table the
// database lacks is left alone (the program makes its tables elsewhere), and so is a column to redefine that it lacks.
// Nothing is sent for a table that holds every need. A change not made (another station held the table, or the server
// refused it) is told in Aviso, naming the table and what was left; the next start tries again, since the catalogue
// still differs. Never inside a transaction. Raises EBancoDados when the catalogue cannot be read.
TResultadoAjuste AjustarTabela(TConexaoBanco& Conexao, const TAjusteTabela& Ajuste);

// Whether the connection's database has the table, and the column.
bool TemTabela(TConexaoBanco& Conexao, const std::string& Tabela);
bool TemColuna(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Coluna);

// ALTER TABLE Tabela (the program's name) with Alteracoes (the program's text), waiting at most
// EsperaAlteracaoSegundos for the table; false when another station held it that long, nothing changed. Raises
// EBancoDados on any other failure.
bool AlterarTabelaComEspera(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Alteracoes);

// What the clerk is told when the start could not change Tabela for the reason Para ("as buscas rápidas por chave e
// número"): it works meanwhile, and the next start tries again.
std::string TextoTabelaOcupada(const std::string& Tabela, const std::string& Para);
