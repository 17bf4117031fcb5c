#pragma once

#include <cstdint>
#include <string>

// When two series are one: their number, the decimal digits of the text ("001", " 1" and "1" are series 1; a text
// without digits is series 0). The numbering of the company's documents, the unique key of its CT-e, the rule of the
// files that record an authorization and every loader's lookup of a record read it, so that none tells apart what
// another takes as one.
int64_t NumeroSerie(const std::string& Serie);

bool MesmaSerie(const std::string& A, const std::string& B);

// NumeroSerie worked out by the server from the series column Coluna (a program's name, never outside text).
std::string NumeroSerieSql(const std::string& Coluna);
