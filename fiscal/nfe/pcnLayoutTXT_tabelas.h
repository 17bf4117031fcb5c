#pragma once

// The data behind CarregarLayoutTXT (pcnLayoutTXT.h): the whole 4.00 layout and, for each older version, its
// differences from the next newer one. A line is named by its key, the text before its first "|" (selector and
// record name, "<X26>X33"); keys are compared exactly as written here.

#include <span>

namespace nfe::layout_txt {

// A line an older version has of its own, placed after the line of key Apos (at the very start when null).
struct TLinhaPropria {
    const char* Linha;
    const char* Apos;
};

// Applied in this order: the lines removed (by key), the lines whose fields change (each replaces the line of
// its own key), the lines of its own.
struct TDiferencas {
    std::span<const char* const> Removidas;
    std::span<const char* const> Alteradas;
    std::span<const TLinhaPropria> Proprias;
};

std::span<const char* const> Layout400();
const TDiferencas& Diferencas310();  // from 4.00
const TDiferencas& Diferencas200();  // from 3.10
const TDiferencas& Diferencas110();  // from 2.00

}  // namespace nfe::layout_txt
