#pragma once

// Field rows of the NF-e items: product, its special groups, returned tax and item notes (see pcnNFeCampos.h).

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

namespace det {
inline constexpr TGrupoLayout Grupo{"", "det"};
inline constexpr TCampoLayout infAdProd = Linha("infAdProd", tcStr);
}  // namespace det
namespace prod {
inline constexpr TGrupoLayout Grupo{"", "prod"};
inline constexpr TCampoLayout cProd = Linha("cProd", tcStr);
inline constexpr TCampoLayout cEAN = Linha("cEAN", tcStr);
inline constexpr TCampoLayout cBarra = Linha("cBarra", tcStr);
inline constexpr TCampoLayout xProd = Linha("xProd", tcStr);
inline constexpr TCampoLayout NCM = Linha("NCM", tcStr);
inline constexpr TCampoLayout CEST = Linha("CEST", tcStr);
inline constexpr TCampoLayout indEscala = Linha("indEscala", tcStr);
inline constexpr TCampoLayout CNPJFab = Linha("CNPJFab", tcStr);
inline constexpr TCampoLayout cBenef = Linha("cBenef", tcStr);
inline constexpr TCampoLayout EXTIPI = Linha("EXTIPI", tcStr);
inline constexpr TCampoLayout CFOP = Linha("CFOP", tcEsp);
inline constexpr TCampoLayout uCom = Linha("uCom", tcStr);
inline constexpr TCampoLayout qCom = Linha("qCom", tcDe4);
inline constexpr TCampoLayout vUnCom = Linha("vUnCom", tcDe10);
inline constexpr TCampoLayout vProd = Linha("vProd", tcDe2);
inline constexpr TCampoLayout cEANTrib = Linha("cEANTrib", tcStr);
inline constexpr TCampoLayout cBarraTrib = Linha("cBarraTrib", tcStr);
inline constexpr TCampoLayout uTrib = Linha("uTrib", tcStr);
inline constexpr TCampoLayout qTrib = Linha("qTrib", tcDe4);
inline constexpr TCampoLayout vUnTrib = Linha("vUnTrib", tcDe10);
inline constexpr TCampoLayout vFrete = Linha("vFrete", tcDe2);
inline constexpr TCampoLayout vSeg = Linha("vSeg", tcDe2);
inline constexpr TCampoLayout vDesc = Linha("vDesc", tcDe2);
inline constexpr TCampoLayout vOutro = Linha("vOutro", tcDe2);
inline constexpr TCampoLayout indTot = Linha("indTot", tcDe2);
inline constexpr TCampoLayout xPed = Linha("xPed", tcStr);
inline constexpr TCampoLayout nItemPed = Linha("nItemPed", tcStr);
inline constexpr TCampoLayout nRECOPI = Linha("nRECOPI", tcStr);
inline constexpr TCampoLayout nFCI = Linha("nFCI", tcStr);
}  // namespace prod
namespace NVE {
inline constexpr TListaLayout Lista{{"", "NVE"}, "NVE", "8"};
inline constexpr TCampoLayout NVE = Linha("NVE", tcStr);
}  // namespace NVE
namespace DI {
inline constexpr TListaLayout Lista{{"", "DI"}, "Declaração de Importação", "100"};
inline constexpr TCampoLayout nDI = Linha("nDI", tcStr);
inline constexpr TCampoLayout xLocDesemb = Linha("xLocDesemb", tcStr);
inline constexpr TCampoLayout UFDesemb = Linha("UFDesemb", tcStr);
inline constexpr TCampoLayout dDI = Linha("dDI", tcDat);
inline constexpr TCampoLayout dDesemb = Linha("dDesemb", tcDat);
inline constexpr TCampoLayout tpViaTransp = Linha("tpViaTransp", tcInt);
inline constexpr TCampoLayout vAFRMM = Linha("vAFRMM", tcDe2);
inline constexpr TCampoLayout tpIntermedio = Linha("tpIntermedio", tcInt);
inline constexpr TCampoLayout UFTerceiro = Linha("UFTerceiro", tcStr);
inline constexpr TCampoLayout cExportador = Linha("cExportador", tcStr);
}  // namespace DI
namespace adi {
inline constexpr TListaLayout Lista{{"", "adi"}, "Adições", "100"};
inline constexpr TCampoLayout nAdicao = Linha("nAdicao", tcInt);
inline constexpr TCampoLayout nSeqAdic = Linha("nSeqAdic", tcInt);
inline constexpr TCampoLayout cFabricante = Linha("cFabricante", tcStr);
inline constexpr TCampoLayout vDescDI = Linha("vDescDI", tcDe2);
inline constexpr TCampoLayout nDraw = Linha("nDraw", tcStr);
}  // namespace adi
namespace detExport {
inline constexpr TListaLayout Lista{{"", "detExport"}, "Detalhe da exportação", "500"};
inline constexpr TGrupoLayout exportInd{"", "exportInd"};
inline constexpr TCampoLayout nDraw = Linha("nDraw", tcStr);
inline constexpr TCampoLayout nRE = Linha("nRE", tcStr);
inline constexpr TCampoLayout chNFe = Linha("chNFe", tcStr);
inline constexpr TCampoLayout qExport = Linha("qExport", tcDe4);
}  // namespace detExport
namespace rastro {
inline constexpr TListaLayout Lista{{"", "rastro"}, "Rastreabilidade", "500"};
inline constexpr TCampoLayout nLote = Linha("nLote", tcStr);
inline constexpr TCampoLayout qLote = Linha("qLote", tcDe3);
inline constexpr TCampoLayout dFab = Linha("dFab", tcDat);
inline constexpr TCampoLayout dVal = Linha("dVal", tcDat);
inline constexpr TCampoLayout cAgreg = Linha("cAgreg", tcStr);
}  // namespace rastro
namespace veicProd {
inline constexpr TGrupoLayout Grupo{"", "veicProd"};
inline constexpr TCampoLayout tpOp = Linha("tpOp", tcStr);
inline constexpr TCampoLayout chassi = Linha("chassi", tcStr);
inline constexpr TCampoLayout cCor = Linha("cCor", tcStr);
inline constexpr TCampoLayout xCor = Linha("xCor", tcStr);
inline constexpr TCampoLayout pot = Linha("pot", tcStr);
inline constexpr TCampoLayout cilin = Linha("cilin", tcStr);
inline constexpr TCampoLayout pesoL = Linha("pesoL", tcStr);
inline constexpr TCampoLayout pesoB = Linha("pesoB", tcStr);
inline constexpr TCampoLayout nSerie = Linha("nSerie", tcStr);
inline constexpr TCampoLayout tpComb = Linha("tpComb", tcStr);
inline constexpr TCampoLayout nMotor = Linha("nMotor", tcStr);
inline constexpr TCampoLayout CMT = Linha("CMT", tcStr);
inline constexpr TCampoLayout dist = Linha("dist", tcStr);
inline constexpr TCampoLayout anoMod = Linha("anoMod", tcInt);
inline constexpr TCampoLayout anoFab = Linha("anoFab", tcInt);
inline constexpr TCampoLayout tpPint = Linha("tpPint", tcStr);
inline constexpr TCampoLayout tpVeic = Linha("tpVeic", tcInt);
inline constexpr TCampoLayout espVeic = Linha("espVeic", tcInt);
inline constexpr TCampoLayout VIN = Linha("VIN", tcStr);
inline constexpr TCampoLayout condVeic = Linha("condVeic", tcStr);
inline constexpr TCampoLayout cMod = Linha("cMod", tcStr);
inline constexpr TCampoLayout cCorDENATRAN = Linha("cCorDENATRAN", tcStr);
inline constexpr TCampoLayout lota = Linha("lota", tcInt);
inline constexpr TCampoLayout tpRest = Linha("tpRest", tcInt);
}  // namespace veicProd
namespace med {
inline constexpr TListaLayout Lista{{"", "med"}, "Medicamentos", "500"};
inline constexpr TCampoLayout cProdANVISA = Linha("cProdANVISA", tcStr);
inline constexpr TCampoLayout xMotivoIsencao = Linha("xMotivoIsencao", tcStr);
inline constexpr TCampoLayout nLote = Linha("nLote", tcStr);
inline constexpr TCampoLayout qLote = Linha("qLote", tcDe3);
inline constexpr TCampoLayout dFab = Linha("dFab", tcDat);
inline constexpr TCampoLayout dVal = Linha("dVal", tcDat);
inline constexpr TCampoLayout vPMC = Linha("vPMC", tcDe2);
}  // namespace med
namespace arma {
inline constexpr TListaLayout Lista{{"", "arma"}, "Armamentos", "500"};
inline constexpr TCampoLayout tpArma = Linha("tpArma", tcStr);
inline constexpr TCampoLayout nSerie = Linha("nSerie", tcStr);
inline constexpr TCampoLayout nCano = Linha("nCano", tcStr);
inline constexpr TCampoLayout descr = Linha("descr", tcStr);
}  // namespace arma
namespace comb {
inline constexpr TGrupoLayout Grupo{"", "comb"};
inline constexpr TCampoLayout cProdANP = Linha("cProdANP", tcInt);
inline constexpr TCampoLayout pMixGN = Linha("pMixGN", tcDe4);
inline constexpr TCampoLayout descANP = Linha("descANP", tcStr);
inline constexpr TCampoLayout pGLP = Linha("pGLP", tcDe4);
inline constexpr TCampoLayout pGNn = Linha("pGNn", tcDe4);
inline constexpr TCampoLayout pGNi = Linha("pGNi", tcDe4);
inline constexpr TCampoLayout vPart = Linha("vPart", tcDe2);
inline constexpr TCampoLayout CODIF = Linha("CODIF", tcEsp);
inline constexpr TCampoLayout qTemp = Linha("qTemp", tcDe4);
inline constexpr TCampoLayout UFCons = Linha("UFCons", tcStr);
}  // namespace comb
namespace CIDE {
inline constexpr TGrupoLayout Grupo{"", "CIDE"};
inline constexpr TCampoLayout qBCProd = Linha("qBCProd", tcDe4);
inline constexpr TCampoLayout vAliqProd = Linha("vAliqProd", tcDe4);
inline constexpr TCampoLayout vCIDE = Linha("vCIDE", tcDe2);
}  // namespace CIDE
namespace encerrante {
inline constexpr TGrupoLayout Grupo{"", "encerrante"};
inline constexpr TCampoLayout nBico = Linha("nBico", tcInt);
inline constexpr TCampoLayout nBomba = Linha("nBomba", tcInt);
inline constexpr TCampoLayout nTanque = Linha("nTanque", tcInt);
inline constexpr TCampoLayout vEncIni = Linha("vEncIni", tcDe3);
inline constexpr TCampoLayout vEncFin = Linha("vEncFin", tcDe3);
}  // namespace encerrante
namespace ICMSComb {
inline constexpr TGrupoLayout Grupo{"", "ICMSComb"};
inline constexpr TCampoLayout vBCICMS = Linha("vBCICMS", tcDe2);
inline constexpr TCampoLayout vICMS = Linha("vICMS", tcDe2);
inline constexpr TCampoLayout vBCICMSST = Linha("vBCICMSST", tcDe2);
inline constexpr TCampoLayout vICMSST = Linha("vICMSST", tcDe2);
}  // namespace ICMSComb
namespace ICMSInter {
inline constexpr TGrupoLayout Grupo{"", "ICMSInter"};
inline constexpr TCampoLayout vBCICMSSTDest = Linha("vBCICMSSTDest", tcDe2);
inline constexpr TCampoLayout vICMSSTDest = Linha("vICMSSTDest", tcDe2);
}  // namespace ICMSInter
namespace ICMSCons {
inline constexpr TGrupoLayout Grupo{"", "ICMSCons"};
inline constexpr TCampoLayout vBCICMSSTCons = Linha("vBCICMSSTCons", tcDe2);
inline constexpr TCampoLayout vICMSSTCons = Linha("vICMSSTCons", tcDe2);
inline constexpr TCampoLayout UFCons = Linha("UFCons", tcStr);
}  // namespace ICMSCons
namespace impostoDevol {
inline constexpr TGrupoLayout Grupo{"", "impostoDevol"};
inline constexpr TGrupoLayout IPI{"", "IPI"};
inline constexpr TCampoLayout pDevol = Linha("pDevol", tcDe2);
inline constexpr TCampoLayout vIPIDevol = Linha("vIPIDevol", tcDe2);
}  // namespace impostoDevol
namespace obsItem {
inline constexpr TGrupoLayout Grupo{"", "obsItem"};
inline constexpr TGrupoLayout obsCont{"", "obsCont"};
inline constexpr TGrupoLayout obsFisco{"", "obsFisco"};
inline constexpr TCampoLayout xTexto = Linha("xTexto", tcStr);
}  // namespace obsItem
}  // namespace nfe::layout
