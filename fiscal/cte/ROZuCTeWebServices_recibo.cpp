// The receipt of a received lot: polling it until processed, and the single query.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/ConsultaRecibo.h"
#include "fiscal/dfe/pcnConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr int LoteProcessado = 104;
constexpr int LoteEmProcessamento = 105;

// The processed document is joined for these; a denial by the taker's situation (302) keeps only its values.
bool GeraProcessado(int cStat) { return cStat == 100 || cStat == 110 || cStat == 150 || cStat == 301; }

}  // namespace

// --- The shared query ---

TCTeReciboWebService::TCTeReciboWebService(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TCTeWebService(AOwner), FConhecimentos(AConhecimentos) {
    TCTeReciboWebService::Clear();
}

TCTeReciboWebService::~TCTeReciboWebService() = default;

void TCTeReciboWebService::Clear() {
    TCTeWebService::Clear();
    Layout = LayCTeRetRecepcao;
    ArqEnv = "ped-rec";
    ArqResp = "pro-rec";

    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    Fversao.clear();
    FxMsg.clear();
    FcMsg = 0;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FTpAmb = ws.Ambiente;
    FcUF = ws.UFCodigo();
    FCTeRetorno = std::make_unique<TRetConsReciDFe>("CTe");
}

std::string TCTeReciboWebService::Recibo() const { return Trim(FRecibo); }

void TCTeReciboWebService::PrepararServico() {
    FVersaoDF = VersaoDosDocumentos(FConhecimentos);
    TCTeWebService::PrepararServico();
}

void TCTeReciboWebService::DefinirURL() {
    Layout = LayCTeRetRecepcao;
    ChecarAmbienteDosDocumentos(FConhecimentos);
    DefinirURLDoLocal(LocalDoDocumento(&FConhecimentos));
}

void TCTeReciboWebService::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteRetRecepcao";
    SoapAction = Servico + "/cteRetRecepcao";
}

void TCTeReciboWebService::DefinirDadosMsg() {
    TConsReciDFe pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_CTE + "\"", "CTe");
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    pedido.nRec = Recibo();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

void TCTeReciboWebService::LerRetornoRecibo() {
    LerRetorno("cteRetRecepcaoResult");
    TRetConsReciDFe& retorno = *FCTeRetorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXML();
    Fversao = retorno.versao;
    FTpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FcUF = retorno.cUF;
    FcMsg = retorno.cMsg;
    FxMsg = retorno.xMsg;
    Msg = FxMotivo;
}

// --- Polling ---

TCTeRetRecepcao::TCTeRetRecepcao(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TCTeReciboWebService(AOwner, AConhecimentos) {
    TCTeRetRecepcao::Clear();
}

void TCTeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain documents.
    if (FCTeRetorno)
        for (const TProtDFeCollectionItem& protocolo : FCTeRetorno->ProtDFe)
            if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, protocolo.chDFe)) {
                TProcCTe& proc = documento->CTe.procCTe;
                proc.verAplic.clear();
                proc.chCTe.clear();
                proc.dhRecbto = 0;
                proc.nProt.clear();
                proc.digVal.clear();
                proc.xMotivo.clear();
                proc.cStat = 0;
            }
    TCTeReciboWebService::Clear();
    Status = stCTeRetRecepcao;
}

bool TCTeRetRecepcao::Executar() {
    FPROZuCTe.SetStatus(stCTeRetRecepcao);
    try {
        ConsultarEnquantoEmProcessamento(FPDFeOwner, FPConfiguracoesCTe.WebServices(),
                                         [this] { return TCTeReciboWebService::Executar(); });
    } catch (...) {
        FPROZuCTe.SetStatus(stCTeIdle);
        throw;
    }
    FPROZuCTe.SetStatus(stCTeIdle);
    return FcStat == LoteProcessado && AplicarProtocolos();
}

bool TCTeRetRecepcao::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteEmProcessamento;
}

bool TCTeRetRecepcao::AplicarProtocolos() {
    const TProtDFeCollection& protocolos = FCTeRetorno->ProtDFe;
    if (!protocolos.Empty()) {
        Msg = protocolos[0].xMotivo;
        FxMotivo = Msg;
    }
    for (const TProtDFeCollectionItem& protocolo : protocolos)
        if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, protocolo.chDFe))
            AplicarProtocolo(*documento, protocolo, GeraProcessado(protocolo.cStat), false);

    bool algumConfirmado = false;
    std::string naoConfirmados;
    for (const Conhecimento& documento : FConhecimentos) {
        if (documento.Confirmado()) {
            algumConfirmado = true;
            continue;
        }
        naoConfirmados += std::to_string(documento.CTe.ide.nCT) + "->" + std::to_string(documento.cStat()) + "-" +
                          documento.Msg() + "\r\n";
    }
    if (!naoConfirmados.empty()) Msg += "Conhecimento(s) não confirmados:\r\n" + naoConfirmados;

    if (!protocolos.Empty()) {
        FChaveCTe = protocolos[0].chDFe;
        FProtocolo = protocolos[0].nProt;
        FcStat = protocolos[0].cStat;
    }
    return algumConfirmado;
}

std::string TCTeRetRecepcao::MontarTextoLog() { return TextoLogRecibo(*FCTeRetorno, true); }

std::string TCTeRetRecepcao::MontarPrefixoArquivo() {
    const std::string recibo = Recibo();
    return ReciboDaAutoridade(recibo) ? recibo : TCTeReciboWebService::MontarPrefixoArquivo();
}

// --- The single query ---

TCTeRecibo::TCTeRecibo(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TCTeReciboWebService(AOwner, AConhecimentos) {
    TCTeRecibo::Clear();
}

void TCTeRecibo::Clear() {
    TCTeReciboWebService::Clear();
    Status = stCTeRecibo;
}

bool TCTeRecibo::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteProcessado;
}

std::string TCTeRecibo::MontarTextoLog() { return TextoLogRecibo(*FCTeRetorno, false); }

}  // namespace cte
