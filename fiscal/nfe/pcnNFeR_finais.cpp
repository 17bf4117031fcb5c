/*
 * Fills the closing groups of the NF-e model, from the totals to the protocol, out of the document
 * text held by Leitor. Constant tables tie layout tags to model members and conversions, and the
 * methods find a group and run its table over it. Finding a group with rExtrai also makes it the
 * text in which the next field reads look, so a method reads a group's own fields before entering
 * a nested group. Level 1 searches the whole document, and a deeper level searches the group found
 * one level above. A missing group usually leaves its part of the model untouched, though LerPag
 * clears its list first.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

using namespace ::leitura;

namespace {

namespace W = layout::ICMSTot;
// The rows are all of the same kind, so the compiler cannot notice a tag paired with the wrong
// member: vST read into vFCPST would still build. Check both names when adding or moving a row.
const Campo<TICMSTot> CamposICMSTot[] = {
    Moe(W::vBC, &TICMSTot::vBC),
    Moe(W::vICMS, &TICMSTot::vICMS),
    Moe(W::vICMSDeson, &TICMSTot::vICMSDeson),
    Moe(W::vFCPUFDest, &TICMSTot::vFCPUFDest),
    Moe(W::vICMSUFDest, &TICMSTot::vICMSUFDest),
    Moe(W::vICMSUFRemet, &TICMSTot::vICMSUFRemet),
    Moe(W::vFCP, &TICMSTot::vFCP),
    Moe(W::vBCST, &TICMSTot::vBCST),
    Moe(W::vST, &TICMSTot::vST),
    Moe(W::vFCPST, &TICMSTot::vFCPST),
    Moe(W::vFCPSTRet, &TICMSTot::vFCPSTRet),
    Moe(W::vProd, &TICMSTot::vProd),
    Moe(W::vFrete, &TICMSTot::vFrete),
    Moe(W::vSeg, &TICMSTot::vSeg),
    Moe(W::vDesc, &TICMSTot::vDesc),
    Moe(W::vII, &TICMSTot::vII),
    Moe(W::vIPI, &TICMSTot::vIPI),
    Moe(W::vIPIDevol, &TICMSTot::vIPIDevol),
    Moe(W::vPIS, &TICMSTot::vPIS),
    Moe(W::vCOFINS, &TICMSTot::vCOFINS),
    Moe(W::vOutro, &TICMSTot::vOutro),
    Moe(W::vNF, &TICMSTot::vNF),
    Moe(W::vTotTrib, &TICMSTot::vTotTrib),
};

namespace Is = layout::ISSQNtot;
// Rows wrapped in Em, and cRegTrib through its second argument, apply from layout 3.00 on, so
// whoever runs this table has to pass the document's version. For a 2.00 document just vServ, vBC,
// vISS, vPIS and vCOFINS are read, and the later members keep their values.
const Campo<TISSQNtot> CamposISSQNtot[] = {
    Moe(Is::vServ, &TISSQNtot::vServ),
    Moe(Is::vBC, &TISSQNtot::vBC),
    Moe(Is::vISS, &TISSQNtot::vISS),
    Moe(Is::vPIS, &TISSQNtot::vPIS),
    Moe(Is::vCOFINS, &TISSQNtot::vCOFINS),
    Em(Quando::Desde300, Dat(Is::dCompet, &TISSQNtot::dCompet)),
    Em(Quando::Desde300, Moe(Is::vDeducao, &TISSQNtot::vDeducao)),
    Em(Quando::Desde300, Moe(Is::vOutro, &TISSQNtot::vOutro)),
    Em(Quando::Desde300, Moe(Is::vDescIncond, &TISSQNtot::vDescIncond)),
    Em(Quando::Desde300, Moe(Is::vDescCond, &TISSQNtot::vDescCond)),
    Em(Quando::Desde300, Moe(Is::vISSRet, &TISSQNtot::vISSRet)),
    Enu<&TISSQNtot::cRegTrib, StrToRegTribISSQN>(Is::cRegTrib, Quando::Desde300),
};

namespace Rt = layout::retTrib;
const Campo<TretTrib> CamposRetTrib[] = {
    Moe(Rt::vRetPIS, &TretTrib::vRetPIS),   Moe(Rt::vRetCOFINS, &TretTrib::vRetCOFINS),
    Moe(Rt::vRetCSLL, &TretTrib::vRetCSLL), Moe(Rt::vBCIRRF, &TretTrib::vBCIRRF),
    Moe(Rt::vIRRF, &TretTrib::vIRRF),       Moe(Rt::vBCRetPrev, &TretTrib::vBCRetPrev),
    Moe(Rt::vRetPrev, &TretTrib::vRetPrev),
};

namespace X = layout::transp;
// Just the fields that sit directly in transp; its nested groups have their own tables below,
// because each must be made current before it is read.
const Campo<TTransp> CamposTransp[] = {
    Enu<&TTransp::modFrete, StrToModalidadeFrete>(X::modFrete),
    Txt(X::vagao, &TTransp::vagao),
    Txt(X::balsa, &TTransp::balsa),
};
namespace Tr = layout::transporta;
// Doc takes no tag: the model has one member for the carrier's number, whether the group gives a
// CNPJ or a CPF.
const Campo<TTransporta> CamposTransporta[] = {
    Doc(&TTransporta::CNPJCPF),        Txt(Tr::xNome, &TTransporta::xNome),
    Txt(Tr::IE, &TTransporta::IE),     Txt(Tr::xEnder, &TTransporta::xEnder),
    Txt(Tr::xMun, &TTransporta::xMun), Txt(Tr::UF, &TTransporta::UF),
};
namespace RT = layout::retTransp;
// RT is retTransp, while Rt above is retTrib. The two aliases differ only in case, so take care
// when copying rows between the tables.
const Campo<TretTransp> CamposRetTransp[] = {
    Moe(RT::vServ, &TretTransp::vServ),       Moe(RT::vBCRet, &TretTransp::vBCRet),
    Moe(RT::pICMSRet, &TretTransp::pICMSRet), Moe(RT::vICMSRet, &TretTransp::vICMSRet),
    Esp(RT::CFOP, &TretTransp::CFOP),         TxtInt(RT::cMunFG, &TretTransp::cMunFG),
};
// A trailer has the towing vehicle's tags.
constexpr const layout::TCamposVeiculo& Ve = layout::veicTransp;
// LerTransp runs this table for veicTransp and for each reboque, so a row added here is read for
// trailers as well. Ve is a reference to a layout object and not a namespace, hence the dots.
const Campo<TveicTransp> CamposVeiculo[] = {
    Txt(Ve.placa, &TveicTransp::placa),
    Txt(Ve.UF, &TveicTransp::UF),
    Txt(Ve.RNTC, &TveicTransp::RNTC),
};
namespace Vo = layout::vol;
// The seals of a volume are missing here on purpose: they repeat, and a row fills a single member,
// so LerTransp reads them as a nested list.
const Campo<TVolCollectionItem> CamposVol[] = {
    Int(Vo::qVol, &TVolCollectionItem::qVol),   Txt(Vo::esp, &TVolCollectionItem::esp),
    Txt(Vo::marca, &TVolCollectionItem::marca), Txt(Vo::nVol, &TVolCollectionItem::nVol),
    Moe(Vo::pesoL, &TVolCollectionItem::pesoL), Moe(Vo::pesoB, &TVolCollectionItem::pesoB),
};

namespace Y = layout::cobr;
const Campo<TFat> CamposFat[] = {
    Txt(Y::nFat, &TFat::nFat),
    Moe(Y::vOrig, &TFat::vOrig),
    Moe(Y::vDesc, &TFat::vDesc),
    Moe(Y::vLiq, &TFat::vLiq),
};
const Campo<TDupCollectionItem> CamposDup[] = {
    Txt(Y::nDup, &TDupCollectionItem::nDup),
    Dat(Y::dVenc, &TDupCollectionItem::dVenc),
    Moe(Y::vDup, &TDupCollectionItem::vDup),
};

namespace Pg = layout::pag;
// The payment's own fields. The card's fields are kept apart in the next table, since they are
// read only when the payment has a card group.
const Campo<TpagCollectionItem> CamposPag[] = {
    Enu<&TpagCollectionItem::indPag, StrToIndicadorPagamento>(Pg::indPag),
    Enu<&TpagCollectionItem::tPag, StrToFormaPagamento>(Pg::tPag),
    Txt(Pg::xPag, &TpagCollectionItem::xPag),
    Moe(Pg::vPag, &TpagCollectionItem::vPag),
};
// These rows fill the same item as CamposPag: the model keeps the card's data flat in the payment,
// though the document nests it in card.
const Campo<TpagCollectionItem> CamposCard[] = {
    Enu<&TpagCollectionItem::tpIntegra, StrToTpIntegra>(Pg::tpIntegra),
    Txt(Pg::CNPJ, &TpagCollectionItem::CNPJ),
    Enu<&TpagCollectionItem::tBand, StrToBandeiraCartao>(Pg::tBand),
    Txt(Pg::cAut, &TpagCollectionItem::cAut),
};

const Campo<TinfIntermed> CamposInfIntermed[] = {
    Txt(layout::infIntermed::CNPJ, &TinfIntermed::CNPJ),
    Txt(layout::infIntermed::idCadIntTran, &TinfIntermed::idCadIntTran),
};

namespace Z = layout::infAdic;
const Campo<TInfAdic> CamposInfAdic[] = {Txt(Z::infAdFisco, &TInfAdic::infAdFisco), Txt(Z::infCpl, &TInfAdic::infCpl)};
const Campo<TprocRefCollectionItem> CamposProcRef[] = {
    Txt(Z::nProc, &TprocRefCollectionItem::nProc),
    Enu<&TprocRefCollectionItem::indProc, StrToIndicadorProcesso>(Z::indProc),
    Enu<&TprocRefCollectionItem::tpAto, StrToTpAto>(Z::tpAto),
};

namespace ZA = layout::exporta;
// The first tag is spelt UFEmbarq and its member UFembarq, so one name cannot be copied from the
// other.
const Campo<TExporta> CamposExporta[] = {
    Txt(ZA::UFEmbarq, &TExporta::UFembarq),         Txt(ZA::xLocEmbarq, &TExporta::xLocEmbarq),
    Txt(ZA::UFSaidaPais, &TExporta::UFSaidaPais),   Txt(ZA::xLocExporta, &TExporta::xLocExporta),
    Txt(ZA::xLocDespacho, &TExporta::xLocDespacho),
};

const Campo<TCompra> CamposCompra[] = {
    Txt(layout::compra::xNEmp, &TCompra::xNEmp),
    Txt(layout::compra::xPed, &TCompra::xPed),
    Txt(layout::compra::xCont, &TCompra::xCont),
};

namespace ZC = layout::cana;
// Holds the single fields of cana only; the daily supplies and the deductions repeat and are read
// as lists in LerCana.
const Campo<TCana> CamposCana[] = {
    Txt(ZC::safra, &TCana::safra),     Txt(ZC::ref, &TCana::ref),         Dbl(ZC::qTotMes, &TCana::qTotMes),
    Dbl(ZC::qTotAnt, &TCana::qTotAnt), Dbl(ZC::qTotGer, &TCana::qTotGer), Moe(ZC::vFor, &TCana::vFor),
    Moe(ZC::vTotDed, &TCana::vTotDed), Moe(ZC::vLiqFor, &TCana::vLiqFor),
};
const Campo<TDeducCollectionItem> CamposDeduc[] = {
    Txt(ZC::xDed, &TDeducCollectionItem::xDed),
    Moe(ZC::vDed, &TDeducCollectionItem::vDed),
};

namespace ZD = layout::infRespTec;
// idCSRT is read as a number, so leading zeros are lost: 01 becomes 1. CNPJ and fone are text and
// keep theirs.
const Campo<TinfRespTec> CamposInfRespTec[] = {
    Txt(ZD::CNPJ, &TinfRespTec::CNPJ),     Txt(ZD::xContato, &TinfRespTec::xContato),
    Txt(ZD::email, &TinfRespTec::email),   Txt(ZD::fone, &TinfRespTec::fone),
    Int(ZD::idCSRT, &TinfRespTec::idCSRT), Txt(ZD::hashCSRT, &TinfRespTec::hashCSRT),
};

namespace PR = layout::protNFe;

// A group found at its level is read into the model; an absent one leaves it as it was.
template <class G, std::size_t Tamanho>
void LerSePresente(TLeitor& Leitor, int Nivel, const TGrupoLayout& Grupo, G& Destino, const Campo<G> (&Campos)[Tamanho],
                   double Versao = VersaoMaisRecente) {
    // G is deduced from both the destination and the table, so a table made for another type does
    // not compile. Without a version the rows are read as for the newest layout, which suits only
    // tables that have no version-bound rows.
    if (!Leitor.rExtrai(Nivel, Grupo).empty()) LerCampos(Leitor, Destino, Campos, Versao);
}

// The observations of infAdic: the field name is an attribute of each.
template <class Lista>
void LerObservacoes(TLeitor& Leitor, const layout::TCamposObservacao& Campos, Lista& Itens) {
    // Works at level 2, so infAdic must already be the current level 1 group. One template serves
    // obsCont and obsFisco, which differ in their layout entry and list; the attribute and the
    // text are both taken from the observation just found.
    LerLista(Leitor, 2, Campos.Lista, Itens, [&](TobsItem& Obs) {
        Obs.xCampo = Leitor.rAtributo(Campos.xCampo.TAG).ToString();
        Obs.xTexto = Texto(Leitor, Campos.xTexto);
    });
}

}  // namespace

// Totals as written: nothing is summed or compared.
void TNFeR::LerTotal() {
    // The call is made as much for its effect as for its result: it sets the level 1 group in
    // which the three level 2 searches below look.
    if (Leitor.rExtrai(1, W::total).empty()) return;
    LerSePresente(Leitor, 2, W::Grupo, NFe.Total.ICMSTot, CamposICMSTot);
    // The only table of the three with version-bound rows, hence the only call that passes the
    // version. A row bound to a version in one of the other tables would need the same argument
    // here.
    LerSePresente(Leitor, 2, Is::Grupo, NFe.Total.ISSQNtot, CamposISSQNtot, Versao());
    LerSePresente(Leitor, 2, Rt::Grupo, NFe.Total.retTrib, CamposRetTrib);
}

void TNFeR::LerTransp() {
    if (Leitor.rExtrai(1, X::Grupo).empty()) return;
    TTransp& Transp = NFe.Transp;
    // Must run before the level 2 searches: each of them makes a nested group current, and
    // modFrete, vagao and balsa would then be looked up in the wrong text.
    LerCampos(Leitor, Transp, CamposTransp);
    LerSePresente(Leitor, 2, Tr::Grupo, Transp.Transporta, CamposTransporta);
    LerSePresente(Leitor, 2, RT::Grupo, Transp.retTransp, CamposRetTransp);
    LerSePresente(Leitor, 2, Ve.Grupo, Transp.veicTransp, CamposVeiculo);
    LerLista(Leitor, 2, layout::reboque.Grupo, Transp.Reboque,
             [this](TreboqueCollectionItem& Reboque) { LerCampos(Leitor, Reboque, CamposVeiculo); });
    LerLista(Leitor, 2, Vo::Grupo, Transp.Vol, [this](TVolCollectionItem& Vol) {
        LerCampos(Leitor, Vol, CamposVol);
        // Searched at level 3, within the volume that the outer list has just made current, so a
        // volume receives only its own seals. The volume's fields are read first because this list
        // moves the reader on to the seals.
        LerLista(Leitor, 3, Vo::lacres, Vol.Lacres,
                 [this](TLacresCollectionItem& Lacre) { Lacre.nLacre = Texto(Leitor, Vo::nLacre); });
    });
}

// The invoice and its instalments are searched in the whole document once cobr is there.
void TNFeR::LerCobr() {
    if (Leitor.rExtrai(1, Y::Grupo).empty()) return;
    LerSePresente(Leitor, 1, Y::fat, NFe.Cobr.Fat, CamposFat);
    LerLista(Leitor, 1, Y::dup, NFe.Cobr.Dup, [this](TDupCollectionItem& Dup) { LerCampos(Leitor, Dup, CamposDup); });
}

// Layout 3.10 repeats pag itself; 4.00 puts the change in pag and repeats detPag; 2.00 has no payments.
void TNFeR::LerPag() {
    // Leaves before the Clear below, so for an older layout the payments already in the model stay
    // as they are.
    if (Versao() < 3.0) return;
    // The version is known to have payments from here on, so old ones are dropped even if the
    // document turns out to hold none.
    NFe.pag.Clear();
    const bool desde400 = Versao() >= 4.0;
    // The change belongs to pag as a whole and is read while pag is current; the list that follows
    // makes each detPag current instead.
    if (desde400 && !Leitor.rExtrai(1, Pg::Grupo).empty()) NFe.pag.vTroco = Moeda(Leitor, Pg::vTroco);
    // The list searches at level 1 in both layouts. With version 3.10 desde400 is false and each
    // pag becomes an item; with 4.00 each detPag does.
    LerLista(Leitor, 1, desde400 ? Pg::detPag : Pg::Lista, NFe.pag, [this](TpagCollectionItem& Pag) {
        LerCampos(Leitor, Pag, CamposPag);
        // Level 2 is the payment just found, so a card is never taken from another payment.
        // Without a card group the item's card members are not touched.
        if (!Leitor.rExtrai(2, Pg::card).empty()) LerCampos(Leitor, Pag, CamposCard);
    });
}

void TNFeR::LerInfAdic() {
    if (Leitor.rExtrai(1, Z::Grupo).empty()) return;
    // Read before the observations and processes, whose searches move the reader away from infAdic
    // itself.
    LerCampos(Leitor, NFe.InfAdic, CamposInfAdic);
    LerObservacoes(Leitor, layout::obsCont, NFe.InfAdic.obsCont);
    LerObservacoes(Leitor, layout::obsFisco, NFe.InfAdic.obsFisco);
    LerLista(Leitor, 2, Z::procRef, NFe.InfAdic.procRef,
             [this](TprocRefCollectionItem& Proc) { LerCampos(Leitor, Proc, CamposProcRef); });
}

void TNFeR::LerIntermediario() {
    LerSePresente(Leitor, 1, layout::infIntermed::Grupo, NFe.infIntermed, CamposInfIntermed);
}

void TNFeR::LerExportaCompra() {
    LerSePresente(Leitor, 1, ZA::Grupo, NFe.exporta, CamposExporta);
    LerSePresente(Leitor, 1, layout::compra::Grupo, NFe.compra, CamposCompra);
}

// The day of a supply is an attribute, and must be a whole number.
void TNFeR::LerCana() {
    if (Leitor.rExtrai(1, ZC::Grupo).empty()) return;
    // The totals come first, while cana is current; the two lists then search at level 2 and leave
    // the reader on their own items.
    LerCampos(Leitor, NFe.cana, CamposCana);
    LerLista(Leitor, 2, ZC::forDia, NFe.cana.fordia, [this](TForDiaCollectionItem& Dia) {
        Dia.dia = TextoParaInteiro(Leitor.rAtributo("dia").ToString());
        Dia.qtde = Moeda(Leitor, ZC::qtde);
    });
    LerLista(Leitor, 2, ZC::deduc, NFe.cana.deduc,
             [this](TDeducCollectionItem& Deduc) { LerCampos(Leitor, Deduc, CamposDeduc); });
}

void TNFeR::LerInfRespTec() { LerSePresente(Leitor, 1, ZD::Grupo, NFe.infRespTec, CamposInfRespTec); }

// From the whole document, signed or not: an unsigned one gives empty values. Nothing is verified.
void TNFeR::LerAssinatura() {
    // Earlier steps leave the reader on the last group they found, and Ler gets no level or group
    // to search, so the current text is set back to the whole document by hand.
    Leitor.Grupo = Leitor.Arquivo;
    NFe.signature.Ler(Leitor);
}

// The text type already drops one pair of CDATA markers; a second pair is removed here.
void TNFeR::LerInfNFeSupl() {
    namespace ZX = layout::infNFeSupl;
    if (Leitor.rExtrai(1, ZX::Grupo).empty()) return;
    std::string qrCode = Texto(Leitor, ZX::qrCode);
    // Opening and closing markers are removed in two separate steps, so a text that has neither
    // passes through unchanged.
    qrCode = StringReplace(qrCode, "<![CDATA[", "", false);
    NFe.infNFeSupl.qrCode = StringReplace(qrCode, "]]>", "", false);
    NFe.infNFeSupl.urlChave = Texto(Leitor, ZX::urlChave);
}

// The protocol's fields and its Id; its version is not read, nor its text kept.
void TNFeR::LerProtNFe() {
    // Without a protocol procNFe keeps its content. This matters to the writer, which takes a
    // filled nProt as the sign that the invoice goes inside nfeProc with its protocol.
    if (!Leitor.rExtrai(1, PR::Grupo).empty()) LerProtocoloNFe(Leitor, NFe.procNFe);
}

}  // namespace nfe
