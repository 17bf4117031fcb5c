// The rail modal of the CT-e writer (ferrov). From layout 3.00 the railways involved are written inside the
// mutual-traffic group, so only for mutual traffic, and the wagons never; below 3.00 the railways follow the
// freight value outside that group and the wagons close the modal.
#include "fiscal/cte/pcteCTeW_modais.h"

#include "fiscal/cte/pcteConversaoCTe.h"

namespace cte {

using namespace modais;

// The layout version decides where each part goes, and mutual traffic decides whether trafMut
// exists at all. Both branches write fluxo right after that group.
void TCTeW::GerarFerrov() {
    namespace L = layout::ferrov;
    const TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    const bool mutuo = ferrov.tpTraf == ttMutuo;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::tpTraf, TipoTrafegoCTeToStr(ferrov.tpTraf));
    if (Versao() >= 3.0) {
        // From 3.00 the freight value also lives in this group. With another kind of traffic a
        // filled vFrete therefore does not reach the document, while below 3.00 it is written for
        // every kind.
        if (mutuo) {
            Abrir(Gerador, L::trafMut);
            Gerador.wCampo(L::respFat, TrafegoMutuoCTeToStr(ferrov.trafMut.respFat));
            Gerador.wCampo(L::ferrEmi, TrafegoMutuoCTeToStr(ferrov.trafMut.ferrEmi));
            Gerador.wCampo(L::trafMut_vFrete, ferrov.vFrete);
            Gerador.wCampo(L::chCTeFerroOrigem, ferrov.trafMut.chCTeFerroOrigem);
            wChave(L::chCTeFerroOrigem, ferrov.trafMut.chCTeFerroOrigem, L::chCTeFerroOrigem.Descricao);
            // Must run before trafMut is closed, as the railways are its children in this layout.
            GerarFerroEnv();
            Fechar(Gerador, L::trafMut);
        }
        Gerador.wCampo(L::fluxo, ferrov.fluxo);
    } else {
        if (mutuo) {
            Abrir(Gerador, L::trafMut);
            Gerador.wCampo(L::respFat, TrafegoMutuoCTeToStr(ferrov.trafMut.respFat));
            Gerador.wCampo(L::ferrEmi, TrafegoMutuoCTeToStr(ferrov.trafMut.ferrEmi));
            Fechar(Gerador, L::trafMut);
        }
        Gerador.wCampo(L::fluxo, ferrov.fluxo);
        Gerador.wCampo(L::idTrem, ferrov.idTrem);
        Gerador.wCampo(L::vFrete, ferrov.vFrete);
        // The same method serves both layouts: it writes into whichever group is open, here ferrov
        // itself.
        GerarFerroEnv();
        GerarDetVag();
    }
    Fechar(Gerador, L::Grupo);
}

// Opens its groups by hand inside a plain loop, so that a skipped row leaves no empty group
// behind. It relies on the caller having opened the parent group.
void TCTeW::GerarFerroEnv() {
    namespace L = layout::ferroEnv;
    for (const auto& item : CTe.infCTeNorm.ferrov.ferroEnv) {
        // A railway with neither document nor name is an unused row of the list, not an error.
        if (!Preenchido(item.CNPJ) && !Preenchido(item.xNome)) continue;
        const TEnderFerro& ender = item.enderFerro;
        Abrir(Gerador, L::Grupo);
        Gerador.wCampoCNPJ(L::CNPJ.ID, item.CNPJ, CodigoPaisBrasil, true);
        Gerador.wCampo(L::cInt, item.cInt);
        // IE is optional: a blank one is neither written nor checked. A filled one is written as
        // digits only, while the check receives the text as held, together with the state of the
        // railway's own address.
        if (Preenchido(item.IE)) {
            Gerador.wCampo(L::IE, SomenteDigitos(item.IE));
            VerificarIE(*this, Gerador, L::IE, item.IE, ender.UF);
        }
        Gerador.wCampo(L::xNome, item.xNome);

        // Code, name and state are adjusted together and written from this one result, so the
        // three values in the document come from the same source. The remaining address fields are
        // written as held.
        const TMunicipioUF municipio = AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF, CodigoPaisBrasil);
        Abrir(Gerador, L::enderFerro);
        Gerador.wCampo(L::xLgr, ender.xLgr);
        Gerador.wCampo(L::nro, ender.nro);
        Gerador.wCampo(L::xCpl, ender.xCpl);
        Gerador.wCampo(L::xBairro, ender.xBairro);
        Gerador.wCampo(L::cMun, municipio.cMun);
        if (!MunicipioValido(ender.cMun)) wInvalido(L::cMun);
        Gerador.wCampo(L::xMun, municipio.xMun);
        Gerador.wCampo(L::CEP, ender.CEP);
        Gerador.wCampo(L::UF, municipio.UF);
        VerificarUF(Gerador, L::UF, municipio.UF);
        Fechar(Gerador, L::enderFerro);
        Fechar(Gerador, L::Grupo);
    }
}

// Reached only from the branch below 3.00 of GerarFerrov. The function passed to wLista writes
// just the fields of one wagon; the group around them comes from L::Lista.
void TCTeW::GerarDetVag() {
    namespace L = layout::detVag;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.ferrov.detVag, [&](const auto& item) {
        Gerador.wCampo(L::nVag, item.nVag);
        Gerador.wCampo(L::cap, item.cap);
        Gerador.wCampo(L::tpVag, item.tpVag);
        Gerador.wCampo(L::pesoR, item.pesoR);
        Gerador.wCampo(L::pesoBC, item.pesoBC);
    });
}

}  // namespace cte
