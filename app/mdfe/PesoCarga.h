#pragma once

#include <optional>
#include <string>

// The gross weights of the manifests' tables (PESOB of a document line, pesobruto of the manifest): kilograms with
// the four decimals the manifest's qCarga holds, kept as text with "," as decimal mark.

// The weight rounded to four decimals (halves away from zero), in its shortest form: "0,47", "1200".
std::string TextoPeso(double Quilos);

// The weight in a text as the tables keep it or the clerk types it: "." groups thousands ("8.000"), "," marks the
// decimals ("1.234,5"); nothing for an empty text or one that is no number.
std::optional<double> LerPeso(const std::string& Texto);
