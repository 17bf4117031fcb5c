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

    // Sends the loaded documents in one lot: at most 50, or 1 when synchronous.
    bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = false);
    bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = false);
    // Queries AChave, or every loaded document when it is empty.
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    // Cancels every loaded document.
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    // Sends the queued events: at least 1, at most 20.
    bool EnviarEvento(int64_t idLote);
    // Not offered by the authority: always refused.
    bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchCTe);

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

    // "CTe", "CTeOS" or "GTVe", by Geral.ModeloDF.
    std::string GetNomeModeloDFe() override;

protected:
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    TROZuCTeDACTEClass& DACTEAssociado();
    // Raised by the operations whose web-service step is not available in this build.
    [[noreturn]] void ServicoIndisponivel(const std::string& Operacao);

    TConhecimentos FConhecimentos;
    TEventoCTe FEventoCTe;
    TinutCTe FInutCTe;
    TWebServices FWebServices;
    TROZuCTeDACTEClass* FDACTE = nullptr;
    TStatusROZuCTe FStatus = stCTeIdle;
};

}  // namespace cte
