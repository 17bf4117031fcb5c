// The steps of the NF-e services that apply only with a payment integrator attached.

#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

// Prepares an attached integrator for each call and decides whether the transmission goes through
// it. The general parameters come first, then for a cancellation those of the first loaded note,
// while TransmitirEnvelope detaches the integrator for the moNFe model. Without an integrator, no
// parameters are set here and the envelope takes the base class's path.
void TNFeWebService::DefinirParamsIntegrador() {
    TDFeWebService::DefinirParamsIntegrador();
    TIntegradorDFe* integrador = FPDFeOwner.Integrador();
    if (!integrador) return;
    integrador->NomeComponente = UpperCase(FPROZuNFe.GetNomeModeloDFe());
    const std::string metodo = MetodoIntegrador();
    // A service that names no method leaves the version and method as they were.
    if (metodo.empty()) return;
    integrador->Parametros.SetValue("versaoDados", VersaoDFToStr(FPConfiguracoesNFe.Geral().VersaoDF));
    integrador->SetNomeMetodo(metodo, FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

void TNFeWebService::DefinirParamsNotaIntegrador(const TNFe& NFe) {
    TIntegradorDFe* integrador = FPDFeOwner.Integrador();
    if (!integrador) return;
    TStringList& parametros = integrador->Parametros;
    // Runs after the general step, so the note's own version replaces the configured one; a
    // version of 4 is written "4.00".
    parametros.SetValue("versaoDados", FormatarDecimal(NFe.infNFe.GetVersao(), 2, '.'));
    parametros.SetValue("NumeroNFCe", SomenteDigitos(NFe.infNFe.ID));
    parametros.SetValue("DataHoraNFCeGerado", FormatDateTime("yyyymmddhhnnss", NFe.Ide.dEmi));
    parametros.SetValue("ValorNFCe", FormatarDecimal(NFe.Total.ICMSTot.vNF, 2, '.'));
}

void TNFeEnvEvento::DefinirParamsIntegrador() {
    TNFeWebService::DefinirParamsIntegrador();
    TNotasFiscais& notas = FPROZuNFe.NotasFiscais();
    // Only the first event and the first loaded note are looked at, whatever else is queued.
    if (!FEvento.Evento.Empty() && FEvento.Evento[0].InfEvento.tpEvento == teCancelamento && !notas.Empty())
        DefinirParamsNotaIntegrador(notas.Items(0).NFe);
}

void TNFeWebService::TransmitirEnvelope() {
    TIntegradorDFe* integrador = FPDFeOwner.Integrador();
    if (!integrador || FPConfiguracoesNFe.Geral().ModeloDF() != moNFe) {
        TDFeWebService::TransmitirEnvelope();
        return;
    }
    // The base class must find no integrator during this call. Both ways out put it back, the
    // exception path included, or later calls would run without it.
    FPDFeOwner.SetIntegrador(nullptr);
    try {
        TDFeWebService::TransmitirEnvelope();
    } catch (...) {
        FPDFeOwner.SetIntegrador(integrador);
        throw;
    }
    FPDFeOwner.SetIntegrador(integrador);
}

}  // namespace nfe
