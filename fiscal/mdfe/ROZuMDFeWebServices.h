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
// exit (raised as VIVOvOVaRuruvizir unless its log hook handles them); an environment mismatch of the manifests
// raises EROZuMDFeException before anything is sent.

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeWebService.h"
#include "fiscal/dfe/StatusServicoDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

struct TProtDFeCollectionItem;

namespace mdfe {

class Manifesto;
class TConfiguracoesMDFe;
class TManifestos;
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
inline constexpr TServicoMDFe Recepcao{.Status = stMDFeRecepcao,
                                       .Layout = LayMDFeRecepcao,
                                       .ArqEnv = "env-lot",
                                       .ArqResp = "rec",
                                       .Servico = "MDFeRecepcao",
                                       .Operacao = "/mdfeRecepcaoLote",
                                       .Retorno = "mdfeRecepcaoLoteResult"};
inline constexpr TServicoMDFe RecepcaoSinc{.Status = stMDFeRecepcao,
                                           .Layout = LayMDFeRecepcaoSinc,
                                           .ArqEnv = "env-lot",
                                           .ArqResp = "pro-lot",
                                           .Servico = "MDFeRecepcaoSinc",
                                           .Operacao = "/mdfeRecepcao",
                                           .Retorno = "mdfeRecepcaoResult"};
inline constexpr TServicoMDFe RetRecepcao{.Status = stMDFeRetRecepcao,
                                          .Layout = LayMDFeRetRecepcao,
                                          .ArqEnv = "ped-rec",
                                          .ArqResp = "pro-rec",
                                          .Servico = "MDFeRetRecepcao",
                                          .Operacao = "/mdfeRetRecepcao",
                                          .Retorno = "mdfeRetRecepcaoResult"};
inline constexpr TServicoMDFe Recibo{.Status = stMDFeRecibo,
                                     .Layout = LayMDFeRetRecepcao,
                                     .ArqEnv = "ped-rec",
                                     .ArqResp = "pro-rec",
                                     .Servico = "MDFeRetRecepcao",
                                     .Operacao = "/mdfeRetRecepcao",
                                     .Retorno = "mdfeRetRecepcaoResult"};
inline constexpr TServicoMDFe Consulta{.Status = stMDFeConsulta,
                                       .Layout = LayMDFeConsulta,
                                       .ArqEnv = "ped-sit",
                                       .ArqResp = "sit",
                                       .Servico = "MDFeConsulta",
                                       .Operacao = "/mdfeConsultaMDF",
                                       .Retorno = "mdfeConsultaMDFResult"};
inline constexpr TServicoMDFe RecepcaoEvento{.Status = stMDFeEvento,
                                             .Layout = LayMDFeEvento,
                                             .ArqEnv = "ped-eve",
                                             .ArqResp = "eve",
                                             .Servico = "MDFeRecepcaoEvento",
                                             .Operacao = "/mdfeRecepcaoEvento",
                                             .Retorno = "mdfeRecepcaoEventoResult"};
inline constexpr TServicoMDFe DistribuicaoDFe{.Status = stMDFeDistDFeInt,
                                              .Layout = LayMDFeDistDFeInt,
                                              .ArqEnv = "con-dist-dfe",
                                              .ArqResp = "dist-dfe",
                                              .Servico = "MDFeDistribuicaoDFe",
                                              .Operacao = "/mdfeDistDFeInteresse",
                                              .Retorno = "mdfeDistDFeInteresseResult"};
// The raw send: no address, action or files of its own.
inline constexpr TServicoMDFe EnvioWebService{.Status = stMDFeEnvioWebService,
                                              .Layout = LayMDFeStatusServico,
                                              .ArqEnv = "",
                                              .ArqResp = "",
                                              .Servico = "",
                                              .Operacao = "",
                                              .Retorno = "Body"};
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
    // Takes the names of another row (the reception's synchronous form) and its Status, Layout and suffixes.
    void UsarServico(const TServicoMDFe& AServico);

    // --- Steps shared by the services that carry manifests ---

    // The layout version of the first manifest, else the configured one.
    TVersaoMDFe VersaoDosManifestos(const TManifestos& Manifestos) const;
    // URL and VersaoServico of Layout at the state of the first manifest (else the configured one), in the
    // configured environment, for VersaoDosManifestos. EROZuMDFeException when a manifest's tpAmb differs from
    // the configured environment, before anything is sent.
    void DefinirURLDosManifestos(const TManifestos& Manifestos);
    // The first manifest whose key characters are those of Chave; null when none is or Chave has no digits.
    static Manifesto* ManifestoDaChave(TManifestos& Manifestos, const std::string& Chave);
    // A protocol the authority returned for Documento. With Geral.ValidarDigest on, a digVal that differs from the
    // manifest's digest raises EROZuMDFeException "DigestValue do documento <key> não confere." and nothing is
    // applied. Otherwise its values go into procMDFe; with GerarProcessado the signed text joined with the
    // protocol's XML becomes XMLOriginal (the writer with the configured options when OpcoesConfiguradas) and is
    // stored by SalvarMDFeProcessado. A join that fails raises EROZuMDFeException with its alerts and leaves
    // XMLOriginal as it was.
    void AplicarProtocolo(Manifesto& Documento, const TProtDFeCollectionItem& Protocolo, bool GerarProcessado,
                          bool OpcoesConfiguradas);
    // Joins Texto (a signed manifest) with XMLprot under mdfeProc into Documento's XMLOriginal; the failure as
    // AplicarProtocolo says.
    void GerarProcessado(Manifesto& Documento, const std::string& Texto, const std::string& XMLprot,
                         bool OpcoesConfiguradas);
    // Writes a manifest whose XMLOriginal became the processed text: over the file it came from, when that exists
    // and holds no other manifest, and under its standard name. Nothing when Arquivos.Salvar is off, or
    // SalvarApenasMDFeProcessados is on and the manifest is not processed.
    void SalvarMDFeProcessado(Manifesto& Documento);

    TROZuMDFe& FPROZuMDFe;
    TConfiguracoesMDFe& FPConfiguracoesMDFe;
    const TServicoMDFe* FServico;

private:
    TStatusROZuMDFe FStatus = stMDFeIdle;
};

// The authority's service status. Executar is true for cStat 107 (in operation); any other status returns false
// and raises nothing. Msg := xMotivo CR LF xObs. With WebServices.AjustaAguardaConsultaRet on,
// WebServices.AguardarConsultaRet := tMed seconds in milliseconds. The request carries no cUF; the header does.
class TMDFeStatusServico : public TStatusServicoDFe<TMDFeWebService> {
public:
    explicit TMDFeStatusServico(TROZuMDFe& AOwner);

    std::string ClassName() const override { return "TMDFeStatusServico"; }
    void Clear() override;

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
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

class TMDFeConsulta;         // ROZuMDFeWebServices_consulta.h
class TMDFeRecepcao;         // ROZuMDFeWebServices_recepcao.h
class TMDFeRetRecepcao;      // ROZuMDFeWebServices_recepcao.h
class TMDFeRecibo;           // ROZuMDFeWebServices_recepcao.h
class TMDFeEnvEvento;        // ROZuMDFeWebServices_evento.h
class TMDFeEnvioWebService;  // ROZuMDFeWebServices_envio.h
class TDistribuicaoDFe;      // ROZuMDFeWebServices_distribuicao.h

// The MDF-e service objects of a component, made with it and owned by the set. The consult works on the
// component's manifest list, the event reception on its event request.
class TWebServices {
public:
    explicit TWebServices(TROZuMDFe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuMDFe& ROZuMDFe() const { return FOwner; }
    TMDFeStatusServico& StatusServico() { return FStatusServico; }
    TMDFeRecepcao& Enviar() { return *FEnviar; }
    TMDFeRetRecepcao& Retorno() { return *FRetorno; }
    TMDFeRecibo& Recibo() { return *FRecibo; }
    TMDFeConsulta& Consulta() { return *FConsulta; }
    TMDFeConsultaMDFeNaoEnc& ConsMDFeNaoEnc() { return FConsMDFeNaoEnc; }
    TMDFeEnvEvento& EnvEvento() { return *FEnvEvento; }
    TMDFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }

    // Sends the loaded manifests (the protocols the previous polling applied withdrawn first) in a batch whose
    // receipt is then polled, or synchronously. A batch not received, a synchronous send not authorized or a poll
    // without a confirmed manifest goes through the component's error exit with the service's Msg: raised, or
    // false when the log hook handled it (and then nothing is polled).
    bool Envia(int64_t ALote, bool ASincrono);
    bool Envia(const std::string& ALote, bool ASincrono);

    // The manifests not closed of ACNPJCPF. A status other than 111 and 112 goes through the component's error
    // exit with the service's Msg: raised, or false when the log hook handled it.
    bool ConsultaMDFeNaoEnc(const std::string& ACNPJCPF);

private:
    TROZuMDFe& FOwner;
    TMDFeStatusServico FStatusServico;
    std::unique_ptr<TMDFeRecepcao> FEnviar;
    std::unique_ptr<TMDFeRetRecepcao> FRetorno;
    std::unique_ptr<TMDFeRecibo> FRecibo;
    std::unique_ptr<TMDFeConsulta> FConsulta;
    TMDFeConsultaMDFeNaoEnc FConsMDFeNaoEnc;
    std::unique_ptr<TMDFeEnvEvento> FEnvEvento;
    std::unique_ptr<TMDFeEnvioWebService> FEnvioWebService;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
};

}  // namespace mdfe
