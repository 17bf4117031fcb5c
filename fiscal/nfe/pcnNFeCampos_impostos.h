#pragma once

// Field rows of the taxes of an NF-e item (see pcnNFeCampos.h). A variant of ICMS, PIS or COFINS is read from
// its wrapper group, so the rows are the wrapper's, whatever the variant.

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

namespace imposto {
inline constexpr TGrupoLayout Grupo{"", "imposto"};
inline constexpr TCampoLayout vTotTrib = Linha("vTotTrib", tcDe2);
}  // namespace imposto
namespace ICMS {
inline constexpr TGrupoLayout Grupo{"", "ICMS"};
inline constexpr TGrupoLayout ICMSPart{"", "ICMSPart"};
inline constexpr TGrupoLayout ICMSST{"", "ICMSST"};
inline constexpr TCampoLayout orig = Linha("orig", tcStr);
inline constexpr TCampoLayout CST = Linha("CST", tcStr);
inline constexpr TCampoLayout CSOSN = Linha("CSOSN", tcInt);
inline constexpr TCampoLayout modBC = Linha("modBC", tcStr);
inline constexpr TCampoLayout pRedBC = Linha("pRedBC", tcDe2);
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout pICMS = Linha("pICMS", tcDe2);
inline constexpr TCampoLayout vICMSOp = Linha("vICMSOp", tcDe2);
inline constexpr TCampoLayout pDif = Linha("pDif", tcDe4);
inline constexpr TCampoLayout vICMSDif = Linha("vICMSDif", tcDe2);
inline constexpr TCampoLayout vICMS = Linha("vICMS", tcDe2);
inline constexpr TCampoLayout vBCFCP = Linha("vBCFCP", tcDe2);
inline constexpr TCampoLayout pFCP = Linha("pFCP", tcDe4);
inline constexpr TCampoLayout vFCP = Linha("vFCP", tcDe2);
inline constexpr TCampoLayout modBCST = Linha("modBCST", tcStr);
inline constexpr TCampoLayout pMVAST = Linha("pMVAST", tcDe2);
inline constexpr TCampoLayout pRedBCST = Linha("pRedBCST", tcDe2);
inline constexpr TCampoLayout vBCST = Linha("vBCST", tcDe2);
inline constexpr TCampoLayout pICMSST = Linha("pICMSST", tcDe2);
inline constexpr TCampoLayout vICMSST = Linha("vICMSST", tcDe2);
inline constexpr TCampoLayout vBCFCPST = Linha("vBCFCPST", tcDe2);
inline constexpr TCampoLayout pFCPST = Linha("pFCPST", tcDe4);
inline constexpr TCampoLayout vFCPST = Linha("vFCPST", tcDe2);
inline constexpr TCampoLayout UFST = Linha("UFST", tcStr);
inline constexpr TCampoLayout pBCOp = Linha("pBCOp", tcDe2);
inline constexpr TCampoLayout vBCSTRet = Linha("vBCSTRet", tcDe2);
inline constexpr TCampoLayout vICMSSTRet = Linha("vICMSSTRet", tcDe2);
inline constexpr TCampoLayout vICMSDeson = Linha("vICMSDeson", tcDe2);
inline constexpr TCampoLayout vBCFCPSTRet = Linha("vBCFCPSTRet", tcDe2);
inline constexpr TCampoLayout pFCPSTRet = Linha("pFCPSTRet", tcDe4);
inline constexpr TCampoLayout vFCPSTRet = Linha("vFCPSTRet", tcDe2);
inline constexpr TCampoLayout pST = Linha("pST", tcDe4);
inline constexpr TCampoLayout motDesICMS = Linha("motDesICMS", tcStr);
inline constexpr TCampoLayout pCredSN = Linha("pCredSN", tcDe2);
inline constexpr TCampoLayout vCredICMSSN = Linha("vCredICMSSN", tcDe2);
inline constexpr TCampoLayout vBCSTDest = Linha("vBCSTDest", tcDe2);
inline constexpr TCampoLayout vICMSSTDest = Linha("vICMSSTDest", tcDe2);
inline constexpr TCampoLayout pRedBCEfet = Linha("pRedBCEfet", tcDe4);
inline constexpr TCampoLayout vBCEfet = Linha("vBCEfet", tcDe2);
inline constexpr TCampoLayout pICMSEfet = Linha("pICMSEfet", tcDe4);
inline constexpr TCampoLayout vICMSEfet = Linha("vICMSEfet", tcDe2);
inline constexpr TCampoLayout vICMSSTDeson = Linha("vICMSSTDeson", tcDe2);
inline constexpr TCampoLayout motDesICMSST = Linha("motDesICMSST", tcStr);
inline constexpr TCampoLayout pFCPDif = Linha("pFCPDif", tcDe4);
inline constexpr TCampoLayout vFCPDif = Linha("vFCPDif", tcDe2);
inline constexpr TCampoLayout vFCPEfet = Linha("vFCPEfet", tcDe2);
inline constexpr TCampoLayout vICMSSubstituto = Linha("vICMSSubstituto", tcDe2);
}  // namespace ICMS
namespace ICMSUFDest {
inline constexpr TGrupoLayout Grupo{"", "ICMSUFDest"};
inline constexpr TCampoLayout vBCUFDest = Linha("vBCUFDest", tcDe2);
inline constexpr TCampoLayout vBCFCPUFDest = Linha("vBCFCPUFDest", tcDe2);
inline constexpr TCampoLayout pFCPUFDest = Linha("pFCPUFDest", tcDe2);
inline constexpr TCampoLayout pICMSUFDest = Linha("pICMSUFDest", tcDe2);
inline constexpr TCampoLayout pICMSInter = Linha("pICMSInter", tcDe2);
inline constexpr TCampoLayout pICMSInterPart = Linha("pICMSInterPart", tcDe2);
inline constexpr TCampoLayout vFCPUFDest = Linha("vFCPUFDest", tcDe2);
inline constexpr TCampoLayout vICMSUFDest = Linha("vICMSUFDest", tcDe2);
inline constexpr TCampoLayout vICMSUFRemet = Linha("vICMSUFRemet", tcDe2);
}  // namespace ICMSUFDest
namespace IPI {
inline constexpr TGrupoLayout Grupo{"", "IPI"};
inline constexpr TGrupoLayout IPITrib{"", "IPITrib"};
inline constexpr TGrupoLayout IPINT{"", "IPINT"};
inline constexpr TCampoLayout clEnq = Linha("clEnq", tcStr);
inline constexpr TCampoLayout CNPJProd = Linha("CNPJProd", tcStr);
inline constexpr TCampoLayout cSelo = Linha("cSelo", tcStr);
inline constexpr TCampoLayout qSelo = Linha("qSelo", tcInt);
inline constexpr TCampoLayout cEnq = Linha("cEnq", tcStr);
inline constexpr TCampoLayout CST = Linha("CST", tcStr);
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout qUnid = Linha("qUnid", tcDe4);
inline constexpr TCampoLayout vUnid = Linha("vUnid", tcDe4);
inline constexpr TCampoLayout pIPI = Linha("pIPI", tcDe2);
inline constexpr TCampoLayout vIPI = Linha("vIPI", tcDe2);
}  // namespace IPI
namespace II {
inline constexpr TGrupoLayout Grupo{"", "II"};
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout vDespAdu = Linha("vDespAdu", tcDe2);
inline constexpr TCampoLayout vII = Linha("vII", tcDe2);
inline constexpr TCampoLayout vIOF = Linha("vIOF", tcDe2);
}  // namespace II
namespace PIS {
inline constexpr TGrupoLayout Grupo{"", "PIS"};
inline constexpr TCampoLayout CST = Linha("CST", tcStr);
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout pPIS = Linha("pPIS", tcDe2);
inline constexpr TCampoLayout vPIS = Linha("vPIS", tcDe2);
inline constexpr TCampoLayout qBCProd = Linha("qBCProd", tcDe4);
inline constexpr TCampoLayout vAliqProd = Linha("vAliqProd", tcDe4);
}  // namespace PIS
namespace PISST {
inline constexpr TGrupoLayout Grupo{"", "PISST"};
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout pPIS = Linha("pPIS", tcDe2);
inline constexpr TCampoLayout qBCProd = Linha("qBCProd", tcDe4);
inline constexpr TCampoLayout vAliqProd = Linha("vAliqProd", tcDe4);
inline constexpr TCampoLayout vPIS = Linha("vPIS", tcDe2);
inline constexpr TCampoLayout indSomaPISST = Linha("indSomaPISST", tcStr);
}  // namespace PISST
namespace COFINS {
inline constexpr TGrupoLayout Grupo{"", "COFINS"};
inline constexpr TCampoLayout CST = Linha("CST", tcStr);
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout pCOFINS = Linha("pCOFINS", tcDe2);
inline constexpr TCampoLayout qBCProd = Linha("qBCProd", tcDe4);
inline constexpr TCampoLayout vAliqProd = Linha("vAliqProd", tcDe4);
inline constexpr TCampoLayout vCOFINS = Linha("vCOFINS", tcDe2);
}  // namespace COFINS
namespace COFINSST {
inline constexpr TGrupoLayout Grupo{"", "COFINSST"};
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout pCOFINS = Linha("pCOFINS", tcDe2);
inline constexpr TCampoLayout qBCProd = Linha("qBCProd", tcDe4);
inline constexpr TCampoLayout vAliqProd = Linha("vAliqProd", tcDe4);
inline constexpr TCampoLayout vCOFINS = Linha("vCOFINS", tcDe2);
inline constexpr TCampoLayout indSomaCOFINSST = Linha("indSomaCOFINSST", tcStr);
}  // namespace COFINSST
namespace ISSQN {
inline constexpr TGrupoLayout Grupo{"", "ISSQN"};
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout vAliq = Linha("vAliq", tcDe2);
inline constexpr TCampoLayout vISSQN = Linha("vISSQN", tcDe2);
inline constexpr TCampoLayout cMunFG = Linha("cMunFG", tcInt);
inline constexpr TCampoLayout cListServ = Linha("cListServ", tcStr);
inline constexpr TCampoLayout cSitTrib = Linha("cSitTrib", tcStr);
inline constexpr TCampoLayout vDeducao = Linha("vDeducao", tcDe2);
inline constexpr TCampoLayout vOutro = Linha("vOutro", tcDe2);
inline constexpr TCampoLayout vDescIncond = Linha("vDescIncond", tcDe2);
inline constexpr TCampoLayout vDescCond = Linha("vDescCond", tcDe2);
inline constexpr TCampoLayout vISSRet = Linha("vISSRet", tcDe2);
inline constexpr TCampoLayout indISS = Linha("indISS", tcStr);
inline constexpr TCampoLayout cServico = Linha("cServico", tcStr);
inline constexpr TCampoLayout cMun = Linha("cMun", tcInt);
inline constexpr TCampoLayout cPais = Linha("cPais", tcInt);
inline constexpr TCampoLayout nProcesso = Linha("nProcesso", tcStr);
inline constexpr TCampoLayout indIncentivo = Linha("indIncentivo", tcStr);
}  // namespace ISSQN
}  // namespace nfe::layout
