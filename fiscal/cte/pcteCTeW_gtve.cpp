// The GTV-e (model 64) groups of the CT-e writer: origin and destination addresses and the detail detGTV,
// written after the parties in place of the values, taxes and normal content.
#include "fiscal/cte/pcteCTeCampos_gtve.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte {

namespace {

constexpr int32_t CodigoPaisBrasil = 1058;

std::string Fechamento(const layout::TGrupoLayout& Grupo) { return std::string("/") + Grupo.TAG; }

}  // namespace

void TCTeW::GerarOrigem() { GerarEnderecoGTV(layout::origem, CTe.origem); }

void TCTeW::GerarDestino() { GerarEnderecoGTV(layout::destino, CTe.destino); }

void TCTeW::GerarEnderecoGTV(const layout::TCamposEnderecoGTV& L, const TEnderEmit& Ender) {
    // The street decides, as held: an address without it is not written.
    if (Ender.xLgr.empty()) return;
    const TMunicipioUF municipio = AjustarMunicipioUF(Ender.cMun, Ender.xMun, Ender.UF, CodigoPaisBrasil);
    Gerador.wGrupo(L.Grupo.TAG, L.Grupo.ID);
    Gerador.wCampo(L.xLgr, Ender.xLgr);
    Gerador.wCampo(L.nro, Ender.nro);
    Gerador.wCampo(L.xCpl, Ender.xCpl);
    Gerador.wCampo(L.xBairro, Ender.xBairro);
    Gerador.wCampo(L.cMun, municipio.cMun);
    if (!MunicipioValido(Ender.cMun)) wInvalido(L.cMun);
    Gerador.wCampo(L.xMun, municipio.xMun);
    Gerador.wCampo(L.CEP, Ender.CEP);
    Gerador.wCampo(L.UF, municipio.UF);
    if (!UFValida(municipio.UF)) wInvalido(L.UF);
    Gerador.wCampo(L.fone, SomenteDigitos(Ender.fone));
    Gerador.wGrupo(Fechamento(L.Grupo));
}

void TCTeW::GerarDetGTV() {
    namespace L = layout::detGTV;
    const TdetGTV& det = CTe.detGTV;
    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    for (const auto& especie : det.infEspecie) {
        Gerador.wGrupo(L::infEspecie.TAG, L::infEspecie.ID);
        Gerador.wCampo(L::tpEspecie, EspecieCTeToStr(especie.tpEspecie));
        Gerador.wCampo(L::vEspecie, especie.vEspecie);
        Gerador.wCampo(L::tpNumerario, NumerarioCTeToStr(especie.tpNumerario));
        Gerador.wCampo(L::xMoedaEstr, especie.xMoedaEstr);
        Gerador.wGrupo(Fechamento(L::infEspecie));
    }
    wMaximo(L::infEspecie.ID, L::infEspecie.TAG, "", det.infEspecie.Count(), L::infEspecieMaximo);
    Gerador.wCampo(L::qCarga, det.qCarga);
    for (const auto& veiculo : det.infVeiculo) {
        Gerador.wGrupo(L::infVeiculo.TAG, L::infVeiculo.ID);
        Gerador.wCampo(L::placa, veiculo.placa);
        Gerador.wCampo(L::UF, veiculo.UF);
        Gerador.wCampo(L::RNTRC, veiculo.RNTRC);
        Gerador.wGrupo(Fechamento(L::infVeiculo));
    }
    wMaximo(L::infVeiculoMaximoID, L::infVeiculo.TAG, "", det.infVeiculo.Count(), L::infVeiculoMaximo);
    Gerador.wGrupo(Fechamento(L::Grupo));
}

}  // namespace cte
