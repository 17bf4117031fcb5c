#pragma once

#include <string_view>
#include <vector>

#include "platform/db/EsquemaTabela.h"

// The schema of the program's two kinds of database, made once from the rows of this folder:
// - the companies database ("talviemp"), whose only table empresa holds one row per company;
// - each company's own database (named after empresa.Nome), with the 56 business tables.
// Tables and columns come in their declared order. notassaitemp is notassai's columns with mva (varchar(20)
// DEFAULT '0') between emailcli and fichavale, without tpamb, and no key. The DDL and the datasets' declared fields
// both come from here.

inline constexpr const char* NomeBancoEmpresas = "talviemp";

enum class TBancoEsquema { Empresas, Empresa };

const std::vector<TTabelaEsquema>& TabelasBanco(TBancoEsquema Banco);
// A table of either database by name (without regard to case); raises EROZuException naming an unknown one.
const TTabelaEsquema& TabelaEsquema(std::string_view Nome);
