// The TXT layouts older than 4.00, each told by its differences from the next newer one (the format is in
// pcnLayoutTXT.h, the way they apply in pcnLayoutTXT_tabelas.h). Only the order of lines of one selector matters
// to the output; a line of its own is placed beside its neighbours in the newer layout.
// As in 4.00, some selectors are opened by no group of the writer: in 3.10 also UA and YA, in 2.00 B20d, B20e,
// B20i and L00, in 1.10 L00.
#include "fiscal/nfe/pcnLayoutTXT_tabelas.h"

namespace nfe::layout_txt {

namespace {

// --- 3.10 from 4.00 ---

constexpr const char* Removidas310[] = {
    "<F01>F02b",  "<G01>G02b", "<I80>I80",    "<LA11>LA11", "<U50>UA",    "<U60>UA3",   "<X25a>X25a",
    "<X25b>X25b", "<YA01>YA",  "<YA01a>YA01", "<YA04>YA04", "<YA09>YA09", "<ZD01>ZD01", "<ZD07>ZD07",
};

// Each entry replaces the whole line found by its key and keeps its position, so all the fields
// must be written out, not just the changed ones; the order of entries here has no effect.
// "<F01>F" goes from thirteen fields to seven by ending at UF. indPag returns to B because the
// YA01 record that carries it in 4.00 is removed, and Vagao and Balsa join X22 in place of X25a
// and X25b. Removals run first, so a key listed in Removidas310 cannot also appear here: its
// lookup would throw.
constexpr const char* Alteradas310[] = {
    "<B01>A|3.10|^id^",
    "<B01>B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨"
    "|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨",
    "<F01>F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨",
    "<G01>G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨",
    "<I01>I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨"
    "|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨",
    "<K01>K|NLote¨|QLote¨|DFab¨|DVal¨|VPMC¨",
    "<LA>LA|CProdANP¨|PpMixGN¨|CODIF¨|QTemp¨|UFCons¨",
    "<N01>N",
    "<N02>N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨",
    "<N03>N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨",
    "<N04>N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|VICMSDeson¨|MotDesICMS¨",
    "<N05>N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨",
    "<N07>N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMSOp¨|PDif¨|VICMSDif¨|VICMS¨",
    "<N08>N08|Orig¨|CST¨|VBCSTRet¨|VICMSSTRet¨",
    "<N09>N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"
    "|VICMSDeson¨|MotDesICMS¨",
    "<N10>N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"
    "|VICMSDeson¨|MotDesICMS¨",
    "<N10b>N10b|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨",
    "<N10e>N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨",
    "<N10f>N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨",
    "<N10g>N10g|Orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨",
    "<N10h>N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"
    "|pCredSN¨|vCredICMSSN¨",
    "<NA>NA|vBCUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨",
    "<O01>O|ClEnq¨|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨",
    "<R01>R02|VBC¨|PPIS¨",
    "<R01>R04|QBCProd¨|VAliqProd¨",
    "<W02>W02|vBC¨|vICMS¨|vICMSDeson¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨"
    "|vNF¨|vTotTrib¨",
    "<X22>X22|Placa¨|UF¨|RNTC¨|Vagao¨|Balsa¨",
};

// The anchor must survive the removals, which is why UA follows "<U01>U" and not the removed
// "<U50>UA". UA joins PDevol and VIPIDevol, which 4.00 splits between UA and UA3; YA likewise
// gathers payment and card fields. The selector makes "<YA>YA" a different key from the removed
// "<YA01>YA", although the record name is the same.
constexpr TLinhaPropria Proprias310[] = {
    {"<UA>UA|ImpostoDevol¨|PDevol¨|IPI¨|VIPIDevol¨", "<U01>U"},
    {"<YA>YA|TPag¨|VPag¨|Card¨|CNPJ¨|TBand¨|CAut¨", "<Y07>Y07"},
};

// --- 2.00 from 3.10 ---

constexpr const char* Removidas200[] = {
    "<B>NOTA FISCAL", "<BA>BA02",   "<BA03>BA03", "<BA10>BA10", "<BA13>BA13", "<BA14>BA14", "<BA20>BA20", "<E01>E03a",
    "<G01>GA02",      "<G01>GA03",  "<I05A>I05a", "<I05c>I05c", "<I50>I50",   "<I52>I52",   "<J01>JA",    "<L01>L",
    "<LA>LA",         "<LA07>LA07", "<LB>LB",     "<NA>NA",     "<UA>UA",     "<W04c>W04c", "<W04e>W04e", "<W04g>W04g",
    "<X26>X33",       "<YA>YA",     "<ZA>ZA",     "<ZB>ZB",     "<ZC>ZC",     "<ZC04>ZC04", "<ZC10>ZC10",
};

// These replace lines of the finished 3.10 layout, so a line without an entry keeps its 3.10 form.
// X22 needs one to return to three fields, or it would inherit Vagao and Balsa. Field order is
// part of the format: N10 has VBC before PRedBC in 3.10 and after it here, and X03 swaps XMun and
// UF.
constexpr const char* Alteradas200[] = {
    "<B01>A|2.00|^id^",
    "<B01>B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|hSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨"
    "|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨|dhCont¨|xJust¨",
    "<E01>E|XNome¨|IE¨|ISUF¨|EMAIL¨",
    "<I18>I18|NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|CExportador¨",
    "<I25>I25|NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨",
    "<N04>N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨",
    "<N05>N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨",
    "<N06>N06|Orig¨|CST¨",
    "<N07>N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨",
    "<N09>N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨",
    "<N10>N10|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨",
    "<N10a>N10a|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"
    "|pBCOp¨|UFST¨",
    "<N10g>N10g|Orig¨|CSOSN¨|modBCST¨|vBCSTRet¨|vICMSSTRet¨",
    "<O07>O10|VBC¨|PIPI¨",
    "<O07>O11|QUnid¨|VUnid¨",
    "<Q05>Q07|VBC¨|PPIS¨",
    "<U01>U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|CSitTrib¨",
    "<W02>W02|VBC¨|VICMS¨|VBCST¨|VST¨|VProd¨|VFrete¨|VSeg¨|VDesc¨|VII¨|VIPI¨|VPIS¨|VCOFINS¨|VOutro¨|VNF¨|VTotTrib¨",
    "<W17>W17|VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨",
    "<X03>X03|XNome¨|IE¨|XEnder¨|UF¨|XMun¨",
    "<X22>X22|Placa¨|UF¨|RNTC¨",
};

// The first record moves under the identification's own selector, before A and B.
constexpr TLinhaPropria Proprias200[] = {
    {"<B01>NOTA FISCAL|1", nullptr},
    {"<B12a>B13|refNFe¨", "<B01>B"},
    {"<B14>B14|cUF¨|AAMM¨|CNPJ¨|Mod¨|serie¨|nNF¨", "<B12a>B13"},
    {"<B20a>B20a|cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨", "<B14>B14"},
    {"<B20d>B20d|CNPJ¨", "<B20a>B20a"},
    {"<B20e>B20e|CPF¨", "<B20d>B20d"},
    {"<B20i>B20i|refCTe¨", "<B20e>B20e"},
    {"<B20j>B20j|mod¨|nECF¨|nCOO¨", "<B20i>B20i"},
    {"<J01>J|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|Cilin¨|pesoL¨|pesoB¨|NSerie¨|TpComb¨|NMotor¨|CMT¨|Dist¨|AnoMod¨|AnoFab¨"
     "|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨|cCorDENATRAN¨|lota¨|tpRest¨",
     "<I25>I25"},
    {"<L00>L|TpArma¨|NSerie¨|NCano¨|Descr¨", "<K01>K"},
    {"<L01>L01|CProdANP¨|CODIF¨|QTemp¨|UFCons¨", "<L00>L"},
    {"<L105>L105|QBCProd¨|VAliqProd¨|VCIDE¨", "<L01>L01"},
    {"<L109>L109|VBCICMS¨|VICMS¨|VBCICMSST¨|VICMSST¨", "<L105>L105"},
    {"<L114>L114|VBCICMSSTDest¨|VICMSSTDest¨", "<L109>L109"},
    {"<L117>L117|VBCICMSSTCons¨|VICMSSTCons¨|UFCons¨", "<L114>L114"},
    {"<X33>X33|NLacre¨", "<X26>X26"},
    {"<ZA01>ZA|UFEmbarq¨|XLocEmbarq¨", "<Z10>Z10"},
    {"<ZB01>ZB|XNEmp¨|XPed¨|XCont¨", "<ZA01>ZA"},
};

// --- 1.10 from 2.00 ---

constexpr const char* Removidas110[] = {
    "<B20a>B20a", "<B20d>B20d", "<B20e>B20e", "<B20i>B20i", "<B20j>B20j", "<F01>F02",
    "<F01>F02a",  "<G01>G02",   "<G01>G02a",  "<N10a>N10a", "<N10b>N10b", "<N10c>N10c",
    "<N10d>N10d", "<N10e>N10e", "<N10f>N10f", "<N10g>N10g", "<N10h>N10h", "<Z07>Z07",
};

// Keys may name lines that 2.00 introduced: "<J01>J" and "<L01>L01" come from Proprias200. F and G
// take CNPJ as their first field because their separate CNPJ and CPF records are removed for this
// version. N10 needs an entry to put VBC before PRedBC again, as the 2.00 line has them the other
// way round.
constexpr const char* Alteradas110[] = {
    "<B01>A|1.10|^id^",
    "<B01>B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨"
    "|FinNFe¨|ProcEmi¨|VerProc¨",
    "<C01>C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨",
    "<E01>E|XNome¨|IE¨|ISUF¨",
    "<F01>F|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨",
    "<G01>G|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨",
    "<I01>I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|Genero¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨"
    "|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨",
    "<J01>J|TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|CM3¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|CMKG¨|Dist¨|RENAVAM¨|AnoMod¨"
    "|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨",
    "<L01>L01|CProdANP¨|CODIF¨|QTemp¨",
    "<N08>N08|Orig¨|CST¨|VBCST¨|VICMSST¨",
    "<N10>N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨",
    "<U01>U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨",
};

// The members are filled by position, and the first two have the same type, so swapping them would
// compile and then throw on the first lookup. Line count: 130 - 14 removed + 2 own = 118.
constexpr TDiferencas De400Para310{Removidas310, Alteradas310, Proprias310};
// Works only on the result of the 3.10 step. The own lines are inserted one at a time and several
// anchor to an earlier one, as "<B14>B14" does to "<B12a>B13", so their order matters. Line count:
// 118 - 31 + 18 = 105.
constexpr TDiferencas De310Para200{Removidas200, Alteradas200, Proprias200};
// The empty span means no line is inserted; 1.10 only removes and rewrites lines of 2.00. Line
// count: 105 - 18 = 87.
constexpr TDiferencas De200Para110{Removidas110, Alteradas110, {}};

}  // namespace

// Returns a reference to a static constant because CarregarLayoutTXT keeps its address in the
// version table; returning by value would leave no object to point to. This is the first step for
// any version older than 4.00.
const TDiferencas& Diferencas310() { return De400Para310; }
// Applied second, for "2.00" and also for "1.10", so a change to these differences affects both.
const TDiferencas& Diferencas200() { return De310Para200; }
// Applied last and only for "1.10", after the other two steps; applied straight to 4.00 it would
// throw, since keys such as "<B20a>B20a" exist only once 2.00 has been built.
const TDiferencas& Diferencas110() { return De200Para110; }

}  // namespace nfe::layout_txt
