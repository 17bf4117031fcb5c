#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

class TConfiguracoes;
class TGeradorOpcoes;
class TROZuDFe;

// One SOAP 1.2 call to a tax authority's web service, the base of every service class (status, reception,
// receipt, query, events, ...). Executar runs the steps in a fixed order: find the endpoint, service namespace
// and action (DefinirURL, DefinirServicoEAction), build the request (DefinirDadosMsg), wrap it in the envelope,
// save the request files, transmit (the owner's OnTransmit hook, else its payment integrator, else the
// facade's HTTPS send; OnTransmitError may ask for a retry), read the reply (TratarResposta), log it and save
// the reply files, and close with EncerrarServico. Descendants supply the document-specific steps and their
// ClassName; the steps the base cannot do raise "<step> não implementado para: <class>".
//
// Files, when the switches are on, go into Arquivos.PathSalvar through the owner's Gravar (written whole or not
// at all): <yyyymmddhhnnss>-<ArqEnv>.xml and -<ArqEnv>-soap.xml for the request, the same with ArqResp for the
// reply (the request and the reply each take their own time); names are reduced to safe characters.
//
// Every failure goes through the owner's GerarException: raised as VIVOvOVaRuruvizir, or Executar returns false
// when the owner's log hook handled it; a request that could not be signed is never sent. The owner must outlive
// the service; one call at a time.
class TDFeWebService {
public:
    explicit TDFeWebService(TROZuDFe& AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    static constexpr const char* SoapEnvelopeAtributtesPadrao =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";

    std::string SoapVersion = "soap12";
    std::string SoapEnvelopeAtributtes = SoapEnvelopeAtributtesPadrao;
    std::string HeaderElement = "nfeCabecMsg";  // empty: the envelope has no header
    std::string BodyElement = "nfeDadosMsg";
    std::string CabMsg;
    std::string DadosMsg;      // the request (body content)
    std::string EnvelopeSoap;  // the whole envelope as sent
    std::string RetornoWS;     // the raw reply
    std::string RetWS;         // the reply's payload, cut out by the descendant
    std::string Msg;           // summary of the result, by the descendant
    std::string URL;
    std::string VersaoServico;  // sent as versaoDados
    std::string ArqEnv;         // suffix of the request files; empty: not saved
    std::string ArqResp;        // suffix of the reply files; empty: not saved
    std::string Servico;        // SOAP namespace, default namespace of the header and body elements
    std::string SoapAction;     // "*": the service has none
    std::string MimeType;       // empty: the facade's "application/soap+xml; charset=utf-8"
    std::string AuthorizationHeader;

    // The name used in log lines and error texts; each service class returns its own.
    virtual std::string ClassName() const { return "TDFeWebService"; }

    // Empties DadosMsg, RetornoWS, RetWS and Msg, and clears the owner's integrator when one is attached.
    virtual void Clear();
    // The whole call; the result of TratarResposta (false otherwise only when the log hook handled a failure).
    virtual bool Executar();

    // The writer options of a request from the owner's settings (alert format, accents, blanks, indentation,
    // line-break text, time zone). Every service calls it before generating its request.
    void ConfigurarOpcoesGerador(TGeradorOpcoes& Opcoes) const;
    // The owner's namespace + "/wsdl/"; services append their name to form Servico.
    virtual std::string ObterNameSpaceWSDL();

protected:
    virtual void RegistrarLog(const std::string& Texto, bool Exibir = false);
    virtual void GerarExcecao(const std::string& Texto, const std::exception* E = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirParamsIntegrador();
    virtual void MontarEnvelopeSoap();
    virtual void GravarRequisicao();
    virtual void TransmitirEnvelope();
    virtual bool TratarResposta();
    virtual void GravarResposta();
    virtual void EncerrarServico() {}
    // For TratarResposta: an empty RetWS raises "Erro ao obter resposta do webservice." (with CR LF and the raw
    // reply when there is one); one the safe-parse check refuses (a document type declaration, more than
    // TamanhoMaximoRetorno bytes, no well-formed XML) raises its EROZuException "Resposta do webservice: ...".
    virtual void ChecarRetornoWS();
    // RetWS := the content of the reply element (prefix and letter case ignored); a content sent as escaped
    // text is decoded into XML. An empty or foreign reply raises "Erro ao obter resposta do webservice." with
    // the raw reply (ChecarRetornoWS).
    void LerRetorno(const std::string& ElementoRetorno);
    // The same with the first of the reply elements that is present.
    void LerRetorno(const std::vector<std::string>& ElementosRetorno);
    // DadosMsg := the signed text. A failure goes to GerarExcecao with MsgErro and the cause's message (also left
    // in Msg); when the log hook handles it, the call ends there: nothing is sent and Executar returns false.
    virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                 const std::string& infElement, const std::string& MsgErro,
                                 const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                                 const std::string& IdSignature = "");
    virtual std::string MontarTextoLog() { return ""; }
    // The texts of the log: each "%s" of Modelo replaced in order by the values; a date-time as
    // "DD/MM/YYYY hh:nn:ss" and empty when zero.
    static std::string FormatarTextoLog(const std::string& Modelo, const std::vector<std::string>& Valores);
    static std::string DataHoraLog(TDateTime DataHora);
    // The log of an event reply: layout version, environment code, application version, status and reason, and
    // with ComRegistro the reception time of its first registration.
    static std::string TextoLogEvento(const std::string& Versao, const std::string& TpAmb, const std::string& VerAplic,
                                      int CStat, const std::string& XMotivo, bool ComRegistro, TDateTime DhRegEvento);
    // The text in front of the cause when the transmission or the reply fails.
    virtual std::string MontarTextoErro(const std::exception& /*E*/) { return ""; }
    virtual std::string MontarCabecalhoSoap();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string MontarCUFSoap();
    // The current date and time as yyyymmddhhnnss.
    virtual std::string MontarPrefixoArquivo();

    TROZuDFe& FPDFeOwner;
    TConfiguracoes& FPConfiguracoes;

private:
    void VerificarValidadeCertificado();
    // The one transmission of a try, by the road that applies; HTTPResultCode and InternalErrorCode are those
    // the road reports.
    void TransmitirUmaVez(int& HTTPResultCode, int& InternalErrorCode);
    void TransmitirPeloIntegrador();
    void ConcluirResposta();
};
