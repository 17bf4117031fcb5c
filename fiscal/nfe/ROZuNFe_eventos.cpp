// The NF-e component's query and events: consulting keys, sending event batches, cancelling and correcting.

#include "fiscal/dfe/EventoDoDocumento.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"
#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// Prepares events in FEventoNFe and sends them as one batch, and consults keys through the one
// Consulta service. Cancelamento and EnviarCartaCorrecao replace whatever events the list held,
// then hand over to EnviarEvento, which sends the list as it stands. CompletarEvento is applied to
// the events on the way, drawing on the loaded NF-e or on a query.
constexpr int MaximoEventos = 20;

// Registered, linked or not, or a cancellation out of term.
bool EventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

bool TROZuNFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
    TNFeConsulta& consulta = FWebServices.Consulta();
    return ConsultarDocumentos(
        *this, FNotasFiscais, consulta, AChave, AExtrairEventos,
        "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!",
        [&consulta](const std::string& Chave) { consulta.SetNFeChave(Chave); },
        [this](const std::string& Chave) { return ConsultarChave(Chave); });
}

bool TROZuNFe::ConsultarChave(const std::string& AChave) {
    TNFeConsulta& consulta = FWebServices.Consulta();
    consulta.SetNFeChave(AChave);
    return consulta.Executar();
}

// A processed batch may still have refused the cancellation: its registration is checked after the send.
bool TROZuNFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
    TNFeConsulta& consulta = FWebServices.Consulta();
    // Evaluated at each call, so it may be used only once the event has been added; before the
    // send its reply fields hold no answer.
    const auto registro = [this]() -> const TRetInfEvento& { return FEventoNFe.Evento[0].RetInfEvento; };
    std::string chave;
    return CancelarDocumentos<EROZuNFeException>(
        *this, FNotasFiscais, "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!", consulta,
        [this](const std::string& Chave) { return ConsultarChave(Chave); },
        [&](const NotaFiscal& Nota) {
            // Key and protocol both come from the consultation, which must have run for this NF-e.
            // The key is kept outside the lambda for the error text below.
            chave = consulta.NFeChave();
            // Leaves the cancellation as the single event, which is what lets registro read index
            // 0.
            FEventoNFe.Evento.Clear();
            TInfEvento& evento = FEventoNFe.Evento.New().InfEvento;
            evento.CNPJ = Nota.NFe.Emit.CNPJCPF;
            evento.SetcOrgao(CodigoUFNoInicioDaChave(chave));
            evento.dhEvento = DataHoraFusoConfigurado(*this);
            evento.tpEvento = teCancelamento;
            evento.chNFe = chave;
            evento.detEvento.nProt = consulta.Protocolo();
            evento.detEvento.xJust = AJustificativa;
        },
        [&] { return EnviarEvento(ALote); }, [&] { return registro().xMotivo; },
        [&] {
            // 135, 136 and 155 end quietly. Any other status raises the authority's reason, or a
            // text naming the key when the reason is empty.
            if (EventoRegistrado(registro().cStat)) return;
            const std::string& motivo = registro().xMotivo;
            throw EROZuNFeException(motivo.empty() ? "Cancelamento da NF-e " + chave + " não registrado." : motivo);
        });
}

bool TROZuNFe::EnviarCartaCorrecao(int64_t idLote) {
    FEventoNFe.Evento.Clear();
    for (const TInfEventoCollectionItem& carta : FCartaCorrecao.CCe.Evento) {
        // The letters are copied, so what is completed during the send does not reach
        // FCartaCorrecao.
        TInfEvento& evento = FEventoNFe.Evento.New().InfEvento;
        evento = carta.InfEvento;
        // Set after the copy, so the event is a correction letter whatever type the source
        // carried.
        evento.tpEvento = teCCe;
        evento.detEvento.SetxCondUso(carta.InfEvento.detEvento.xCondUso());
    }
    return EnviarEvento(idLote);
}

bool TROZuNFe::EnviarEvento(int64_t idLote) {
    return EnviarEventosDoLote(*this, FEventoNFe.Evento, MaximoEventos, FWebServices.EnvEvento(), idLote,
                               [this](TInfEvento& Evento) { return CompletarEvento(Evento); });
}

bool TROZuNFe::CompletarEvento(TInfEvento& Evento) {
    return CompletarEventoPeloDocumento(
        *this, Configuracoes().WebServices().Ambiente, Evento, Evento.chNFe, Evento.CNPJ, FNotasFiscais, "NFe",
        [](const NotaFiscal& D) {
            // The issuer's CNPJ or CPF and the authorization protocol, in this order, as a loaded
            // NF-e supplies them.
            return std::pair{D.NFe.Emit.CNPJCPF, D.NFe.procNFe.nProt};
        },
        FWebServices.Consulta(), [this](const std::string& Chave) { return ConsultarChave(Chave); }, "carregada");
}

}  // namespace nfe
