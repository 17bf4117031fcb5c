#pragma once

// The cargo quantities, the components of the service value and the ICMS row of the DACTE layouts: one fill
// for both layouts, the montage by each layout's geometry. Internal to fiscal/print.

#include <span>

class TBanda;

namespace cte {
struct TCTe;
struct TInfCarga;
}  // namespace cte

namespace cte::dacte {

// The five quantity columns, in order: their memos and captions.
struct TColunaQuantidade {
    const char* Nome;
    const char* Legenda;
};
std::span<const TColunaQuantidade> ColunasQuantidade();
// Empties the five memos and adds each quantity of the cargo to its column, tonnes in kilograms: a weight by its
// measure (gross, calculation base, else measured), cubage, and volumes with their measure and unit, on one line
// ("measure: quantity unit") or, with VolumesEmDuasLinhas, the measure over the quantity with its unit.
void PreencherQuantidades(TBanda& Banda, const TInfCarga& Carga, bool VolumesEmDuasLinhas);

// Three "NOME" / "VALOR" column pairs from the band's left edge, memos "rlmCompNome1".."3" and
// "rlmCompValor1".."3".
struct TGeometriaComponentes {
    double TopoLegendas, TopoLinhas, AlturaLinhas;
    double TopoSeparadores, AlturaSeparadores;  // the line right of each pair
    double AlturaTexto, Entrelinha;             // of the memos; Entrelinha 0: the font's
};
inline constexpr double LarguraParComponentes = 185;
inline constexpr int ColunasComponentes = 3;
void MontarComponentes(TBanda& Banda, const TGeometriaComponentes& Geometria);
// Component i (from 0) in pair i mod 3, name and value as money; only the first twelve fit.
void PreencherComponentes(TBanda& Banda, const TCTe& CTe);

// The ICMS row: the situation, base, rate, value, reduction and ICMS ST under their captions, each column from
// its separator; "rllSitTrib", "rllBaseCalc", "rllAliqICMS", "rllVlrICMS", "rllRedBaseCalc", "rllICMS_ST".
struct TGeometriaICMS {
    double Topo, Altura;              // the separators
    double RecuoLegenda, RecuoValor;  // below Topo
    double AlturaValor;
    bool ValoresEmDestaque;  // the values bold and right-aligned
};
void MontarICMS(TBanda& Banda, const TGeometriaICMS& Geometria);
// Moves the row's separators, captions and values to the geometry's top and height.
void PosicionarICMS(TBanda& Banda, const TGeometriaICMS& Geometria);
// The values by situation; from layout 3.00 the ICMS ST column is hidden and the reduction takes its place.
void PreencherICMS(TBanda& Banda, const TCTe& CTe);

}  // namespace cte::dacte
