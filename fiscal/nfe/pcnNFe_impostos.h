/*
 * Holds the tax values of one item line, gathered in TImposto, which each TDetCollectionItem
 * carries. The structs only store: no base, rate or amount is checked against another, so whoever
 * fills them must supply consistent figures. Amounts start at 0 and several codes start at a real
 * value, which means a fresh group cannot be told from one filled with those same values.
 * Comparison covers all fields, including those that the chosen tax situation does not use.
 */
#pragma once

// The taxes of one item line of the NF-e model (see pcnNFe.h for the conventions every group follows). Every
// group is always there; which of them a document carries is the writer's decision.

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe_ide.h"

namespace nfe {

// Every ICMS variant in one group (normal regime by CST, Simples Nacional by CSOSN, partition, retention).
struct TICMS {
    TpcnOrigemMercadoria orig = oeNacional;
    TpcnCSTIcms CST = cst00;
    // csosnVazio means no Simples Nacional code, while CST has no such empty start and begins at
    // cst00. CST alone therefore does not show which regime applies.
    TpcnCSOSNIcms CSOSN = csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
    Currency pRedBC = 0;
    Currency vBC = 0;
    Currency pICMS = 0;
    Currency vICMS = 0;
    TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
    Currency pMVAST = 0;
    Currency pRedBCST = 0;
    Currency vBCST = 0;
    Currency pICMSST = 0;
    Currency vICMSST = 0;
    std::string UFST;
    Currency pBCOp = 0;
    Currency vBCSTRet = 0;
    Currency vICMSSTRet = 0;
    // A reason is present even when no relief was given, since the start value is mdiTaxi; read it
    // together with vICMSDeson. motDesICMSST pairs with vICMSSTDeson in the same way.
    TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
    Currency pCredSN = 0;
    Currency vCredICMSSN = 0;
    Currency vBCSTDest = 0;
    Currency vICMSSTDest = 0;
    Currency vICMSDeson = 0;
    Currency vICMSOp = 0;
    Currency pDif = 0;
    Currency vICMSDif = 0;
    Currency vBCFCP = 0;
    Currency pFCP = 0;
    Currency vFCP = 0;
    Currency vBCFCPST = 0;
    Currency pFCPST = 0;
    Currency vFCPST = 0;
    Currency vBCFCPSTRet = 0;
    Currency pFCPSTRet = 0;
    Currency vFCPSTRet = 0;
    Currency pST = 0;
    Currency pRedBCEfet = 0;
    Currency vBCEfet = 0;
    Currency pICMSEfet = 0;
    Currency vICMSEfet = 0;
    Currency vICMSSubstituto = 0;
    Currency vICMSSTDeson = 0;
    TpcnMotivoDesoneracaoICMS motDesICMSST = mdiTaxi;
    Currency pFCPDif = 0;
    Currency vFCPDif = 0;
    Currency vFCPEfet = 0;

    bool operator==(const TICMS&) const = default;
};

// Room for both ways of charging: vBC with pIPI, or qUnid with vUnid. Either one ends in vIPI.
struct TIPI {
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int32_t qSelo = 0;
    std::string cEnq;
    TpcnCstIpi CST = ipi00;
    Currency vBC = 0;
    Currency qUnid = 0;
    Currency vUnid = 0;
    Currency pIPI = 0;
    Currency vIPI = 0;

    bool operator==(const TIPI&) const = default;
};

// Import tax.
struct TII {
    Currency vBc = 0;  // tag vBC
    Currency vDespAdu = 0;
    Currency vII = 0;
    Currency vIOF = 0;

    bool operator==(const TII&) const = default;
};

// The tax comes from a percentage or from a quantity, and both pairs are kept. A vBC of 200 at
// pPIS 1.65 makes vPIS 3.30; a qBCProd of 200 at vAliqProd 0.05 makes it 10.
struct TPIS {
    TpcnCstPis CST = pis01;
    Currency vBC = 0;
    Currency pPIS = 0;
    Currency vPIS = 0;
    Currency qBCProd = 0;
    Currency vAliqProd = 0;

    bool operator==(const TPIS&) const = default;
};

// vBc and pPis are spelled differently from vBC and pPIS in TPIS, so code shared between the two
// groups cannot use the same member names.
struct TPISST {
    Currency vBc = 0;   // tag vBC
    Currency pPis = 0;  // tag pPIS
    Currency qBCProd = 0;
    Currency vAliqProd = 0;
    Currency vPIS = 0;
    TIndSomaPISST indSomaPISST = ispNenhum;

    bool operator==(const TPISST&) const = default;
};

struct TCOFINS {
    TpcnCstCofins CST = cof01;
    Currency vBC = 0;
    Currency pCOFINS = 0;
    Currency vCOFINS = 0;
    // Still part of the comparison: two groups that differ only here are unequal.
    Currency vBCProd = 0;  // held and copied only: the layout's base quantity is qBCProd
    Currency vAliqProd = 0;
    Currency qBCProd = 0;

    bool operator==(const TCOFINS&) const = default;
};

struct TCOFINSST {
    Currency vBC = 0;
    Currency pCOFINS = 0;
    Currency qBCProd = 0;
    Currency vAliqProd = 0;
    Currency vCOFINS = 0;
    TIndSomaCOFINSST indSomaCOFINSST = iscNenhum;

    bool operator==(const TCOFINSST&) const = default;
};

struct TISSQN {
    Currency vBC = 0;
    Currency vAliq = 0;
    Currency vISSQN = 0;
    int32_t cMunFG = 0;
    std::string cListServ;
    TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Currency vDeducao = 0;
    Currency vOutro = 0;
    Currency vDescIncond = 0;
    Currency vDescCond = 0;
    // A new group already says iirSim, and indIncentivo says iiSim; a service without withholding
    // or incentive needs both set explicitly.
    TpcnindISSRet indISSRet = iirSim;
    Currency vISSRet = 0;
    TpcnindISS indISS = iiExigivel;
    std::string cServico;
    int32_t cMun = 0;
    int32_t cPais = 0;
    std::string nProcesso;
    TpcnindIncentivo indIncentivo = iiSim;

    bool operator==(const TISSQN&) const = default;
};

// Interstate ICMS shared with the consumer's state.
struct TICMSUFDest {
    // With a vBCUFDest of 1000, pICMSUFDest 18, pICMSInter 12 and pICMSInterPart 100, the 6 point
    // difference gives 60, all of it in vICMSUFDest and 0 in vICMSUFRemet.
    Currency vBCUFDest = 0;
    Currency vBCFCPUFDest = 0;
    Currency pFCPUFDest = 0;
    Currency pICMSUFDest = 0;
    Currency pICMSInter = 0;
    Currency pICMSInterPart = 0;
    Currency vFCPUFDest = 0;
    Currency vICMSUFDest = 0;
    Currency vICMSUFRemet = 0;

    bool operator==(const TICMSUFDest&) const = default;
};

struct TImposto {
    Currency vTotTrib = 0;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;

    bool operator==(const TImposto&) const = default;
};

}  // namespace nfe
