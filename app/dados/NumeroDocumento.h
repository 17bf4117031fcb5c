#pragma once

#include <string>
#include <vector>

#include <QVariant>

// When two numbers of the company's documents are one: their value. A number written with digits alone (spaces
// around it aside) is its value without the zeros before it ("07", " 007" and "7" are 7; "000" is 0); any other text
// is its own value, spaces around it aside. The numbering, the one-number rule, the unique key of the CT-e, the
// loaders' lookup and the renumbering read it, so that none tells apart what another takes as one.
std::string ValorNumero(const std::string& Numero);

// ValorNumero worked out by the server from the number column Coluna (a program's name, never outside text); null
// for a null number.
std::string ValorNumeroSql(const std::string& Coluna);

// A condition of SQL on a table's own columns, with its values in order.
struct TCondicaoSql {
    std::string Sql;
    std::vector<QVariant> Valores;
};

// That the number column Coluna (a program's name; at most LarguraNumero characters) holds Numero's value in any
// written form, found through an index on the column: the value's forms without spaces, zeros before it or not (the
// server's collation takes spaces after a text as none), and the texts that begin with a space, each then read by
// ValorNumeroSql.
inline constexpr size_t LarguraNumero = 20;
TCondicaoSql CondicaoNumero(const std::string& Coluna, const std::string& Numero);
