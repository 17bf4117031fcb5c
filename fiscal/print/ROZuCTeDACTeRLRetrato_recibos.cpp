/*
 * Builds the delivery receipts at the head and the foot of the page and the air receipt, and fills
 * the first two with document type, number and series. Head and foot share one geometry and one
 * filling routine, so a change to either shows in both.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeRecibos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"

namespace cte {

namespace {

constexpr dacte::TGeometriaCanhoto GeometriaCanhoto{64, 8, 32, 50, dacte::Valor, TAlinhamento::Centro};
constexpr dacte::TGeometriaReciboAereo GeometriaAereo{40, 24, 28};

void PreencherCanhotoA4(TBanda& b, const TCTe& CTe, const std::string& TipoDocumento) {
    dacte::PreencherCanhoto(b, TipoDocumento, "N. " + NumeroCTeFormatado(CTe.ide.nCT), std::to_string(CTe.ide.serie));
}

}  // namespace

namespace dacte {

// The stub is drawn first because its result places the cutting line, 4 below the value returned.
void MontarRecibo(TBanda& b) { LinhaDeCorte(b, MontarCanhoto(b, 0, false, GeometriaCanhoto) + 4, LarguraBanda); }

// Here the order is reversed: the cutting line comes at 4 and the stub starts under it at 10.
void MontarReciboRodape(TBanda& b) {
    LinhaDeCorte(b, 4, LarguraBanda);
    MontarCanhoto(b, 10, true, GeometriaCanhoto);
}

void MontarReciboAereo(TBanda& b) { MontarCanhotoAereo(b, GeometriaAereo); }

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_01_ReciboBeforePrint(TBanda& b) {
    PreencherCanhotoA4(b, *fpCTe, fpCTe->ide.modelo == 67 ? "CT-E OS" : "CT-E");
}

void TfrmDACTeRLRetrato::rlb_18_ReciboBeforePrint(TBanda& b) {
    PreencherCanhotoA4(b, *fpCTe, "CT-E");
    // An empty text is written when the option is off, so no earlier summary remains.
    b.Controle("rllResumoCanhotoCTe").Texto = fpDACTe->ExibeResumoCanhoto ? TextoResumoCanhoto() : "";
}

}  // namespace cte
