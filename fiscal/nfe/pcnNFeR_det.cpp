#include "fiscal/nfe/pcnNFeR.h"

#include <string>
#include <string_view>

#include "fiscal/nfe/pcnNFeCampos_det.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlElementos.h"

namespace nfe {

using namespace ::leitura;

namespace {

constexpr size_t npos = std::string::npos;
constexpr const char* FimItem = "</det>";

namespace P = layout::prod;
// Codes the reader takes as numbers: their decimal text goes through the conversion ("01" reads as "1").
constexpr TCampoLayout indTotNumero = layout::Tipado(P::indTot, tcDe2);
const Campo<TProd> CamposProd[] = {
    Txt(P::cProd, &TProd::cProd),
    Txt(P::cEAN, &TProd::cEAN),
    Txt(P::cBarra, &TProd::cBarra),
    Txt(P::xProd, &TProd::xProd),
    Txt(P::NCM, &TProd::NCM),
    Txt(P::CEST, &TProd::CEST),
    Enu<&TProd::indEscala, StrToIndEscala>(P::indEscala, Quando::Desde400),
    Em(Quando::Desde400, Txt(P::CNPJFab, &TProd::CNPJFab)),
    Em(Quando::Desde400, Txt(P::cBenef, &TProd::cBenef)),
    Txt(P::EXTIPI, &TProd::EXTIPI),
    Esp(P::CFOP, &TProd::CFOP),
    Txt(P::uCom, &TProd::uCom),
    Moe(P::qCom, &TProd::qCom),
    Dbl(P::vUnCom, &TProd::vUnCom),
    Moe(P::vProd, &TProd::vProd),
    Txt(P::cEANTrib, &TProd::cEANTrib),
    Txt(P::cBarraTrib, &TProd::cBarraTrib),
    Txt(P::uTrib, &TProd::uTrib),
    Moe(P::qTrib, &TProd::qTrib),
    Dbl(P::vUnTrib, &TProd::vUnTrib),
    Moe(P::vFrete, &TProd::vFrete),
    Moe(P::vSeg, &TProd::vSeg),
    Moe(P::vDesc, &TProd::vDesc),
    Moe(P::vOutro, &TProd::vOutro),
    // Absent reads as 0: an item outside the total.
    EnuN<&TProd::IndTot, StrToIndicadorTotal>(indTotNumero),
    Txt(P::xPed, &TProd::xPed),
    Txt(P::nItemPed, &TProd::nItemPed),
    Txt(P::nRECOPI, &TProd::nRECOPI),
    Txt(P::nFCI, &TProd::nFCI),
};

namespace DI = layout::DI;
constexpr TCampoLayout tpViaTranspNumero = layout::Tipado(DI::tpViaTransp, tcInt);
constexpr TCampoLayout tpIntermedioNumero = layout::Tipado(DI::tpIntermedio, tcInt);
const Campo<TDICollectionItem> CamposDI[] = {
    Txt(DI::nDI, &TDICollectionItem::nDi),
    Dat(DI::dDI, &TDICollectionItem::dDi),
    Txt(DI::xLocDesemb, &TDICollectionItem::xLocDesemb),
    Txt(DI::UFDesemb, &TDICollectionItem::UFDesemb),
    Dat(DI::dDesemb, &TDICollectionItem::dDesemb),
    EnuN<&TDICollectionItem::tpViaTransp, StrToTipoViaTransp>(tpViaTranspNumero),
    Moe(DI::vAFRMM, &TDICollectionItem::vAFRMM),
    EnuN<&TDICollectionItem::tpIntermedio, StrToTipoIntermedio>(tpIntermedioNumero),
    Doc(&TDICollectionItem::CNPJ),
    Txt(DI::UFTerceiro, &TDICollectionItem::UFTerceiro),
    Txt(DI::cExportador, &TDICollectionItem::cExportador),
};

namespace Ad = layout::adi;
const Campo<TAdiCollectionItem> CamposAdi[] = {
    Int(Ad::nAdicao, &TAdiCollectionItem::nAdicao),
    Int(Ad::nSeqAdic, &TAdiCollectionItem::nSeqAdi),
    Txt(Ad::cFabricante, &TAdiCollectionItem::cFabricante),
    Moe(Ad::vDescDI, &TAdiCollectionItem::vDescDI),
    Txt(Ad::nDraw, &TAdiCollectionItem::nDraw),
};

namespace Ex = layout::detExport;
const Campo<TdetExportCollectionItem> CamposExportInd[] = {
    Txt(Ex::nRE, &TdetExportCollectionItem::nRE),
    Txt(Ex::chNFe, &TdetExportCollectionItem::chNFe),
    Moe(Ex::qExport, &TdetExportCollectionItem::qExport),
};

namespace Ra = layout::rastro;
const Campo<TRastroCollectionItem> CamposRastro[] = {
    Txt(Ra::nLote, &TRastroCollectionItem::nLote),   Moe(Ra::qLote, &TRastroCollectionItem::qLote),
    Dat(Ra::dFab, &TRastroCollectionItem::dFab),     Dat(Ra::dVal, &TRastroCollectionItem::dVal),
    Txt(Ra::cAgreg, &TRastroCollectionItem::cAgreg),
};

namespace V = layout::veicProd;
const Campo<TveicProd> CamposVeicProd[] = {
    Enu<&TveicProd::tpOP, StrToTipoOperacao>(V::tpOp),
    Txt(V::chassi, &TveicProd::chassi),
    Txt(V::cCor, &TveicProd::cCor),
    Txt(V::xCor, &TveicProd::xCor),
    Txt(V::pot, &TveicProd::pot),
    Txt(V::cilin, &TveicProd::Cilin),
    Txt(V::pesoL, &TveicProd::pesoL),
    Txt(V::pesoB, &TveicProd::pesoB),
    Txt(V::nSerie, &TveicProd::nSerie),
    Txt(V::tpComb, &TveicProd::tpComb),
    Txt(V::nMotor, &TveicProd::nMotor),
    Txt(V::CMT, &TveicProd::CMT),
    Txt(V::dist, &TveicProd::dist),
    Int(V::anoMod, &TveicProd::anoMod),
    Int(V::anoFab, &TveicProd::anoFab),
    Txt(V::tpPint, &TveicProd::tpPint),
    Int(V::tpVeic, &TveicProd::tpVeic),
    Int(V::espVeic, &TveicProd::espVeic),
    Txt(V::VIN, &TveicProd::VIN),
    Enu<&TveicProd::condVeic, StrToCondicaoVeiculo>(V::condVeic),
    Txt(V::cMod, &TveicProd::cMod),
    Txt(V::cCorDENATRAN, &TveicProd::cCorDENATRAN),
    Int(V::lota, &TveicProd::lota),
    Int(V::tpRest, &TveicProd::tpRest),
};

namespace M = layout::med;
const Campo<TmedCollectionItem> CamposMed[] = {
    Txt(M::cProdANVISA, &TmedCollectionItem::cProdANVISA),
    Txt(M::xMotivoIsencao, &TmedCollectionItem::xMotivoIsencao),
    Txt(M::nLote, &TmedCollectionItem::nLote),
    Moe(M::qLote, &TmedCollectionItem::qLote),
    Dat(M::dFab, &TmedCollectionItem::dFab),
    Dat(M::dVal, &TmedCollectionItem::dVal),
    Moe(M::vPMC, &TmedCollectionItem::vPMC),
};

namespace Ar = layout::arma;
const Campo<TarmaCollectionItem> CamposArma[] = {
    Enu<&TarmaCollectionItem::tpArma, StrToTipoArma>(Ar::tpArma),
    Txt(Ar::nSerie, &TarmaCollectionItem::nSerie),
    Txt(Ar::nCano, &TarmaCollectionItem::nCano),
    Txt(Ar::descr, &TarmaCollectionItem::descr),
};

namespace C = layout::comb;
const Campo<TComb> CamposComb[] = {
    Int(C::cProdANP, &TComb::cProdANP), Moe(C::pMixGN, &TComb::pMixGN), Txt(C::descANP, &TComb::descANP),
    Moe(C::pGLP, &TComb::pGLP),         Moe(C::pGNn, &TComb::pGNn),     Moe(C::pGNi, &TComb::pGNi),
    Moe(C::vPart, &TComb::vPart),       Esp(C::CODIF, &TComb::CODIF),   Moe(C::qTemp, &TComb::qTemp),
    Txt(C::UFCons, &TComb::UFcons),
};
const Campo<TCIDE> CamposCIDE[] = {
    Moe(layout::CIDE::qBCProd, &TCIDE::qBCProd),
    Moe(layout::CIDE::vAliqProd, &TCIDE::vAliqProd),
    Moe(layout::CIDE::vCIDE, &TCIDE::vCIDE),
};
namespace Enc = layout::encerrante;
const Campo<Tencerrante> CamposEncerrante[] = {
    Int(Enc::nBico, &Tencerrante::nBico),     Int(Enc::nBomba, &Tencerrante::nBomba),
    Int(Enc::nTanque, &Tencerrante::nTanque), Moe(Enc::vEncIni, &Tencerrante::vEncIni),
    Moe(Enc::vEncFin, &Tencerrante::vEncFin),
};
namespace IC = layout::ICMSComb;
const Campo<TICMSComb> CamposICMSComb[] = {
    Moe(IC::vBCICMS, &TICMSComb::vBCICMS),
    Moe(IC::vICMS, &TICMSComb::vICMS),
    Moe(IC::vBCICMSST, &TICMSComb::vBCICMSST),
    Moe(IC::vICMSST, &TICMSComb::vICMSST),
};
const Campo<TICMSInter> CamposICMSInter[] = {
    Moe(layout::ICMSInter::vBCICMSSTDest, &TICMSInter::vBCICMSSTDest),
    Moe(layout::ICMSInter::vICMSSTDest, &TICMSInter::vICMSSTDest),
};
namespace ICo = layout::ICMSCons;
const Campo<TICMSCons> CamposICMSCons[] = {
    Moe(ICo::vBCICMSSTCons, &TICMSCons::vBCICMSSTCons),
    Moe(ICo::vICMSSTCons, &TICMSCons::vICMSSTCons),
    Txt(ICo::UFCons, &TICMSCons::UFcons),
};

// The item that starts at or after Pos, from its start tag through its first end tag (the rest of the text when it
// has none); Pos moves past it. Empty when no item starts there.
std::string ProximoItem(const std::string& Itens, size_t& Pos) {
    const size_t inicio = InicioDoElemento(Itens, layout::det::Grupo.TAG, Pos);
    if (inicio == npos) return "";
    const size_t fim = Itens.find(FimItem, inicio);
    Pos = fim == npos ? Itens.size() : fim + std::string_view(FimItem).size();
    return Itens.substr(inicio, Pos - inicio);
}

// The text between the first item and the totals, as the document's text is searched (its line ends already as XML
// reads them); empty when either is missing.
std::string TextoDosItens(const std::string& Documento) {
    const size_t inicio = InicioDoElemento(Documento, layout::det::Grupo.TAG);
    const size_t total = InicioDoElemento(Documento, "total");
    if (inicio == npos || total == npos || total <= inicio) return "";
    return Documento.substr(inicio, total - inicio);
}

// The item's nItem as signed, in either quote character; empty when its start tag has none.
std::string NumeroEscrito(const std::string& Item) {
    return AtributoDoElemento(Item, "nItem", layout::det::Grupo.TAG).value_or("");
}

}  // namespace

// Each item is read from its own text, which becomes the whole text for a while, so no search of an item runs
// over the rest of the document, and the items are walked once. The document's text is put back afterwards.
void TNFeR::LerItens() {
    const std::string documento = Leitor.Arquivo;
    const std::string itens = TextoDosItens(documento);
    NFe.Det.Clear();
    size_t pos = 0;
    for (std::string item = ProximoItem(itens, pos); !item.empty(); item = ProximoItem(itens, pos)) {
        Leitor.Arquivo = item;
        // EConvertError when the number is no whole number.
        const std::string escrito = NumeroEscrito(item);
        const int32_t numero = TextoParaInteiro(escrito);
        // An item whose number is not written as read back (nItem="01") is still appended, with empty fields.
        if (escrito != std::to_string(numero) || Leitor.rExtrai(1, layout::det::Grupo).empty())
            Leitor.Nivel.Definir(1, "");
        TDetCollectionItem& Item = NFe.Det.New();
        Item.Prod.nItem = numero;
        LerItem(Item);
    }
    Leitor.Arquivo = documento;
}

void TNFeR::LerItem(TDetCollectionItem& Item) {
    Item.infAdProd = Texto(Leitor, layout::det::infAdProd);
    // The product and the taxes are read even when their group is missing: their fields then read empty.
    if (Leitor.rExtrai(2, P::Grupo).empty())
        LerCampos(Leitor, Item.Prod, CamposProd, Versao());
    else
        LerProd(Item.Prod);
    LerImposto(Item.Imposto);

    namespace Dv = layout::impostoDevol;
    if (!Leitor.rExtrai(2, Dv::Grupo).empty()) {
        Item.pDevol = Moeda(Leitor, Dv::pDevol);
        if (!Leitor.rExtrai(3, Dv::IPI).empty()) Item.vIPIDevol = Moeda(Leitor, Dv::vIPIDevol);
    }

    namespace O = layout::obsItem;
    if (!Leitor.rExtrai(2, O::Grupo).empty()) {
        for (auto [campos, obs] : {std::pair{&O::obsCont, &Item.obsCont}, std::pair{&O::obsFisco, &Item.obsFisco}}) {
            if (Leitor.rExtrai(3, campos->Grupo).empty()) continue;
            obs->xCampo = Leitor.rAtributo(campos->xCampo.TAG).ToString();
            obs->xTexto = Texto(Leitor, campos->xTexto);
        }
    }
}

void TNFeR::LerProd(TProd& Prod) {
    LerCampos(Leitor, Prod, CamposProd, Versao());
    LerLista(Leitor, 3, layout::NVE::NVE, Prod.NVE,
             [this](TNVECollectionItem& i) { i.NVE = Texto(Leitor, layout::NVE::NVE); });
    LerLista(Leitor, 3, DI::Lista, Prod.DI, [this](TDICollectionItem& i) {
        LerCampos(Leitor, i, CamposDI);
        LerLista(Leitor, 4, Ad::Lista, i.adi, [this](TAdiCollectionItem& a) { LerCampos(Leitor, a, CamposAdi); });
    });
    LerLista(Leitor, 3, Ex::Lista, Prod.detExport, [this](TdetExportCollectionItem& i) {
        i.nDraw = Texto(Leitor, Ex::nDraw);
        // Read on without the indirect export: its fields then read empty.
        Leitor.rExtrai(4, Ex::exportInd);
        LerCampos(Leitor, i, CamposExportInd);
    });
    LerLista(Leitor, 3, Ra::Lista, Prod.rastro,
             [this](TRastroCollectionItem& i) { LerCampos(Leitor, i, CamposRastro); });
    if (!Leitor.rExtrai(3, V::Grupo).empty()) LerCampos(Leitor, Prod.veicProd, CamposVeicProd);
    LerLista(Leitor, 3, M::Lista, Prod.med, [this](TmedCollectionItem& i) { LerCampos(Leitor, i, CamposMed); });
    LerLista(Leitor, 3, Ar::Lista, Prod.arma, [this](TarmaCollectionItem& i) { LerCampos(Leitor, i, CamposArma); });
    if (!Leitor.rExtrai(3, C::Grupo).empty()) LerComb(Prod.comb);
}

// The fuel group's own UFCons comes before its subgroups; the consumption group's is read only from that group.
void TNFeR::LerComb(TComb& Comb) {
    LerCampos(Leitor, Comb, CamposComb);
    if (!Leitor.rExtrai(4, layout::CIDE::Grupo).empty()) LerCampos(Leitor, Comb.CIDE, CamposCIDE);
    if (!Leitor.rExtrai(4, Enc::Grupo).empty()) LerCampos(Leitor, Comb.encerrante, CamposEncerrante);
    if (!Leitor.rExtrai(4, IC::Grupo).empty()) LerCampos(Leitor, Comb.ICMS, CamposICMSComb);
    if (!Leitor.rExtrai(4, layout::ICMSInter::Grupo).empty()) LerCampos(Leitor, Comb.ICMSInter, CamposICMSInter);
    if (!Leitor.rExtrai(4, ICo::Grupo).empty()) LerCampos(Leitor, Comb.ICMSCons, CamposICMSCons);
}

}  // namespace nfe
