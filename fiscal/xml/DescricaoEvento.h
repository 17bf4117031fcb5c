#pragma once

// The texts of an event kind each document stack keeps in one table of rows: the description written in
// descEvento and the printed title. The lookups over such a table are shared.

#include <span>
#include <string>

#include "fiscal/xml/pcnConversao.h"

// One kind's texts; a null title repeats the description.
struct TLinhaDescricaoEvento {
    TpcnTpEvento Tipo;
    const char* DescEvento;
    const char* Titulo;
};

// The rows the CT-e and MDF-e tables share: the kinds both documents receive or print alike.
std::span<const TLinhaDescricaoEvento> DescricoesEventoComuns();

// The description of the kind's row in Tabela, else in Comuns; empty for a kind without one.
std::string DescEventoDaTabela(std::span<const TLinhaDescricaoEvento> Tabela, TpcnTpEvento Tipo,
                               std::span<const TLinhaDescricaoEvento> Comuns = {});
// The printed title of the kind's row (its description when it has no title), searched as DescEventoDaTabela
// searches; "Não Definido" without a row.
std::string TituloEventoDaTabela(std::span<const TLinhaDescricaoEvento> Tabela, TpcnTpEvento Tipo,
                                 std::span<const TLinhaDescricaoEvento> Comuns = {});
