// The service-status call of the CT-e.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/pcnConsStatServ.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte {

TCTeStatusServico::TCTeStatusServico(TROZuCTe& AOwner) : TCTeWebService(AOwner) { TCTeStatusServico::Clear(); }

void TCTeStatusServico::Clear() {
    TCTeWebService::Clear();
    Status = stCTeStatusServico;
    Layout = LayCTeStatusServico;
    ArqEnv = "ped-sta";
    ArqResp = "sta";

    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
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

void TCTeStatusServico::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteStatusServico";
    SoapAction = Servico + "/cteStatusServicoCT";
}

void TCTeStatusServico::DefinirDadosMsg() {
    TConsStatServ pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_CTE + "\"", "Cte", false);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TCTeStatusServico::TratarResposta() {
    LerRetorno("cteStatusServicoCTResult");

    TRetConsStatServ retorno("Cte");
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

    TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = FTMed * 1000;
    return FcStat == 107 || FcStat == 113;
}

std::string TCTeStatusServico::MontarTextoLog() {
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\n"
        "Status Descrição: %s\r\nUF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\n"
        "Observação: %s\r\n",
        {Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, std::to_string(FcStat), FxMotivo, CodigoUFParaSigla(FcUF),
         DataHoraLog(FdhRecbto), std::to_string(FTMed), DataHoraLog(FdhRetorno), FxObs});
}

std::string TCTeStatusServico::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
