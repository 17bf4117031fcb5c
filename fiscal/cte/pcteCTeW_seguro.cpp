// The closing groups of the CT-e writer's infCTeNorm: insurance, dangerous goods, new vehicles, billing,
// substitution, the global-CT-e note, the linked multimodal CT-e and the GTV-e referenced by a CT-e OS.
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "platform/rtl/TextUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte {

namespace {

std::string Fechamento(const layout::TGrupoLayout& Grupo) { return std::string("/") + Grupo.TAG; }

bool Preenchido(const std::string& Texto) { return !Trim(Texto).empty(); }

bool FaturaPreenchida(const TFat& fat) {
    return Preenchido(fat.nFat) || fat.vOrig > 0 || fat.vDesc > 0 || fat.vLiq > 0;
}

}  // namespace

void TCTeW::GerarSeg() {
    namespace L = layout::seg;
    const TSegCollection& lista = CTe.infCTeNorm.seg;
    // The CT-e OS insures no goods: it has no registration or insured value.
    const bool comMercadoria = Modelo57();
    for (const auto& seguro : lista) {
        Gerador.wGrupo(L::Lista.Grupo.TAG, L::Lista.Grupo.ID);
        Gerador.wCampo(L::respSeg, RspSegCTeToStr(seguro.respSeg));
        Gerador.wCampo(L::xSeg, seguro.xSeg);
        Gerador.wCampo(L::nApol, seguro.nApol);
        if (comMercadoria) {
            Gerador.wCampo(L::nAver, seguro.nAver);
            Gerador.wCampo(L::vCarga, seguro.vCarga);
        }
        Gerador.wGrupo(Fechamento(L::Lista.Grupo));
    }
    wMaximo(L::Lista.Grupo.ID, L::Lista.Grupo.TAG, L::Lista.Descricao, lista.Count(), L::Lista.Maximo);
}

void TCTeW::GerarPeri() {
    namespace L = layout::peri;
    const TPeriCollection& lista = CTe.infCTeNorm.peri;
    for (const auto& perigoso : lista) {
        if (Versao() >= 3.0) {
            Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
            Gerador.wCampo(L::nONU, perigoso.nONU);
            Gerador.wCampo(L::qTotEmb, perigoso.qTotEmb);
            Gerador.wGrupo(L::infTotAP.TAG, L::infTotAP.ID);
            Gerador.wCampo(L::qTotProd, perigoso.qTotProd);
            Gerador.wCampo(L::uniAP, UniMedCTeToStr(perigoso.uniAP));
            Gerador.wGrupo(Fechamento(L::infTotAP));
            Gerador.wGrupo(Fechamento(L::Grupo));
        } else {
            Gerador.wGrupo(L::GrupoV200.TAG, L::GrupoV200.ID);
            Gerador.wCampo(L::nONUV200, perigoso.nONU);
            Gerador.wCampo(L::xNomeAE, perigoso.xNomeAE);
            Gerador.wCampo(L::xClaRisco, perigoso.xClaRisco);
            Gerador.wCampo(L::grEmb, perigoso.grEmb);
            Gerador.wCampo(L::qTotProdV200, perigoso.qTotProd);
            Gerador.wCampo(L::qVolTipo, perigoso.qVolTipo);
            Gerador.wCampo(L::pontoFulgor, perigoso.pontoFulgor);
            Gerador.wGrupo(Fechamento(L::GrupoV200));
        }
    }
    wMaximo(L::Lista.Grupo.ID, L::Lista.Grupo.TAG, L::Lista.Descricao, lista.Count(), L::Lista.Maximo);
}

void TCTeW::GerarVeicNovos() {
    namespace L = layout::veicNovos;
    const TVeicNovosCollection& lista = CTe.infCTeNorm.veicNovos;
    for (const auto& veiculo : lista) {
        Gerador.wGrupo(L::Lista.Grupo.TAG, L::Lista.Grupo.ID);
        Gerador.wCampo(L::chassi, veiculo.chassi);
        Gerador.wCampo(L::cCor, veiculo.cCor);
        Gerador.wCampo(L::xCor, veiculo.xCor);
        Gerador.wCampo(L::cMod, veiculo.cMod);
        Gerador.wCampo(L::vUnit, veiculo.vUnit);
        Gerador.wCampo(L::vFrete, veiculo.vFrete);
        Gerador.wGrupo(Fechamento(L::Lista.Grupo));
    }
    wMaximo(L::Lista.Grupo.ID, L::Lista.Grupo.TAG, L::Lista.Descricao, lista.Count(), L::Lista.Maximo);
}

void TCTeW::GerarCobr() {
    namespace L = layout::cobr;
    const TCobr& cobr = CTe.infCTeNorm.cobr;
    if (!FaturaPreenchida(cobr.fat) && cobr.dup.Count() == 0) return;
    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    GerarFat();
    GerarDup();
    Gerador.wGrupo(Fechamento(L::Grupo));
}

void TCTeW::GerarFat() {
    namespace L = layout::cobr;
    const TFat& fat = CTe.infCTeNorm.cobr.fat;
    if (!FaturaPreenchida(fat)) return;
    Gerador.wGrupo(L::fat.TAG, L::fat.ID);
    Gerador.wCampo(L::nFat, fat.nFat);
    Gerador.wCampo(L::vOrig, fat.vOrig);
    Gerador.wCampo(L::vDesc, fat.vDesc);
    Gerador.wCampo(L::vLiq, fat.vLiq);
    Gerador.wGrupo(Fechamento(L::fat));
}

void TCTeW::GerarDup() {
    namespace L = layout::cobr;
    for (const auto& duplicata : CTe.infCTeNorm.cobr.dup) {
        Gerador.wGrupo(L::dup.TAG, L::dup.ID);
        Gerador.wCampo(L::nDup, duplicata.nDup);
        Gerador.wCampo(L::dVenc, duplicata.dVenc);
        Gerador.wCampo(L::vDup, duplicata.vDup);
        Gerador.wGrupo(Fechamento(L::dup));
    }
}

void TCTeW::GerarInfCteSub() {
    namespace L = layout::infCteSub;
    if (CTe.ide.tpCTe != tcSubstituto) return;
    const TInfCteSub& sub = CTe.infCTeNorm.infCteSub;
    const bool desde300 = Versao() >= 3.0;
    const bool layout200 = Versao() == 2.0;

    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    Gerador.wCampo(L::chCte, SomenteDigitos(sub.chCte));
    wChave(L::chCte, sub.chCte, L::chaveAlerta);

    // Layout 2.00 kept the annulment key in tomaNaoICMS; 3.00 moved it up into infCteSub.
    const bool tomadorICMS =
        (layout200 && !Preenchido(sub.tomaNaoICMS.refCteAnu)) || (desde300 && !Preenchido(sub.refCteAnu));
    if (tomadorICMS) {
        const TTomaICMS& toma = sub.tomaICMS;
        Gerador.wGrupo(L::tomaICMS.TAG, L::tomaICMS.ID);
        // One reference only, the electronic invoice first, then the paper invoice, then the CT-e.
        if (Preenchido(toma.refNFe)) {
            Gerador.wCampo(L::refNFe, SomenteDigitos(toma.refNFe));
            wChave(L::refNFe, toma.refNFe, L::chaveAlerta);
        } else if (Preenchido(toma.refNF.CNPJCPF)) {
            const TRefNF& nf = toma.refNF;
            Gerador.wGrupo(L::refNF.TAG, L::refNF.ID);
            Gerador.wCampoCNPJCPF(L::refNF_CNPJ, L::refNF_CPF, nf.CNPJCPF, true, true);
            Gerador.wCampo(L::mod, nf.modelo);
            Gerador.wCampo(L::serie, nf.serie);
            Gerador.wCampo(L::subserie, nf.subserie);
            Gerador.wCampo(L::nro, nf.nro);
            Gerador.wCampo(L::valor, nf.valor);
            Gerador.wCampo(L::dEmi, nf.dEmi);
            Gerador.wGrupo(Fechamento(L::refNF));
        } else {
            Gerador.wCampo(L::refCte, SomenteDigitos(toma.refCte));
            wChave(L::refCte, toma.refCte, L::chaveAlerta);
        }
        Gerador.wGrupo(Fechamento(L::tomaICMS));
    } else if (!layout200) {
        Gerador.wCampo(L::refCteAnu, SomenteDigitos(sub.refCteAnu));
        wChave(L::refCteAnu, sub.refCteAnu, L::chaveAlerta);
    } else {
        Gerador.wGrupo(L::tomaNaoICMS.TAG, L::tomaNaoICMS.ID);
        Gerador.wCampo(L::tomaNaoICMS_refCteAnu, SomenteDigitos(sub.tomaNaoICMS.refCteAnu));
        wChave(L::tomaNaoICMS_refCteAnu, sub.tomaNaoICMS.refCteAnu, L::chaveAlerta);
        Gerador.wGrupo(Fechamento(L::tomaNaoICMS));
    }

    // Only the change of payer is stated; its absence is the default.
    if (desde300 && sub.indAlteraToma == tiSim) Gerador.wCampo(L::indAlteraToma, IndicadorToStr(tiSim));
    Gerador.wGrupo(Fechamento(L::Grupo));
}

void TCTeW::GerarInfGlobalizado() {
    namespace L = layout::infGlobalizado;
    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    Gerador.wCampo(L::xObs, CTe.infCTeNorm.infGlobalizado.xObs);
    Gerador.wGrupo(Fechamento(L::Grupo));
}

void TCTeW::GerarInfServVinc() {
    namespace L = layout::infServVinc;
    const TinfCTeMultimodalCollection& lista = CTe.infCTeNorm.infServVinc.infCTeMultimodal;
    if (lista.Count() == 0) return;
    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    for (const auto& item : lista) {
        Gerador.wGrupo(L::infCTeMultimodal.Grupo.TAG, L::infCTeMultimodal.Grupo.ID);
        Gerador.wCampo(L::chCTeMultimodal, item.chCTeMultimodal);
        Gerador.wGrupo(Fechamento(L::infCTeMultimodal.Grupo));
    }
    wMaximo(L::infCTeMultimodal.Grupo.ID, L::infCTeMultimodal.Grupo.TAG, L::infCTeMultimodal.Descricao, lista.Count(),
            L::infCTeMultimodal.Maximo);
    Gerador.wGrupo(Fechamento(L::Grupo));
}

void TCTeW::GerarInfGTVe() {
    namespace L = layout::infGTVe;
    const TinfGTVeCollection& lista = CTe.infCTeNorm.infGTVe;
    if (lista.Count() == 0) return;
    for (const auto& gtve : lista) {
        Gerador.wGrupo(L::Lista.Grupo.TAG, L::Lista.Grupo.ID);
        Gerador.wCampo(L::chCTe, gtve.chCTe);
        for (const auto& comp : gtve.Comp) {
            Gerador.wGrupo(L::Comp.TAG, L::Comp.ID);
            Gerador.wCampo(L::tpComp, CompCTeToStr(comp.tpComp));
            Gerador.wCampo(L::vComp, comp.vComp);
            Gerador.wCampo(L::xComp, comp.xComp);
            Gerador.wGrupo(Fechamento(L::Comp));
        }
        Gerador.wGrupo(Fechamento(L::Lista.Grupo));
    }
    wMaximo(L::Lista.Grupo.ID, L::Lista.Grupo.TAG, L::Lista.Descricao, lista.Count(), L::Lista.Maximo);
}

}  // namespace cte
