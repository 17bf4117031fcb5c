// The receipt of a received batch: polling it until processed, and the single query.

#include "fiscal/dfe/ConsultaRecibo.h"
#include "fiscal/dfe/pcnConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

constexpr int LoteProcessado = 104;
constexpr int LoteEmProcessamento = 105;
constexpr int Autorizado = 100;

}  // namespace

// --- The shared query ---

TMDFeReciboWebService::TMDFeReciboWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico, TManifestos& AManifestos)
    : TMDFeWebService(AOwner, AServico), FManifestos(AManifestos) {
    TMDFeReciboWebService::Clear();
}

TMDFeReciboWebService::~TMDFeReciboWebService() = default;

void TMDFeReciboWebService::Clear() {
    TMDFeWebService::Clear();
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    Fversao.clear();
    FxMsg.clear();
    FcMsg = 0;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FTpAmb = ws.Ambiente;
    FcUF = ws.UFCodigo();
    FMDFeRetorno = std::make_unique<TRetConsReciDFe>("MDFe");
}

std::string TMDFeReciboWebService::Recibo() const { return Trim(FRecibo); }

void TMDFeReciboWebService::PrepararServico() {
    FVersaoDF = VersaoDosManifestos(FManifestos);
    TMDFeWebService::PrepararServico();
}

void TMDFeReciboWebService::DefinirURL() { DefinirURLDosManifestos(FManifestos); }

void TMDFeReciboWebService::DefinirDadosMsg() {
    TConsReciDFe pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_MDFE + "\"", "MDFe");
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    pedido.nRec = Recibo();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

void TMDFeReciboWebService::LerRetornoRecibo() {
    LerRetornoDoServico();
    TRetConsReciDFe& retorno = *FMDFeRetorno;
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

TMDFeRetRecepcao::TMDFeRetRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeReciboWebService(AOwner, servicos::RetRecepcao, AManifestos) {
    TMDFeRetRecepcao::Clear();
}

void TMDFeRetRecepcao::Clear() {
    // The protocols the previous reply applied are taken back, so that a new send starts from plain manifests.
    if (FMDFeRetorno)
        for (const TProtDFeCollectionItem& protocolo : FMDFeRetorno->ProtDFe)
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
    TMDFeReciboWebService::Clear();
    FProtocolo.clear();
    FChaveMDFe.clear();
}

bool TMDFeRetRecepcao::Executar() {
    FPROZuMDFe.SetStatus(stMDFeRetRecepcao);
    try {
        ConsultarEnquantoEmProcessamento(FPDFeOwner, FPConfiguracoesMDFe.WebServices(),
                                         [this] { return TMDFeReciboWebService::Executar(); });
    } catch (...) {
        FPROZuMDFe.SetStatus(stMDFeIdle);
        throw;
    }
    FPROZuMDFe.SetStatus(stMDFeIdle);
    return FcStat == LoteProcessado && AplicarProtocolos();
}

bool TMDFeRetRecepcao::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteEmProcessamento;
}

bool TMDFeRetRecepcao::AplicarProtocolos() {
    const TProtDFeCollection& protocolos = FMDFeRetorno->ProtDFe;
    if (!protocolos.Empty()) {
        Msg = protocolos[0].xMotivo;
        FxMotivo = Msg;
    }
    for (const TProtDFeCollectionItem& protocolo : protocolos)
        if (Manifesto* documento = ManifestoDaChave(FManifestos, protocolo.chDFe))
            AplicarProtocolo(*documento, protocolo, protocolo.cStat == Autorizado, false);

    bool algumConfirmado = false;
    std::string naoConfirmados;
    for (const Manifesto& documento : FManifestos) {
        if (documento.Confirmado()) {
            algumConfirmado = true;
            continue;
        }
        naoConfirmados += std::to_string(documento.MDFe.Ide.nMDF) + "->" + std::to_string(documento.cStat()) + "-" +
                          documento.Msg() + "\r\n";
    }
    if (!naoConfirmados.empty()) Msg = "Manifesto(s) não confirmado(s):\r\n" + naoConfirmados;

    if (!protocolos.Empty()) {
        FChaveMDFe = protocolos[0].chDFe;
        FProtocolo = protocolos[0].nProt;
        FcStat = protocolos[0].cStat;
    }
    return algumConfirmado;
}

std::string TMDFeRetRecepcao::MontarTextoLog() { return TextoLogRecibo(*FMDFeRetorno, true); }

std::string TMDFeRetRecepcao::MontarPrefixoArquivo() {
    const std::string recibo = Recibo();
    return ReciboDaAutoridade(recibo) ? recibo : TMDFeReciboWebService::MontarPrefixoArquivo();
}

// --- The single query ---

TMDFeRecibo::TMDFeRecibo(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeReciboWebService(AOwner, servicos::Recibo, AManifestos) {
    TMDFeRecibo::Clear();
}

bool TMDFeRecibo::TratarResposta() {
    LerRetornoRecibo();
    return FcStat == LoteProcessado;
}

std::string TMDFeRecibo::MontarTextoLog() { return TextoLogRecibo(*FMDFeRetorno, false); }

}  // namespace mdfe
