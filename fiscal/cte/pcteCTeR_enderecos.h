#pragma once

// Field rows that recur in the CT-e reader's steps: the address shapes and the carried documents.

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeR_regras.h"

namespace cte::leitura {

// Payers, sender, dispatcher, receiver and recipient.
inline const Campo<TEndereco> CamposEndereco[] = {
    Txt("xLgr", &TEndereco::xLgr),       Txt("nro", &TEndereco::nro),   Txt("xCpl", &TEndereco::xCpl),
    Txt("xBairro", &TEndereco::xBairro), Int("cMun", &TEndereco::cMun), Txt("xMun", &TEndereco::xMun),
    Int("CEP", &TEndereco::CEP),         Txt("UF", &TEndereco::UF),     Int("cPais", &TEndereco::cPais),
    Txt("xPais", &TEndereco::xPais),
};

// The issuer's address, and the GTV-e's origin and destination.
inline const Campo<TEnderEmit> CamposEnderEmit[] = {
    Txt("xLgr", &TEnderEmit::xLgr),       Txt("nro", &TEnderEmit::nro),   Txt("xCpl", &TEnderEmit::xCpl),
    Txt("xBairro", &TEnderEmit::xBairro), Int("cMun", &TEnderEmit::cMun), Txt("xMun", &TEnderEmit::xMun),
    Int("CEP", &TEnderEmit::CEP),         Txt("UF", &TEnderEmit::UF),     Txt("fone", &TEnderEmit::fone),
};

// Pick-up and delivery places have the same fields in two classes.
template <class Local>
inline const Campo<Local> CamposLocal[] = {
    Doc(&Local::CNPJCPF),      Txt("xNome", &Local::xNome), Txt("xLgr", &Local::xLgr),
    Txt("nro", &Local::nro),   Txt("xCpl", &Local::xCpl),   Txt("xBairro", &Local::xBairro),
    Int("cMun", &Local::cMun), Txt("xMun", &Local::xMun),   Txt("UF", &Local::UF),
};

// The carried documents: in the normal content (which adds the expected delivery date, dPrev, after these rows)
// and inside the sender in the oldest layouts.
inline const Campo<TInfNFCollectionItem> CamposDocNF[] = {
    Txt("nRoma", &TInfNFCollectionItem::nRoma),
    Txt("nPed", &TInfNFCollectionItem::nPed),
    Cod<TInfNFCollectionItem>(
        "mod", [](TInfNFCollectionItem& g, const std::string& s) { g.modelo = Codigo(StrToModeloNF, s); }),
    Txt("serie", &TInfNFCollectionItem::serie),
    Esp("nDoc", &TInfNFCollectionItem::nDoc),
    Dat("dEmi", &TInfNFCollectionItem::dEmi),
    Moe("vBC", &TInfNFCollectionItem::vBC),
    Moe("vICMS", &TInfNFCollectionItem::vICMS),
    Moe("vBCST", &TInfNFCollectionItem::vBCST),
    Moe("vST", &TInfNFCollectionItem::vST),
    Moe("vProd", &TInfNFCollectionItem::vProd),
    Moe("vNF", &TInfNFCollectionItem::vNF),
    Int("nCFOP", &TInfNFCollectionItem::nCFOP),
    Moe("nPeso", &TInfNFCollectionItem::nPeso, tcDe3),
    Txt("PIN", &TInfNFCollectionItem::PIN),
};

inline const Campo<TInfNFeCollectionItem> CamposDocNFe[] = {
    Txt("chave", &TInfNFeCollectionItem::chave),
    Txt("PIN", &TInfNFeCollectionItem::PIN),
};

inline const Campo<TInfOutrosCollectionItem> CamposDocOutros[] = {
    Cod<TInfOutrosCollectionItem>(
        "tpDoc", [](TInfOutrosCollectionItem& g, const std::string& s) { g.tpDoc = Codigo(StrToTipoDocumentoCTe, s); }),
    Txt("descOutros", &TInfOutrosCollectionItem::descOutros),
    Txt("nDoc", &TInfOutrosCollectionItem::nDoc),
    Dat("dEmi", &TInfOutrosCollectionItem::dEmi),
    Moe("vDocFisc", &TInfOutrosCollectionItem::vDocFisc),
};

}  // namespace cte::leitura
