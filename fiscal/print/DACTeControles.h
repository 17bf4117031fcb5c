#pragma once

// The measures of the DACTE layouts, in design pixels: the band font (Times New Roman, drawn as Liberation
// Serif) and its heights. The control rows themselves are the printed documents' (ControlesImpressos.h), here
// in the DACTE's namespace. Internal to fiscal/print.

#include "fiscal/print/ControlesImpressos.h"

namespace cte::dacte {

using namespace ::impresso;

inline constexpr const char* FonteBandas = "Times New Roman";
// Caption, value and title heights in pixels.
inline constexpr double Legenda = AlturaLegenda;
inline constexpr double Valor = AlturaValor;
inline constexpr double Titulo = 11;
// Texts whose columns are made of blanks (the documents list, the annulled and substituted keys) are drawn in a
// fixed-pitch font, small enough that a kind, an issuer and a key in groups (87 characters) fit half a band.
inline constexpr const char* FonteColunas = "Courier New";
inline constexpr double AlturaColunas = 6.8;

}  // namespace cte::dacte
