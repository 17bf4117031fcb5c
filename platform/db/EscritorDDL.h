#pragma once

#include <string>
#include <string_view>

#include "platform/db/EsquemaTabela.h"

// SQL text that creates databases and tables from the schema rows. Identifiers are always backquoted, so names
// with blanks, slashes, "@" or only digits ("Cnpj/Cpf", "Data de Cadastro", "@email", "15") and reserved words
// ("Desc", "INDEX") work as they are. Names come from the program's own schema, never from outside input; a
// backquote inside one is doubled all the same.

// `Nome`, with inner backquotes doubled.
std::string Identificador(std::string_view Nome);

// "`Nome` type [COLLATE c] [NOT NULL] [DEFAULT x] [AUTO_INCREMENT]"; AUTO_INCREMENT only when ComChave, COLLATE only
// for a Colacao given (its character set with it).
std::string DefinicaoColuna(const TColunaEsquema& Coluna, bool ComChave = true, std::string_view Colacao = {});

struct TOpcoesCriacao {
    bool SeNaoExistir = true;         // CREATE TABLE IF NOT EXISTS
    bool SomenteTiposExatos = false;  // only the columns whose SQL type the row fixes (others come from upgrades)
    bool ComChave = true;             // the primary key and AUTO_INCREMENT
    std::string OpcoesTabela = "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
    std::string Banco;  // the database the table goes into; empty: the connection's own
};

// CREATE TABLE for one table, ending in ";".
std::string CriarTabela(const TTabelaEsquema& Tabela, const TOpcoesCriacao& Opcoes = {});

// CREATE DATABASE IF NOT EXISTS with utf8mb4.
std::string CriarBanco(std::string_view Nome);
