#pragma once

// The CT-e component: the document component of the CT-e, CT-e OS and GTV-e. It owns its configuration, the
// document list, the event and inutilization requests and the CT-e web services, and refers to (does not own)
// a printing component and a mail sender; either of those may be destroyed first, which clears the reference.
//
// Refusals go through GerarException: the text is logged with "ERRO: " in front and raised as
// VIVOvOVaRuruvizir, unless the log hook marks it handled, in which case the operation returns false and does
// nothing more. A missing printing component raises EROZuCTeException. Not thread-safe: every operation runs on
// the caller's thread.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "fiscal/cte/ROZuCTeConfiguracoes.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteInutCTe.h"
#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/xml/ROZuException.h"

namespace cte {

class TROZuCTeDACTEClass;

// The exception of the CT-e component and its documents.
class EROZuCTeException : public VIVOvOVaRuruvizir {
public:
    using VIVOvOVaRuruvizir::VIVOvOVaRuruvizir;
};

class TROZuCTe : public TROZuDFe {
public:
    TROZuCTe();
    ~TROZuCTe() override;

    TConfiguracoesCTe& Configuracoes() const { return static_cast<TConfiguracoesCTe&>(TROZuDFe::Configuracoes()); }

    // The printing component, linked both ways: setting either side sets the other, and clearing or destroying
    // either side clears the other.
    TROZuCTeDACTEClass* DACTE() const { return FDACTE; }
    void SetDACTE(TROZuCTeDACTEClass* AValue);

    TConhecimentos& Conhecimentos() { return FConhecimentos; }
    const TConhecimentos& Conhecimentos() const { return FConhecimentos; }
    TEventoCTe& EventoCTe() { return FEventoCTe; }
    TinutCTe& InutCTe() { return FInutCTe; }
    TWebServices& WebServices() { return FWebServices; }

    TStatusROZuCTe Status() const { return FStatus; }
    // Stores a different value and then fires OnStatusChange; the same value changes nothing.
    void SetStatus(TStatusROZuCTe stNewStatus);

    // Sends the loaded documents in one lot (at most 50, or 1 when synchronous): signs and validates them, then
    // sends a CT-e OS alone, or the CT-e and GTV-e through WebServices.Envia (a lot is polled until processed).
    // With Imprimir and a printing component, every confirmed document is printed afterwards. Failures of the
    // steps pass through; the send's own refusals go through GerarException (false when handled).
    bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = false);
    bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = false);
    // Queries AChave (the list is emptied once the key passed its check), or every loaded document when it is
    // empty; the reply is applied to the document of its key, and with AExtrairEventos the events are written
    // to files (WebServices.Consulta). True once the authority answered, whatever its status (callers read
    // Consulta.cStat); false when a failure was handled by the log hook.
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    // Cancels every loaded document: queries it, then sends its cancellation with the query's protocol and the
    // justification under lot ALote. A query answered with a status that is neither processed nor cancelled,
    // and a failed cancellation, raise EROZuException with the authority's reason, else the failure's own text;
    // false when the log hook handled a failure.
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    // Sends the queued events (at least 1, at most 20) under lot idLote, one request each, stopping at the first
    // that is not registered (WebServices.EnvEvento). Before that each event takes sequence 1 when it has none,
    // the configured environment, and from the loaded document of its key (the first one when it has no key;
    // "Não existe CTe com a chave [<key>] carregado" when none matches) its key and CNPJ when missing; a
    // cancellation without protocol takes the document's, else the one a query finds.
    bool EnviarEvento(int64_t idLote);
    // The documents and events of the party ACNPJCPF (state AcUFAutor) after AultNSU, or the one of ANSU, from the
    // national distribution (WebServices.DistribuicaoDFe, which writes them to the download folders). True for
    // an answer 137 or 138; any other answer goes through GerarException with the authority's reason (false when
    // handled), and failures of the service pass through.
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
    // Not offered by the authority: always refused.
    bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchCTe);
    // Voids a range of numbers of the configured model through WebServices.Inutiliza: its result, false only
    // when the log hook handled a refusal. Failures are raised by the service set.
    bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);

    // The shared mail operation with Status stCTeEmail while it runs (idle again also after a failure).
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     std::istream* StreamCTe = nullptr, const std::string& NomeArq = "",
                     const TStringList* sReplyTo = nullptr) override;
    // Mails the first queued event with its PDF (which needs the printing component) and the files of Anexos.
    // A registered event goes as its processed event "<Id digits>-procEventoCTe.xml"; one not registered yet
    // as its request "<Id digits>-ped-eve.xml". No event queued: refused with "ERRO: Nenhum Evento adicionado
    // ao Lote".
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const TStringList* sMensagem = nullptr, const TStringList* sCC = nullptr,
                           const TStringList* Anexos = nullptr, const TStringList* sReplyTo = nullptr);
    // Replaces the stream's content with the event request XML, generated first when it has not been.
    bool GravarStream(std::stringstream& AStream);

    // Print or save as PDF every queued event, or the inutilization request, through the printing component;
    // EROZuCTeException "Componente DACTE não associado." without one.
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();

    // --- Names, services, schemas, URLs and the contingency key ---

    // "CTe", "CTeOS" or "GTVe", by Geral.ModeloDF.
    std::string GetNomeModeloDFe() override;
    std::string GetNameSpaceURI() override;
    // The schema base name of a CT-e service ("CTe", "EventoCTe"...); '' for a name that is no CT-e service.
    std::string SchemaDoServico(const std::string& NomeServico) override;

    // The services-table place of the configured emission form: "SVC-AN", "SVC-RS" or "SVC-SP" for the
    // contingency forms, the contingency authorizer of the configured state for EPEC ('' for a code that is
    // no state), the configured state otherwise.
    std::string UFAutorizadora();
    using TROZuDFe::LerServicoDeParams;
    using TROZuDFe::LerVersaoDeParams;
    // Address and version of a CT-e service at the authorizer of the emission form; Versao starts from
    // Geral.VersaoDF. Raises the lookup's failure.
    void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL);
    // The version of a CT-e service at the configured state, as "0.00" with ".".
    std::string LerVersaoDeParams(TLayOutCTe LayOutServico);

    // Which schema a document, inutilization or event text is; schErro when none.
    TSchemaCTe IdentificaSchema(const std::string& AXML);
    // The modal schema of the text's infModal group: the first of rodo, rodoOS, aereo, aquav, duto, ferrov and
    // multimodal found; schErro when none.
    TSchemaCTe IdentificaSchemaModal(const std::string& AXML);
    TSchemaCTe IdentificaSchemaEvento(const std::string& AXML);
    // The full name of the schema file of a service (the exact version, else the highest below it); '' for a
    // service without schema. A folder without schema files raises.
    std::string GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
    // PathSchemas + the schema name + "_v0.00.xsd", not searched; '' for version 0.
    std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico);

    // The query page of a state (Versao is not part of the lookup).
    std::string GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao = 0);
    // The QR code of a CT-e: the state's (or contingency authorizer's) address with chCTe and tpAmb, signed
    // with the certificate for EPEC and FS-DA ("&sign=" + Base64 of the RSA-SHA1 signature of the key digits).
    std::string GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                             const std::string& AChaveCTe, double Versao = 0);

    static bool cStatConfirmado(int AValue);
    static bool cStatProcessado(int AValue);
    static bool cStatCancelado(int AValue);

    // The 36-digit key of a CT-e issued on security paper (FS-DA): taker's state and document, emission form,
    // service value, ICMS indicators and day, with a modulo-11 digit. A payer "outros" without document gives
    // the shorter text without state and document, with digit 0. Reads only its argument.
    static std::string GerarChaveContingencia(const TCTe& FCTe);

protected:
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    TROZuCTeDACTEClass& DACTEAssociado();
    // Runs the query of one key: true when the authority answered it processed or cancelled.
    bool ConsultarChave(const std::string& AChave);
    // Fills what a queued event leaves out before it is sent; false after a handled refusal.
    bool CompletarEvento(TInfEvento& Evento);
    bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                         const std::string& ANSU, const std::string& AchCTe);

    TConhecimentos FConhecimentos;
    TEventoCTe FEventoCTe;
    TinutCTe FInutCTe;
    TWebServices FWebServices;
    TROZuCTeDACTEClass* FDACTE = nullptr;
    TStatusROZuCTe FStatus = stCTeIdle;
};

}  // namespace cte
