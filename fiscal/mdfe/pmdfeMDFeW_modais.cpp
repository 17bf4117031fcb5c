// The air, water and rail modals of the MDF-e writer.
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/xml/GeradorLayout.h"

namespace mdfe {

// Writes the air, water and rail groups, each from its own part of the MDFe model into the shared
// Gerador. Each method opens its group, sends the fields in layout order and closes it, so one
// call stands for one complete modal. The air group is the same at every version, whereas the
// water and rail groups change their fields with the layout version. Repeated parts such as
// terminals, vessels and wagons are written item by item through wLista.
void TMDFeW::GerarAereo() {
    namespace L = layout::aereo;
    const Taereo& aereo = MDFe.aereo;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::nac, aereo.nac);
    Gerador.wCampo(L::matr, aereo.matr);
    Gerador.wCampo(L::nVoo, aereo.nVoo);
    Gerador.wCampo(L::cAerEmb, aereo.cAerEmb);
    Gerador.wCampo(L::cAerDes, aereo.cAerDes);
    Gerador.wCampo(L::dVoo, aereo.dVoo);
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarAquav() {
    namespace L = layout::aquav;
    const Taquav& aquav = MDFe.aquav;
    Abrir(Gerador, L::Grupo);
    // The two layouts identify this differently: irin at 3.00, the CNPJ in CNPJAgeNav otherwise.
    // Only the one that fits is written, and a value in the other is ignored.
    if (Layout300())
        Gerador.wCampo(L::irin, aquav.irin);
    else
        Gerador.wCampo(L::CNPJAgeNav, aquav.CNPJAgeNav);
    Gerador.wCampo(L::tpEmb, aquav.tpEmb);
    Gerador.wCampo(L::cEmbar, aquav.cEmbar);
    Gerador.wCampo(L::xEmbar, aquav.xEmbar);
    Gerador.wCampo(L::nViag, aquav.nViagem);
    Gerador.wCampo(L::cPrtEmb, aquav.cPrtEmb);
    Gerador.wCampo(L::cPrtDest, aquav.cPrtDest);
    // These two fields exist only at 3.00 and belong between the ports and the terminal lists, so
    // they cannot be merged with the version test above without changing the element order.
    if (Layout300()) {
        Gerador.wCampo(L::prtTrans, aquav.prtTrans);
        Gerador.wCampo(L::tpNav, TipoNavegacaoToStr(aquav.tpNav));
    }
    wLista(Gerador, L::infTermCarreg, aquav.infTermCarreg, [&](const auto& item) {
        Gerador.wCampo(L::cTermCarreg, item.cTermCarreg);
        Gerador.wCampo(L::xTermCarreg, item.xTermCarreg);
    });
    wLista(Gerador, L::infTermDescarreg, aquav.infTermDescarreg, [&](const auto& item) {
        Gerador.wCampo(L::cTermDescarreg, item.cTermDescarreg);
        Gerador.wCampo(L::xTermDescarreg, item.xTermDescarreg);
    });
    wLista(Gerador, L::infEmbComb, aquav.infEmbComb, [&](const auto& item) {
        Gerador.wCampo(L::cEmbComb, item.cEmbComb);
        if (Layout300()) Gerador.wCampo(L::xBalsa, item.xBalsa);
    });
    wLista(Gerador, L::infUnidCargaVazia, aquav.infUnidCargaVazia, [&](const auto& item) {
        Gerador.wCampo(L::idUnidCargaVazia, item.idUnidCargaVazia);
        Gerador.wCampo(L::tpUnidCargaVazia, UnidCargaToStr(item.tpUnidCargaVazia));
    });
    // Below 3.00 the list is skipped as a whole, even when the model holds items.
    if (Layout300())
        wLista(Gerador, L::infUnidTranspVazia, aquav.infUnidTranspVazia, [&](const auto& item) {
            Gerador.wCampo(L::idUnidTranspVazia, item.idUnidTranspVazia);
            Gerador.wCampo(L::tpUnidTranspVazia, UnidTranspToStr(item.tpUnidTranspVazia));
        });
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarFerrov() {
    namespace L = layout::ferrov;
    const Tferrov& ferrov = MDFe.ferrov;
    Abrir(Gerador, L::Grupo);
    // The train data has a group of its own inside the modal. It is closed before the wagons,
    // which are siblings of trem and not its children.
    Abrir(Gerador, L::trem);
    Gerador.wCampo(L::xPref, ferrov.xPref);
    wDataHora(L::dhTrem, L::dhTremV100, ferrov.dhTrem);
    Gerador.wCampo(L::xOri, ferrov.xOri);
    Gerador.wCampo(L::xDest, ferrov.xDest);
    // The wagon count is the one set in the model; it is not derived from the vag list, so whoever
    // fills the model must keep both in step.
    Gerador.wCampo(L::qVag, ferrov.qVag);
    Fechar(Gerador, L::trem);
    wLista(Gerador, L::vag, ferrov.vag, [&](const auto& item) {
        // From version 3 on, the weights and the wagon type come ahead of the series. Their place
        // matters, as the elements follow the layout's sequence.
        if (Versao3OuMais()) {
            Gerador.wCampo(L::pesoBC, item.pesoBC);
            Gerador.wCampo(L::pesoR, item.pesoR);
            Gerador.wCampo(L::tpVag, item.tpVag);
        }
        Gerador.wCampo(L::serie, item.serie);
        Gerador.wCampo(L::nVag, item.nVag);
        Gerador.wCampo(L::nSeq, item.nSeq);
        Gerador.wCampo(L::TU, item.TU);
    });
    Fechar(Gerador, L::Grupo);
}

}  // namespace mdfe
