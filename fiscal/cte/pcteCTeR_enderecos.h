#pragma once

// Reader rows that recur in the CT-e reader's steps (used by the pcteCTeR*.cpp files only): the address shapes,
// by the layout rows of the address they read, and the carried documents.

#include <array>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/cte/pcteCTeCampos_partes.h"
#include "fiscal/xml/LeitorLayout.h"

namespace cte::linhas {

using namespace ::leitura;

// The address shapes are functions of their layout rows rather than tables templated on them: clang 14 would
// evaluate a row maker inside such a template before knowing the layout it is given.

// A party's address: payers, sender, dispatcher, receiver and recipient.
consteval std::array<Campo<TEndereco>, 10> CamposEndereco(const layout::TCamposEndereco& L) {
    return {Txt(L.xLgr, &TEndereco::xLgr),       Txt(L.nro, &TEndereco::nro),   Txt(L.xCpl, &TEndereco::xCpl),
            Txt(L.xBairro, &TEndereco::xBairro), Int(L.cMun, &TEndereco::cMun), Txt(L.xMun, &TEndereco::xMun),
            Int(L.CEP, &TEndereco::CEP),         Txt(L.UF, &TEndereco::UF),     Int(L.cPais, &TEndereco::cPais),
            Txt(L.xPais, &TEndereco::xPais)};
}

// An address without country: the issuer's, and the GTV-e's origin and destination.
consteval std::array<Campo<TEnderEmit>, 9> CamposEnderEmit(const layout::TCamposEnderEmit& L) {
    return {Txt(L.xLgr, &TEnderEmit::xLgr),       Txt(L.nro, &TEnderEmit::nro),   Txt(L.xCpl, &TEnderEmit::xCpl),
            Txt(L.xBairro, &TEnderEmit::xBairro), Int(L.cMun, &TEnderEmit::cMun), Txt(L.xMun, &TEnderEmit::xMun),
            Int(L.CEP, &TEnderEmit::CEP),         Txt(L.UF, &TEnderEmit::UF),     Txt(L.fone, &TEnderEmit::fone)};
}

// Pick-up and delivery places have the same fields in two classes.
template <class Local>
consteval std::array<Campo<Local>, 9> CamposLocal(const layout::TCamposLocal& L) {
    return {Doc(&Local::CNPJCPF),      Txt(L.xNome, &Local::xNome), Txt(L.xLgr, &Local::xLgr),
            Txt(L.nro, &Local::nro),   Txt(L.xCpl, &Local::xCpl),   Txt(L.xBairro, &Local::xBairro),
            Int(L.cMun, &Local::cMun), Txt(L.xMun, &Local::xMun),   Txt(L.UF, &Local::UF)};
}

// The carried documents: in the normal content (which adds the expected delivery date, dPrev, after these rows)
// and inside the sender in the oldest layouts, under the same tags.
namespace infNF = layout::infDoc::infNF;
inline constexpr Campo<TInfNFCollectionItem> CamposDocNF[] = {
    Txt(infNF::nRoma, &TInfNFCollectionItem::nRoma),
    Txt(infNF::nPed, &TInfNFCollectionItem::nPed),
    Cod<TInfNFCollectionItem>(
        infNF::mod, [](TInfNFCollectionItem& g, const std::string& s) { g.modelo = Codigo(StrToModeloNF, s); }),
    Txt(infNF::serie, &TInfNFCollectionItem::serie),
    Esp(infNF::nDoc, &TInfNFCollectionItem::nDoc),
    Dat(infNF::dEmi, &TInfNFCollectionItem::dEmi),
    Moe(infNF::vBC, &TInfNFCollectionItem::vBC),
    Moe(infNF::vICMS, &TInfNFCollectionItem::vICMS),
    Moe(infNF::vBCST, &TInfNFCollectionItem::vBCST),
    Moe(infNF::vST, &TInfNFCollectionItem::vST),
    Moe(infNF::vProd, &TInfNFCollectionItem::vProd),
    Moe(infNF::vNF, &TInfNFCollectionItem::vNF),
    Int(infNF::nCFOP, &TInfNFCollectionItem::nCFOP),
    Moe(infNF::nPeso, &TInfNFCollectionItem::nPeso),
    Txt(infNF::PIN, &TInfNFCollectionItem::PIN),
};

namespace infNFe = layout::infDoc::infNFe;
inline constexpr Campo<TInfNFeCollectionItem> CamposDocNFe[] = {
    Txt(infNFe::chave, &TInfNFeCollectionItem::chave),
    Txt(infNFe::PIN, &TInfNFeCollectionItem::PIN),
};

namespace infOutros = layout::infDoc::infOutros;
inline constexpr Campo<TInfOutrosCollectionItem> CamposDocOutros[] = {
    Cod<TInfOutrosCollectionItem>(
        infOutros::tpDoc,
        [](TInfOutrosCollectionItem& g, const std::string& s) { g.tpDoc = Codigo(StrToTipoDocumentoCTe, s); }),
    Txt(infOutros::descOutros, &TInfOutrosCollectionItem::descOutros),
    Txt(infOutros::nDoc, &TInfOutrosCollectionItem::nDoc),
    Dat(infOutros::dEmi, &TInfOutrosCollectionItem::dEmi),
    Moe(infOutros::vDocFisc, &TInfOutrosCollectionItem::vDocFisc),
};

}  // namespace cte::linhas
