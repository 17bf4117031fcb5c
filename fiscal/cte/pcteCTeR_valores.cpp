#include "fiscal/cte/pcteCTeR.h"

#include <initializer_list>

#include "fiscal/cte/pcteCTeR_regras.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace leitura;

namespace {

const Campo<TVPrest> CamposVPrest[] = {
    Moe("vTPrest", &TVPrest::vTPrest),
    Moe("vRec", &TVPrest::vRec),
};

const Campo<TCompCollectionItem> CamposComp[] = {
    Txt("xNome", &TCompCollectionItem::xNome),
    Moe("vComp", &TCompCollectionItem::vComp),
};

const Campo<TImp> CamposImp[] = {
    Moe("vTotTrib", &TImp::vTotTrib),
    Txt("infAdFisco", &TImp::infAdFisco),
};

const Campo<TCST00> CamposICMS00[] = {
    Moe("vBC", &TCST00::vBC),
    Moe("pICMS", &TCST00::pICMS),
    Moe("vICMS", &TCST00::vICMS),
};

const Campo<TCST20> CamposICMS20[] = {
    Moe("pRedBC", &TCST20::pRedBC),
    Moe("vBC", &TCST20::vBC),
    Moe("pICMS", &TCST20::pICMS),
    Moe("vICMS", &TCST20::vICMS),
};

const Campo<TCST60> CamposICMS60[] = {
    Moe("vBCSTRet", &TCST60::vBCSTRet),
    Moe("vICMSSTRet", &TCST60::vICMSSTRet),
    Moe("pICMSSTRet", &TCST60::pICMSSTRet),
    Moe("vCred", &TCST60::vCred),
};

const Campo<TCST90> CamposICMS90[] = {
    Moe("pRedBC", &TCST90::pRedBC), Moe("vBC", &TCST90::vBC),     Moe("pICMS", &TCST90::pICMS),
    Moe("vICMS", &TCST90::vICMS),   Moe("vCred", &TCST90::vCred),
};

const Campo<TICMSOutraUF> CamposICMSOutraUF[] = {
    Moe("pRedBCOutraUF", &TICMSOutraUF::pRedBCOutraUF),
    Moe("vBCOutraUF", &TICMSOutraUF::vBCOutraUF),
    Moe("pICMSOutraUF", &TICMSOutraUF::pICMSOutraUF),
    Moe("vICMSOutraUF", &TICMSOutraUF::vICMSOutraUF),
};

const Campo<TICMSUFFim> CamposICMSUFFim[] = {
    Moe("vBCUFFim", &TICMSUFFim::vBCUFFim),
    Moe("pFCPUFFim", &TICMSUFFim::pFCPUFFim),
    Moe("pICMSUFFim", &TICMSUFFim::pICMSUFFim),
    Moe("pICMSInter", &TICMSUFFim::pICMSInter),
    Moe("pICMSInterPart", &TICMSUFFim::pICMSInterPart),
    Moe("vFCPUFFim", &TICMSUFFim::vFCPUFFim),
    Moe("vICMSUFFim", &TICMSUFFim::vICMSUFFim),
    Moe("vICMSUFIni", &TICMSUFFim::vICMSUFIni),
};

const Campo<TinfTribFed> CamposInfTribFed[] = {
    Moe("vPIS", &TinfTribFed::vPIS),   Moe("vCOFINS", &TinfTribFed::vCOFINS), Moe("vIR", &TinfTribFed::vIR),
    Moe("vINSS", &TinfTribFed::vINSS), Moe("vCSLL", &TinfTribFed::vCSLL),
};

// One accepted CST text of a situation group and the situation it gives.
struct SituacaoICMS {
    const char* CST;
    TpcnCSTIcms SituTrib;
};

// True when the situation group is present at level 3 and its CST is one of the accepted texts; then the
// situation and the group's CST are set. Any other CST leaves everything alone.
bool Situacao(TLeitor& Leitor, const char* Tag, std::initializer_list<SituacaoICMS> Aceitos, TICMS& ICMS,
              TpcnCSTIcms& CST) {
    if (Leitor.rExtrai(3, Tag).empty()) return false;
    const std::string cst = Trim(Texto(Leitor, "CST"));
    for (const SituacaoICMS& aceito : Aceitos) {
        if (cst != aceito.CST) continue;
        ICMS.SituTrib = aceito.SituTrib;
        CST = Codigo(StrToCSTIcms, cst);
        return true;
    }
    return false;
}

}  // namespace

void TCTeR::LerVPrest() {
    if (Leitor.rExtrai(1, "vPrest").empty()) return;
    LerCampos(Leitor, CTe.vPrest, CamposVPrest);
    LerLista(Leitor, 2, "Comp", CTe.vPrest.Comp, [this](auto& i) { LerCampos(Leitor, i, CamposComp); });
}

void TCTeR::LerImp() {
    if (Leitor.rExtrai(1, "imp").empty()) return;
    LerCampos(Leitor, CTe.imp, CamposImp);
    if (!Leitor.rExtrai(2, "ICMS").empty()) LerICMS();
    if (!Leitor.rExtrai(2, "ICMSUFFim").empty()) LerCampos(Leitor, CTe.imp.ICMSUFFim, CamposICMSUFFim);
    if (!Leitor.rExtrai(2, "infTribFed").empty()) LerCampos(Leitor, CTe.imp.infTribFed, CamposInfTribFed);
}

// The situation comes from the group's name and its CST together; when several groups match, the last one
// read sets it. ICMSOutraUF keeps the code of its CST text (90) while its situation is its own.
void TCTeR::LerICMS() {
    TICMS& icms = CTe.imp.ICMS;
    if (Situacao(Leitor, "ICMS00", {{"00", cst00}}, icms, icms.ICMS00.CST))
        LerCampos(Leitor, icms.ICMS00, CamposICMS00);
    if (Situacao(Leitor, "ICMS20", {{"20", cst20}}, icms, icms.ICMS20.CST))
        LerCampos(Leitor, icms.ICMS20, CamposICMS20);
    Situacao(Leitor, "ICMS45", {{"40", cst40}, {"41", cst41}, {"51", cst51}}, icms, icms.ICMS45.CST);
    if (Situacao(Leitor, "ICMS60", {{"60", cst60}}, icms, icms.ICMS60.CST))
        LerCampos(Leitor, icms.ICMS60, CamposICMS60);
    if (Situacao(Leitor, "ICMS90", {{"90", cst90}}, icms, icms.ICMS90.CST))
        LerCampos(Leitor, icms.ICMS90, CamposICMS90);
    if (Situacao(Leitor, "ICMSOutraUF", {{"90", cstICMSOutraUF}}, icms, icms.ICMSOutraUF.CST))
        LerCampos(Leitor, icms.ICMSOutraUF, CamposICMSOutraUF);
    if (!Leitor.rExtrai(3, "ICMSSN").empty()) {
        icms.SituTrib = cstICMSSN;
        icms.ICMSSN.indSN = Inteiro(Leitor, "indSN");
    }
}

}  // namespace cte
