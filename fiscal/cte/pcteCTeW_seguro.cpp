// The closing groups of the CT-e writer's infCTeNorm: insurance, dangerous goods, new vehicles, billing,
// substitution, the global-CT-e note, the linked multimodal CT-e and the GTV-e referenced by a CT-e OS.
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Writes the groups that GerarInfCTeNorm calls in a fixed sequence, plus the dangerous goods,
// which GerarAereo also calls. The writers read CTe.infCTeNorm and send their elements to the
// shared Gerador, so call order is document order. Some decide for themselves whether their group
// appears, while others leave that to the caller. FaturaPreenchida serves GerarCobr and GerarFat
// alike, which keeps them agreed on whether there is a bill: a nonblank number or one amount above
// zero is enough, so a vLiq of 150.00 alone counts and a negative amount does not.
bool FaturaPreenchida(const TFat& fat) {
    return Preenchido(fat.nFat) || fat.vOrig > 0 || fat.vDesc > 0 || fat.vLiq > 0;
}

}  // namespace

// GerarInfCTeNorm calls this for a CT-e OS from 3.00 and for any model at exactly 2.00, so a CT-e
// of layout 3.00 gets no insurance from here.
void TCTeW::GerarSeg() {
    namespace L = layout::seg;
    // The CT-e OS insures no goods: it has no registration or insured value.
    const bool comMercadoria = Modelo57();
    wLista(Gerador, L::Lista, CTe.infCTeNorm.seg, [&](const auto& seguro) {
        Gerador.wCampo(L::respSeg, RspSegCTeToStr(seguro.respSeg));
        Gerador.wCampo(L::xSeg, seguro.xSeg);
        Gerador.wCampo(L::nApol, seguro.nApol);
        if (comMercadoria) {
            Gerador.wCampo(L::nAver, seguro.nAver);
            Gerador.wCampo(L::vCarga, seguro.vCarga);
        }
    });
}

// The two callers split the versions: GerarInfCTeNorm calls this at exactly 2.00 and GerarAereo
// from 3.00, where the list belongs inside the air group. A document therefore does not get the
// list from both.
void TCTeW::GerarPeri() {
    namespace L = layout::peri;
    const TPeriCollection& lista = CTe.infCTeNorm.peri;
    for (const auto& perigoso : lista) {
        if (Versao() >= 3.0) {
            Abrir(Gerador, L::Grupo);
            Gerador.wCampo(L::nONU, perigoso.nONU);
            Gerador.wCampo(L::qTotEmb, perigoso.qTotEmb);
            // From 3.00 the total and its unit share a group of their own. The older layout writes
            // the same qTotProd directly in the item, through another row and without uniAP.
            Abrir(Gerador, L::infTotAP);
            Gerador.wCampo(L::qTotProd, perigoso.qTotProd);
            Gerador.wCampo(L::uniAP, UniMedCTeToStr(perigoso.uniAP));
            Fechar(Gerador, L::infTotAP);
            Fechar(Gerador, L::Grupo);
        } else {
            Abrir(Gerador, L::GrupoV200);
            Gerador.wCampo(L::nONUV200, perigoso.nONU);
            Gerador.wCampo(L::xNomeAE, perigoso.xNomeAE);
            Gerador.wCampo(L::xClaRisco, perigoso.xClaRisco);
            Gerador.wCampo(L::grEmb, perigoso.grEmb);
            Gerador.wCampo(L::qTotProdV200, perigoso.qTotProd);
            Gerador.wCampo(L::qVolTipo, perigoso.qVolTipo);
            Gerador.wCampo(L::pontoFulgor, perigoso.pontoFulgor);
            Fechar(Gerador, L::GrupoV200);
        }
    }
    // The loop opens the item groups itself because their row depends on the version, so it does
    // not go through wLista. The count is handed over once, after the last item, and also when the
    // list is empty.
    wMaximo(Gerador, L::Lista, lista.Count());
}

void TCTeW::GerarVeicNovos() {
    namespace L = layout::veicNovos;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.veicNovos, [&](const auto& veiculo) {
        Gerador.wCampo(L::chassi, veiculo.chassi);
        Gerador.wCampo(L::cCor, veiculo.cCor);
        Gerador.wCampo(L::xCor, veiculo.xCor);
        Gerador.wCampo(L::cMod, veiculo.cMod);
        Gerador.wCampo(L::vUnit, veiculo.vUnit);
        Gerador.wCampo(L::vFrete, veiculo.vFrete);
    });
}

void TCTeW::GerarCobr() {
    namespace L = layout::cobr;
    const TCobr& cobr = CTe.infCTeNorm.cobr;
    // Either part justifies the group. With two duplicates and no bill, cobr is opened, GerarFat
    // writes nothing and GerarDup adds both; with neither part, returning here avoids an empty
    // cobr.
    if (!FaturaPreenchida(cobr.fat) && cobr.dup.Count() == 0) return;
    Abrir(Gerador, L::Grupo);
    GerarFat();
    GerarDup();
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarFat() {
    namespace L = layout::cobr;
    const TFat& fat = CTe.infCTeNorm.cobr.fat;
    // Tested again although GerarCobr has done so, because cobr may be open for its duplicates
    // alone.
    if (!FaturaPreenchida(fat)) return;
    Abrir(Gerador, L::fat);
    Gerador.wCampo(L::nFat, fat.nFat);
    Gerador.wCampo(L::vOrig, fat.vOrig);
    Gerador.wCampo(L::vDesc, fat.vDesc);
    Gerador.wCampo(L::vLiq, fat.vLiq);
    Fechar(Gerador, L::fat);
}

void TCTeW::GerarDup() {
    namespace L = layout::cobr;
    for (const auto& duplicata : CTe.infCTeNorm.cobr.dup) {
        Abrir(Gerador, L::dup);
        Gerador.wCampo(L::nDup, duplicata.nDup);
        Gerador.wCampo(L::dVenc, duplicata.dVenc);
        Gerador.wCampo(L::vDup, duplicata.vDup);
        Fechar(Gerador, L::dup);
    }
}

void TCTeW::GerarInfCteSub() {
    namespace L = layout::infCteSub;
    // GerarInfCTeNorm calls this for normal documents too, so the restriction to substitutes has
    // to be made here.
    if (CTe.ide.tpCTe != tcSubstituto) return;
    const TInfCteSub& sub = CTe.infCTeNorm.infCteSub;
    const bool desde300 = Versao() >= 3.0;
    const bool layout200 = Versao() == 2.0;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::chCte, SomenteDigitos(sub.chCte));
    // The element holds only the digits of the key, while wChave gets the key as the model has it.
    // The other keys of this group follow the same two steps.
    wChave(L::chCte, sub.chCte, L::chaveAlerta);

    // Layout 2.00 kept the annulment key in tomaNaoICMS; 3.00 moved it up into infCteSub.
    const bool tomadorICMS =
        (layout200 && !Preenchido(sub.tomaNaoICMS.refCteAnu)) || (desde300 && !Preenchido(sub.refCteAnu));
    // At 2.00 only tomaNaoICMS.refCteAnu counts, from 3.00 only sub.refCteAnu: a 3.00 document
    // with just the old field filled still goes to tomaICMS. A version such as 2.50 passes neither
    // test and takes the refCteAnu branch below.
    if (tomadorICMS) {
        const TTomaICMS& toma = sub.tomaICMS;
        Abrir(Gerador, L::tomaICMS);
        // One reference only, the electronic invoice first, then the paper invoice, then the CT-e.
        if (Preenchido(toma.refNFe)) {
            Gerador.wCampo(L::refNFe, SomenteDigitos(toma.refNFe));
            wChave(L::refNFe, toma.refNFe, L::chaveAlerta);
        } else if (Preenchido(toma.refNF.CNPJCPF)) {
            // The issuer's document alone selects the paper invoice. A number or a value without
            // it leads on to the CT-e reference.
            const TRefNF& nf = toma.refNF;
            Abrir(Gerador, L::refNF);
            Gerador.wCampoCNPJCPF(L::refNF_CNPJ, L::refNF_CPF, nf.CNPJCPF, true, true);
            Gerador.wCampo(L::mod, nf.modelo);
            Gerador.wCampo(L::serie, nf.serie);
            Gerador.wCampo(L::subserie, nf.subserie);
            Gerador.wCampo(L::nro, nf.nro);
            Gerador.wCampo(L::valor, nf.valor);
            Gerador.wCampo(L::dEmi, nf.dEmi);
            Fechar(Gerador, L::refNF);
        } else {
            // This branch has no test of its own, so a payer with none of the three references
            // arrives here and an empty key goes to wChave.
            Gerador.wCampo(L::refCte, SomenteDigitos(toma.refCte));
            wChave(L::refCte, toma.refCte, L::chaveAlerta);
        }
        Fechar(Gerador, L::tomaICMS);
    } else if (!layout200) {
        Gerador.wCampo(L::refCteAnu, SomenteDigitos(sub.refCteAnu));
        wChave(L::refCteAnu, sub.refCteAnu, L::chaveAlerta);
    } else {
        // Reached only at 2.00 with the annulment key filled, so tomaNaoICMS is never opened
        // empty.
        Abrir(Gerador, L::tomaNaoICMS);
        Gerador.wCampo(L::tomaNaoICMS_refCteAnu, SomenteDigitos(sub.tomaNaoICMS.refCteAnu));
        wChave(L::tomaNaoICMS_refCteAnu, sub.tomaNaoICMS.refCteAnu, L::chaveAlerta);
        Fechar(Gerador, L::tomaNaoICMS);
    }

    // Only the change of payer is stated; its absence is the default.
    if (desde300 && sub.indAlteraToma == tiSim) Gerador.wCampo(L::indAlteraToma, IndicadorToStr(tiSim));
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfGlobalizado() {
    namespace L = layout::infGlobalizado;
    // The condition is in the caller, which asks for layout 3.00 or later and a filled xObs. A
    // call without that test would open the group whatever the note holds.
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xObs, CTe.infCTeNorm.infGlobalizado.xObs);
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfServVinc() {
    namespace L = layout::infServVinc;
    const TinfCTeMultimodalCollection& lista = CTe.infCTeNorm.infServVinc.infCTeMultimodal;
    // The caller does not look at the list. Without this return, a CT-e with no linked documents
    // would get an empty infServVinc, since the group is opened here and not by wLista.
    if (lista.Count() == 0) return;
    Abrir(Gerador, L::Grupo);
    wLista(Gerador, L::infCTeMultimodal, lista,
           [&](const auto& item) { Gerador.wCampo(L::chCTeMultimodal, item.chCTeMultimodal); });
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfGTVe() {
    namespace L = layout::infGTVe;
    const TinfGTVeCollection& lista = CTe.infCTeNorm.infGTVe;
    if (lista.Count() == 0) return;
    // Here infGTVe is itself the repeated group, so no wrapper is opened around the list as in
    // GerarInfServVinc.
    wLista(Gerador, L::Lista, lista, [&](const auto& gtve) {
        Gerador.wCampo(L::chCTe, gtve.chCTe);
        // The components are nested in their own GTV-e and must be written before its item ends. A
        // GTV-e without components has just its key, which is written as the model holds it.
        for (const auto& comp : gtve.Comp) {
            Abrir(Gerador, L::Comp);
            Gerador.wCampo(L::tpComp, CompCTeToStr(comp.tpComp));
            Gerador.wCampo(L::vComp, comp.vComp);
            Gerador.wCampo(L::xComp, comp.xComp);
            Fechar(Gerador, L::Comp);
        }
    });
}

}  // namespace cte
