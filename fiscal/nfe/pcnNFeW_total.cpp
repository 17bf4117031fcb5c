// The totals of the NF-e writer: ICMS totals, service-tax totals and withheld federal taxes. Every value is
// copied from the model; the writer never sums or compares them.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"

namespace nfe {

void TNFeW::GerarTotal() {
    Abrir(Gerador, layout::ICMSTot::total);
    GerarICMSTot();
    GerarISSQNtot();
    GerarRetTrib();
    Fechar(Gerador, layout::ICMSTot::total);
}

void TNFeW::GerarICMSTot() {
    namespace L = layout::ICMSTot;
    const TICMSTot& t = NFe.Total.ICMSTot;
    const bool desde310 = VersaoLayout() >= 3.10;
    const bool desde400 = VersaoLayout() >= 4.0;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBC, t.vBC);
    Gerador.wCampo(L::vICMS, t.vICMS);
    if (desde310) {
        Gerador.wCampo(L::vICMSDeson, t.vICMSDeson);
        Gerador.wCampo(L::vFCPUFDest, t.vFCPUFDest);
        Gerador.wCampo(L::vICMSUFDest, t.vICMSUFDest);
        Gerador.wCampo(L::vICMSUFRemet, t.vICMSUFRemet);
    }
    if (desde400) Gerador.wCampo(L::vFCP, t.vFCP);
    Gerador.wCampo(L::vBCST, t.vBCST);
    Gerador.wCampo(L::vST, t.vST);
    if (desde400) {
        Gerador.wCampo(L::vFCPST, t.vFCPST);
        Gerador.wCampo(L::vFCPSTRet, t.vFCPSTRet);
    }
    Gerador.wCampo(L::vProd, t.vProd);
    Gerador.wCampo(L::vFrete, t.vFrete);
    Gerador.wCampo(L::vSeg, t.vSeg);
    Gerador.wCampo(L::vDesc, t.vDesc);
    Gerador.wCampo(L::vII, t.vII);
    Gerador.wCampo(L::vIPI, t.vIPI);
    if (desde400) Gerador.wCampo(L::vIPIDevol, t.vIPIDevol);
    Gerador.wCampo(L::vPIS, t.vPIS);
    Gerador.wCampo(L::vCOFINS, t.vCOFINS);
    Gerador.wCampo(L::vOutro, t.vOutro);
    Gerador.wCampo(L::vNF, t.vNF);
    Gerador.wCampo(L::vTotTrib, t.vTotTrib);
    Fechar(Gerador, L::Grupo);
}

// Only the five amounts of the services call the group; deductions, retention, date and regime never do.
void TNFeW::GerarISSQNtot() {
    namespace L = layout::ISSQNtot;
    const TISSQNtot& t = NFe.Total.ISSQNtot;
    if (!AlgumPositivo({t.vServ, t.vBC, t.vISS, t.vPIS, t.vCOFINS})) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vServ, t.vServ);
    Gerador.wCampo(L::vBC, t.vBC);
    Gerador.wCampo(L::vISS, t.vISS);
    Gerador.wCampo(L::vPIS, t.vPIS);
    Gerador.wCampo(L::vCOFINS, t.vCOFINS);
    if (VersaoLayout() >= 3.10) {
        Gerador.wCampo(L::dCompet, t.dCompet);
        Gerador.wCampo(L::vDeducao, t.vDeducao);
        Gerador.wCampo(L::vOutro, t.vOutro);
        Gerador.wCampo(L::vDescIncond, t.vDescIncond);
        Gerador.wCampo(L::vDescCond, t.vDescCond);
        Gerador.wCampo(L::vISSRet, t.vISSRet);
        // "No special regime" has a code of its own, but the layout wants no element for it.
        if (t.cRegTrib != RTISSNenhum) Gerador.wCampo(L::cRegTrib, RegTribISSQNToStr(t.cRegTrib));
    }
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarRetTrib() {
    namespace L = layout::retTrib;
    const TretTrib& t = NFe.Total.retTrib;
    if (!AlgumPositivo({t.vRetPIS, t.vRetCOFINS, t.vRetCSLL, t.vBCIRRF, t.vIRRF, t.vBCRetPrev, t.vRetPrev})) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vRetPIS, t.vRetPIS);
    Gerador.wCampo(L::vRetCOFINS, t.vRetCOFINS);
    Gerador.wCampo(L::vRetCSLL, t.vRetCSLL);
    Gerador.wCampo(L::vBCIRRF, t.vBCIRRF);
    Gerador.wCampo(L::vIRRF, t.vIRRF);
    Gerador.wCampo(L::vBCRetPrev, t.vBCRetPrev);
    Gerador.wCampo(L::vRetPrev, t.vRetPrev);
    Fechar(Gerador, L::Grupo);
}

}  // namespace nfe
