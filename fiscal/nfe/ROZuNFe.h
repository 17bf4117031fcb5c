#pragma once

// The NF-e component: the document component of the NF-e and NFC-e. It owns its configuration, the invoice list,
// the correction-letter holder, the event and inutilization requests and the NF-e web services, and refers to
// (does not own) a printing component and a mail sender; either of those may be destroyed first, which clears
// the reference.
//
// Refusals go through GerarException: the text is logged with "ERRO: " in front and raised as
// VIVOvOVaRuruvizir, unless the log hook marks it handled. The services' own checks raise EROZuNFeException. Not
// thread-safe: every operation runs on the caller's thread.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/nfe/ROZuNFeConfiguracoes.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnInutNFe.h"
#include "fiscal/xml/ROZuException.h"

namespace nfe {

class TROZuDFeDANFeReport;

// The exception of the NF-e component's services and printing component.
class EROZuNFeException : public VIVOvOVaRuruvizir {
public:
    using VIVOvOVaRuruvizir::VIVOvOVaRuruvizir;
};

// The correction letters to send: an event batch of its own.
struct TCartaCorrecao {
    TEventoNFe CCe;
};

class TROZuNFe : public TROZuDFe {
public:
    TROZuNFe();
    ~TROZuNFe() override;

    TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TROZuDFe::Configuracoes()); }

    // The printing component, linked both ways: setting either side sets the other, and clearing or destroying
    // either side clears the other.
    TROZuDFeDANFeReport* DANFE() const { return FDANFE; }
    void SetDANFE(TROZuDFeDANFeReport* AValue);

    TNotasFiscais& NotasFiscais() { return FNotasFiscais; }
    const TNotasFiscais& NotasFiscais() const { return FNotasFiscais; }
    TCartaCorrecao& CartaCorrecao() { return FCartaCorrecao; }
    TEventoNFe& EventoNFe() { return FEventoNFe; }
    TinutNFe& InutNFe() { return FInutNFe; }
    TWebServices& WebServices() { return FWebServices; }

    // Signs, validates and sends the invoice list as batch ALote (WebServices.Envia), then prints every confirmed
    // NF-e when Imprimir is on and a printing component is attached. Before anything is signed, an empty list,
    // more than 50 NF-e or a batch number that is not 1 to 15 digits go through GerarException: raised, or false
    // when the log hook handled it.
    bool Enviar(int64_t ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(const std::string& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);

    // Queries the NF-e of the key AChave (checked before the list is emptied; the list then holds nothing), or,
    // without a key, each loaded NF-e in turn; AExtrairEventos saves the events of each reply. Neither a list nor
    // a key goes through GerarException. True once answered, whatever the answer (read Consulta().cStat()); false
    // after a failure the log hook handled.
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    // Cancels each loaded NF-e: queries it (an answer that is not processed or cancelled raises its reason),
    // then sends its cancellation with the query's protocol, dated now in the configured state's zone, as batch
    // ALote. An event the authority did not register raises its xMotivo, else the failure's own text. No NF-e
    // goes through GerarException.
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    // Sends the correction letters of CartaCorrecao as batch idLote (EnviarEvento).
    bool EnviarCartaCorrecao(int64_t idLote);
    // Sends the queued events of EventoNFe as batch idLote. Each gets sequence 1 when it has none and the
    // configured environment; with NF-e loaded it must name one of them (or none: the first), and takes from it
    // what it leaves out: the issuer's document, the key and, for a cancellation, the protocol (queried when the
    // NF-e has none). No event, more than 20, a key not loaded or a batch not processed go through
    // GerarException: raised, or false when the log hook handled it.
    bool EnviarEvento(int64_t idLote);

    TStatusROZuNFe Status() const { return FStatus; }
    // Stores a different value and then fires OnStatusChange; the same value changes nothing.
    void SetStatus(TStatusROZuNFe stNewStatus);

    // The shared mail operation with Status stNFeEmail while it runs (idle again also after a failure).
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     std::istream* StreamNFe = nullptr, const std::string& NomeArq = "",
                     const TStringList* sReplyTo = nullptr) override;

    // Voids a range of numbers of the configured model through WebServices.Inutiliza: its result, false only
    // when the log hook handled a refusal. Failures are raised by the service set.
    bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);

    // Asks for, lists or revokes an NFC-e security code (WebServices.AdministrarCSCNFCe); a refusal goes through
    // GerarException with its reason: raised, or false when the log hook handled it.
    bool AdministrarCSC(const std::string& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                        const std::string& ACodigoCSC);
    // Downloads the documents that concern ACNPJCPF (WebServices.DistribuicaoDFe): one NSU when ANSU is given, else
    // the key AchNFe, else those after AultNSU. A reply other than 137 or 138 goes through GerarException with its
    // reason: raised, or false when the log hook handled it.
    bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                         const std::string& ANSU, const std::string& AchNFe);
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe);

    // Print or save as PDF the queued events, or the inutilization, through the printing component (no NF-e
    // argument); EROZuNFeException "Componente DANFE não associado." without one.
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    // Replaces the stream's content with the event request XML (UTF-8), generated first when it has not been.
    bool GravarStream(std::stringstream& AStream);
    // Mails the first queued event with its PDF (which needs the printing component) and the files of Anexos.
    // A registered event goes as its processed event "<Id digits>-procEventoNFe.xml", as the event service saved
    // it; one not registered yet as its request "<Id digits>-ped-eve.xml". No event queued: refused with
    // "ERRO: Nenhum Evento adicionado ao Lote".
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const TStringList* sMensagem = nullptr, const TStringList* sCC = nullptr,
                           const TStringList* Anexos = nullptr, const TStringList* sReplyTo = nullptr);

    using TROZuDFe::LerServicoDeParams;
    using TROZuDFe::LerVersaoDeParams;
    // Address, version and (when the table names them) service and SOAP action of an NF-e service: model by
    // Geral.ModeloDF, the section of the contingency authorizer under teSVCAN and teSVCRS (else the configured
    // state), the configured environment; Versao starts from Geral.VersaoDF. Raises the lookup's failure.
    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                            std::string& SoapAction);
    // The version of an NF-e service at the configured state (also under contingency), as "0.00" with ".".
    std::string LerVersaoDeParams(TLayOut LayOutServico);

    // "NFCe" or "NFe", by Geral.ModeloDF.
    std::string GetNomeModeloDFe() override;
    std::string GetNameSpaceURI() override;
    // The schema name of an NF-e service ("consStatServ", "envEvento"...); '' for a name that is no NF-e service.
    std::string SchemaDoServico(const std::string& NomeServico) override;

    // Which schema a document, cancellation, inutilization or event text is: an event by its trimmed tpEvento.
    TSchemaNFe IdentificaSchema(const std::string& AXML);
    // The full name of the schema file of a service (the exact version, else the highest below it); '' for a
    // service without schema. A folder without schema files raises.
    std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    // PathSchemas + the event's schema prefix (+ the model name for EPEC) + "_v0.00.xsd", not searched; '' for
    // version 0.
    std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);

    // --- NFC-e addresses and the contingency key ---

    // The QR-code version in use: veqr000 for layouts up to 3.10; for 4.00 the given one, at least veqr100.
    static TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML);
    // The consultation address of the services table (model "NFCe") for the state, environment and the QR-code
    // version in use for the layout Versao.
    std::string GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao);
    // The address the NFC-e's QR code holds: the table's "URL-QRCode" with the key, environment and (up to
    // version 1) recipient, emission, values and digest, the security-code identifier and the SHA-1 hash of
    // those with the security code. EROZuNFeException "CSC não informado" without a security code.
    std::string GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                             const std::string& Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                             Currency ValorTotalICMS, const std::string& DigestValue, double Versao);
    // The 36 digits printed on security paper in contingency: state, emission form, recipient, value, ICMS
    // flags, day and a modulo-11 check digit (0 when the first 35 are not all digits).
    static std::string GerarChaveContingencia(const TNFe& FNFe);

    static bool CstatConfirmada(int AValue);
    static bool CstatProcessado(int AValue);
    static bool CstatCancelada(int AValue);
    // Whether the layout sends by authorization (3.10 and 4.00); an NFC-e of 3.10 only outside state 13.
    static bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo);

protected:
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    // Runs the query of one key: true when the authority answered it processed or cancelled.
    bool ConsultarChave(const std::string& AChave);
    // Fills what a queued event leaves out before it is sent; false after a handled refusal.
    bool CompletarEvento(TInfEvento& Evento);
    TROZuDFeDANFeReport& DANFEAssociado();

    TNotasFiscais FNotasFiscais;
    TCartaCorrecao FCartaCorrecao;
    TEventoNFe FEventoNFe;
    TinutNFe FInutNFe;
    TWebServices FWebServices;
    TROZuDFeDANFeReport* FDANFE = nullptr;
    TStatusROZuNFe FStatus = stIdle;
};

}  // namespace nfe
