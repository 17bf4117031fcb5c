// The GTV-e (model 64) groups of the CT-e writer: origin and destination addresses and the detail detGTV,
// written after the parties in place of the values, taxes and normal content.
#include "fiscal/cte/pcteCTeCampos_gtve.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"

namespace cte {

// The street decides, as held: an address without it is not written.
void TCTeW::GerarOrigem() {
    if (!CTe.origem.xLgr.empty()) GerarEnderecoSemPais(layout::origem, CTe.origem);
}

void TCTeW::GerarDestino() {
    if (!CTe.destino.xLgr.empty()) GerarEnderecoSemPais(layout::destino, CTe.destino);
}

void TCTeW::GerarDetGTV() {
    namespace L = layout::detGTV;
    const TdetGTV& det = CTe.detGTV;
    Abrir(Gerador, L::Grupo);
    wLista(Gerador, L::infEspecie, det.infEspecie, [&](const auto& especie) {
        Gerador.wCampo(L::tpEspecie, EspecieCTeToStr(especie.tpEspecie));
        Gerador.wCampo(L::vEspecie, especie.vEspecie);
        Gerador.wCampo(L::tpNumerario, NumerarioCTeToStr(especie.tpNumerario));
        Gerador.wCampo(L::xMoedaEstr, especie.xMoedaEstr);
    });
    Gerador.wCampo(L::qCarga, det.qCarga);
    wLista(Gerador, L::infVeiculo, det.infVeiculo, [&](const auto& veiculo) {
        Gerador.wCampo(L::placa, veiculo.placa);
        Gerador.wCampo(L::UF, veiculo.UF);
        Gerador.wCampo(L::RNTRC, veiculo.RNTRC);
    });
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
