#pragma once

// The receipt stubs of the DACTE layouts, drawn by each layout's geometry: the receipt of the cargo with the
// document's number, and the air waybill's receipt with its liability note. Internal to fiscal/print.

#include <string>

#include "platform/report/ControlesRelatorio.h"

class TBanda;

namespace cte::dacte {

struct TGeometriaCanhoto {
    double AlturaCaixas;                     // NOME over RG at the left, the signature and the two date boxes
    double TopoTipo, TopoNumero, TopoSerie;  // the number box's texts, from the stub's top
    double AlturaNumero;
    TAlinhamento AlinhamentoNumero;
};

// The receipt from Topo, band-wide: the declaration (and the summary label "rllResumoCanhotoCTe" under it), name,
// ID, signature and the arrival and departure blanks, and the box with the kind "rllTipoDocumentoCanhoto", the
// number "rllNumeroCanhoto" and the series "rllSerieCanhoto". Returns the bottom of its frame.
double MontarCanhoto(TBanda& Banda, double Topo, bool ComResumo, const TGeometriaCanhoto& Geometria);
void PreencherCanhoto(TBanda& Banda, const std::string& TipoDocumento, const std::string& Numero,
                      const std::string& Serie);

struct TGeometriaReciboAereo {
    double AlturaNota;                    // the liability note under the declaration
    double AlturaNome, AlturaAssinatura;  // the rows of each signature block under its title
};
// The declaration, the liability note and the two signature blocks side by side, then a cutting line.
void MontarCanhotoAereo(TBanda& Banda, const TGeometriaReciboAereo& Geometria);

}  // namespace cte::dacte
