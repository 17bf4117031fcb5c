#pragma once

#include <string>
#include <vector>

// The statements that bring, in an older company database, the columns that the program's own texts or the
// fiscal documents' fields outgrew to the type the schema gives them now: one ALTER TABLE per table, each column
// written from its schema row. Names, streets, districts, cities and complements hold the 60 characters the
// documents allow, a product description or name its 120 (the stock item's reference and the supplier's
// product among them), a product code its 60, a unit its 6, a product's additional text its 500, a CSOSN its three
// digits, a payment term its whole text, and the manifest's cargo value its cents. Every change widens a text or turns
// whole reais into a decimal with cents, so nothing stored is lost, and a second run changes nothing. A table the
// database lacks makes its statement fail; the caller runs each inside a guard.
std::vector<std::string> InstrucoesLarguras();
