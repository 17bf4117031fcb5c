#pragma once

// Field rows of the NF-e from the totals to the authorization protocol (see pcnNFeCampos.h).

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

namespace ICMSTot {
inline constexpr TGrupoLayout total{"", "total"};
inline constexpr TGrupoLayout Grupo{"", "ICMSTot"};
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout vICMS = Linha("vICMS", tcDe2);
inline constexpr TCampoLayout vICMSDeson = Linha("vICMSDeson", tcDe2);
inline constexpr TCampoLayout vFCPUFDest = Linha("vFCPUFDest", tcDe2);
inline constexpr TCampoLayout vICMSUFDest = Linha("vICMSUFDest", tcDe2);
inline constexpr TCampoLayout vICMSUFRemet = Linha("vICMSUFRemet", tcDe2);
inline constexpr TCampoLayout vFCP = Linha("vFCP", tcDe2);
inline constexpr TCampoLayout vBCST = Linha("vBCST", tcDe2);
inline constexpr TCampoLayout vST = Linha("vST", tcDe2);
inline constexpr TCampoLayout vFCPST = Linha("vFCPST", tcDe2);
inline constexpr TCampoLayout vFCPSTRet = Linha("vFCPSTRet", tcDe2);
inline constexpr TCampoLayout vProd = Linha("vProd", tcDe2);
inline constexpr TCampoLayout vFrete = Linha("vFrete", tcDe2);
inline constexpr TCampoLayout vSeg = Linha("vSeg", tcDe2);
inline constexpr TCampoLayout vDesc = Linha("vDesc", tcDe2);
inline constexpr TCampoLayout vII = Linha("vII", tcDe2);
inline constexpr TCampoLayout vIPI = Linha("vIPI", tcDe2);
inline constexpr TCampoLayout vIPIDevol = Linha("vIPIDevol", tcDe2);
inline constexpr TCampoLayout vPIS = Linha("vPIS", tcDe2);
inline constexpr TCampoLayout vCOFINS = Linha("vCOFINS", tcDe2);
inline constexpr TCampoLayout vOutro = Linha("vOutro", tcDe2);
inline constexpr TCampoLayout vNF = Linha("vNF", tcDe2);
inline constexpr TCampoLayout vTotTrib = Linha("vTotTrib", tcDe2);
}  // namespace ICMSTot
namespace ISSQNtot {
inline constexpr TGrupoLayout Grupo{"", "ISSQNtot"};
inline constexpr TCampoLayout vServ = Linha("vServ", tcDe2);
inline constexpr TCampoLayout vBC = Linha("vBC", tcDe2);
inline constexpr TCampoLayout vISS = Linha("vISS", tcDe2);
inline constexpr TCampoLayout vPIS = Linha("vPIS", tcDe2);
inline constexpr TCampoLayout vCOFINS = Linha("vCOFINS", tcDe2);
inline constexpr TCampoLayout dCompet = Linha("dCompet", tcDat);
inline constexpr TCampoLayout vDeducao = Linha("vDeducao", tcDe2);
inline constexpr TCampoLayout vOutro = Linha("vOutro", tcDe2);
inline constexpr TCampoLayout vDescIncond = Linha("vDescIncond", tcDe2);
inline constexpr TCampoLayout vDescCond = Linha("vDescCond", tcDe2);
inline constexpr TCampoLayout vISSRet = Linha("vISSRet", tcDe2);
inline constexpr TCampoLayout cRegTrib = Linha("cRegTrib", tcStr);
}  // namespace ISSQNtot
namespace retTrib {
inline constexpr TGrupoLayout Grupo{"", "retTrib"};
inline constexpr TCampoLayout vRetPIS = Linha("vRetPIS", tcDe2);
inline constexpr TCampoLayout vRetCOFINS = Linha("vRetCOFINS", tcDe2);
inline constexpr TCampoLayout vRetCSLL = Linha("vRetCSLL", tcDe2);
inline constexpr TCampoLayout vBCIRRF = Linha("vBCIRRF", tcDe2);
inline constexpr TCampoLayout vIRRF = Linha("vIRRF", tcDe2);
inline constexpr TCampoLayout vBCRetPrev = Linha("vBCRetPrev", tcDe2);
inline constexpr TCampoLayout vRetPrev = Linha("vRetPrev", tcDe2);
}  // namespace retTrib
namespace transp {
inline constexpr TGrupoLayout Grupo{"", "transp"};
inline constexpr TCampoLayout modFrete = Linha("modFrete", tcStr);
inline constexpr TCampoLayout vagao = Linha("vagao", tcStr);
inline constexpr TCampoLayout balsa = Linha("balsa", tcStr);
}  // namespace transp
namespace transporta {
inline constexpr TGrupoLayout Grupo{"", "transporta"};
inline constexpr TCampoLayout xNome = Linha("xNome", tcStr);
inline constexpr TCampoLayout IE = Linha("IE", tcStr);
inline constexpr TCampoLayout xEnder = Linha("xEnder", tcStr);
inline constexpr TCampoLayout xMun = Linha("xMun", tcStr);
inline constexpr TCampoLayout UF = Linha("UF", tcStr);
}  // namespace transporta
namespace retTransp {
inline constexpr TGrupoLayout Grupo{"", "retTransp"};
inline constexpr TCampoLayout vServ = Linha("vServ", tcDe2);
inline constexpr TCampoLayout vBCRet = Linha("vBCRet", tcDe2);
inline constexpr TCampoLayout pICMSRet = Linha("pICMSRet", tcDe2);
inline constexpr TCampoLayout vICMSRet = Linha("vICMSRet", tcDe2);
inline constexpr TCampoLayout CFOP = Linha("CFOP", tcEsp);
inline constexpr TCampoLayout cMunFG = Linha("cMunFG", tcStr);
}  // namespace retTransp
namespace veiculo {
inline constexpr TGrupoLayout veicTransp{"", "veicTransp"};
inline constexpr TListaLayout reboque{{"", "reboque"}, "Reboque", "5"};
inline constexpr TCampoLayout placa = Linha("placa", tcStr);
inline constexpr TCampoLayout UF = Linha("UF", tcStr);
inline constexpr TCampoLayout RNTC = Linha("RNTC", tcStr);
}  // namespace veiculo
namespace vol {
inline constexpr TListaLayout Lista{{"", "vol"}, "Volumes", "5000"};
inline constexpr TListaLayout lacres{{"", "lacres"}, "Lacres", "5000"};
inline constexpr TCampoLayout qVol = Linha("qVol", tcInt);
inline constexpr TCampoLayout esp = Linha("esp", tcStr);
inline constexpr TCampoLayout marca = Linha("marca", tcStr);
inline constexpr TCampoLayout nVol = Linha("nVol", tcStr);
inline constexpr TCampoLayout pesoL = Linha("pesoL", tcDe3);
inline constexpr TCampoLayout pesoB = Linha("pesoB", tcDe3);
inline constexpr TCampoLayout nLacre = Linha("nLacre", tcStr);
}  // namespace vol
namespace cobr {
inline constexpr TGrupoLayout Grupo{"", "cobr"};
inline constexpr TGrupoLayout fat{"", "fat"};
inline constexpr TListaLayout dup{{"", "dup"}, "Duplicatas", "120"};
inline constexpr TCampoLayout nFat = Linha("nFat", tcStr);
inline constexpr TCampoLayout vOrig = Linha("vOrig", tcDe2);
inline constexpr TCampoLayout vDesc = Linha("vDesc", tcDe2);
inline constexpr TCampoLayout vLiq = Linha("vLiq", tcDe2);
inline constexpr TCampoLayout nDup = Linha("nDup", tcStr);
inline constexpr TCampoLayout dVenc = Linha("dVenc", tcDat);
inline constexpr TCampoLayout vDup = Linha("vDup", tcDe2);
}  // namespace cobr
namespace pag {
inline constexpr TGrupoLayout Grupo{"", "pag"};
inline constexpr TListaLayout ListaV310{{"", "pag"}, "Formas de pagamento", "100"};
inline constexpr TListaLayout detPag{{"", "detPag"}, "Formas de pagamento", "100"};
inline constexpr TGrupoLayout card{"", "card"};
inline constexpr TCampoLayout vTroco = Linha("vTroco", tcDe2);
inline constexpr TCampoLayout indPag = Linha("indPag", tcStr);
inline constexpr TCampoLayout tPag = Linha("tPag", tcStr);
inline constexpr TCampoLayout xPag = Linha("xPag", tcStr);
inline constexpr TCampoLayout vPag = Linha("vPag", tcDe2);
inline constexpr TCampoLayout tpIntegra = Linha("tpIntegra", tcStr);
inline constexpr TCampoLayout CNPJ = Linha("CNPJ", tcStr);
inline constexpr TCampoLayout tBand = Linha("tBand", tcStr);
inline constexpr TCampoLayout cAut = Linha("cAut", tcStr);
}  // namespace pag
namespace infIntermed {
inline constexpr TGrupoLayout Grupo{"", "infIntermed"};
inline constexpr TCampoLayout CNPJ = Linha("CNPJ", tcStr);
inline constexpr TCampoLayout idCadIntTran = Linha("idCadIntTran", tcStr);
}  // namespace infIntermed
namespace infAdic {
inline constexpr TGrupoLayout Grupo{"", "infAdic"};
inline constexpr TListaLayout obsCont{{"", "obsCont"}, "Observações do contribuinte", "10"};
inline constexpr TListaLayout obsFisco{{"", "obsFisco"}, "Observações do fisco", "10"};
inline constexpr TListaLayout procRef{{"", "procRef"}, "Processos referenciados", "100"};
inline constexpr TCampoLayout infAdFisco = Linha("infAdFisco", tcStr);
inline constexpr TCampoLayout infCpl = Linha("infCpl", tcStr);
inline constexpr TCampoLayout xTexto = Linha("xTexto", tcStr);
inline constexpr TCampoLayout nProc = Linha("nProc", tcStr);
inline constexpr TCampoLayout indProc = Linha("indProc", tcStr);
inline constexpr TCampoLayout tpAto = Linha("tpAto", tcStr);
}  // namespace infAdic
namespace exporta {
inline constexpr TGrupoLayout Grupo{"", "exporta"};
inline constexpr TCampoLayout UFEmbarq = Linha("UFEmbarq", tcStr);
inline constexpr TCampoLayout xLocEmbarq = Linha("xLocEmbarq", tcStr);
inline constexpr TCampoLayout UFSaidaPais = Linha("UFSaidaPais", tcStr);
inline constexpr TCampoLayout xLocExporta = Linha("xLocExporta", tcStr);
inline constexpr TCampoLayout xLocDespacho = Linha("xLocDespacho", tcStr);
}  // namespace exporta
namespace compra {
inline constexpr TGrupoLayout Grupo{"", "compra"};
inline constexpr TCampoLayout xNEmp = Linha("xNEmp", tcStr);
inline constexpr TCampoLayout xPed = Linha("xPed", tcStr);
inline constexpr TCampoLayout xCont = Linha("xCont", tcStr);
}  // namespace compra
namespace cana {
inline constexpr TGrupoLayout Grupo{"", "cana"};
inline constexpr TListaLayout forDia{{"", "forDia"}, "Fornecimento diário", "31"};
inline constexpr TListaLayout deduc{{"", "deduc"}, "Deduções", "10"};
inline constexpr TCampoLayout safra = Linha("safra", tcStr);
inline constexpr TCampoLayout ref = Linha("ref", tcStr);
inline constexpr TCampoLayout qTotMes = Linha("qTotMes", tcDe10);
inline constexpr TCampoLayout qTotAnt = Linha("qTotAnt", tcDe10);
inline constexpr TCampoLayout qTotGer = Linha("qTotGer", tcDe10);
inline constexpr TCampoLayout vFor = Linha("vFor", tcDe2);
inline constexpr TCampoLayout vTotDed = Linha("vTotDed", tcDe2);
inline constexpr TCampoLayout vLiqFor = Linha("vLiqFor", tcDe2);
inline constexpr TCampoLayout qtde = Linha("qtde", tcDe10);
inline constexpr TCampoLayout xDed = Linha("xDed", tcStr);
inline constexpr TCampoLayout vDed = Linha("vDed", tcDe2);
}  // namespace cana
namespace infRespTec {
inline constexpr TGrupoLayout Grupo{"", "infRespTec"};
inline constexpr TCampoLayout CNPJ = Linha("CNPJ", tcStr);
inline constexpr TCampoLayout xContato = Linha("xContato", tcStr);
inline constexpr TCampoLayout email = Linha("email", tcStr);
inline constexpr TCampoLayout fone = Linha("fone", tcStr);
inline constexpr TCampoLayout idCSRT = Linha("idCSRT", tcInt);
inline constexpr TCampoLayout hashCSRT = Linha("hashCSRT", tcStr);
}  // namespace infRespTec
namespace infNFeSupl {
inline constexpr TGrupoLayout Grupo{"ZX01", "infNFeSupl"};
inline constexpr TCampoLayout qrCode{"ZX02", "qrCode", tcStr, 100, 600, 1, "Texto com o QR-Code impresso no DANFE NFC-e."};
inline constexpr TCampoLayout urlChave{
    "ZX03", "urlChave", tcStr, 21, 85, 1, "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"};
}  // namespace infNFeSupl
namespace protNFe {
inline constexpr TGrupoLayout Grupo{"", "protNFe"};
inline constexpr TCampoLayout tpAmb = Linha("tpAmb", tcStr);
inline constexpr TCampoLayout verAplic = Linha("verAplic", tcStr);
inline constexpr TCampoLayout chNFe = Linha("chNFe", tcStr);
inline constexpr TCampoLayout dhRecbto = Linha("dhRecbto", tcDatHor);
inline constexpr TCampoLayout nProt = Linha("nProt", tcStr);
inline constexpr TCampoLayout digVal = Linha("digVal", tcStr);
inline constexpr TCampoLayout cStat = Linha("cStat", tcInt);
inline constexpr TCampoLayout xMotivo = Linha("xMotivo", tcStr);
inline constexpr TCampoLayout cMsg = Linha("cMsg", tcInt);
inline constexpr TCampoLayout xMsg = Linha("xMsg", tcStr);
}  // namespace protNFe
}  // namespace nfe::layout
