// The fuel group of an NF-e product: ANP product, LPG blend, CIDE, pump meter and, in the layouts before 2.00,
// the fuel's own ICMS groups.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_det.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace nfe {

namespace {

// A layout before 2.00 writes the fuel's ICMS in groups of its own when any of these amounts is set.
bool ICMSDoCombustivel(const TComb& Comb) {
    // ICMSCons.UFcons is not looked at here: a state without an amount leaves the document on the
    // ordinary path, so GerarICMSCons is not reached for it.
    return AlgumPositivo({Comb.ICMS.vBCICMS, Comb.ICMS.vICMS, Comb.ICMS.vBCICMSST, Comb.ICMS.vICMSST,
                          Comb.ICMSInter.vBCICMSSTDest, Comb.ICMSInter.vICMSSTDest, Comb.ICMSCons.vBCICMSSTCons,
                          Comb.ICMSCons.vICMSSTCons});
}

// A blend percentage of exactly 100 is optional and has two decimals; any other value four and is required.
TCampoLayout PercentualGLP(const TCampoLayout& Campo, Currency Valor) {
    // The adjusted field is a copy, so the shared layout constant keeps its four decimals for the
    // next item. A pGLP of 100 takes the optional two-decimal form, while 99.9999 or 0 takes the
    // constant as it stands.
    return Valor == 100 ? layout::Ajustado(layout::Tipado(Campo, tcDe2), 0) : Campo;
}

}  // namespace

// The ANP code doubles as the presence flag: with 0 or less the whole group is skipped, whatever
// else comb holds.
void TNFeW::GerarComb(int Index) {
    namespace L = layout::comb;
    const TComb& comb = NFe.Det[Index].Prod.comb;
    if (comb.cProdANP <= 0) return;
    const double versao = VersaoLayout();
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cProdANP, comb.cProdANP);
    if (versao >= 4.0) {
        Gerador.wCampo(L::descANP, comb.descANP);
        // The blend shares and vPart go out for the LPG product code alone; for another product,
        // values held in them are dropped without an alert.
        if (comb.cProdANP == L::ProdutoGLP) {
            Gerador.wCampo(PercentualGLP(L::pGLP, comb.pGLP), comb.pGLP);
            Gerador.wCampo(PercentualGLP(L::pGNn, comb.pGNn), comb.pGNn);
            Gerador.wCampo(PercentualGLP(L::pGNi, comb.pGNi), comb.pGNi);
            Gerador.wCampo(L::vPart, comb.vPart);
        }
    } else {
        Gerador.wCampo(L::pMixGN, comb.pMixGN);
    }
    if (Preenchido(comb.CODIF)) Gerador.wCampo(L::CODIF, comb.CODIF);
    if (comb.qTemp != 0) Gerador.wCampo(L::qTemp, comb.qTemp);
    // From 2.00 the first branch is taken even when the old ICMS amounts are filled, and they are
    // then not written. Below 2.00 a single amount, say ICMS.vICMS = 5, switches to the second
    // branch, where neither comb.UFcons nor the pump meter goes out.
    if (versao >= 2.0 || !ICMSDoCombustivel(comb)) {
        wUFCons(L::UFCons, comb.UFcons);
        GerarCIDE(Index);
        // The nozzle number decides: meter readings held with nBico 0 are left out.
        if (comb.encerrante.nBico > 0) GerarEncerrante(Index);
    } else {
        GerarCIDE(Index);
        GerarICMSComb(Index);
        GerarICMSInter(Index);
        GerarICMSCons(Index);
    }
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarCIDE(int Index) {
    namespace L = layout::CIDE;
    const TCIDE& cide = NFe.Det[Index].Prod.comb.CIDE;
    // One positive value is enough to open the group, and all three fields are then passed to the
    // writer, zeros included.
    if (!AlgumPositivo({cide.qBCProd, cide.vAliqProd, cide.vCIDE})) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::qBCProd, cide.qBCProd);
    Gerador.wCampo(L::vAliqProd, cide.vAliqProd);
    Gerador.wCampo(L::vCIDE, cide.vCIDE);
    Fechar(Gerador, L::Grupo);
}

// Has no presence test of its own; GerarComb checks nBico before the call.
void TNFeW::GerarEncerrante(int Index) {
    namespace L = layout::encerrante;
    const Tencerrante& e = NFe.Det[Index].Prod.comb.encerrante;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::nBico, e.nBico);
    Gerador.wCampo(L::nBomba, e.nBomba);
    Gerador.wCampo(L::nTanque, e.nTanque);
    Gerador.wCampo(L::vEncIni, e.vEncIni);
    Gerador.wCampo(L::vEncFin, e.vEncFin);
    Fechar(Gerador, L::Grupo);
}

// Opens its group unconditionally, so it appears with zero amounts when only an ICMSInter or
// ICMSCons amount selected this branch.
void TNFeW::GerarICMSComb(int Index) {
    namespace L = layout::ICMSComb;
    const TICMSComb& icms = NFe.Det[Index].Prod.comb.ICMS;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBCICMS, icms.vBCICMS);
    Gerador.wCampo(L::vICMS, icms.vICMS);
    Gerador.wCampo(L::vBCICMSST, icms.vBCICMSST);
    Gerador.wCampo(L::vICMSST, icms.vICMSST);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarICMSInter(int Index) {
    namespace L = layout::ICMSInter;
    const TICMSInter& inter = NFe.Det[Index].Prod.comb.ICMSInter;
    if (!AlgumPositivo({inter.vBCICMSSTDest, inter.vICMSSTDest})) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBCICMSSTDest, inter.vBCICMSSTDest);
    Gerador.wCampo(L::vICMSSTDest, inter.vICMSSTDest);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarICMSCons(int Index) {
    namespace L = layout::ICMSCons;
    const TICMSCons& cons = NFe.Det[Index].Prod.comb.ICMSCons;
    // A state alone also opens this group, but only once an amount in one of the three ICMS groups
    // has led GerarComb here.
    if (!AlgumPositivo({cons.vBCICMSSTCons, cons.vICMSSTCons}) && !Preenchido(cons.UFcons)) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBCICMSSTCons, cons.vBCICMSSTCons);
    Gerador.wCampo(L::vICMSSTCons, cons.vICMSSTCons);
    wUFCons(L::UFCons, cons.UFcons);
    Fechar(Gerador, L::Grupo);
}

// Serves both the fuel group's state and that of ICMSCons; Campo.ID tells their alerts apart,
// since the tag name in them is the same. The value is written before the check, so an invalid or
// empty state adds an alert and stops nothing.
void TNFeW::wUFCons(const TCampoLayout& Campo, const std::string& UF) {
    Gerador.wCampo(Campo, UF);
    if (!UFValida(UF)) Gerador.wAlerta(Campo.ID, layout::comb::TagAlertaUFCons, Campo.Descricao, TGerador::MsgInvalido);
}

}  // namespace nfe
