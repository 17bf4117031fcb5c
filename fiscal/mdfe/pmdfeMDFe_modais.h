#pragma once

// The air, water and rail modal groups of the MDF-e model (see pmdfeMDFe.h for the conventions every group
// follows; the road group is in pmdfeMDFe_rodo.h).

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeMDFe_ide.h"

namespace mdfe {

struct Taereo {
    std::string nac;   // nationality mark of the aircraft
    std::string matr;  // registration mark
    std::string nVoo;
    std::string cAerEmb;
    std::string cAerDes;
    TDateTime dVoo = 0;
};

struct TinfTermCarregCollectionItem {
    std::string cTermCarreg;
    std::string xTermCarreg;
};
class TinfTermCarregCollection : public VERIdOrovizIdoz<TinfTermCarregCollectionItem> {};

struct TinfTermDescarregCollectionItem {
    std::string cTermDescarreg;
    std::string xTermDescarreg;
};
class TinfTermDescarregCollection : public VERIdOrovizIdoz<TinfTermDescarregCollectionItem> {};

// A vessel of the convoy.
struct TinfEmbCombCollectionItem {
    std::string cEmbComb;
    std::string xBalsa;
};
class TinfEmbCombCollection : public VERIdOrovizIdoz<TinfEmbCombCollectionItem> {};

struct TinfUnidCargaVaziaCollectionItem {
    std::string idUnidCargaVazia;
    TpcnUnidCarga tpUnidCargaVazia = ucContainer;
};
class TinfUnidCargaVaziaCollection : public VERIdOrovizIdoz<TinfUnidCargaVaziaCollectionItem> {};

struct TinfUnidTranspVaziaCollectionItem {
    std::string idUnidTranspVazia;
    TpcnUnidTransp tpUnidTranspVazia = utRodoTracao;
};
class TinfUnidTranspVaziaCollection : public VERIdOrovizIdoz<TinfUnidTranspVaziaCollectionItem> {};

struct Taquav {
    std::string CNPJAgeNav;
    std::string irin;
    std::string tpEmb;
    std::string cEmbar;
    std::string xEmbar;
    std::string nViagem;  // tag nViag
    std::string cPrtEmb;
    std::string cPrtDest;
    std::string prtTrans;
    TTipoNavegacao tpNav = tnInterior;
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
    TinfUnidTranspVaziaCollection infUnidTranspVazia;
};

struct TvagCollectionItem {
    Currency pesoBC = 0;
    Currency pesoR = 0;
    std::string tpVag;
    std::string serie;
    int32_t nVag = 0;
    int32_t nSeq = 0;
    Currency TU = 0;  // useful tonnage
};
class TvagCollection : public VERIdOrovizIdoz<TvagCollectionItem> {};

struct Tferrov {
    std::string xPref;  // train prefix
    TDateTime dhTrem = 0;
    std::string xOri;
    std::string xDest;
    int32_t qVag = 0;
    TvagCollection vag;
};

}  // namespace mdfe
