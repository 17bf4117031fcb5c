#pragma once

// The MDF-e web services of an MDF-e component and the base they share.
//
// TMDFeWebService is the MDF-e form of the SOAP call TDFeWebService: header element mdfeCabecMsg and body element
// mdfeDadosMsg in the service's namespace, the header holding cUF and versaoDados; the address and layout version
// from the services table by the service's Layout, at the configured state and environment unless a service
// says otherwise; the component's Status set while a call runs and back to stMDFeIdle when it ends, also after a
// failure. Every call authenticates with the client certificate.
//
// TWebServices is the set of service objects; the component owns it, creates it with itself and outlives it.
// A service object serves one call at a time on the caller's thread. Failures go through the component's error
// exit (raised as VIVOvOVaRuruvizir unless its log hook handles them).

#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeWebService.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

namespace mdfe {

class TConfiguracoesMDFe;
class TRetConsMDFeNaoEnc;
class TRetInfMDFeCollection;
class TROZuMDFe;

// The names, files and operation of each MDF-e service: one row per service class.
struct TServicoMDFe {
    TStatusROZuMDFe Status;
    TLayOutMDFe Layout;
    const char* ArqEnv;
    const char* ArqResp;
    const char* Servico;   // appended to the WSDL namespace
    const char* Operacao;  // appended to Servico to form the SOAP action
    const char* Retorno;   // the element of the SOAP reply whose content is read
};

namespace servicos {
inline constexpr TServicoMDFe StatusServico{.Status = stMDFeStatusServico,
                                            .Layout = LayMDFeStatusServico,
                                            .ArqEnv = "ped-sta",
                                            .ArqResp = "sta",
                                            .Servico = "MDFeStatusServico",
                                            .Operacao = "/mdfeStatusServicoMDF",
                                            .Retorno = "mdfeStatusServicoMDFResult"};
inline constexpr TServicoMDFe Consulta{.Status = stMDFeConsulta,
                                       .Layout = LayMDFeConsulta,
                                       .ArqEnv = "ped-sit",
                                       .ArqResp = "sit",
                                       .Servico = "MDFeConsulta",
                                       .Operacao = "/mdfeConsultaMDF",
                                       .Retorno = "mdfeConsultaMDFResult"};
inline constexpr TServicoMDFe ConsNaoEnc{.Status = stMDFeConsulta,
                                         .Layout = LayMDFeConsNaoEnc,
                                         .ArqEnv = "ped-cons",
                                         .ArqResp = "cons",
                                         .Servico = "MDFeConsNaoEnc",
                                         .Operacao = "/mdfeConsNaoEnc",
                                         .Retorno = "mdfeConsNaoEncResult"};
}  // namespace servicos

class TMDFeWebService : public TDFeWebService {
public:
    // Takes the names of its row; the row must outlive the service (the rows above are constants).
    TMDFeWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico);

    std::string ClassName() const override { return "TMDFeWebService"; }

    TStatusROZuMDFe Status() const { return FStatus; }
    TLayOutMDFe Layout = LayMDFeStatusServico;  // the service's key in the services table

    // The base's Clear; Status, Layout and the file suffixes of the row, and the client certificate switched on
    // for HTTPS.
    void Clear() override;

protected:
    // The base's steps, then the component's status := Status.
    void PrepararServico() override;
    // Address and version of Layout at the configured state and environment (the configured layout version).
    void DefinirURL() override;
    // Servico := the WSDL namespace + the row's name; SoapAction := Servico + the row's operation.
    void DefinirServicoEAction() override;
    void EncerrarServico() override;
    std::string GerarVersaoDadosSoap() override;
    // LerRetorno of the row's reply element.
    void LerRetornoDoServico();

    TROZuMDFe& FPROZuMDFe;
    TConfiguracoesMDFe& FPConfiguracoesMDFe;
    const TServicoMDFe& FServico;

private:
    TStatusROZuMDFe FStatus = stMDFeIdle;
};

// The authority's service status. Executar is true for cStat 107 (in operation); any other status returns false
// and raises nothing. Msg := xMotivo CR LF xObs. With WebServices.AjustaAguardaConsultaRet on,
// WebServices.AguardarConsultaRet := tMed seconds in milliseconds. The request carries no cUF; the header does.
class TMDFeStatusServico : public TMDFeWebService {
public:
    explicit TMDFeStatusServico(TROZuMDFe& AOwner);

    std::string ClassName() const override { return "TMDFeStatusServico"; }
    void Clear() override;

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
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarTextoErro(const std::exception& E) override;

private:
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

// The manifests of an issuer that are authorized and not closed yet (consMDFeNaoEnc for CNPJCPF, accents kept in
// the service text whatever the writer options say). Executar is true for cStat 111 (some found) and 112 (none),
// false with Msg := xMotivo otherwise; InfMDFe holds the keys and protocols of the reply in order. Files by the
// clock: "<yyyymmddhhnnss>-ped-cons.xml" and "-cons.xml".
class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
public:
    explicit TMDFeConsultaMDFeNaoEnc(TROZuMDFe& AOwner);
    ~TMDFeConsultaMDFeNaoEnc() override;

    std::string ClassName() const override { return "TMDFeConsultaMDFeNaoEnc"; }
    // Empties the reply and InfMDFe; CNPJCPF stays.
    void Clear() override;

    std::string CNPJCPF;  // punctuation allowed

    const std::string& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    const TRetInfMDFeCollection& InfMDFe() const;

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarTextoErro(const std::exception& E) override;

private:
    std::string Fversao;
    TpcnTipoAmbiente FtpAmb = taProducao;
    std::string FverAplic;
    int FcStat = 0;
    std::string FxMotivo;
    int FcUF = 0;
    std::unique_ptr<TRetConsMDFeNaoEnc> FRetorno;
};

class TMDFeConsulta;  // ROZuMDFeWebServices_consulta.h

// The MDF-e service objects of a component, made with it and owned by the set. The consult works on the
// component's manifest list.
class TWebServices {
public:
    explicit TWebServices(TROZuMDFe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuMDFe& ROZuMDFe() const { return FOwner; }
    TMDFeStatusServico& StatusServico() { return FStatusServico; }
    TMDFeConsulta& Consulta() { return *FConsulta; }
    TMDFeConsultaMDFeNaoEnc& ConsMDFeNaoEnc() { return FConsMDFeNaoEnc; }

    // The manifests not closed of ACNPJCPF. A status other than 111 and 112 goes through the component's error
    // exit with the service's Msg: raised, or false when the log hook handled it.
    bool ConsultaMDFeNaoEnc(const std::string& ACNPJCPF);

private:
    TROZuMDFe& FOwner;
    TMDFeStatusServico FStatusServico;
    std::unique_ptr<TMDFeConsulta> FConsulta;
    TMDFeConsultaMDFeNaoEnc FConsMDFeNaoEnc;
};

}  // namespace mdfe
