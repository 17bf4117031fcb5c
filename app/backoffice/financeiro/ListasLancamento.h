#pragma once

#include <span>

// The pick lists of the finance windows, in the order they are offered; the user may also type free text.
// The kinds of document ("TIPO DOC"), also the kinds the movement search filters by.
std::span<const char* const> TiposDocumento();
// The history texts ("Historico").
std::span<const char* const> Historicos();
// The account texts ("Plano Contas"): a chart of accounts in its order, headings and accounts mixed, with the
// repeats of accounts that occur under several groups.
std::span<const char* const> PlanoDeContas();
