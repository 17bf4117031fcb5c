// The service-status call of the NF-e.

#include <cstdlib>

#include "fiscal/dfe/pcnConsStatServ.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace nfe {

namespace {

constexpr double UmaHora = 1.0 / 24;

long long MinutosInteirosEntre(TDateTime A, TDateTime B) {
    return std::llabs(DateTimeParaUnix(A) - DateTimeParaUnix(B)) / 60;
}

}  // namespace

TNFeStatusServico::TNFeStatusServico(TROZuNFe& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeStatusServico;
    FLayout = LayNfeStatusServico;
    ArqEnv = "ped-sta";
    ArqResp = "sta";

    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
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

void TNFeStatusServico::DefinirServicoEAction() {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF == ve400) {
        // The services table may name them; otherwise those of the 4.00 WSDL.
        if (Servico.empty()) Servico = ObterNameSpaceWSDL() + "NFeStatusServico4";
        if (SoapAction.empty()) SoapAction = Servico + "/nfeStatusServicoNF";
        return;
    }
    // Bahia kept the service of the older WSDL for the NF-e of 3.10 issued normally.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310 &&
        geral.FormaEmissao == teNormal) {
        Servico = ObterNameSpaceWSDL() + "NfeStatusServico";
        SoapAction = Servico + "/NfeStatusServicoNF";
    } else {
        Servico = ObterNameSpaceWSDL() + "NfeStatusServico2";
        SoapAction = Servico;
    }
}

void TNFeStatusServico::DefinirDadosMsg() {
    TConsStatServ pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_NFE + "\"", "", true);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    pedido.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

TDateTime TNFeStatusServico::CorrigirRelogioSVRS(TDateTime Recebido) const {
    if (Recebido == 0 || HostSVRS.empty() || URL.find(HostSVRS) == std::string::npos) return Recebido;
    if (MinutosInteirosEntre(Recebido, Now()) <= 50) return Recebido;
    if (HorarioVeraoUF(CodigoUFParaSigla(FcUF), Recebido)) return Recebido;
    return Recebido - UmaHora;
}

bool TNFeStatusServico::TratarResposta() {
    LerRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});

    TRetConsStatServ retorno("");
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    Fversao = retorno.versao;
    FtpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FcUF = retorno.cUF;
    FdhRecbto = CorrigirRelogioSVRS(retorno.dhRecbto);
    FTMed = retorno.tMed;
    FdhRetorno = retorno.dhRetorno;
    FxObs = retorno.xObs;
    Msg = FxMotivo + "\r\n" + FxObs;

    TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = FTMed * 1000;
    return FcStat == 107;
}

std::string TNFeStatusServico::MontarTextoLog() {
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\n"
        "Status Descrição: %s\r\nUF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\n"
        "Observação: %s\r\n",
        {Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, std::to_string(FcStat), FxMotivo, CodigoUFParaSigla(FcUF),
         DataHoraLog(FdhRecbto), std::to_string(FTMed), DataHoraLog(FdhRetorno), FxObs});
}

std::string TNFeStatusServico::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace nfe
