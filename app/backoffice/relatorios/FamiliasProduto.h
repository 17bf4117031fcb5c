#pragma once

#include <string>
#include <string_view>

// The shoe families the sales listings sum the carried lines by. A description is cut to the first characters an
// entry names, upper-cased (letters a to z only) and compared; the first entry that matches gives the family, and
// without a match the family is the whole description upper-cased. Two tables: one for the period's listing of
// every contact, one for the listing of a single contact.
enum class TTabelaFamilias { Periodo, Representante };

std::string FamiliaProduto(std::string_view Descricao, TTabelaFamilias Tabela);
