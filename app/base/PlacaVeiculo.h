#pragma once

#include <string>

#include "app/base/RegraTexto.h"

// The plate of a road vehicle as the MDF-e carries it (the traction vehicle, each trailer and the transport unit of
// every document): seven letters and digits, as ABC1234 or ABC1D23 (the older six-character forms ABC123 and AB1234
// are taken too), in capitals, with no hyphen, blank or dot. The boxes where a plate is typed store it so and refuse
// one that still does not fit; what copies a stored plate into a record or a document normalises it the same way,
// the stored row left as it is.

// The most letters and digits a plate has.
inline constexpr int MaximoPlaca = 7;

// Texto in capitals, without hyphens, blanks and dots: "abc-1d23" gives "ABC1D23".
std::string PlacaNormalizada(const std::string& Texto);
// Why Placa (normalised) is no plate the MDF-e carries, as a clause ("\"ABC12345\" tem 8 caracteres, e a placa do
// MDF-e leva no máximo 7 letras e algarismos, como ABC1234 ou ABC1D23"); empty when it is one.
std::string PlacaQueNaoCabe(const std::string& Placa);
// The rule of a box where a plate is typed: stored normalised; a plate that is not empty and does not fit is refused
// as Caixa (the box as the clerk knows it, quoted: "\"PLACA\"") + ": " + PlacaQueNaoCabe + ".".
TRegraTexto RegraPlaca(const std::string& Caixa);
