// The receipt of a received NF-e batch: polling it until processed, and the single query.

#include "fiscal/dfe/ConsultaRecibo.h"
#include "fiscal/dfe/pcnConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr int LoteProcessado = 104;
constexpr int LoteEmProcessamento = 105;

}  // namespace

// --- The shared query ---

TNFeReciboWebService::TNFeReciboWebService(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeLoteWebService(AOwner, ANotasFiscais, LayNfeRetAutorizacao, LayNfeRetRecepcao) {
    TNFeReciboWebService::Clear();
}

TNFeReciboWebService::~TNFeReciboWebService() = default;

void TNFeReciboWebService::Clear() {
    TNFeWebService::Clear();
    FLayout = LayNfeRetRecepcao;
    ArqEnv = "ped-rec";
    ArqResp = "pro-rec";

    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    Fversao.clear();
    FTpAmb = ws.Ambiente;
    FverAplic.clear();
    FcStat = 0;
    FcUF = ws.UFCodigo();
    FxMotivo.clear();
    FcMsg = 0;
    FxMsg.clear();
    FNFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

std::string TNFeReciboWebService::Recibo() const { return Trim(FRecibo); }

void TNFeReciboWebService::DefinirServicoEAction() {
    DefinirNomes("NfeRetRecepcao2", "NfeRetAutorizacao", "NFeRetAutorizacao4", "/nfeRetAutorizacaoLote");
}

void TNFeReciboWebService::DefinirDadosMsg() {
    TConsReciDFe pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_NFE + "\"", "NFe");
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    pedido.nRec = Recibo();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

void TNFeReciboWebService::LerRetornoRecibo() {
    LerRetorno({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
    TRetConsReciDFe& retorno = *FNFeRetorno;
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

TNFeRetRecepcao::TNFeRetRecepcao(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeReciboWebService(AOwner, ANotasFiscais) {
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain NF-e.
    if (FNFeRetorno)
        for (const TProtDFeCollectionItem& protocolo : FNFeRetorno->ProtDFe)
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
    FChaveNFe.clear();
}

bool TNFeRetRecepcao::Executar() {
    FPROZuNFe.SetStatus(stNFeRetRecepcao);
    try {
        ConsultarEnquantoEmProcessamento(FPDFeOwner, FPConfiguracoesNFe.WebServices(),
                                         [this] { return TNFeReciboWebService::Executar(); });
    } catch (...) {
        FPROZuNFe.SetStatus(stIdle);
        throw;
    }
    FPROZuNFe.SetStatus(stIdle);
    return FcStat == LoteProcessado && AplicarProtocolos();
}

bool TNFeRetRecepcao::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteEmProcessamento;
}

// The status of the whole poll is the component's for as long as it lasts, so each query leaves it as it is.
void TNFeRetRecepcao::EncerrarServico() { RestaurarTransporte(); }

bool TNFeRetRecepcao::AplicarProtocolos() {
    const TProtDFeCollection& protocolos = FNFeRetorno->ProtDFe;
    if (!protocolos.Empty()) {
        Msg = protocolos[0].xMotivo;
        FxMotivo = Msg;
    }
    for (const TProtDFeCollectionItem& protocolo : protocolos)
        if (NotaFiscal* nota = NotaDaChave(protocolo.chDFe))
            AplicarProtocolo(*nota, protocolo, TROZuNFe::CstatProcessado(protocolo.cStat));

    bool algumaConfirmada = false;
    std::string naoConfirmadas;
    for (const NotaFiscal& nota : FNotasFiscais) {
        if (nota.Confirmada()) {
            algumaConfirmada = true;
            continue;
        }
        naoConfirmadas +=
            std::to_string(nota.NFe.Ide.nNF) + "->" + std::to_string(nota.cStat()) + "-" + nota.Msg() + "\r\n";
    }
    if (!naoConfirmadas.empty()) Msg += "Nota(s) não confirmadas:\r\n" + naoConfirmadas;

    if (!protocolos.Empty()) {
        FChaveNFe = protocolos[0].chDFe;
        FProtocolo = protocolos[0].nProt;
        FcStat = protocolos[0].cStat;
    }
    return algumaConfirmada;
}

std::string TNFeRetRecepcao::MontarTextoLog() { return TextoLogRecibo(*FNFeRetorno, true); }

std::string TNFeRetRecepcao::MontarPrefixoArquivo() {
    const std::string recibo = Recibo();
    return ReciboDaAutoridade(recibo) ? recibo : TNFeReciboWebService::MontarPrefixoArquivo();
}

// --- The single query ---

TNFeRecibo::TNFeRecibo(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais) : TNFeReciboWebService(AOwner, ANotasFiscais) {
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear() {
    TNFeReciboWebService::Clear();
    FStatus = stNFeRecibo;
}

bool TNFeRecibo::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteProcessado;
}

std::string TNFeRecibo::MontarTextoLog() { return TextoLogRecibo(*FNFeRetorno, false); }

}  // namespace nfe
