/*
 * Reads the service values and the taxes of a CT-e into CTe.vPrest and CTe.imp. LerVPrest and
 * LerImp each start from a level 1 group and do nothing without it. LerImp goes down to level 2
 * for the ICMS, ICMSUFFim and infTribFed groups, and LerICMS to level 3, where Situacao decides by
 * group and CST whether a situation's rows are read. Amounts and percentages alike use Moe rows,
 * rounded to four places.
 */
#include "fiscal/cte/pcteCTeR.h"

#include <initializer_list>

#include "fiscal/cte/pcteCTeCampos_valores.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace ::leitura;

namespace {

namespace VP = layout::vPrest;
const Campo<TVPrest> CamposVPrest[] = {
    Moe(VP::vTPrest, &TVPrest::vTPrest),
    Moe(VP::vRec, &TVPrest::vRec),
};

// Rows of one service component; LerVPrest applies them to each Comp item.
const Campo<TCompCollectionItem> CamposComp[] = {
    Txt(VP::xNome, &TCompCollectionItem::xNome),
    Moe(VP::vComp, &TCompCollectionItem::vComp),
};

namespace I = layout::imp;
const Campo<TImp> CamposImp[] = {
    Moe(I::vTotTrib, &TImp::vTotTrib),
    Txt(I::infAdFisco, &TImp::infAdFisco),
};

// The CST has no row in the situation tables because Situacao has already stored it by the time
// the rows are read.
const Campo<TCST00> CamposICMS00[] = {
    Moe(layout::ICMS00::vBC, &TCST00::vBC),
    Moe(layout::ICMS00::pICMS, &TCST00::pICMS),
    Moe(layout::ICMS00::vICMS, &TCST00::vICMS),
};

const Campo<TCST20> CamposICMS20[] = {
    Moe(layout::ICMS20::pRedBC, &TCST20::pRedBC),
    Moe(layout::ICMS20::vBC, &TCST20::vBC),
    Moe(layout::ICMS20::pICMS, &TCST20::pICMS),
    Moe(layout::ICMS20::vICMS, &TCST20::vICMS),
};

const Campo<TCST60> CamposICMS60[] = {
    Moe(layout::ICMS60::vBCSTRet, &TCST60::vBCSTRet),
    Moe(layout::ICMS60::vICMSSTRet, &TCST60::vICMSSTRet),
    Moe(layout::ICMS60::pICMSSTRet, &TCST60::pICMSSTRet),
    Moe(layout::ICMS60::vCred, &TCST60::vCred),
};

const Campo<TCST90> CamposICMS90[] = {
    Moe(layout::ICMS90::pRedBC, &TCST90::pRedBC), Moe(layout::ICMS90::vBC, &TCST90::vBC),
    Moe(layout::ICMS90::pICMS, &TCST90::pICMS),   Moe(layout::ICMS90::vICMS, &TCST90::vICMS),
    Moe(layout::ICMS90::vCred, &TCST90::vCred),
};

namespace OU = layout::ICMSOutraUF;
const Campo<TICMSOutraUF> CamposICMSOutraUF[] = {
    Moe(OU::pRedBCOutraUF, &TICMSOutraUF::pRedBCOutraUF),
    Moe(OU::vBCOutraUF, &TICMSOutraUF::vBCOutraUF),
    Moe(OU::pICMSOutraUF, &TICMSOutraUF::pICMSOutraUF),
    Moe(OU::vICMSOutraUF, &TICMSOutraUF::vICMSOutraUF),
};

namespace UF = layout::ICMSUFFim;
const Campo<TICMSUFFim> CamposICMSUFFim[] = {
    Moe(UF::vBCUFFim, &TICMSUFFim::vBCUFFim),
    Moe(UF::pFCPUFFim, &TICMSUFFim::pFCPUFFim),
    Moe(UF::pICMSUFFim, &TICMSUFFim::pICMSUFFim),
    Moe(UF::pICMSInter, &TICMSUFFim::pICMSInter),
    Moe(UF::pICMSInterPart, &TICMSUFFim::pICMSInterPart),
    Moe(UF::vFCPUFFim, &TICMSUFFim::vFCPUFFim),
    Moe(UF::vICMSUFFim, &TICMSUFFim::vICMSUFFim),
    Moe(UF::vICMSUFIni, &TICMSUFFim::vICMSUFIni),
};

namespace TF = layout::infTribFed;
const Campo<TinfTribFed> CamposInfTribFed[] = {
    Moe(TF::vPIS, &TinfTribFed::vPIS),   Moe(TF::vCOFINS, &TinfTribFed::vCOFINS), Moe(TF::vIR, &TinfTribFed::vIR),
    Moe(TF::vINSS, &TinfTribFed::vINSS), Moe(TF::vCSLL, &TinfTribFed::vCSLL),
};

// One accepted CST text of a situation group and the situation it gives.
struct SituacaoICMS {
    // Compared with the trimmed text of the tag, so it must be written exactly as in the XML,
    // leading zero included: "00", not "0".
    const char* CST;
    TpcnCSTIcms SituTrib;
};

// True when the situation group is present at level 3 and its CST is one of the accepted texts; then the
// situation and the group's CST are set. Any other CST leaves everything alone.
bool Situacao(TLeitor& Leitor, const TGrupoLayout& Grupo, const TCampoLayout& CampoCST,
              std::initializer_list<SituacaoICMS> Aceitos, TICMS& ICMS, TpcnCSTIcms& CST) {
    // On success Leitor.Grupo is left on this group, which lets the caller read the remaining rows
    // without extracting it again.
    if (Leitor.rExtrai(3, Grupo).empty()) return false;
    const std::string cst = Trim(Texto(Leitor, CampoCST));
    for (const SituacaoICMS& aceito : Aceitos) {
        if (cst != aceito.CST) continue;
        ICMS.SituTrib = aceito.SituTrib;
        // The stored CST comes from the text and SituTrib from the accepted pair, so the two may
        // differ.
        CST = Codigo(StrToCSTIcms, cst);
        return true;
    }
    // Reached when the group is present with another CST, such as "10" inside ICMS00; the caller
    // then skips its rows as if the group were missing.
    return false;
}

}  // namespace

void TCTeR::LerVPrest() {
    if (Leitor.rExtrai(1, VP::Grupo).empty()) return;
    // The totals belong to the level 1 group and are read before LerLista moves Leitor.Grupo to
    // the components.
    LerCampos(Leitor, CTe.vPrest, CamposVPrest);
    LerLista(Leitor, 2, VP::Comp, CTe.vPrest.Comp, [this](auto& i) { LerCampos(Leitor, i, CamposComp); });
}

void TCTeR::LerImp() {
    if (Leitor.rExtrai(1, I::Grupo).empty()) return;
    LerCampos(Leitor, CTe.imp, CamposImp);
    // LerICMS has to run while ICMS is the current level 2 group, since it searches at level 3;
    // extracting ICMSUFFim first would take that group away.
    if (!Leitor.rExtrai(2, I::ICMS).empty()) LerICMS();
    if (!Leitor.rExtrai(2, UF::Grupo).empty()) LerCampos(Leitor, CTe.imp.ICMSUFFim, CamposICMSUFFim);
    if (!Leitor.rExtrai(2, TF::Grupo).empty()) LerCampos(Leitor, CTe.imp.infTribFed, CamposInfTribFed);
}

// The situation comes from the group's name and its CST together; when several groups match, the last one
// read sets it. ICMSOutraUF keeps the code of its CST text (90) while its situation is its own.
void TCTeR::LerICMS() {
    namespace L = layout;
    // SituTrib is not reset here: when no group matches, it keeps the value it had before.
    TICMS& icms = CTe.imp.ICMS;
    if (Situacao(Leitor, L::ICMS00::Grupo, L::ICMS00::CST, {{"00", cst00}}, icms, icms.ICMS00.CST))
        LerCampos(Leitor, icms.ICMS00, CamposICMS00);
    if (Situacao(Leitor, L::ICMS20::Grupo, L::ICMS20::CST, {{"20", cst20}}, icms, icms.ICMS20.CST))
        LerCampos(Leitor, icms.ICMS20, CamposICMS20);
    // Three situations share this group and no rows follow, so the result is not needed. A CST of
    // "41" sets SituTrib to cst41 and stores the converted code in ICMS45.CST.
    Situacao(Leitor, L::ICMS45::Grupo, L::ICMS45::CST, {{"40", cst40}, {"41", cst41}, {"51", cst51}}, icms,
             icms.ICMS45.CST);
    if (Situacao(Leitor, L::ICMS60::Grupo, L::ICMS60::CST, {{"60", cst60}}, icms, icms.ICMS60.CST))
        LerCampos(Leitor, icms.ICMS60, CamposICMS60);
    if (Situacao(Leitor, L::ICMS90::Grupo, L::ICMS90::CST, {{"90", cst90}}, icms, icms.ICMS90.CST))
        LerCampos(Leitor, icms.ICMS90, CamposICMS90);
    // Accepts the same "90" as ICMS90; only the group's tag tells the two apart.
    if (Situacao(Leitor, OU::Grupo, OU::CST, {{"90", cstICMSOutraUF}}, icms, icms.ICMSOutraUF.CST))
        LerCampos(Leitor, icms.ICMSOutraUF, CamposICMSOutraUF);
    // No CST is checked here: the presence of the group is enough, and being last it overrides a
    // situation set above.
    if (!Leitor.rExtrai(3, L::ICMSSN::Grupo).empty()) {
        icms.SituTrib = cstICMSSN;
        icms.ICMSSN.indSN = Inteiro(Leitor, L::ICMSSN::indSN);
    }
}

}  // namespace cte
