#pragma once

#include <string>

class QVariant;

// A CT-e record's access key as every check reads it, in the program and in its SQL alike: the text of the column
// without the white space around it (blanks, tabs, line breaks, carriage returns); white space alone is no key. The
// same rule reads a protocol recorded.
std::string ChaveLida(const QVariant& Chave);
std::string ChaveLida(const std::string& Chave);

// ChaveLida worked out by the server from the SQL expression Coluna (the program's own text, never outside text);
// an empty text for a null column.
std::string SqlChaveLida(const std::string& Coluna);
