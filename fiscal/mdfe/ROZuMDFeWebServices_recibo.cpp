// The receipt of a received batch: polling it until processed, and the single query.

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace mdfe {

namespace {

// This is the one cStat for which AplicarProtocolos passes true to AplicarProtocolo; any other
// status passes false.
constexpr int CodigoAutorizado = 100;

}  // namespace

// --- The shared query ---

TMDFeReciboWebService::TMDFeReciboWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico, TManifestos& AManifestos)
    : TReciboDFe(AOwner, AServico), FManifestos(AManifestos) {
    // The qualified name fixes which Clear runs. The derived part does not exist yet at this
    // point, so TMDFeRetRecepcao and TMDFeRecibo each call their own Clear from their
    // constructors.
    TMDFeReciboWebService::Clear();
}

TMDFeReciboWebService::~TMDFeReciboWebService() = default;

void TMDFeReciboWebService::Clear() {
    TMDFeWebService::Clear();
    LimparRecibo("MDFe");
}

void TMDFeReciboWebService::PrepararServico() {
    // The version comes from the manifests themselves and is already in FVersaoDF when the base
    // preparation starts.
    FVersaoDF = VersaoDosManifestos(FManifestos);
    TMDFeWebService::PrepararServico();
}

void TMDFeReciboWebService::DefinirURL() { DefinirURLDosManifestos(FManifestos); }

void TMDFeReciboWebService::DefinirDadosMsg() { MontarPedidoRecibo(NAME_SPACE_MDFE, "MDFe"); }

void TMDFeReciboWebService::LerRetornoRecibo() {
    // The general part of the reply is read before the receipt fields; keep the two calls in this
    // order.
    LerRetornoDoServico();
    LerCamposRecibo();
}

// --- Polling ---

TMDFeRetRecepcao::TMDFeRetRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TRetRecepcaoDFe(AOwner, servicos::RetRecepcao, AManifestos) {
    TMDFeRetRecepcao::Clear();
}

// Protocols are matched to manifests by access key, not by position, and one whose key finds no
// manifest is skipped. With no reply held, nothing is undone.
void TMDFeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain manifests.
    if (FRetornoRecibo)
        for (const TProtDFeCollectionItem& protocolo : FRetornoRecibo->ProtDFe)
            if (Manifesto* documento = ManifestoDaChave(FManifestos, protocolo.chDFe)) {
                TProcMDFe& proc = documento->MDFe.procMDFe;
                proc.verAplic.clear();
                proc.chMDFe.clear();
                proc.dhRecbto = 0;
                proc.nProt.clear();
                proc.digVal.clear();
                proc.xMotivo.clear();
                proc.cStat = 0;
            }
    // This must follow the loop, which still needs the old reply to know which manifests to reset.
    TMDFeReciboWebService::Clear();
    FProtocolo.clear();
    FChave.clear();
}

// The protocols are applied only if polling returned true, and the result is true only if both
// steps succeed.
bool TMDFeRetRecepcao::Executar() {
    return ConsultarAteProcessar(FPROZuMDFe, stMDFeRetRecepcao, stMDFeIdle) && AplicarProtocolos();
}

bool TMDFeRetRecepcao::AplicarProtocolos() {
    // The shared routine gets the MDF-e parts as functions: how to store one protocol, whether a
    // manifest is confirmed, and its number for the message about those that are not.
    return AplicarProtocolosDoLote(
        FManifestos,
        [this](const TProtDFeCollectionItem& Protocolo) {
            // A protocol for a key outside FManifestos is ignored. For a known key, cStat 100
            // passes true and 101, for instance, passes false.
            if (Manifesto* documento = ManifestoDaChave(FManifestos, Protocolo.chDFe))
                AplicarProtocolo(*documento, Protocolo, Protocolo.cStat == CodigoAutorizado, false);
        },
        [](const Manifesto& M) { return M.Confirmado(); }, [](const Manifesto& M) { return M.MDFe.Ide.nMDF; },
        {"Manifesto(s) não confirmado(s):\r\n", true}, FChave, FProtocolo);
}

// --- The single query ---

TMDFeRecibo::TMDFeRecibo(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TReciboUnicoDFe(AOwner, servicos::Recibo, AManifestos) {
    TMDFeRecibo::Clear();
}

}  // namespace mdfe
