// The modal groups of the CT-e reader: road (rodo), road of a CT-e OS (rodoOS), air, water, rail, pipeline and
// multimodal. Each is the first element of its name inside infCTeNorm; every group present is read, whatever
// ide.modal or infModal say, so a document with two modal groups fills both.
#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeR_regras.h"

namespace cte {

using namespace leitura;

namespace {

// From layout 3.00 only the RNTRC and the collection orders remain; the other fields and lists read empty then.
const Campo<TRodo> CamposRodo[] = {
    Txt("RNTRC", &TRodo::RNTRC),
    Txt("CIOT", &TRodo::CIOT),
    Dat("dPrev", &TRodo::dPrev),
    Cod<TRodo>("lota", [](TRodo& g, const std::string& s) { g.lota = Codigo(StrToLotacaoCTe, s); }),
};

const Campo<TOccCollectionItem> CamposOcc[] = {
    Txt("serie", &TOccCollectionItem::serie),
    Int("nOcc", &TOccCollectionItem::nOcc),
    Dat("dEmi", &TOccCollectionItem::dEmi),
};

const Campo<TEmiOCC> CamposEmiOcc[] = {
    Txt("CNPJ", &TEmiOCC::CNPJ), Txt("cInt", &TEmiOCC::cInt), Txt("IE", &TEmiOCC::IE),
    Txt("UF", &TEmiOCC::UF),     Txt("fone", &TEmiOCC::fone),
};

const Campo<TValePedCollectionItem> CamposValePed[] = {
    Txt("CNPJForn", &TValePedCollectionItem::CNPJForn),
    Txt("nCompra", &TValePedCollectionItem::nCompra),
    Txt("CNPJPg", &TValePedCollectionItem::CNPJPg),
    Moe("vValePed", &TValePedCollectionItem::vValePed),
};

// The vehicle's own UF and tpProp come before its owner's in the layout.
const Campo<TVeicCollectionItem> CamposVeic[] = {
    Txt("cInt", &TVeicCollectionItem::cInt),
    Txt("RENAVAM", &TVeicCollectionItem::RENAVAM),
    Txt("placa", &TVeicCollectionItem::placa),
    Int("tara", &TVeicCollectionItem::tara),
    Int("capKG", &TVeicCollectionItem::capKG),
    Int("capM3", &TVeicCollectionItem::capM3),
    Cod<TVeicCollectionItem>(
        "tpProp", [](TVeicCollectionItem& g, const std::string& s) { g.tpProp = Codigo(StrToTipoPropriedadeCTe, s); }),
    Cod<TVeicCollectionItem>(
        "tpVeic", [](TVeicCollectionItem& g, const std::string& s) { g.tpVeic = Codigo(StrToTipoVeiculoCTe, s); }),
    Cod<TVeicCollectionItem>(
        "tpRod", [](TVeicCollectionItem& g, const std::string& s) { g.tpRod = Codigo(StrToTipoRodado, s); }),
    Cod<TVeicCollectionItem>(
        "tpCar", [](TVeicCollectionItem& g, const std::string& s) { g.tpCar = Codigo(StrToTipoCarroceria, s); }),
    Txt("UF", &TVeicCollectionItem::UF),
};

const Campo<TProp> CamposProp[] = {
    Doc(&TProp::CNPJCPF),
    Txt("RNTRC", &TProp::RNTRC),
    Txt("xNome", &TProp::xNome),
    Txt("IE", &TProp::IE),
    Txt("UF", &TProp::UF),
    Cod<TProp>("tpProp", [](TProp& g, const std::string& s) { g.tpProp = Codigo(StrToTpProp, s); }),
};

const Campo<TMotoCollectionItem> CamposMoto[] = {
    Txt("xNome", &TMotoCollectionItem::xNome),
    Txt("CPF", &TMotoCollectionItem::CPF),
};

// The service's authorization and registration stop at the vehicle, whose owner has fields of the same names.
const Campo<TRodoOS> CamposRodoOS[] = {
    Txt("TAF", &TRodoOS::TAF, "veic"),
    Txt("NroRegEstadual", &TRodoOS::NroRegEstadual, "veic"),
};

const Campo<TVeicOS> CamposVeicOS[] = {
    Txt("placa", &TVeicOS::placa),
    Txt("RENAVAM", &TVeicOS::RENAVAM),
};

const Campo<TPropOS> CamposPropOS[] = {
    Doc(&TPropOS::CNPJCPF),
    Txt("TAF", &TPropOS::TAF),
    Txt("NroRegEstadual", &TPropOS::NroRegEstadual),
    Txt("xNome", &TPropOS::xNome),
    Txt("IE", &TPropOS::IE),
    Txt("UF", &TPropOS::UF),
    Cod<TPropOS>("tpProp", [](TPropOS& g, const std::string& s) { g.tpProp = Codigo(StrToTpProp, s); }),
};

const Campo<TinfFretamento> CamposFretamento[] = {
    Cod<TinfFretamento>("tpFretamento", [](TinfFretamento& g,
                                           const std::string& s) { g.tpFretamento = Codigo(StrToFretamentoCTe, s); }),
    DtH("dhViagem", &TinfFretamento::dhViagem),
};

const Campo<TAereo> CamposAereo[] = {
    Int("nMinu", &TAereo::nMinu),           Txt("nOCA", &TAereo::nOCA),
    Txt("xLAgEmi", &TAereo::xLAgEmi),       Txt("IdT", &TAereo::IdT),
    Dat("dPrevAereo", &TAereo::dPrevAereo),
};

const Campo<TTarifa> CamposTarifa[] = {
    Txt("CL", &TTarifa::CL),
    Txt("cTar", &TTarifa::cTar),
    Moe("vTar", &TTarifa::vTar),
};

const Campo<TNatCarga> CamposNatCarga[] = {
    Txt("xDime", &TNatCarga::xDime),
    Txt("cIMP", &TNatCarga::cIMP),
};

const Campo<TAquav> CamposAquav[] = {
    Moe("vPrest", &TAquav::vPrest),
    Moe("vAFRMM", &TAquav::vAFRMM),
    Txt("nBooking", &TAquav::nBooking),
    Txt("nCtrl", &TAquav::nCtrl),
    Txt("xNavio", &TAquav::xNavio),
    Txt("nViag", &TAquav::nViag),
    Cod<TAquav>("direc", [](TAquav& g, const std::string& s) { g.direc = Codigo(StrToDirecaoCTe, s); }),
    Txt("prtEmb", &TAquav::prtEmb),
    Txt("prtTrans", &TAquav::prtTrans),
    Txt("prtDest", &TAquav::prtDest),
    Cod<TAquav>("tpNav", [](TAquav& g, const std::string& s) { g.tpNav = Codigo(StrToTipoNavegacao, s); }),
    Txt("irin", &TAquav::irin),
};

// The container's invoice series is spelled Serie; field tags match without case anyway.
const Campo<TInfNFAquavCollectionItem> CamposNFAquav[] = {
    Txt("Serie", &TInfNFAquavCollectionItem::serie),
    Txt("nDoc", &TInfNFAquavCollectionItem::nDoc),
    Dbl("unidRat", &TInfNFAquavCollectionItem::unidRat, tcDe2),
};

const Campo<TInfNFeAquavCollectionItem> CamposNFeAquav[] = {
    Txt("chave", &TInfNFeAquavCollectionItem::chave),
    Dbl("unidRat", &TInfNFeAquavCollectionItem::unidRat, tcDe2),
};

const Campo<TTrafMut> CamposTrafMut[] = {
    Cod<TTrafMut>("respFat", [](TTrafMut& g, const std::string& s) { g.respFat = Codigo(StrToTrafegoMutuoCTe, s); }),
    Cod<TTrafMut>("ferrEmi", [](TTrafMut& g, const std::string& s) { g.ferrEmi = Codigo(StrToTrafegoMutuoCTe, s); }),
};

const Campo<TFerroEnvCollectionItem> CamposFerroEnv[] = {
    Txt("CNPJ", &TFerroEnvCollectionItem::CNPJ),
    Txt("cInt", &TFerroEnvCollectionItem::cInt),
    Txt("IE", &TFerroEnvCollectionItem::IE),
    Txt("xNome", &TFerroEnvCollectionItem::xNome),
};

const Campo<TEnderFerro> CamposEnderFerro[] = {
    Txt("xLgr", &TEnderFerro::xLgr),       Txt("nro", &TEnderFerro::nro),   Txt("xCpl", &TEnderFerro::xCpl),
    Txt("xBairro", &TEnderFerro::xBairro), Int("cMun", &TEnderFerro::cMun), Txt("xMun", &TEnderFerro::xMun),
    Int("CEP", &TEnderFerro::CEP),         Txt("UF", &TEnderFerro::UF),
};

const Campo<TDetVagCollectionItem> CamposDetVag[] = {
    Int("nVag", &TDetVagCollectionItem::nVag),     Moe("cap", &TDetVagCollectionItem::cap),
    Txt("tpVag", &TDetVagCollectionItem::tpVag),   Moe("pesoR", &TDetVagCollectionItem::pesoR),
    Moe("pesoBC", &TDetVagCollectionItem::pesoBC),
};

// The pipeline tariff has six decimal places in the layout; the model keeps it as read.
const Campo<TDuto> CamposDuto[] = {
    Dbl("vTar", &TDuto::vTar, tcDe6),
    Dat("dIni", &TDuto::dIni),
    Dat("dFim", &TDuto::dFim),
};

// The insurer and policy sit in the nested insurance groups, which are read as part of the whole group.
const Campo<TMultimodal> CamposMultimodal[] = {
    Txt("COTM", &TMultimodal::COTM),
    Cod<TMultimodal>("indNegociavel",
                     [](TMultimodal& g, const std::string& s) { g.indNegociavel = Codigo(StrToIndNegociavelCTe, s); }),
    Txt("xSeg", &TMultimodal::xSeg),
    Txt("CNPJ", &TMultimodal::CNPJ),
    Txt("nApol", &TMultimodal::nApol),
    Txt("nAver", &TMultimodal::nAver),
};

// The text of the group without the first element Tag inside it, for fields that follow a nested group holding
// fields of the same names.
std::string SemElemento(const std::string& Grupo, const std::string& Tag) {
    const size_t abre = Grupo.find("<" + Tag + ">");
    if (abre == std::string::npos) return Grupo;
    const std::string fechamento = "</" + Tag + ">";
    const size_t fecha = Grupo.find(fechamento, abre);
    if (fecha == std::string::npos) return Grupo.substr(0, abre);
    return Grupo.substr(0, abre) + Grupo.substr(fecha + fechamento.size());
}

}  // namespace

void TCTeR::LerRodo() {
    TRodo& rodo = CTe.infCTeNorm.rodo;
    if (Leitor.rExtrai(2, "rodo").empty()) return;
    LerCampos(Leitor, rodo, CamposRodo);

    // The oldest layouts give one delivery forecast for every document, carried in the road group.
    if (CTe.infCTe.versao < 2.0) {
        TInfDoc& infDoc = CTe.infCTeNorm.infDoc;
        for (auto& nfe : infDoc.infNFe) nfe.dPrev = rodo.dPrev;
        for (auto& nf : infDoc.infNF) nf.dPrev = rodo.dPrev;
        for (auto& outro : infDoc.infOutros) outro.dPrev = rodo.dPrev;
    }

    LerLista(Leitor, 3, "occ", rodo.occ, [this](TOccCollectionItem& o) {
        LerCampos(Leitor, o, CamposOcc);
        if (!Leitor.rExtrai(4, "emiOcc").empty()) LerCampos(Leitor, o.emiOcc, CamposEmiOcc);
    });
    LerLista(Leitor, 3, "valePed", rodo.valePed, [this](auto& v) { LerCampos(Leitor, v, CamposValePed); });
    LerLista(Leitor, 3, "veic", rodo.veic, [this](TVeicCollectionItem& v) {
        LerCampos(Leitor, v, CamposVeic);
        if (!Leitor.rExtrai(4, "prop").empty()) LerCampos(Leitor, v.Prop, CamposProp);
    });
    LerLista(Leitor, 3, "lacRodo", rodo.lacRodo,
             [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, "nLacre"); });
    LerLista(Leitor, 3, "moto", rodo.moto, [this](auto& m) { LerCampos(Leitor, m, CamposMoto); });
}

void TCTeR::LerRodoOS() {
    TRodoOS& rodoOS = CTe.infCTeNorm.rodoOS;
    if (Leitor.rExtrai(2, "rodoOS").empty()) return;
    LerCampos(Leitor, rodoOS, CamposRodoOS);

    if (!Leitor.rExtrai(3, "veic").empty()) {
        LerCampos(Leitor, rodoOS.veic, CamposVeicOS);
        // The vehicle's UF follows its owner's group, which has a UF of its own.
        const std::string veiculo = Leitor.Grupo;
        Leitor.Grupo = SemElemento(veiculo, "prop");
        rodoOS.veic.UF = Texto(Leitor, "UF");
        if (!Leitor.rExtrai(4, "prop").empty()) LerCampos(Leitor, rodoOS.veic.prop, CamposPropOS);
    }
    if (!Leitor.rExtrai(3, "infFretamento").empty()) LerCampos(Leitor, rodoOS.infFretamento, CamposFretamento);
}

void TCTeR::LerAereo() {
    TAereo& aereo = CTe.infCTeNorm.aereo;
    if (Leitor.rExtrai(2, "aereo").empty()) return;
    LerCampos(Leitor, aereo, CamposAereo);
    if (!Leitor.rExtrai(3, "tarifa").empty()) LerCampos(Leitor, aereo.tarifa, CamposTarifa);
    if (Leitor.rExtrai(3, "natCarga").empty()) return;
    LerCampos(Leitor, aereo.natCarga, CamposNatCarga);
    // Layout 3.00 gives the handling codes two digits; the earlier layouts one.
    const auto conversao = Versao300() ? StrToInfManuCTe : StrToInfManuCTeV200;
    LerLista(Leitor, 4, "cInfManu", aereo.natCarga.cinfManu, [this, conversao](TpInfManuCollectionItem& i) {
        i.nInfManu = Codigo(conversao, Texto(Leitor, "cInfManu"));
    });
}

void TCTeR::LerAquav() {
    TAquav& aquav = CTe.infCTeNorm.aquav;
    if (Leitor.rExtrai(2, "aquav").empty()) return;
    LerCampos(Leitor, aquav, CamposAquav);
    LerLista(Leitor, 3, "balsa", aquav.balsa, [this](TBalsaCollectionItem& b) { b.xBalsa = Texto(Leitor, "xBalsa"); });
    LerLista(Leitor, 3, "detCont", aquav.detCont, [this](TdetContCollectionItem& c) {
        c.nCont = Texto(Leitor, "nCont");
        LerLista(Leitor, 4, "lacre", c.Lacre, [this](TLacreCollectionItem& l) { l.nLacre = Texto(Leitor, "nLacre"); });
        if (Leitor.rExtrai(4, "infDoc").empty()) return;
        LerLista(Leitor, 5, "infNF", c.infDoc.infNF, [this](auto& nf) { LerCampos(Leitor, nf, CamposNFAquav); });
        LerLista(Leitor, 5, "infNFe", c.infDoc.infNFe, [this](auto& nfe) { LerCampos(Leitor, nfe, CamposNFeAquav); });
    });
}

// Layout 3.00 moved the freight value and the railways involved into the mutual-traffic group and dropped the
// wagons; the form read is chosen by the version alone.
void TCTeR::LerFerrov() {
    TFerrov& ferrov = CTe.infCTeNorm.ferrov;
    if (Leitor.rExtrai(2, "ferrov").empty()) return;
    ferrov.tpTraf = Codigo(StrToTipoTrafegoCTe, Texto(Leitor, "tpTraf"));
    ferrov.fluxo = Texto(Leitor, "fluxo");
    ferrov.idTrem = Texto(Leitor, "idTrem");

    auto lerFerroEnv = [this, &ferrov](int Nivel) {
        LerLista(Leitor, Nivel, "ferroEnv", ferrov.ferroEnv, [this, Nivel](TFerroEnvCollectionItem& f) {
            LerCampos(Leitor, f, CamposFerroEnv);
            if (!Leitor.rExtrai(Nivel + 1, "enderFerro").empty()) LerCampos(Leitor, f.enderFerro, CamposEnderFerro);
        });
    };

    if (Versao300()) {
        if (Leitor.rExtrai(3, "trafMut").empty()) return;
        LerCampos(Leitor, ferrov.trafMut, CamposTrafMut);
        ferrov.vFrete = Moeda(Leitor, "vFrete");
        ferrov.trafMut.chCTeFerroOrigem = Texto(Leitor, "chCTeFerroOrigem");
        lerFerroEnv(4);
        return;
    }
    ferrov.vFrete = Moeda(Leitor, "vFrete");
    if (!Leitor.rExtrai(3, "trafMut").empty()) LerCampos(Leitor, ferrov.trafMut, CamposTrafMut);
    lerFerroEnv(3);
    LerLista(Leitor, 3, "detVag", ferrov.detVag, [this](auto& v) { LerCampos(Leitor, v, CamposDetVag); });
}

void TCTeR::LerDuto() {
    if (!Leitor.rExtrai(2, "duto").empty()) LerCampos(Leitor, CTe.infCTeNorm.duto, CamposDuto);
}

void TCTeR::LerMultimodal() {
    if (!Leitor.rExtrai(2, "multimodal").empty()) LerCampos(Leitor, CTe.infCTeNorm.multimodal, CamposMultimodal);
}

}  // namespace cte
