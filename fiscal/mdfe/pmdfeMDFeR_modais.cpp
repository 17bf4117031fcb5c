// The modal groups of the MDF-e reader. Every modal group present inside infModal is read, whatever ide.modal
// says. The road group's registration and operation code come from rodo itself at layout 1.00 and from infANTT
// at 3.00; both are read into rodo as well, so the model holds them whichever layout the text has.
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfePagamento.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

using namespace ::leitura;

namespace {

namespace R = layout::rodo;

// The rodo RNTRC is the first before any owner's, whose group has one of the same name.
const Campo<Trodo> CamposRodo[] = {
    Txt(R::RNTRC, &Trodo::RNTRC, R::propTracao.Grupo),
    Txt(R::CIOT, &Trodo::CIOT),
    Txt(R::codAgPorto, &Trodo::codAgPorto),
};

// One table for both places of the toll voucher: under rodo at 1.00 and under infANTT at 3.00. The
// callers pass the layout version to LerCampos, which the rows marked Desde300 depend on.
const Campo<TdispCollectionItem> CamposDisp[] = {
    Txt(R::CNPJForn, &TdispCollectionItem::CNPJForn),
    // The payer's CNPJ, or else its CPF, in the one field.
    Txt(R::CNPJPg, &TdispCollectionItem::CNPJPg),
    Cod<TdispCollectionItem>(R::CPFPg,
                             [](TdispCollectionItem& g, const std::string& s) {
                                 // Relies on the CNPJPg row standing before this one. If the CPF
                                 // row came first, the field would still be empty at this check
                                 // and a CNPJ in the text could not take precedence here.
                                 if (g.CNPJPg.empty()) g.CNPJPg = s;
                             }),
    Txt(R::nCompra, &TdispCollectionItem::nCompra),
    Em(Quando::Desde300, Moe(R::vValePed, &TdispCollectionItem::vValePed)),
    Enu<&TdispCollectionItem::tpValePed, StrToTpValePed>(R::tpValePed, Quando::Desde300),
};

// UF has no row here, because the owner group inside the vehicle may hold an element of the same
// name. LerVeiculos fills it through UFDoVeiculo.
const Campo<TveicTracao> CamposTracao[] = {
    Txt(R::cInt, &TveicTracao::cInt),
    Txt(R::placa, &TveicTracao::placa),
    Txt(R::RENAVAM, &TveicTracao::RENAVAM),
    Int(R::tara, &TveicTracao::tara),
    Int(R::capKG, &TveicTracao::capKG),
    Int(R::capM3, &TveicTracao::capM3),
    Enu<&TveicTracao::tpRod, StrToTipoRodado>(R::tpRod),
    Enu<&TveicTracao::tpCar, StrToTipoCarroceria>(R::tpCar),
};

// Trailers have their own layout rows and no tpRod. UF is left out for the same reason as in the
// tractor's table.
const Campo<TveicReboqueCollectionItem> CamposReboque[] = {
    Txt(R::cIntReboque, &TveicReboqueCollectionItem::cInt),
    Txt(R::placaReboque, &TveicReboqueCollectionItem::placa),
    Txt(R::RENAVAMReboque, &TveicReboqueCollectionItem::RENAVAM),
    Int(R::taraReboque, &TveicReboqueCollectionItem::tara),
    Int(R::capKGReboque, &TveicReboqueCollectionItem::capKG),
    Int(R::capM3Reboque, &TveicReboqueCollectionItem::capM3),
    Enu<&TveicReboqueCollectionItem::tpCar, StrToTipoCarroceria>(R::tpCarReboque),
};

// Used for the owners of both the tractor and the trailers, although the rows come from
// propTracao. A change to the tags of propReboque alone would therefore not be followed here.
const Campo<Tprop> CamposProp[] = {
    Doc(&Tprop::CNPJCPF),
    Txt(R::propTracao.RNTRC, &Tprop::RNTRC),
    Txt(R::propTracao.xNome, &Tprop::xNome),
    Txt(R::propTracao.IE, &Tprop::IE),
    Txt(R::propTracao.UF, &Tprop::UF),
    Enu<&Tprop::tpProp, StrToTpProp>(R::propTracao.tpProp),
};

// The vehicle's own state. With an owner group, whose UF comes first, it is the UF element that follows the
// body type (white space between them allowed); without one, the group's first UF.
std::string UFDoVeiculo(TLeitor& Leitor, const TCampoLayout& tpCar, const TCampoLayout& UF) {
    // The caller must have the vehicle's own group selected, since the search covers whatever
    // Leitor.Grupo holds at that moment.
    const std::string& G = Leitor.Grupo;
    // The tractor's owner tag is the one tested for trailers too, so both owner groups need the
    // same tag name.
    if (G.find(std::string("<") + R::propTracao.Grupo.TAG + ">") == std::string::npos) return Texto(Leitor, UF);
    const std::string Fim = std::string("</") + tpCar.TAG + ">";
    size_t p = G.find(Fim);
    // With an owner but no body type there is no fixed point to search from, so the state stays
    // empty rather than risk taking the owner's.
    if (p == std::string::npos) return "";
    p = G.find_first_not_of(" \t\r\n", p + Fim.size());
    const std::string Abre = std::string("<") + UF.TAG + ">", Fecha = std::string("</") + UF.TAG + ">";
    // The npos test has to come first, as compare throws when its start lies beyond the text.
    // Anything other than UF right after the body type means the vehicle states none, and a UF
    // found further on could be the owner's.
    if (p == std::string::npos || G.compare(p, Abre.size(), Abre) != 0) return "";
    const size_t q = G.find(Fecha, p);
    // If the UF element starts at 100 and holds SP, its opening tag takes 4 characters and q is
    // 106. The cut starts at 104 and is 106 - 100 - 4 = 2 characters long.
    return q == std::string::npos ? "" : Trim(G.substr(p + Abre.size(), q - p - Abre.size()));
}

}  // namespace

// The check only avoids needless work: LerRodo and the blocks of LerOutrosModais select infModal
// again themselves, so they do not depend on what an earlier reader left selected.
void TMDFeR::LerInfModal() {
    if (Leitor.rExtrai(1, layout::infModal).empty()) return;
    LerRodo();
    LerOutrosModais();
}

void TMDFeR::LerRodo() {
    if (Leitor.rExtrai(1, layout::infModal).empty() || Leitor.rExtrai(2, R::Grupo).empty()) return;
    Trodo& rodo = MDFe.rodo;
    // Has to run while rodo is the selected group. LerInfANTT and LerVeiculos move the selection
    // to groups inside it.
    LerCampos(Leitor, rodo, CamposRodo);
    if (Versao300()) LerInfANTT();
    LerVeiculos();
    // At 1.00 the toll voucher sits directly under rodo, hence levels 3 and 4. At 3.00 it lies one
    // level deeper, and LerInfANTT reads it into infANTT.valePed instead.
    if (!Versao300() && !Leitor.rExtrai(3, R::valePed).empty())
        LerLista(Leitor, 4, R::disp, rodo.valePed.disp,
                 [this](TdispCollectionItem& i) { LerCampos(Leitor, i, CamposDisp, MDFe.infMDFe.versao); });
    if (Versao300())
        LerLista(Leitor, 3, R::lacRodo, rodo.lacRodo,
                 [this](TlacresCollectionItem& i) { i.nLacre = Texto(Leitor, R::nLacre); });
}

// Expects rodo to be selected at level 2, as LerRodo leaves it. Without the group, infANTT stays
// as it was.
void TMDFeR::LerInfANTT() {
    if (Leitor.rExtrai(3, R::infANTT).empty()) return;
    TinfANTT& antt = MDFe.rodo.infANTT;
    antt.RNTRC = Texto(Leitor, R::RNTRC);
    LerLista(Leitor, 4, R::infCIOT, antt.infCIOT, [this](TinfCIOTCollectionItem& i) {
        i.CIOT = Texto(Leitor, R::CIOTItem);
        i.CNPJCPF = Leitor.rCampoCNPJCPF();
    });
    if (!Leitor.rExtrai(4, R::valePed).empty()) {
        // Read before the list, which moves the selection from the voucher to its single entries.
        antt.valePed.categCombVeic = Codigo(StrToCategCombVeic, Texto(Leitor, R::categCombVeic));
        LerLista(Leitor, 5, R::disp, antt.valePed.disp,
                 [this](TdispCollectionItem& i) { LerCampos(Leitor, i, CamposDisp, MDFe.infMDFe.versao); });
    }
    LerLista(Leitor, 4, R::infContratante, antt.infContratante, [this](TinfContratanteCollectionItem& i) {
        i.xNome = Texto(Leitor, R::xNomeContratante);
        i.idEstrangeiro = Texto(Leitor, R::idEstrangeiroContratante);
        // A foreign identification takes precedence: when there is one, CNPJCPF is not read and
        // keeps its value.
        if (i.idEstrangeiro.empty()) i.CNPJCPF = Leitor.rCampoCNPJCPF();
        // The contract fields are taken straight from the contractor's group, without selecting a
        // group of their own, so a contractor with no contract needs no separate check.
        i.infContrato.NroContrato = Texto(Leitor, R::NroContrato);
        i.infContrato.vContratoGlobal = Moeda(Leitor, R::vContratoGlobal);
    });
    LerPagamentos(Leitor, 4, antt.infPag);
}

// Expects rodo at level 2. The tractor and the trailers are independent: with no tractor group,
// the trailers are still read.
void TMDFeR::LerVeiculos() {
    Trodo& rodo = MDFe.rodo;
    // The tractor may come under either of two tags. The second is tried only when the first is
    // absent, so the one found is still selected when the fields are read.
    if (!Leitor.rExtrai(3, R::veicTracao).empty() || !Leitor.rExtrai(3, R::veicPrincipal).empty()) {
        LerCampos(Leitor, rodo.veicTracao, CamposTracao);
        // Must come before the owner and the drivers are selected; afterwards Leitor.Grupo would
        // hold their text and not the vehicle's.
        rodo.veicTracao.UF = UFDoVeiculo(Leitor, R::tpCar, R::UF);
        if (!Leitor.rExtrai(4, R::propTracao.Grupo).empty()) LerCampos(Leitor, rodo.veicTracao.prop, CamposProp);
        LerLista(Leitor, 4, R::condutor, rodo.veicTracao.condutor, [this](TcondutorCollectionItem& i) {
            i.xNome = Texto(Leitor, R::xNomeCondutor);
            i.CPF = Texto(Leitor, R::CPFCondutor);
        });
    }
    // Same order as for the tractor: plain fields, then the state, then the owner, whose selection
    // ends the access to the trailer's own text.
    LerLista(Leitor, 3, R::veicReboque, rodo.veicReboque, [this](TveicReboqueCollectionItem& i) {
        LerCampos(Leitor, i, CamposReboque);
        i.UF = UFDoVeiculo(Leitor, R::tpCarReboque, R::UFReboque);
        if (!Leitor.rExtrai(4, R::propReboque.Grupo).empty()) LerCampos(Leitor, i.prop, CamposProp);
    });
}

// Three separate checks, not a chain of alternatives, so a text with more than one modal group
// fills each matching part of the model. Each block selects infModal anew because the one before
// may have left a deeper group selected.
void TMDFeR::LerOutrosModais() {
    namespace A = layout::aereo;
    namespace Q = layout::aquav;
    namespace F = layout::ferrov;
    if (!Leitor.rExtrai(1, layout::infModal).empty() && !Leitor.rExtrai(2, A::Grupo).empty()) {
        Taereo& aereo = MDFe.aereo;
        aereo.nac = Texto(Leitor, A::nac);
        aereo.matr = Texto(Leitor, A::matr);
        aereo.nVoo = Texto(Leitor, A::nVoo);
        aereo.cAerEmb = Texto(Leitor, A::cAerEmb);
        aereo.cAerDes = Texto(Leitor, A::cAerDes);
        aereo.dVoo = Data(Leitor, A::dVoo);
    }
    if (!Leitor.rExtrai(1, layout::infModal).empty() && !Leitor.rExtrai(2, Q::Grupo).empty()) {
        Taquav& aquav = MDFe.aquav;
        aquav.CNPJAgeNav = Texto(Leitor, Q::CNPJAgeNav);
        aquav.irin = Texto(Leitor, Q::irin);
        aquav.tpEmb = Texto(Leitor, Q::tpEmb);
        aquav.cEmbar = Texto(Leitor, Q::cEmbar);
        aquav.xEmbar = Texto(Leitor, Q::xEmbar);
        aquav.nViagem = Texto(Leitor, Q::nViag);
        aquav.cPrtEmb = Texto(Leitor, Q::cPrtEmb);
        aquav.cPrtDest = Texto(Leitor, Q::cPrtDest);
        aquav.prtTrans = Texto(Leitor, Q::prtTrans);
        // The last plain field of the group: the lists below move the selection to their own
        // items, so a new field of aquav belongs above them.
        aquav.tpNav = Codigo(StrToTipoNavegacao, Texto(Leitor, Q::tpNav));
        LerLista(Leitor, 3, Q::infTermCarreg, aquav.infTermCarreg, [this](auto& i) {
            i.cTermCarreg = Texto(Leitor, Q::cTermCarreg);
            i.xTermCarreg = Texto(Leitor, Q::xTermCarreg);
        });
        LerLista(Leitor, 3, Q::infTermDescarreg, aquav.infTermDescarreg, [this](auto& i) {
            i.cTermDescarreg = Texto(Leitor, Q::cTermDescarreg);
            i.xTermDescarreg = Texto(Leitor, Q::xTermDescarreg);
        });
        LerLista(Leitor, 3, Q::infEmbComb, aquav.infEmbComb, [this](auto& i) {
            i.cEmbComb = Texto(Leitor, Q::cEmbComb);
            i.xBalsa = Texto(Leitor, Q::xBalsa);
        });
        LerLista(Leitor, 3, Q::infUnidCargaVazia, aquav.infUnidCargaVazia, [this](auto& i) {
            i.idUnidCargaVazia = Texto(Leitor, Q::idUnidCargaVazia);
            // The empty units use the same code conversions as the loaded units in LerUnidades, so
            // a change to those conversions affects both.
            i.tpUnidCargaVazia = Codigo(StrToUnidCarga, Texto(Leitor, Q::tpUnidCargaVazia));
        });
        LerLista(Leitor, 3, Q::infUnidTranspVazia, aquav.infUnidTranspVazia, [this](auto& i) {
            i.idUnidTranspVazia = Texto(Leitor, Q::idUnidTranspVazia);
            i.tpUnidTranspVazia = Codigo(StrToUnidTransp, Texto(Leitor, Q::tpUnidTranspVazia));
        });
    }
    if (!Leitor.rExtrai(1, layout::infModal).empty() && !Leitor.rExtrai(2, F::Grupo).empty()) {
        Tferrov& ferrov = MDFe.ferrov;
        if (!Leitor.rExtrai(3, F::trem).empty()) {
            ferrov.xPref = Texto(Leitor, F::xPref);
            ferrov.dhTrem = DataHora(Leitor, F::dhTrem);
            ferrov.xOri = Texto(Leitor, F::xOri);
            ferrov.xDest = Texto(Leitor, F::xDest);
            // The number of wagons as the text states it. It is not compared with the number of
            // vag items read below.
            ferrov.qVag = Inteiro(Leitor, F::qVag);
        }
        // The wagons stand beside trem at level 3, not inside it, so they are read even when the
        // train group is missing.
        LerLista(Leitor, 3, F::vag, ferrov.vag, [this](TvagCollectionItem& i) {
            i.pesoBC = Moeda(Leitor, F::pesoBC);
            i.pesoR = Moeda(Leitor, F::pesoR);
            i.tpVag = Texto(Leitor, F::tpVag);
            i.serie = Texto(Leitor, F::serie);
            i.nVag = Inteiro(Leitor, F::nVag);
            i.nSeq = Inteiro(Leitor, F::nSeq);
            i.TU = Moeda(Leitor, F::TU);
        });
    }
}

}  // namespace mdfe
