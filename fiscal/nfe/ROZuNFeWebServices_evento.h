#pragma once

// The reception of NF-e events in batches (envEvento): correction letter, cancellation and cancellation by
// substitution, the recipient's manifestation, EPEC, storage-term extension and its cancellation, delivery proof
// and its cancellation, the interested party. The queued events of the component's event request go, in queue
// order, in one batch: a copy of each is written, every evento is signed on its infEvento with the company
// certificate, the batch is checked against the event schema and every detail against the schema of its kind,
// and the batch is sent to the state of the first event's key (the contingency authorizer under teSVCAN and
// teSVCRS), or to the national environment for the kinds the states do not receive.
//
// Each queued event gets its identifier id. Executar is true when the batch was processed (128); any other answer
// returns false with the reason in Msg. An event takes the result of its own key, kind and sequence (none: its
// RetInfEvento stays empty); a registration (135, 136 or 155) leaves the processed event (procEventoNFe: the
// signed request and the registration) as its XML and, with Arquivos.Salvar on, the file
// "<id digits>-procEventoNFe.xml" in the event folder. A kind without a detail schema, or a batch or detail that
// fails its schema, raises EROZuNFeException before anything is sent; when the schemas folder lacks the detail
// file of a kind, that check is left out with a log line naming the file. Signing and transport failures go
// through the component's error exit. Files "<idLote>-ped-eve.xml" and "<idLote>-eve.xml".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"

namespace nfe {

class TNFeEnvEvento : public TNFeWebService {
public:
    // The event request must outlive the service; it is not owned.
    TNFeEnvEvento(TROZuNFe& AOwner, TEventoNFe& AEvento);
    ~TNFeEnvEvento() override;

    std::string ClassName() const override { return "TNFeEnvEvento"; }
    // Empties the reply; idLote stays.
    void Clear() override;

    int64_t idLote = 0;

    // Of the last reply.
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const TRetEventoNFe& EventoRetorno() const { return *FEventoRetorno; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;
    std::string MetodoIntegrador() const override { return "RecepcaoEvento"; }
    // The method's parameters and, for a cancellation, those of the first loaded NF-e.
    void DefinirParamsIntegrador() override;

private:
    // Writes the batch with the queued events; their texts, unsigned, in order.
    std::vector<std::string> GerarLote(std::string& Cabecalho);
    void Validar(const std::vector<std::string>& Eventos);
    // The result of the reply for the queued event; null when none names its key, kind and sequence.
    TRetInfEvento* RegistroDoEvento(const TInfEvento& Evento, size_t& Posicao);
    void AplicarRegistro(size_t Indice, TInfEventoCollectionItem& Evento, TRetInfEvento& Registro, size_t Posicao);

    TEventoNFe& FEvento;
    std::vector<std::string> FAssinados;  // the signed evento of each queued event, in order
    int FcStat = 0;
    std::string FxMotivo;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};

}  // namespace nfe
