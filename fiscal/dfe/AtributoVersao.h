#pragma once

#include <string>

// The value of the first attribute named versao of XML, quoted either way; empty when there is none. What the raw
// sends of the document stacks put in their header's versaoDados.
std::string PrimeiroAtributoVersao(const std::string& XML);
