#pragma once

#include <string>
#include <vector>

#include "app/dados/AjusteTabelas.h"
#include "app/dados/EsquemaBanco.h"

// What brings, in an older database of that kind, the columns that the program's own texts or the
// fiscal documents' fields outgrew to the type the schema gives them now: one change per table, each column as its
// schema row describes it (in the table's own character set), made by the start where the column differs
// (AjustarTabela). Names, streets, numbers, districts, cities and complements of the documents' parties
// (the company, as their issuer, among them) hold the 60 characters the documents allow (a CT-e record's street the
// 255 of the CT-e, which carries it back; its nature of operation the CT-e's 60), a product description or
// name its 120 (the stock item's reference and the supplier's product among them), a product code its 60, a unit its
// 6, a product's additional text its 500, a CSOSN its three digits, a payment term and a finance document's kind
// their whole text, a recipient's country name its 60, and the manifest's cargo value its cents. Every change widens
// a text or turns whole reais into a decimal with cents, so nothing stored is lost, and a second run sends nothing.
std::vector<TAjusteTabela> AjustesLarguras(TBancoEsquema Banco);
