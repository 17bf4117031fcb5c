// The receipt of a received lot: polling it until processed, and the single query.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte {

namespace {

// The processed document is joined for these; a denial by the taker's situation (302) keeps only its values.
bool GeraProcessado(int cStat) { return cStat == 100 || cStat == 110 || cStat == 150 || cStat == 301; }

}  // namespace

// --- The shared query ---

TCTeReciboWebService::TCTeReciboWebService(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TReciboDFe(AOwner), FConhecimentos(AConhecimentos) {
    // Clear is qualified because a derived class's override cannot run yet; TCTeRetRecepcao and
    // TCTeRecibo each call their own Clear again in their constructors.
    TCTeReciboWebService::Clear();
}

TCTeReciboWebService::~TCTeReciboWebService() = default;

void TCTeReciboWebService::Clear() {
    TCTeWebService::Clear();
    Layout = LayCTeRetRecepcao;
    ArqEnv = "ped-rec";
    ArqResp = "pro-rec";
    LimparRecibo("CTe");
}

void TCTeReciboWebService::PrepararServico() {
    // The version comes from the documents of the list and is set before the inherited preparation
    // runs, so that it is already in place there.
    FVersaoDF = VersaoDosDocumentos(FConhecimentos);
    TCTeWebService::PrepararServico();
}

void TCTeReciboWebService::DefinirURL() {
    // Clear sets the same layout; setting it again before the address is resolved keeps the lookup
    // right even if Layout was changed in between.
    Layout = LayCTeRetRecepcao;
    ChecarAmbienteDosDocumentos(FConhecimentos);
    DefinirURLDoLocal(LocalDoDocumento(&FConhecimentos));
}

void TCTeReciboWebService::DefinirServicoEAction() {
    // Servico must be complete before the action is appended to it.
    Servico = ObterNameSpaceWSDL() + "CteRetRecepcao";
    SoapAction = Servico + "/cteRetRecepcao";
}

void TCTeReciboWebService::DefinirDadosMsg() { MontarPedidoRecibo(NAME_SPACE_CTE, "CTe"); }

void TCTeReciboWebService::LerRetornoRecibo() {
    // The result element is extracted first; the receipt's fields are read from what this call
    // leaves.
    LerRetorno("cteRetRecepcaoResult");
    LerCamposRecibo();
}

// --- Polling ---

TCTeRetRecepcao::TCTeRetRecepcao(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TRetRecepcaoDFe(AOwner, AConhecimentos) {
    TCTeRetRecepcao::Clear();
}

void TCTeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain documents.
    if (FRetornoRecibo)
        for (const TProtDFeCollectionItem& protocolo : FRetornoRecibo->ProtDFe)
            if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, protocolo.chDFe)) {
                // Only documents still in the list are reached: a key without a document gives
                // null and is skipped. The fields are emptied one by one, and the document itself
                // stays.
                TProcCTe& proc = documento->CTe.procCTe;
                proc.verAplic.clear();
                proc.chCTe.clear();
                proc.dhRecbto = 0;
                proc.nProt.clear();
                proc.digVal.clear();
                proc.xMotivo.clear();
                proc.cStat = 0;
            }
    // The inherited reset comes after the loop, which still needs the previous reply in
    // FRetornoRecibo to know which keys to undo.
    TCTeReciboWebService::Clear();
    Status = stCTeRetRecepcao;
}

bool TCTeRetRecepcao::Executar() {
    // The short circuit matters: protocols are applied only when the polling has ended with true,
    // and the result is true only if both steps succeed.
    return ConsultarAteProcessar(FPROZuCTe, stCTeRetRecepcao, stCTeIdle) && AplicarProtocolos();
}

bool TCTeRetRecepcao::AplicarProtocolos() {
    return AplicarProtocolosDoLote(
        FConhecimentos,
        [this](const TProtDFeCollectionItem& Protocolo) {
            // A protocol whose key matches no document is ignored. With status 100 the processed
            // document is joined; with 302 GeraProcessado is false and AplicarProtocolo is told
            // not to join it.
            if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, Protocolo.chDFe))
                AplicarProtocolo(*documento, Protocolo, GeraProcessado(Protocolo.cStat), false);
        },
        [](const Conhecimento& D) { return D.Confirmado(); }, [](const Conhecimento& D) { return D.CTe.ide.nCT; },
        {"Conhecimento(s) não confirmados:\r\n", false}, FChave, FProtocolo);
}

// --- The single query ---

TCTeRecibo::TCTeRecibo(TROZuCTe& AOwner, TConhecimentos& AConhecimentos) : TReciboUnicoDFe(AOwner, AConhecimentos) {
    TCTeRecibo::Clear();
}

void TCTeRecibo::Clear() {
    TCTeReciboWebService::Clear();
    // Set after the shared Clear, which leaves Status to each derived class.
    Status = stCTeRecibo;
}

}  // namespace cte
