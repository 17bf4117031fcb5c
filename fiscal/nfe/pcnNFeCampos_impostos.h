#pragma once

// Field rows of the taxes of an NF-e item other than ICMS (see pcnNFeCampos.h; ICMS in pcnNFeCampos_icms.h). A
// variant of PIS or COFINS is read from its wrapper group, so the rows are the wrapper's, whatever the variant.

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

namespace imposto {
inline constexpr TGrupoLayout Grupo{"M01", "imposto"};
inline constexpr TCampoLayout vTotTrib{"M02", "vTotTrib", tcDe2, 1, 15, 0, "Valor Aproximado Total de Tributos"};
}  // namespace imposto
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
