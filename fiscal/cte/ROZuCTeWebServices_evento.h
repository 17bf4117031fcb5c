#pragma once

// The reception of CT-e events (cancellation, correction letter, EPEC, multimodal registration, service
// disagreement, GTV information, delivery receipt and its cancellation). Each queued event of the component's
// event request goes in a request of its own, in queue order: a copy of it is written as eventoCTe, signed on
// infEvento with the company certificate, checked against the event schema and its detail against the schema of
// its kind, and sent in an envelope of its own (prefix "soap" for a component of state 51, "soap12" otherwise) to
// the state's event service, or to the national one for EPEC and kinds without a service of their own.
//
// The queued event gets its identifier Id. A reply of 134, 135 or 136 is applied to the event: the first
// registration of its key fills RetInfEvento, and the processed event (procEventoCTe: the signed request and the
// registration) becomes its XML and, with Arquivos.Salvar on, the file "<Id digits>-procEventoCTe.xml" in the
// event folder of its kind. Executar is true when every event was answered so; it stops at the first other
// answer, returning false with the reason in Msg. A schema failure raises EROZuCTeException "Falha na validação
// dos dados do Evento: " with the validator's messages before anything is sent; signing and transport failures
// go through the component's error exit. Files "<idLote>-ped-eve.xml" and "<idLote>-eve.xml" for the first event,
// "<idLote>-<n>-ped-eve.xml" and "<idLote>-<n>-eve.xml" for the n-th after it.

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteRetEnvEventoCTe.h"

namespace cte {

class TCTeEnvEvento : public TCTeWebService {
public:
    // The event request must outlive the service; it is not owned.
    TCTeEnvEvento(TROZuCTe& AOwner, TEventoCTe& AEvento);
    ~TCTeEnvEvento() override;

    std::string ClassName() const override { return "TCTeEnvEvento"; }
    // Empties the reply; idLote stays.
    void Clear() override;
    // Sends the queued events one by one; an empty queue is refused through the component's error exit.
    bool Executar() override;

    int64_t idLote = 0;

    // Of the last reply.
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const TRetEventoCTe& EventoRetorno() const { return *FEventoRetorno; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void MontarEnvelopeSoap() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;

private:
    TInfEventoCollectionItem& EventoAtual() { return FEvento.Evento[FIndice]; }
    void Validar();
    void AplicarRegistro(TInfEventoCollectionItem& Evento, TRetInfEvento& Registro);
    // procEventoCTe of the request just sent and one registration of its reply.
    std::string TextoProcessado(const TRetInfEvento& Registro);
    std::string CaminhoEvento();

    TEventoCTe& FEvento;
    int FIndice = 0;  // the queued event of this request
    std::string FCNPJ;
    std::string FIE;
    int FcStat = 0;
    std::string FxMotivo;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::unique_ptr<TRetEventoCTe> FEventoRetorno;
};

}  // namespace cte
