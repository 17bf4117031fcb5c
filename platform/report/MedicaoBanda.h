#pragma once

#include <vector>

#include "platform/report/Banda.h"
#include "platform/report/DocumentoPreparado.h"

// One band's controls turned into drawing items, in band coordinates (the band's top-left corner is 0,0) with
// the layout factor applied. Internal to the report layer.

// How far apart two design-pixel positions may be and still count as one: the sums of a band's heights and cuts
// gather rounding error.
constexpr double Folga = 1e-6;

struct TItemMedido {
    TItemPreparado Item;
    bool Divisivel = false;     // frames, filled boxes and vertical lines are cut in two when the band splits
    bool NumeroPagina = false;  // Item.Texto is a page-number pattern, filled when the page count is known
    double CaixaEsquerda = 0;   // page numbers: the control's box and alignment
    double CaixaLargura = 0;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    int Digitos = 0;
};

struct TBandaMedida {
    double Altura = 0;  // the band's height, grown to hold its growing memos
    std::vector<TItemMedido> Itens;
};

// Raises EROZuException for a barcode that cannot be encoded.
TBandaMedida MedirBanda(const TBanda& Banda, double Fator);

// Splits a band taller than Disponivel: the first part ends at the last line boundary that fits (items that
// straddle it move to the second part unless they start at the band's top; divisible items are cut).
// Returns the first part and leaves the rest, moved up, in Banda.
TBandaMedida DividirBanda(TBandaMedida& Banda, double Disponivel);

// The page-number text with the number and count zero-padded to Digitos, placed in its box by its alignment.
void PreencherNumeroPagina(TItemMedido& Item, int Pagina, int Total);
