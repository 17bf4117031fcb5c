#pragma once

#include <string>

class QVariant;

// Whether a CT-e record's Enviada and Chave_acesso hold an authorization the program recorded: Enviada 1 with a key,
// as every road that records the authority's answer writes them (records of earlier versions included). Enviada
// ticked, or a protocol typed, on a record with no key is no authorization: the record counts as unsent for every
// check and text, and only the delete keeps refusing it while Enviada is 1.
bool AutorizacaoRegistrada(const QVariant& Enviada, const QVariant& Chave);

// The same as an SQL condition on the notassai row named Tabela (a table name or alias of the program's own text).
std::string SqlAutorizacaoRegistrada(const std::string& Tabela);
