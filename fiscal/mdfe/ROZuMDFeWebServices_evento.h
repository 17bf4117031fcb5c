#pragma once

// The reception of MDF-e events (cancellation, closing, driver inclusion, DF-e inclusion, operation payment,
// service confirmation and payment change). The component's event request holds exactly one event: a copy of it
// is written as eventoMDFe (the writer puts out only the detail fields of the event's kind), signed on infEvento
// with the company certificate, checked against the event schema and its detail group against the schema of its
// kind, and sent alone, without a batch element, to the event service of the key's state in the event's
// environment.
//
// The event gets its identifier Id. Executar is true when the authority registered it (135, or 136 without link);
// then the reply's result of the event's key fills RetInfEvento (a result naming another key is passed over), and
// the processed event (procEventoMDFe: the signed request and that result, kept as written) becomes its XML and,
// with Arquivos.Salvar on, the file "<Id digits>-procEventoMDFe.xml" in the event folder of its kind. Any other
// reply returns false with the reason in Msg and leaves the event as it was. No event, or more than one, is
// refused through the component's error exit before anything is signed; a schema failure raises
// EROZuMDFeException "Falha na validação dos dados do Evento: " with the validator's text before anything is sent;
// signing and transport failures go through the component's error exit. Files "<idLote>-ped-eve.xml" and
// "<idLote>-eve.xml".

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/mdfe/ROZuMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"

namespace mdfe {

// The component sends one event per request: with none, or more than one, the refusal goes through the
// component's error exit (false when its log hook handled it).
inline constexpr int MaximoEventosMDFe = 1;

class TMDFeEnvEvento : public TMDFeWebService {
public:
    // The event request must outlive the service; it is not owned.
    TMDFeEnvEvento(TROZuMDFe& AOwner, TEventoMDFe& AEvento);
    ~TMDFeEnvEvento() override;

    std::string ClassName() const override { return "TMDFeEnvEvento"; }
    // Empties the reply; idLote stays.
    void Clear() override;
    bool Executar() override;

    int64_t idLote = 0;

    // Of the last reply.
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    const TRetEventoMDFe& EventoRetorno() const { return *FEventoRetorno; }

    // The event folder of the kind of the event for CNPJ and IE.
    std::string GerarPathEvento(const std::string& CNPJ, const std::string& IE = "");

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarPrefixoArquivo() override;

private:
    TInfEventoCollectionItem& Evento() { return FEvento.Evento[0]; }
    void Validar();
    void AplicarRegistro(const TRetInfEvento& Registro);

    TEventoMDFe& FEvento;
    int FcStat = 0;
    std::string FxMotivo;
    TpcnTipoAmbiente FTpAmb = taProducao;
    std::unique_ptr<TRetEventoMDFe> FEventoRetorno;
};

}  // namespace mdfe
