/*
 * Reads the taxes of one invoice item into a TImposto. LerImposto makes the item's imposto group
 * current at level 2, then looks for each tax at level 3 and runs that tax's table over the group
 * found. ICMS and IPI have methods of their own, because their situation code depends on more than
 * one tag: on the element that wraps the fields, or on the direction of the invoice. The caller
 * must have made the item current first, and the identification group must have been read before,
 * since LerIPI uses its tpNF.
 */
#include "fiscal/nfe/pcnNFeR.h"

#include "fiscal/nfe/pcnNFeCampos_icms.h"
#include "fiscal/nfe/pcnNFeCampos_impostos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

using namespace ::leitura;

namespace {

// Every variant's fields from the wrapper: those the variant lacks read empty.
namespace N = layout::ICMS;
// The simple-regime code is read as a number, so "0102" and an absent tag ("0") convert as the number reads.
constexpr TCampoLayout CSOSNNumero = layout::Tipado(N::CSOSN, tcInt);
// One table serves all variants, so a tag new to one variant needs a single row here and no branch
// in LerICMS. The rows set CST as plainly written; LerICMS corrects it afterwards for the variants
// that share a code.
const Campo<TICMS> CamposICMS[] = {
    Enu<&TICMS::orig, StrToOrigemMercadoria>(N::orig),
    Enu<&TICMS::CST, StrToCSTIcms>(N::CST),
    EnuN<&TICMS::CSOSN, StrToCSOSNIcms>(CSOSNNumero),
    Enu<&TICMS::modBC, StrToDeterminacaoBaseIcms>(N::modBC),
    Moe(N::pRedBC, &TICMS::pRedBC),
    Moe(N::vBC, &TICMS::vBC),
    Moe(N::pICMS, &TICMS::pICMS),
    Moe(N::vICMSOp, &TICMS::vICMSOp),
    Moe(N::pDif, &TICMS::pDif),
    Moe(N::vICMSDif, &TICMS::vICMSDif),
    Moe(N::vICMS, &TICMS::vICMS),
    Moe(N::vBCFCP, &TICMS::vBCFCP),
    Moe(N::pFCP, &TICMS::pFCP),
    Moe(N::vFCP, &TICMS::vFCP),
    Enu<&TICMS::modBCST, StrToDeterminacaoBaseIcmsST>(N::modBCST),
    Moe(N::pMVAST, &TICMS::pMVAST),
    Moe(N::pRedBCST, &TICMS::pRedBCST),
    Moe(N::vBCST, &TICMS::vBCST),
    Moe(N::pICMSST, &TICMS::pICMSST),
    Moe(N::vICMSST, &TICMS::vICMSST),
    Moe(N::vBCFCPST, &TICMS::vBCFCPST),
    Moe(N::pFCPST, &TICMS::pFCPST),
    Moe(N::vFCPST, &TICMS::vFCPST),
    Txt(N::UFST, &TICMS::UFST),
    Moe(N::pBCOp, &TICMS::pBCOp),
    Moe(N::vBCSTRet, &TICMS::vBCSTRet),
    Moe(N::vICMSSTRet, &TICMS::vICMSSTRet),
    Moe(N::vICMSDeson, &TICMS::vICMSDeson),
    Moe(N::vBCFCPSTRet, &TICMS::vBCFCPSTRet),
    Moe(N::pFCPSTRet, &TICMS::pFCPSTRet),
    Moe(N::vFCPSTRet, &TICMS::vFCPSTRet),
    Moe(N::pST, &TICMS::pST),
    Enu<&TICMS::motDesICMS, StrToMotivoDesoneracaoICMS>(N::motDesICMS),
    Moe(N::pCredSN, &TICMS::pCredSN),
    Moe(N::vCredICMSSN, &TICMS::vCredICMSSN),
    Moe(N::vBCSTDest, &TICMS::vBCSTDest),
    Moe(N::vICMSSTDest, &TICMS::vICMSSTDest),
    Moe(N::pRedBCEfet, &TICMS::pRedBCEfet),
    Moe(N::vBCEfet, &TICMS::vBCEfet),
    Moe(N::pICMSEfet, &TICMS::pICMSEfet),
    Moe(N::vICMSEfet, &TICMS::vICMSEfet),
    Moe(N::vICMSSTDeson, &TICMS::vICMSSTDeson),
    Enu<&TICMS::motDesICMSST, StrToMotivoDesoneracaoICMS>(N::motDesICMSST),
    Moe(N::pFCPDif, &TICMS::pFCPDif),
    Moe(N::vFCPDif, &TICMS::vFCPDif),
    Moe(N::vFCPEfet, &TICMS::vFCPEfet),
    Moe(N::vICMSSubstituto, &TICMS::vICMSSubstituto),
};

namespace U = layout::ICMSUFDest;
// This group stands beside ICMS in imposto and not inside it, so it has its own table and its own
// level 3 search.
const Campo<TICMSUFDest> CamposICMSUFDest[] = {
    Moe(U::vBCUFDest, &TICMSUFDest::vBCUFDest),       Moe(U::vBCFCPUFDest, &TICMSUFDest::vBCFCPUFDest),
    Moe(U::pFCPUFDest, &TICMSUFDest::pFCPUFDest),     Moe(U::pICMSUFDest, &TICMSUFDest::pICMSUFDest),
    Moe(U::pICMSInter, &TICMSUFDest::pICMSInter),     Moe(U::pICMSInterPart, &TICMSUFDest::pICMSInterPart),
    Moe(U::vFCPUFDest, &TICMSUFDest::vFCPUFDest),     Moe(U::vICMSUFDest, &TICMSUFDest::vICMSUFDest),
    Moe(U::vICMSUFRemet, &TICMSUFDest::vICMSUFRemet),
};

namespace O = layout::IPI;
// The fields that sit outside IPITrib and IPINT. CST is left out, since LerIPI sets it by its own
// rule after running this table.
const Campo<TIPI> CamposIPI[] = {
    Txt(O::clEnq, &TIPI::clEnq), Txt(O::CNPJProd, &TIPI::CNPJProd), Txt(O::cSelo, &TIPI::cSelo),
    Int(O::qSelo, &TIPI::qSelo), Txt(O::cEnq, &TIPI::cEnq),
};
const Campo<TIPI> CamposIPITrib[] = {
    Enu<&TIPI::CST, StrToCstIpi>(O::CST), Moe(O::vBC, &TIPI::vBC),   Moe(O::qUnid, &TIPI::qUnid),
    Moe(O::vUnid, &TIPI::vUnid),          Moe(O::pIPI, &TIPI::pIPI), Moe(O::vIPI, &TIPI::vIPI),
};
// A non-taxed IPI gives its situation alone, so the base, rate and value members are not touched
// by this table.
const Campo<TIPI> CamposIPINT[] = {Enu<&TIPI::CST, StrToCstIpi>(O::CST)};

// The tag is vBC but the member is vBc; CamposPISST below has the same difference, and pPIS
// against pPis too.
const Campo<TII> CamposII[] = {
    Moe(layout::II::vBC, &TII::vBc),
    Moe(layout::II::vDespAdu, &TII::vDespAdu),
    Moe(layout::II::vII, &TII::vII),
    Moe(layout::II::vIOF, &TII::vIOF),
};

namespace Q = layout::PIS;
// Holds both ways of charging, by percentage (vBC, pPIS) and by quantity (qBCProd, vAliqProd). The
// rows run over the whole PIS group, so no search for the inner variant element is needed;
// CamposCOFINS works alike.
const Campo<TPIS> CamposPIS[] = {
    Enu<&TPIS::CST, StrToCstPis>(Q::CST),
    Moe(Q::vBC, &TPIS::vBC),
    Moe(Q::pPIS, &TPIS::pPIS),
    Moe(Q::vPIS, &TPIS::vPIS),
    Moe(Q::qBCProd, &TPIS::qBCProd),
    Moe(Q::vAliqProd, &TPIS::vAliqProd),
};

namespace R = layout::PISST;
const Campo<TPISST> CamposPISST[] = {
    Moe(R::vBC, &TPISST::vBc),         Moe(R::pPIS, &TPISST::pPis),
    Moe(R::qBCProd, &TPISST::qBCProd), Moe(R::vAliqProd, &TPISST::vAliqProd),
    Moe(R::vPIS, &TPISST::vPIS),       Enu<&TPISST::indSomaPISST, StrToIndSomaPISST>(R::indSomaPISST),
};

namespace S = layout::COFINS;
const Campo<TCOFINS> CamposCOFINS[] = {
    Enu<&TCOFINS::CST, StrToCstCofins>(S::CST), Moe(S::vBC, &TCOFINS::vBC),
    Moe(S::pCOFINS, &TCOFINS::pCOFINS),         Moe(S::qBCProd, &TCOFINS::qBCProd),
    Moe(S::vAliqProd, &TCOFINS::vAliqProd),     Moe(S::vCOFINS, &TCOFINS::vCOFINS),
};

namespace T = layout::COFINSST;
const Campo<TCOFINSST> CamposCOFINSST[] = {
    Moe(T::vBC, &TCOFINSST::vBC),         Moe(T::pCOFINS, &TCOFINSST::pCOFINS),
    Moe(T::qBCProd, &TCOFINSST::qBCProd), Moe(T::vAliqProd, &TCOFINSST::vAliqProd),
    Moe(T::vCOFINS, &TCOFINSST::vCOFINS), Enu<&TCOFINSST::indSomaCOFINSST, StrToIndSomaCOFINSST>(T::indSomaCOFINSST),
};

namespace Is = layout::ISSQN;
const Campo<TISSQN> CamposISSQN[] = {
    Moe(Is::vBC, &TISSQN::vBC),
    Moe(Is::vAliq, &TISSQN::vAliq),
    Moe(Is::vISSQN, &TISSQN::vISSQN),
    Int(Is::cMunFG, &TISSQN::cMunFG),
    Txt(Is::cListServ, &TISSQN::cListServ),
    Enu<&TISSQN::cSitTrib, StrToISSQNcSitTrib>(Is::cSitTrib),
    Moe(Is::vDeducao, &TISSQN::vDeducao),
    Moe(Is::vOutro, &TISSQN::vOutro),
    Moe(Is::vDescIncond, &TISSQN::vDescIncond),
    Moe(Is::vDescCond, &TISSQN::vDescCond),
    Moe(Is::vISSRet, &TISSQN::vISSRet),
    Enu<&TISSQN::indISS, StrToIndISS>(Is::indISS),
    Txt(Is::cServico, &TISSQN::cServico),
    Int(Is::cMun, &TISSQN::cMun),
    Int(Is::cPais, &TISSQN::cPais),
    Txt(Is::nProcesso, &TISSQN::nProcesso),
    Enu<&TISSQN::indIncentivo, StrToIndIncentivo>(Is::indIncentivo),
};

// One tax group inside imposto, read when present.
template <class G, std::size_t Tamanho>
void LerGrupo(TLeitor& Leitor, const TGrupoLayout& Grupo, G& Destino, const Campo<G> (&Campos)[Tamanho]) {
    // Relies on LerImposto having made imposto current at level 2. No version is passed, so the
    // tables used here are read as for the newest layout.
    if (!Leitor.rExtrai(3, Grupo).empty()) LerCampos(Leitor, Destino, Campos);
}

}  // namespace

// The groups are found by their exact names, so PIS never matches PISST nor ICMS ICMSUFDest.
void TNFeR::LerImposto(TImposto& Imposto) {
    // The result is kept in a variable because the total below is read before the method may
    // return.
    const bool presente = !Leitor.rExtrai(2, layout::imposto::Grupo).empty();
    // Belongs directly to imposto, so it is read before a level 3 search makes one of the taxes
    // current. It is assigned even when the group is absent.
    Imposto.vTotTrib = Moeda(Leitor, layout::imposto::vTotTrib);
    if (!presente) return;
    // This search also makes the ICMS group current, and LerICMS starts by reading fields from it,
    // so the two must stay together. The same holds for LerIPI below.
    if (!Leitor.rExtrai(3, N::Grupo).empty()) LerICMS(Imposto.ICMS);
    LerGrupo(Leitor, U::Grupo, Imposto.ICMSUFDest, CamposICMSUFDest);
    if (!Leitor.rExtrai(3, O::Grupo).empty()) LerIPI(Imposto.IPI);
    LerGrupo(Leitor, layout::II::Grupo, Imposto.II, CamposII);
    LerGrupo(Leitor, Q::Grupo, Imposto.PIS, CamposPIS);
    LerGrupo(Leitor, R::Grupo, Imposto.PISST, CamposPISST);
    LerGrupo(Leitor, S::Grupo, Imposto.COFINS, CamposCOFINS);
    LerGrupo(Leitor, T::Grupo, Imposto.COFINSST, CamposCOFINSST);
    LerGrupo(Leitor, Is::Grupo, Imposto.ISSQN, CamposISSQN);
}

// The partition and the retained-tax variants share their codes with plain variants: their element names tell
// them apart. A Simples Nacional variant has no CST, so CST reads cstVazio and CSOSN carries the variant.
void TNFeR::LerICMS(TICMS& ICMS) {
    // Has to come first: the tests below compare the CST that this call sets, and their level 4
    // searches move the reader into a variant.
    LerCampos(Leitor, ICMS, CamposICMS);
    if (!Leitor.rExtrai(4, N::ICMSPart).empty()) {
        // For example, code 10 inside ICMSPart is first read as cst10 and becomes cstPart10, while
        // the same code in a plain variant stays cst10. A code other than 10 or 90 is left as
        // read.
        if (ICMS.CST == cst10) ICMS.CST = cstPart10;
        if (ICMS.CST == cst90) ICMS.CST = cstPart90;
    } else if (!Leitor.rExtrai(4, N::ICMSST).empty()) {
        // Tried only when there is no ICMSPart. Code 60 inside this element becomes cstRep60, and
        // 41 becomes cstRep41.
        if (ICMS.CST == cst41) ICMS.CST = cstRep41;
        if (ICMS.CST == cst60) ICMS.CST = cstRep60;
    }
}

// The situation is preset from the document's direction before IPITrib or IPINT, found in imposto, say it: an
// IPI group with neither keeps the preset.
void TNFeR::LerIPI(TIPI& IPI) {
    LerCampos(Leitor, IPI, CamposIPI);
    // An entry gets ipi53 and other directions ipi03. The line must stay above the two searches,
    // or it would overwrite the situation they read.
    IPI.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
    // Searched at level 3, thus in imposto again and not in the IPI group. Should both elements be
    // present, the situation from IPINT stands, being read last.
    if (!Leitor.rExtrai(3, O::IPITrib).empty()) LerCampos(Leitor, IPI, CamposIPITrib);
    if (!Leitor.rExtrai(3, O::IPINT).empty()) LerCampos(Leitor, IPI, CamposIPINT);
}

}  // namespace nfe
