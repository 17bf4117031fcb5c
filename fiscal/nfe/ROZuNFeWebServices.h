#pragma once

// The NF-e web services of the NF-e component and the base they share.
//
// TNFeWebService is the NF-e form of the SOAP call TDFeWebService: header element nfeCabecMsg (cUF and
// versaoDados, only before layout 4.00: a 4.00 envelope carries no header) and body element nfeDadosMsg in the
// service's namespace; the address and layout version from the services table by the service's Layout, at the
// configured model, state (or contingency authorizer) and environment; the component's Status set while a call
// runs and back to stIdle when it ends, also after a failure, with the facade's SSL type and the header element
// put back as they were. Every call authenticates with the client certificate.
//
// TWebServices is the set of service objects; the component owns it and creates it with itself. A service object
// serves one call at a time on the caller's thread. Failures go through the component's error exit (raised as
// VIVOvOVaRuruvizir unless its log hook handles them).

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeWebService.h"
#include "fiscal/dfe/StatusServicoDFe.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace nfe {

class TAdministrarCSCNFCe;
class TConfiguracoesNFe;
class TDistribuicaoDFe;
class TNFeConsulta;
class TNFeEnvioWebService;
class TNFeEnvEvento;
class TNFeConsultaCadastro;
class TNFeInutilizacao;
class TNFeRecepcao;
class TNFeRecibo;
class TNFeRetRecepcao;
class TNFe;
class TROZuNFe;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TROZuNFe& AOwner);

    std::string ClassName() const override { return "TNFeWebService"; }

    TStatusROZuNFe Status() const { return FStatus; }
    TLayOut Layout() const { return FLayout; }

    // The base's Clear; Status := stIdle and the client certificate switched on for HTTPS.
    void Clear() override;

    // The model of an access key by its model digits; an empty key, or digits of no model, give Geral.ModeloDF.
    TpcnModeloDF ModeloDFDaChave(const std::string& Chave) const;

protected:
    // The base's steps; then the SSL type and header element are kept, the header emptied for layout 4.00, and
    // the component's status := Status.
    void PrepararServico() override;
    // Address and version of Layout by the component's endpoint choice.
    void DefinirURL() override;
    // Puts back the SSL type and header element; the component's status := stIdle.
    void EncerrarServico() override;
    // With a payment integrator attached: the base parameters, the component name (the model in capitals, "NFE"
    // or "NFCE") and, for a service that names its method (MetodoIntegrador), that method ("H" in front in
    // homologation) with versaoDados := the configured layout version.
    void DefinirParamsIntegrador() override;
    // The integrator's method of the service; empty for none.
    virtual std::string MetodoIntegrador() const { return ""; }
    // The NFC-e an integrator is told of: versaoDados (its layout version), NumeroNFCe (its key digits),
    // DataHoraNFCeGerado (its emission as yyyymmddhhnnss) and ValorNFCe (its total, two decimals).
    void DefinirParamsNotaIntegrador(const TNFe& NFe);
    // Only NFC-e calls go through an integrator: for the NF-e model it is detached for the send and attached again
    // afterwards, also after a failure.
    void TransmitirEnvelope() override;
    // Puts back the SSL type and header element only.
    void RestaurarTransporte();
    // <versaoDados> with VersaoServico, else the configured version of Layout.
    std::string GerarVersaoDadosSoap() override;
    // The services-table place of a service of the state CUF: the contingency authorizer under teSVCAN and
    // teSVCRS, else the state's abbreviation.
    std::string LocalDoServico(int CUF) const;
    // Address and version of Layout in the section of Modelo at Local and Ambiente, Versao the version bound;
    // VersaoServico as "0.00". Raises the lookup's failure.
    void DefinirURLNoLocal(TpcnModeloDF Modelo, const std::string& Local, TpcnTipoAmbiente Ambiente, double Versao);
    // The same at the configured environment and version.
    void DefinirURLNoLocal(TpcnModeloDF Modelo, const std::string& Local);

    TROZuNFe& FPROZuNFe;
    TConfiguracoesNFe& FPConfiguracoesNFe;
    TStatusROZuNFe FStatus = stIdle;
    TLayOut FLayout = LayNfeStatusServico;

private:
    TSSLType FOldSSLType = LT_all;
    std::string FOldHeaderElement;
};

// Whether the authority's NF-e service runs. Executar is true for cStat 107 (in operation); any other status
// returns false and raises nothing. Msg := xMotivo CR LF xObs. With WebServices.AjustaAguardaConsultaRet on,
// WebServices.AguardarConsultaRet := tMed seconds in milliseconds. A reply from the SVRS host (HostSVRS) whose
// dhRecbto is more than 50 whole minutes from the local clock, outside daylight saving, is taken as one hour
// earlier: that authorizer's clock has been seen running an hour ahead.
class TNFeStatusServico : public TStatusServicoDFe<TNFeWebService> {
public:
    explicit TNFeStatusServico(TROZuNFe& AOwner);

    std::string ClassName() const override { return "TNFeStatusServico"; }
    void Clear() override;

    std::string HostSVRS = "svrs.rs.gov.br";  // found in the address of the SVRS authorizer

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MetodoIntegrador() const override { return "NfeStatusServico2Soap12"; }

private:
    TDateTime CorrigirRelogioSVRS(TDateTime Recebido) const;
};

// The eleven NF-e service objects of a component, made with it and owned by the set. The batch services work on
// the component's invoice list (ROZuNFeWebServices_recepcao.h), the query too (ROZuNFeWebServices_consulta.h); the
// event reception on its event request (ROZuNFeWebServices_evento.h). The distribution, the security-code
// administration and the raw send stand alone (ROZuNFeWebServices_distribuicao.h, _csc.h, _envio.h).
class TWebServices {
public:
    explicit TWebServices(TROZuNFe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuNFe& ROZuNFe() const { return FOwner; }
    TNFeStatusServico& StatusServico() { return FStatusServico; }
    TNFeInutilizacao& Inutilizacao() { return *FInutilizacao; }
    TNFeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }

    // Voids the range NumeroInicial..NumeroFinal of series Serie, model Modelo, year Ano for the CNPJ (or CPF),
    // with the justification. Digits that are neither a valid CNPJ nor a valid CPF raise EROZuNFeException
    // "CNPJ: <digits>, inválido." before anything is sent; a refusal of the service goes through the component's
    // error exit with its Msg. The service's result: false only when the log hook handled a refusal.
    bool Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

    TNFeRecepcao& Enviar() { return *FEnviar; }
    TNFeRetRecepcao& Retorno() { return *FRetorno; }
    TNFeRecibo& Recibo() { return *FRecibo; }
    TNFeConsulta& Consulta() { return *FConsulta; }
    TNFeEnvEvento& EnvEvento() { return *FEnvEvento; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

    // Sends the component's invoice list as batch ALote and, when the authority answers with a receipt, polls
    // it. A batch refused (or a synchronous one not authorized), or a poll without a confirmed NF-e, goes through
    // the component's error exit with the service's Msg: raised, or false when the log hook handled it (and then
    // nothing is polled). A batch number that is not 1 to 15 digits is refused the same way before anything is
    // sent.
    bool Envia(int64_t ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const std::string& ALote, bool ASincrono = false, bool AZipado = false);

private:
    TROZuNFe& FOwner;
    TNFeStatusServico FStatusServico;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
    std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeRecibo> FRecibo;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
    std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};

}  // namespace nfe
