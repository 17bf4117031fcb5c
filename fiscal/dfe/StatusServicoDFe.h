#pragma once

// The authority's service status, as the CT-e, MDF-e and NF-e services ask it. TStatusServicoDFe adds to a
// component's web-service base (TServico) the reply's fields, the request consStatServ, the reading of the reply
// and the texts of the log and of a failure; the component's service supplies the address, the service and action,
// the reply element and the statuses that mean in operation.

#include <exception>
#include <string>

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnConsStatServ.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

template <class TServico>
class TStatusServicoDFe : public TServico {
public:
    using TServico::TServico;

    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    TDateTime dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }  // seconds
    TDateTime dhRetorno() const { return FdhRetorno; }
    const std::string& xObs() const { return FxObs; }

protected:
    // Empties the reply's fields; environment and state: the configured ones.
    void LimparStatus() {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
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

    // DadosMsg := consStatServ in Namespace under the message group Grupo ("Cte", '' for none) with the configured
    // environment and, with GerarcUF, the configured state.
    void MontarPedidoStatus(const std::string& Namespace, const std::string& Grupo, bool GerarcUF) {
        const TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        TConsStatServ pedido(this->VersaoServico, "xmlns=\"" + Namespace + "\"", Grupo, GerarcUF);
        this->ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
        pedido.tpAmb = ws.Ambiente;
        pedido.cUF = ws.UFCodigo();
        pedido.GerarXML();
        this->DadosMsg = pedido.Gerador.ArquivoFormatoXML;
    }

    // The reply in RetWS (message group Grupo) read into the fields; Msg := xMotivo CR LF xObs. With
    // WebServices.AjustaAguardaConsultaRet on, WebServices.AguardarConsultaRet := tMed seconds in milliseconds.
    void LerCamposStatus(const std::string& Grupo) {
        TRetConsStatServ retorno(Grupo);
        retorno.Leitor.Arquivo = this->RetWS;
        retorno.LerXml();
        ExigirRetornoLido(retorno.ErroLeitura);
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
        this->Msg = FxMotivo + "\r\n" + FxObs;

        TWebServicesConf& ws = this->FPConfiguracoes.WebServices();
        if (ws.AjustaAguardaConsultaRet) ws.AguardarConsultaRet = FTMed * 1000;
    }

    std::string MontarTextoLog() override {
        return TServico::FormatarTextoLog(
            "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\n"
            "Status Descrição: %s\r\nUF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\n"
            "Observação: %s\r\n",
            {Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, std::to_string(FcStat), FxMotivo, CodigoUFParaSigla(FcUF),
             TServico::DataHoraLog(FdhRecbto), std::to_string(FTMed), TServico::DataHoraLog(FdhRetorno), FxObs});
    }

    std::string MontarTextoErro(const std::exception& /*E*/) override {
        return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
    }

    std::string Fversao;
    TpcnTipoAmbiente FtpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    std::string FxMotivo;
    int FcUF = 0;
    TDateTime FdhRecbto = 0;
    int FTMed = 0;
    TDateTime FdhRetorno = 0;
    std::string FxObs;
};
