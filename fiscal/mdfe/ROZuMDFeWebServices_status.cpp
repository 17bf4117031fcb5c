// The service-status call of the MDF-e.

#include "fiscal/dfe/pcnConsStatServ.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace mdfe {

TMDFeStatusServico::TMDFeStatusServico(TROZuMDFe& AOwner) : TMDFeWebService(AOwner, servicos::StatusServico) {
    TMDFeStatusServico::Clear();
}

void TMDFeStatusServico::Clear() {
    TMDFeWebService::Clear();
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    Fversao.clear();
    FtpAmb = ws.Ambiente;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FcUF = ws.UFCodigo();
    FdhRecbto = 0;
    FTMed = 0;
    FdhRetorno = 0;
    FxObs.clear();
}

void TMDFeStatusServico::DefinirDadosMsg() {
    TConsStatServ pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_MDFE + "\"", "MDFe", false);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    pedido.cUF = FPConfiguracoesMDFe.WebServices().UFCodigo();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TMDFeStatusServico::TratarResposta() {
    LerRetornoDoServico();

    TRetConsStatServ retorno("MDFe");
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    Fversao = retorno.versao;
    FtpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FcUF = retorno.cUF;
    FdhRecbto = retorno.dhRecbto;
    FTMed = retorno.tMed;
    FdhRetorno = retorno.dhRetorno;
    FxObs = retorno.xObs;
    Msg = FxMotivo + "\r\n" + FxObs;

    TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = FTMed * 1000;
    return FcStat == 107;
}

std::string TMDFeStatusServico::MontarTextoLog() {
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\n"
        "Status Descrição: %s\r\nUF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\n"
        "Observação: %s\r\n",
        {Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, std::to_string(FcStat), FxMotivo, CodigoUFParaSigla(FcUF),
         DataHoraLog(FdhRecbto), std::to_string(FTMed), DataHoraLog(FdhRetorno), FxObs});
}

std::string TMDFeStatusServico::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace mdfe
