#pragma once

// The MDF-e component: the document component of the cargo manifest. It owns its configuration, the manifest
// list, the event request and the MDF-e web services, and refers to (does not own) a printing component and a
// mail sender; either of those may be destroyed first, which clears the reference.
//
// It names what the shared infrastructure needs of the MDF-e: model and namespace, the services-table lookups of
// the MDF-e services, the schema files, the QR-code and query addresses and the classes of the authority's
// reply codes. Lookup and certificate failures raise VIVOvOVaRuruvizir; the MDF-e's own refusals raise
// EROZuMDFeException. Not thread-safe: every operation runs on the caller's thread.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/mdfe/ROZuMDFeConfiguracoes.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/xml/ROZuException.h"

namespace mdfe {

class TROZuMDFeDAMDFeClass;

// The exception of the MDF-e component and its manifests.
class EROZuMDFeException : public VIVOvOVaRuruvizir {
public:
    using VIVOvOVaRuruvizir::VIVOvOVaRuruvizir;
};

class TROZuMDFe : public TROZuDFe {
public:
    TROZuMDFe();
    ~TROZuMDFe() override;

    TConfiguracoesMDFe& Configuracoes() const { return static_cast<TConfiguracoesMDFe&>(TROZuDFe::Configuracoes()); }

    // The printing component, linked both ways: setting either side sets the other, and clearing or destroying
    // either side clears the other.
    TROZuMDFeDAMDFeClass* DAMDFE() const { return FDAMDFE; }
    void SetDAMDFE(TROZuMDFeDAMDFeClass* AValue);
    // The printing component: EROZuMDFeException "Componente DAMDFE não associado." without one.
    TROZuMDFeDAMDFeClass& DAMDFEAssociado() const;

    TManifestos& Manifestos() { return FManifestos; }
    const TManifestos& Manifestos() const { return FManifestos; }
    TEventoMDFe& EventoMDFe() { return FEventoMDFe; }
    TWebServices& WebServices() { return FWebServices; }

    TStatusROZuMDFe Status() const { return FStatus; }
    // Stores a different value and then fires OnStatusChange; the same value changes nothing.
    void SetStatus(TStatusROZuMDFe stNewStatus);

    // Sends the one loaded manifest: signs and validates it, then sends it through WebServices.Envia (a batch is
    // polled until processed; ASincrono sends it alone, gzip-packed). With Imprimir and a printing component, a
    // confirmed manifest is printed afterwards. No manifest, or more than one, is refused through GerarException
    // before anything is signed (false when handled); failures of signing and validation pass through; the send's
    // own refusals go through GerarException (false when handled).
    bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = false);
    bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = false);
    // Consults AChave (the list is emptied once the key passed its check), or every loaded manifest when it is
    // empty: the reply is applied to the manifest of its key, and with AExtrairEventos the events are written to
    // files (WebServices.Consulta). True once the authority answered, whatever its status (callers read
    // Consulta.cStat); false when a failure was handled by the log hook. Neither a manifest nor a key: refused
    // with "ERRO: Nenhum MDF-e ou Chave Informada!".
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    // The manifests not closed of the issuer ACNPJCPF (WebServices.ConsultaMDFeNaoEnc): true for an answer 111 or
    // 112, with the keys in WebServices.ConsMDFeNaoEnc.InfMDFe; any other answer goes through GerarException with
    // the authority's reason (false when handled).
    bool ConsultarMDFeNaoEnc(const std::string& ACNPJCPF);

    // The documents and events of the party ACNPJCPF after AultNSU, or the one of ANSU, from the distribution
    // (WebServices.DistribuicaoDFe, which writes them to the download folders). True for an answer 137 or 138; any
    // other answer goes through GerarException with the authority's reason (false when handled).
    bool DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU);
    // Not offered by the authority: always refused.
    bool DistribuicaoDFePorChaveMDFe(const std::string& ACNPJCPF, const std::string& AchMDFe);

    // --- Events (ROZuMDFe_eventos.cpp) ---

    // Sends the one queued event under lot idLote (WebServices.EnvEvento): true when the authority registered it;
    // any other answer goes through GerarException with its reason (false when handled). Before that the event
    // takes sequence 1 when it has none and the configured environment and, when manifests are loaded, from the
    // manifest of its key (the first one when it has no key; "Não existe MDFe com a chave [<key>] carregado" when
    // none matches) its key and CNPJ when missing; a cancellation without protocol takes the manifest's, else the
    // one a consult of its key finds. No event, or more than one, is refused through GerarException.
    bool EnviarEvento(int64_t idLote);
    // Cancels every loaded manifest: consults it, then sends its cancellation dated now in the configured state's
    // zone, with the consult's protocol and AJustificativa, under lot ALote. A consult answered with a status
    // that is neither processed, cancelled nor closed, and a failed cancellation, raise EROZuException with the
    // authority's reason, else the failure's own text; false when the log hook handled a failure. No manifest:
    // refused with "ERRO: Nenhum MDF-e Informado!".
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    // Print or save as PDF the queued events through the printing component; EROZuMDFeException "Componente
    // DAMDFE não associado." without one.
    void ImprimirEvento();
    void ImprimirEventoPDF();
    // Replaces the stream's content with the event request XML (UTF-8), generated first when it has not been.
    bool GravarStream(std::stringstream& AStream);
    // Mails the first queued event with its PDF (which needs the printing component) and the files of Anexos. A
    // registered event goes as its processed event "<Id digits>-procEventoMDFe.xml", as the event service saved
    // it; one not registered yet as its request "<Id digits>-ped-eve.xml". No event queued: refused with "ERRO:
    // Nenhum Evento adicionado ao Lote".
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const TStringList* sMensagem = nullptr, const TStringList* sCC = nullptr,
                           const TStringList* Anexos = nullptr, const TStringList* sReplyTo = nullptr);

    // The shared mail operation with Status stMDFeEmail while it runs (idle again also after a failure).
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     std::istream* StreamMDFe = nullptr, const std::string& NomeArq = "",
                     const TStringList* sReplyTo = nullptr) override;

    // --- Names, services, schemas and URLs (ROZuMDFe_suporte.cpp) ---

    std::string GetNomeModeloDFe() override;  // "MDFe"
    std::string GetNameSpaceURI() override;
    // The schema base name of an MDF-e service ("MDFe", "EventoMDFe"...); '' for a name that is no MDF-e service.
    std::string SchemaDoServico(const std::string& NomeServico) override;

    using TROZuDFe::LerServicoDeParams;
    using TROZuDFe::LerVersaoDeParams;
    // Address and version of an MDF-e service at the configured state and environment; Versao starts from
    // Geral.VersaoDF. Raises the lookup's failure.
    void LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL);
    // The version of an MDF-e service at the configured state, as "0.00" with ".".
    std::string LerVersaoDeParams(TLayOutMDFe LayOutServico);

    // schMDFe for a manifest; for an event the schema of its kind (schErro for a kind that is no MDF-e event);
    // schMDFe for a text with neither group.
    TSchemaMDFe IdentificaSchema(const std::string& AXML);
    // The modal schema of the text's infModal group, by its exact opening tag (<rodo>, <aereo>, <aquav>,
    // <ferrov>); schErro when none, also for a tag with attributes.
    TSchemaMDFe IdentificaSchemaModal(const std::string& AXML);
    TSchemaMDFe IdentificaSchemaEvento(const std::string& AXML);  // always schErro
    // The element of a modal schema ("rodo", "aereo", "aquav", "ferrov"); '' for any other schema.
    static std::string GrupoModal(TSchemaMDFe SchemaModal);
    // The full name of the schema file of a service (the exact version, else the highest below it); '' for a
    // service without schema. A folder without schema files raises.
    std::string GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico);
    // PathSchemas + the schema name + "_v0.00.xsd", not searched; '' for version 0.
    std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico);

    // The national query page ("URL-ConsultaMDFe" of the state's section; Versao is not part of the lookup).
    std::string GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao = 0);
    // The QR code of a manifest: the state's address with chMDFe (the key's digits) and tpAmb, signed with the
    // certificate in contingency ("&sign=" + Base64 of the RSA-SHA1 signature of the key digits).
    std::string GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                             const std::string& AChaveMDFe, double Versao = 0);

    static bool cStatConfirmado(int AValue);
    static bool cStatProcessado(int AValue);
    static bool cStatCancelado(int AValue);

    // The MDF-e has no contingency key: always ''.
    static std::string GerarChaveContingencia(const TMDFe& FMDFe);

protected:
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    bool DistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& ANSU);
    // The consult of one key; false as the consult service returns it.
    bool ConsultarChave(const std::string& AChave);
    // Fills what the event leaves out from the loaded manifests; false when a refusal was handled.
    bool CompletarEvento(TInfEvento& Evento);

    TManifestos FManifestos;
    TEventoMDFe FEventoMDFe;
    TWebServices FWebServices;
    TROZuMDFeDAMDFeClass* FDAMDFE = nullptr;
    TStatusROZuMDFe FStatus = stMDFeIdle;
};

}  // namespace mdfe
