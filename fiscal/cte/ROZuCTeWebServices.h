#pragma once

// The CT-e web services of a CT-e component and the base they share.
//
// TCTeWebService is the CT-e form of the SOAP call TDFeWebService: header element cteCabecMsg and body element
// cteDadosMsg in the service's namespace, the header holding cUF and versaoDados; the address and layout
// version from the services table by the service's Layout; the component's Status set while a call runs and
// back to stCTeIdle when it ends, also after a failure. Every call authenticates with the client certificate.
// It also holds the steps several services share: the service lookup driven by the documents carried, reading
// the reply element, storing a processed CT-e and the log texts.
//
// TWebServices is the set of service objects; the component owns it, creates it with itself and outlives it.
// A service object serves one call at a time on the caller's thread. Failures go through the component's error
// exit (raised as VIVOvOVaRuruvizir unless its log hook handles them); an environment mismatch of the documents
// raises EROZuCTeException before anything is sent.

#include <string>
#include <vector>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/ROZuDFeWebService.h"
#include "platform/rtl/DateTime.h"
#include "fiscal/xml/pcnConversao.h"

namespace cte {

class Conhecimento;
class TConfiguracoesCTe;
class TConhecimentos;
class TROZuCTe;

// Where a document-driven call is looked up in the services table.
struct TLocalServicoCTe {
    TModeloCTe Modelo = moCTe;
    int cUF = 0;
    TpcnTipoAmbiente Ambiente = taProducao;
    double Versao = 0;  // layout version of the documents, 3.0 for 3.00
};

class TCTeWebService : public TDFeWebService {
public:
    explicit TCTeWebService(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeWebService"; }

    TStatusROZuCTe Status = stCTeIdle;           // the component's status while this service runs
    TLayOutCTe Layout = LayCTeStatusServico;     // the service's key in the services table

    // The base's Clear; Status idle and the client certificate switched on for HTTPS.
    void Clear() override;

protected:
    // The base's steps, then the component's status := Status.
    void PrepararServico() override;
    // Address and version of Layout at the authorizer of the configured emission form.
    void DefinirURL() override;
    void EncerrarServico() override;
    std::string GerarVersaoDadosSoap() override;

    // --- Steps shared by the services that carry documents ---

    // Model, state, environment and version of the first document of Documentos, else of the key (model and
    // state; its first two digits), else of the configuration.
    TLocalServicoCTe LocalDoDocumento(const TConhecimentos* Documentos, const std::string& Chave = "") const;
    // EROZuCTeException when a document's tpAmb differs from the configured environment.
    void ChecarAmbienteDosDocumentos(const TConhecimentos& Documentos) const;
    // URL and VersaoServico of Layout for the place: the contingency section under SVC-RS and SVC-SP, the
    // state's otherwise. Raises the lookup's failure.
    void DefinirURLDoLocal(const TLocalServicoCTe& Local);
    // RetWS := the content of the reply element (prefix and letter case ignored); a content sent as escaped
    // text is decoded into XML. An empty or foreign reply raises "Erro ao obter resposta do webservice." with
    // the raw reply.
    void LerRetorno(const std::string& ElementoRetorno);
    // Writes a document whose XMLOriginal became the processed text: over the file it came from, when that
    // exists, and under its standard name. Nothing when Arquivos.Salvar is off, or SalvarApenasCTeProcessados
    // is on and the document is not processed.
    void SalvarCTeProcessado(Conhecimento& Documento);

    // The texts of the log: each "%s" of Modelo replaced in order by the values; a date-time as
    // "DD/MM/YYYY hh:nn:ss" and empty when zero.
    static std::string FormatarTextoLog(const std::string& Modelo, const std::vector<std::string>& Valores);
    static std::string DataHoraLog(TDateTime DataHora);

    TROZuCTe& FPROZuCTe;
    TConfiguracoesCTe& FPConfiguracoesCTe;
};

// The authority's service status. Executar is true for cStat 107 (in operation) or 113 (contingency
// announced); any other status returns false and raises nothing. Msg := xMotivo CR LF xObs. With
// WebServices.AjustaAguardaConsultaRet on, WebServices.AguardarConsultaRet := tMed seconds in milliseconds.
class TCTeStatusServico : public TCTeWebService {
public:
    explicit TCTeStatusServico(TROZuCTe& AOwner);

    std::string ClassName() const override { return "TCTeStatusServico"; }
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
    void DefinirServicoEAction() override;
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

// The set of CT-e service objects of a component; each later service joins it as a member.
class TWebServices {
public:
    explicit TWebServices(TROZuCTe& AOwner);
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TROZuCTe& ROZuCTe() const { return FOwner; }
    TROZuCTe& Owner() const { return FOwner; }
    TCTeStatusServico& StatusServico() { return FStatusServico; }

private:
    TROZuCTe& FOwner;
    TCTeStatusServico FStatusServico;
};

}  // namespace cte
