// The modal groups of the CT-e reader: road (rodo), road of a CT-e OS (rodoOS), air, water, rail, pipeline and
// multimodal. Each is the first element of its name inside infCTeNorm; every group present is read, whatever
// ide.modal or infModal say, so a document with two modal groups fills both.
#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeCampos_modais.h"
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/xml/LeitorLayout.h"

namespace cte {

using namespace ::leitura;

namespace {

// From layout 3.00 only the RNTRC and the collection orders remain; the other fields and lists read empty then.
const Campo<TRodo> CamposRodo[] = {
    Txt(layout::rodo::RNTRC, &TRodo::RNTRC),
    Txt(layout::rodo::CIOT, &TRodo::CIOT),
    Dat(layout::rodo::dPrev, &TRodo::dPrev),
    Cod<TRodo>(layout::rodo::lota, [](TRodo& g, const std::string& s) { g.lota = Codigo(StrToLotacaoCTe, s); }),
};

// The order's issuer is left out of these rows because it is a nested group: LerRodo opens emiOcc
// first and only then applies CamposEmiOcc to it.
const Campo<TOccCollectionItem> CamposOcc[] = {
    Txt(layout::occ::serie, &TOccCollectionItem::serie),
    Int(layout::occ::nOcc, &TOccCollectionItem::nOcc),
    Dat(layout::occ::dEmi, &TOccCollectionItem::dEmi),
};

const Campo<TEmiOCC> CamposEmiOcc[] = {
    Txt(layout::occ::CNPJ, &TEmiOCC::CNPJ), Txt(layout::occ::cInt, &TEmiOCC::cInt), Txt(layout::occ::IE, &TEmiOCC::IE),
    Txt(layout::occ::UF, &TEmiOCC::UF),     Txt(layout::occ::fone, &TEmiOCC::fone),
};

const Campo<TValePedCollectionItem> CamposValePed[] = {
    Txt(layout::valePed::CNPJForn, &TValePedCollectionItem::CNPJForn),
    Txt(layout::valePed::nCompra, &TValePedCollectionItem::nCompra),
    Txt(layout::valePed::CNPJPg, &TValePedCollectionItem::CNPJPg),
    Moe(layout::valePed::vValePed, &TValePedCollectionItem::vValePed),
};

// The vehicle's own UF and tpProp come before its owner's in the layout.
const Campo<TVeicCollectionItem> CamposVeic[] = {
    Txt(layout::veic::cInt, &TVeicCollectionItem::cInt),
    Txt(layout::veic::RENAVAM, &TVeicCollectionItem::RENAVAM),
    Txt(layout::veic::placa, &TVeicCollectionItem::placa),
    Int(layout::veic::tara, &TVeicCollectionItem::tara),
    Int(layout::veic::capKG, &TVeicCollectionItem::capKG),
    Int(layout::veic::capM3, &TVeicCollectionItem::capM3),
    Cod<TVeicCollectionItem>(
        layout::veic::tpProp,
        [](TVeicCollectionItem& g, const std::string& s) { g.tpProp = Codigo(StrToTipoPropriedadeCTe, s); }),
    Cod<TVeicCollectionItem>(
        layout::veic::tpVeic,
        [](TVeicCollectionItem& g, const std::string& s) { g.tpVeic = Codigo(StrToTipoVeiculoCTe, s); }),
    Cod<TVeicCollectionItem>(layout::veic::tpRod, [](TVeicCollectionItem& g,
                                                     const std::string& s) { g.tpRod = Codigo(StrToTipoRodado, s); }),
    Cod<TVeicCollectionItem>(
        layout::veic::tpCar,
        [](TVeicCollectionItem& g, const std::string& s) { g.tpCar = Codigo(StrToTipoCarroceria, s); }),
    Txt(layout::veic::UF, &TVeicCollectionItem::UF),
};

// These rows are applied only after LerRodo has opened the owner's group, so UF and tpProp here
// are the owner's. The owner's tpProp goes through StrToTpProp, while the vehicle's goes through
// StrToTipoPropriedadeCTe; the two conversions are not interchangeable.
const Campo<TProp> CamposProp[] = {
    Doc(&TProp::CNPJCPF),
    Txt(layout::veic::prop_RNTRC, &TProp::RNTRC),
    Txt(layout::veic::prop_xNome, &TProp::xNome),
    Txt(layout::veic::prop_IE, &TProp::IE),
    Txt(layout::veic::prop_UF, &TProp::UF),
    Cod<TProp>(layout::veic::prop_tpProp, [](TProp& g, const std::string& s) { g.tpProp = Codigo(StrToTpProp, s); }),
};

const Campo<TMotoCollectionItem> CamposMoto[] = {
    Txt(layout::moto::xNome, &TMotoCollectionItem::xNome),
    Txt(layout::moto::CPF, &TMotoCollectionItem::CPF),
};

// The service's authorization and registration stop at the vehicle, whose owner has fields of the same names.
const Campo<TRodoOS> CamposRodoOS[] = {
    Txt(layout::rodoOS::TAF, &TRodoOS::TAF, layout::rodoOS::veic),
    Txt(layout::rodoOS::NroRegEstadual, &TRodoOS::NroRegEstadual, layout::rodoOS::veic),
};

// UF is missing from these rows on purpose: in this group it comes after the owner's UF, so
// LerRodoOS reads it separately once the owner has been cut out.
const Campo<TVeicOS> CamposVeicOS[] = {
    Txt(layout::rodoOS::placa, &TVeicOS::placa),
    Txt(layout::rodoOS::RENAVAM, &TVeicOS::RENAVAM),
};

const Campo<TPropOS> CamposPropOS[] = {
    Doc(&TPropOS::CNPJCPF),
    Txt(layout::rodoOS::prop_TAF, &TPropOS::TAF),
    Txt(layout::rodoOS::prop_NroRegEstadual, &TPropOS::NroRegEstadual),
    Txt(layout::rodoOS::prop_xNome, &TPropOS::xNome),
    Txt(layout::rodoOS::prop_IE, &TPropOS::IE),
    Txt(layout::rodoOS::prop_UF, &TPropOS::UF),
    Cod<TPropOS>(layout::rodoOS::prop_tpProp,
                 [](TPropOS& g, const std::string& s) { g.tpProp = Codigo(StrToTpProp, s); }),
};

// The trip's start is read with DtH, as a date and time, unlike the plain dates read with Dat
// elsewhere in these tables.
const Campo<TinfFretamento> CamposFretamento[] = {
    Cod<TinfFretamento>(
        layout::rodoOS::tpFretamento,
        [](TinfFretamento& g, const std::string& s) { g.tpFretamento = Codigo(StrToFretamentoCTe, s); }),
    DtH(layout::rodoOS::dhViagem, &TinfFretamento::dhViagem),
};

const Campo<TAereo> CamposAereo[] = {
    Int(layout::aereo::nMinu, &TAereo::nMinu),           Txt(layout::aereo::nOCA, &TAereo::nOCA),
    Txt(layout::aereo::xLAgEmi, &TAereo::xLAgEmi),       Txt(layout::aereo::IdT, &TAereo::IdT),
    Dat(layout::aereo::dPrevAereo, &TAereo::dPrevAereo),
};

const Campo<TTarifa> CamposTarifa[] = {
    Txt(layout::aereo::CL, &TTarifa::CL),
    Txt(layout::aereo::cTar, &TTarifa::cTar),
    Moe(layout::aereo::vTar, &TTarifa::vTar),
};

// The handling codes are not among these rows because cInfManu repeats; LerAereo collects them as
// a list.
const Campo<TNatCarga> CamposNatCarga[] = {
    Txt(layout::aereo::xDime, &TNatCarga::xDime),
    Txt(layout::aereo::cIMP, &TNatCarga::cIMP),
};

const Campo<TAquav> CamposAquav[] = {
    Moe(layout::aquav::vPrest, &TAquav::vPrest),
    Moe(layout::aquav::vAFRMM, &TAquav::vAFRMM),
    Txt(layout::aquav::nBooking, &TAquav::nBooking),
    Txt(layout::aquav::nCtrl, &TAquav::nCtrl),
    Txt(layout::aquav::xNavio, &TAquav::xNavio),
    Txt(layout::aquav::nViag, &TAquav::nViag),
    Cod<TAquav>(layout::aquav::direc, [](TAquav& g, const std::string& s) { g.direc = Codigo(StrToDirecaoCTe, s); }),
    Txt(layout::aquav::prtEmb, &TAquav::prtEmb),
    Txt(layout::aquav::prtTrans, &TAquav::prtTrans),
    Txt(layout::aquav::prtDest, &TAquav::prtDest),
    Cod<TAquav>(layout::aquav::tpNav, [](TAquav& g, const std::string& s) { g.tpNav = Codigo(StrToTipoNavegacao, s); }),
    Txt(layout::aquav::irin, &TAquav::irin),
};

// The container's invoice series is spelled Serie; field tags match without case anyway.
const Campo<TInfNFAquavCollectionItem> CamposNFAquav[] = {
    Txt(layout::aquav::infNF_serie, &TInfNFAquavCollectionItem::serie),
    Txt(layout::aquav::infNF_nDoc, &TInfNFAquavCollectionItem::nDoc),
    Dbl(layout::aquav::infNF_unidRat, &TInfNFAquavCollectionItem::unidRat),
};

const Campo<TInfNFeAquavCollectionItem> CamposNFeAquav[] = {
    Txt(layout::aquav::infNFe_chave, &TInfNFeAquavCollectionItem::chave),
    Dbl(layout::aquav::infNFe_unidRat, &TInfNFeAquavCollectionItem::unidRat),
};

// Both fields share one conversion, since each names a party to the mutual traffic. The rows serve
// every layout; what only layout 3.00 keeps in this group, the freight value and the key of the
// originating CT-e, is read apart in LerFerrov.
const Campo<TTrafMut> CamposTrafMut[] = {
    Cod<TTrafMut>(layout::ferrov::respFat,
                  [](TTrafMut& g, const std::string& s) { g.respFat = Codigo(StrToTrafegoMutuoCTe, s); }),
    Cod<TTrafMut>(layout::ferrov::ferrEmi,
                  [](TTrafMut& g, const std::string& s) { g.ferrEmi = Codigo(StrToTrafegoMutuoCTe, s); }),
};

const Campo<TFerroEnvCollectionItem> CamposFerroEnv[] = {
    Txt(layout::ferroEnv::CNPJ, &TFerroEnvCollectionItem::CNPJ),
    Txt(layout::ferroEnv::cInt, &TFerroEnvCollectionItem::cInt),
    Txt(layout::ferroEnv::IE, &TFerroEnvCollectionItem::IE),
    Txt(layout::ferroEnv::xNome, &TFerroEnvCollectionItem::xNome),
};

// The municipality and the CEP are read as integers, so leading zeros are not kept: a CEP of
// 01001000 is held as 1001000 and has to be padded to eight digits when it is shown or written.
const Campo<TEnderFerro> CamposEnderFerro[] = {
    Txt(layout::ferroEnv::xLgr, &TEnderFerro::xLgr), Txt(layout::ferroEnv::nro, &TEnderFerro::nro),
    Txt(layout::ferroEnv::xCpl, &TEnderFerro::xCpl), Txt(layout::ferroEnv::xBairro, &TEnderFerro::xBairro),
    Int(layout::ferroEnv::cMun, &TEnderFerro::cMun), Txt(layout::ferroEnv::xMun, &TEnderFerro::xMun),
    Int(layout::ferroEnv::CEP, &TEnderFerro::CEP),   Txt(layout::ferroEnv::UF, &TEnderFerro::UF),
};

const Campo<TDetVagCollectionItem> CamposDetVag[] = {
    Int(layout::detVag::nVag, &TDetVagCollectionItem::nVag),
    Moe(layout::detVag::cap, &TDetVagCollectionItem::cap),
    Txt(layout::detVag::tpVag, &TDetVagCollectionItem::tpVag),
    Moe(layout::detVag::pesoR, &TDetVagCollectionItem::pesoR),
    Moe(layout::detVag::pesoBC, &TDetVagCollectionItem::pesoBC),
};

// The pipeline tariff has six decimal places in the layout; the model keeps it as read.
const Campo<TDuto> CamposDuto[] = {
    Dbl(layout::duto::vTar, &TDuto::vTar),
    Dat(layout::duto::dIni, &TDuto::dIni),
    Dat(layout::duto::dFim, &TDuto::dFim),
};

// The insurer and policy sit in the nested insurance groups, which are read as part of the whole group.
const Campo<TMultimodal> CamposMultimodal[] = {
    Txt(layout::multimodal::COTM, &TMultimodal::COTM),
    Cod<TMultimodal>(layout::multimodal::indNegociavel,
                     [](TMultimodal& g, const std::string& s) { g.indNegociavel = Codigo(StrToIndNegociavelCTe, s); }),
    Txt(layout::multimodal::xSeg, &TMultimodal::xSeg),
    Txt(layout::multimodal::CNPJ, &TMultimodal::CNPJ),
    Txt(layout::multimodal::nApol, &TMultimodal::nApol),
    Txt(layout::multimodal::nAver, &TMultimodal::nAver),
};

// The text of the group without the first element Tag inside it, for fields that follow a nested group holding
// fields of the same names.
std::string SemElemento(const std::string& Grupo, const std::string& Tag) {
    // Only the bare opening tag is matched, and only its first occurrence. With Tag prop, the text
    // <placa>X</placa><prop><UF>SP</UF></prop><UF>RJ</UF> becomes <placa>X</placa><UF>RJ</UF>, so
    // a search for UF then gives RJ. When there is no such element the text comes back unchanged.
    const size_t abre = Grupo.find("<" + Tag + ">");
    if (abre == std::string::npos) return Grupo;
    const std::string fechamento = "</" + Tag + ">";
    // The search starts at the opening tag, so a closing tag that stands earlier in the text
    // cannot pair with it.
    const size_t fecha = Grupo.find(fechamento, abre);
    // An element that is never closed takes the rest of the text with it, so none of its fields
    // can be mistaken for the group's own.
    if (fecha == std::string::npos) return Grupo.substr(0, abre);
    return Grupo.substr(0, abre) + Grupo.substr(fecha + fechamento.size());
}

}  // namespace

// Must run after LerInfDoc, as it does in LerInfCTeNorm: for the oldest layouts it writes into the
// document lists, which have to be filled by then. The road group is opened at level 2, its lists
// at level 3 and the groups nested in an item at level 4.
void TCTeR::LerRodo() {
    TRodo& rodo = CTe.infCTeNorm.rodo;
    if (Leitor.rExtrai(2, layout::rodo::Grupo).empty()) return;
    // The group's own fields are read while it is still the current text, before any nested group
    // is opened.
    LerCampos(Leitor, rodo, CamposRodo);

    // The oldest layouts give one delivery forecast for every document, carried in the road group.
    if (CTe.infCTe.versao < 2.0) {
        // This replaces any date LerInfDoc read from the documents themselves. With versao 1.04
        // and three invoices, all three get rodo.dPrev. Without a road group the method has
        // already returned, and the documents keep their own dates.
        TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
        for (auto& nfe : infDoc.infNFe) nfe.dPrev = rodo.dPrev;
        for (auto& nf : infDoc.infNF) nf.dPrev = rodo.dPrev;
        for (auto& outro : infDoc.infOutros) outro.dPrev = rodo.dPrev;
    }

    LerLista(Leitor, 3, layout::occ::Lista, rodo.occ, [this](TOccCollectionItem& o) {
        LerCampos(Leitor, o, CamposOcc);
        // The issuer is looked for at level 4, inside the order being read at level 3, so each
        // order gets its own issuer and one without the group leaves emiOcc untouched.
        if (!Leitor.rExtrai(4, layout::occ::emiOcc).empty()) LerCampos(Leitor, o.emiOcc, CamposEmiOcc);
    });
    LerLista(Leitor, 3, layout::valePed::Lista, rodo.valePed, [this](auto& v) { LerCampos(Leitor, v, CamposValePed); });
    LerLista(Leitor, 3, layout::veic::Lista, rodo.veic, [this](TVeicCollectionItem& v) {
        LerCampos(Leitor, v, CamposVeic);
        // The owner is opened only after the vehicle's own rows have been read, because opening it
        // makes the owner's text the current one for the reads that follow.
        if (!Leitor.rExtrai(4, layout::veic::prop).empty()) LerCampos(Leitor, v.Prop, CamposProp);
    });
    LerLista(Leitor, 3, layout::lacRodo::Lista, rodo.lacRodo,
             [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, layout::lacRodo::nLacre); });
    LerLista(Leitor, 3, layout::moto::Lista, rodo.moto, [this](auto& m) { LerCampos(Leitor, m, CamposMoto); });
}

void TCTeR::LerRodoOS() {
    namespace L = layout::rodoOS;
    TRodoOS& rodoOS = CTe.infCTeNorm.rodoOS;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerCampos(Leitor, rodoOS, CamposRodoOS);

    if (!Leitor.rExtrai(3, L::veic).empty()) {
        LerCampos(Leitor, rodoOS.veic, CamposVeicOS);
        // The vehicle's UF follows its owner's group, which has a UF of its own.
        const std::string veiculo = Leitor.Grupo;
        // Only the current text is replaced, for the single read of UF. The text stored for level
        // 3 still holds the owner, which is why the level 4 extraction below can find it.
        Leitor.Grupo = SemElemento(veiculo, L::prop.TAG);
        rodoOS.veic.UF = Texto(Leitor, L::UF);
        if (!Leitor.rExtrai(4, L::prop).empty()) LerCampos(Leitor, rodoOS.veic.prop, CamposPropOS);
    }
    // Extracting at level 3 searches the level 2 text again, so the charter data is found beside
    // the vehicle even though the vehicle and its owner were opened in between.
    if (!Leitor.rExtrai(3, L::infFretamento).empty()) LerCampos(Leitor, rodoOS.infFretamento, CamposFretamento);
}

void TCTeR::LerAereo() {
    namespace L = layout::aereo;
    TAereo& aereo = CTe.infCTeNorm.aereo;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerCampos(Leitor, aereo, CamposAereo);
    if (!Leitor.rExtrai(3, L::tarifa).empty()) LerCampos(Leitor, aereo.tarifa, CamposTarifa);
    // The handling codes sit inside this group, so without it there is nothing left to read and
    // the method ends here.
    if (Leitor.rExtrai(3, L::natCarga).empty()) return;
    LerCampos(Leitor, aereo.natCarga, CamposNatCarga);
    // Layout 3.00 gives the handling codes two digits; the earlier layouts one.
    const auto conversao = Versao300() ? StrToInfManuCTe : StrToInfManuCTeV200;
    // Each cInfManu element is both the list item and the field: the item's text still has its own
    // tags, so the same tag is used to find the list and to read the value. The conversion is
    // chosen once for the document and copied into the lambda.
    LerLista(Leitor, 4, L::cInfManu, aereo.natCarga.cinfManu, [this, conversao](TpInfManuCollectionItem& i) {
        i.nInfManu = Codigo(conversao, Texto(Leitor, L::cInfManu));
    });
}

void TCTeR::LerAquav() {
    namespace L = layout::aquav;
    TAquav& aquav = CTe.infCTeNorm.aquav;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    LerCampos(Leitor, aquav, CamposAquav);
    LerLista(Leitor, 3, L::balsa, aquav.balsa,
             [this](TBalsaCollectionItem& b) { b.xBalsa = Texto(Leitor, L::xBalsa); });
    // Three levels are nested here: the container at 3, its seals and its infDoc at 4, and the
    // invoices at 5. Each level is searched within the one above it, so seals and invoices stay
    // with their own container.
    LerLista(Leitor, 3, L::detCont, aquav.detCont, [this](TdetContCollectionItem& c) {
        c.nCont = Texto(Leitor, L::nCont);
        LerLista(Leitor, 4, L::lacre, c.Lacre,
                 [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, L::nLacre); });
        // This return leaves only the lambda: a container without documents is kept with its
        // number and seals, and reading goes on with the next one.
        if (Leitor.rExtrai(4, L::infDoc).empty()) return;
        LerLista(Leitor, 5, L::infNF, c.infDoc.infNF, [this](auto& nf) { LerCampos(Leitor, nf, CamposNFAquav); });
        LerLista(Leitor, 5, L::infNFe, c.infDoc.infNFe, [this](auto& nfe) { LerCampos(Leitor, nfe, CamposNFeAquav); });
    });
}

// Layout 3.00 moved the freight value and the railways involved into the mutual-traffic group and dropped the
// wagons; the form read is chosen by the version alone.
void TCTeR::LerFerrov() {
    namespace L = layout::ferrov;
    TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;
    // These three fields belong to the rail group itself in every layout, so they are read before
    // the mutual-traffic group becomes the current text.
    ferrov.tpTraf = Codigo(StrToTipoTrafegoCTe, Texto(Leitor, L::tpTraf));
    ferrov.fluxo = Texto(Leitor, L::fluxo);
    ferrov.idTrem = Texto(Leitor, L::idTrem);

    // The railways have the same shape in every layout and differ only in depth, so the level is a
    // parameter: 4 when they lie inside trafMut, which is at level 3, and 3 when they lie directly
    // in the rail group. The address is always one level below its railway.
    auto lerFerroEnv = [this, &ferrov](int Nivel) {
        namespace E = layout::ferroEnv;
        LerLista(Leitor, Nivel, E::Grupo, ferrov.ferroEnv, [this, Nivel](TFerroEnvCollectionItem& f) {
            LerCampos(Leitor, f, CamposFerroEnv);
            if (!Leitor.rExtrai(Nivel + 1, E::enderFerro).empty()) LerCampos(Leitor, f.enderFerro, CamposEnderFerro);
        });
    };

    if (Versao300()) {
        // In this layout everything still to be read lies inside trafMut, so without it the
        // freight value and the railways keep what the model holds.
        if (Leitor.rExtrai(3, L::trafMut).empty()) return;
        LerCampos(Leitor, ferrov.trafMut, CamposTrafMut);
        // The current text is now trafMut, so this is the value inside that group, unlike the
        // earlier layouts' vFrete below.
        ferrov.vFrete = Moeda(Leitor, L::trafMut_vFrete);
        ferrov.trafMut.chCTeFerroOrigem = Texto(Leitor, L::chCTeFerroOrigem);
        lerFerroEnv(4);
        return;
    }
    // Read before trafMut is opened, while the rail group is still the current text; after that
    // the search would run inside trafMut.
    ferrov.vFrete = Moeda(Leitor, L::vFrete);
    if (!Leitor.rExtrai(3, L::trafMut).empty()) LerCampos(Leitor, ferrov.trafMut, CamposTrafMut);
    // Level 3 is searched in the rail group's stored text, so the railways are found whether or
    // not trafMut was opened just before.
    lerFerroEnv(3);
    LerLista(Leitor, 3, layout::detVag::Lista, ferrov.detVag, [this](auto& v) { LerCampos(Leitor, v, CamposDetVag); });
}

// The group has only plain fields, so a single extraction and one table are enough; without the
// group, duto is left as it was.
void TCTeR::LerDuto() {
    if (!Leitor.rExtrai(2, layout::duto::Grupo).empty()) LerCampos(Leitor, CTe.infCTeNorm.duto, CamposDuto);
}

// One pass over the whole group also reaches the insurer and policy in its nested groups, so no
// deeper level is opened.
void TCTeR::LerMultimodal() {
    if (!Leitor.rExtrai(2, layout::multimodal::Grupo).empty())
        LerCampos(Leitor, CTe.infCTeNorm.multimodal, CamposMultimodal);
}

}  // namespace cte
