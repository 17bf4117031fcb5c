#pragma once

#include <span>
#include <string>

// A unique key of the program's tables and what a repeated value of it means to the clerk.
struct TChaveUnica {
    const char* Tabela;
    const char* Chave;      // the key's name as the server names it ("PRIMARY" for the primary key)
    const char* Descricao;  // what is already there: "Já há uma transportadora cadastrada com este CNPJ"
};

// The clerk's text for a row the server refused because it repeats a unique key (ER_DUP_ENTRY), from the server's
// text ("Duplicate entry '...' for key '...'", in whatever language: the first quoted text is the value, the last
// the key) and the statement (the table after INSERT INTO, REPLACE INTO or UPDATE): the key's description in Chaves
// with the repeated value, or a general text when the key is not among them. Never holds the statement.
std::string TextoChaveDuplicada(const std::string& TextoServidor, const std::string& Sql,
                                std::span<const TChaveUnica> Chaves);
