// The receipt of a received NF-e batch: polling it until processed, and the single query.

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"

namespace nfe {

// --- The shared query ---

TNFeReciboWebService::TNFeReciboWebService(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TReciboDFe(AOwner, ANotasFiscais, LayNfeRetAutorizacao, LayNfeRetRecepcao) {
    TNFeReciboWebService::Clear();
}

TNFeReciboWebService::~TNFeReciboWebService() = default;

void TNFeReciboWebService::Clear() {
    TNFeWebService::Clear();
    FLayout = LayNfeRetRecepcao;
    ArqEnv = "ped-rec";
    ArqResp = "pro-rec";
    LimparRecibo("NFe");
}

void TNFeReciboWebService::DefinirServicoEAction() {
    DefinirNomes("NfeRetRecepcao2", "NfeRetAutorizacao", "NFeRetAutorizacao4", "/nfeRetAutorizacaoLote");
}

void TNFeReciboWebService::DefinirDadosMsg() { MontarPedidoRecibo(NAME_SPACE_NFE, "NFe"); }

void TNFeReciboWebService::LerRetornoRecibo() {
    LerRetorno({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
    LerCamposRecibo();
}

// --- Polling ---

TNFeRetRecepcao::TNFeRetRecepcao(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TRetRecepcaoDFe(AOwner, ANotasFiscais) {
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain NF-e.
    if (FRetornoRecibo)
        for (const TProtDFeCollectionItem& protocolo : FRetornoRecibo->ProtDFe)
            if (NotaFiscal* nota = NotaDaChave(protocolo.chDFe)) {
                TProcNFe& proc = nota->NFe.procNFe;
                proc.verAplic.clear();
                proc.chNFe.clear();
                proc.dhRecbto = 0;
                proc.nProt.clear();
                proc.digVal.clear();
                proc.cStat = 0;
                proc.xMotivo.clear();
                proc.cMsg = 0;
                proc.xMsg.clear();
            }
    TNFeReciboWebService::Clear();
    FStatus = stNFeRetRecepcao;
    FProtocolo.clear();
    FChave.clear();
}

bool TNFeRetRecepcao::Executar() {
    return ConsultarAteProcessar(FPROZuNFe, stNFeRetRecepcao, stIdle) && AplicarProtocolos();
}

// The status of the whole poll is the component's for as long as it lasts, so each query leaves it as it is.
void TNFeRetRecepcao::EncerrarServico() { RestaurarTransporte(); }

bool TNFeRetRecepcao::AplicarProtocolos() {
    return AplicarProtocolosDoLote(
        FNotasFiscais,
        [this](const TProtDFeCollectionItem& Protocolo) {
            if (NotaFiscal* nota = NotaDaChave(Protocolo.chDFe))
                AplicarProtocolo(*nota, Protocolo, TROZuNFe::CstatProcessado(Protocolo.cStat));
        },
        [](const NotaFiscal& N) { return N.Confirmada(); }, [](const NotaFiscal& N) { return N.NFe.Ide.nNF; },
        {"Nota(s) não confirmadas:\r\n", false}, FChave, FProtocolo);
}

// --- The single query ---

TNFeRecibo::TNFeRecibo(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais) : TReciboUnicoDFe(AOwner, ANotasFiscais) {
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear() {
    TNFeReciboWebService::Clear();
    FStatus = stNFeRecibo;
}

}  // namespace nfe
