#pragma once

// Field rows of the NF-e layout (layouts 2.00 to 4.00), shared by the NF-e reader, its writer and their tests:
// one row per field with its tag and the type it is read as. This file holds the frame, identification,
// referenced documents and parties; the items are in pcnNFeCampos_det.h, their taxes in pcnNFeCampos_impostos.h,
// totals to the protocol in pcnNFeCampos_finais.h. A field whose type changes with the layout version (dEmi of
// 2.00, dhEmi from 3.10) has one row per form.
//
// Rows made with Linha, and the groups here, carry no item ID, sizes, occurrence or description yet: the reader
// needs only tag and type. The writer gives each its full row.

#include "fiscal/xml/pcnTipoCampo.h"

namespace nfe::layout {

consteval TCampoLayout Linha(const char* TAG, TpcnTipoCampo Tipo) { return {"", TAG, Tipo, 0, 0, 0, ""}; }

inline constexpr TGrupoLayout infNFe{"", "infNFe"};

namespace ide {
inline constexpr TGrupoLayout Grupo{"", "ide"};
inline constexpr TCampoLayout cUF = Linha("cUF", tcInt);
inline constexpr TCampoLayout cNF = Linha("cNF", tcInt);
inline constexpr TCampoLayout natOp = Linha("natOp", tcStr);
inline constexpr TCampoLayout indPag = Linha("indPag", tcStr);
inline constexpr TCampoLayout mod = Linha("mod", tcInt);
inline constexpr TCampoLayout serie = Linha("serie", tcInt);
inline constexpr TCampoLayout nNF = Linha("nNF", tcInt);
inline constexpr TCampoLayout dhEmi = Linha("dhEmi", tcDatHor);
inline constexpr TCampoLayout dEmi = Linha("dEmi", tcDat);
inline constexpr TCampoLayout dhSaiEnt = Linha("dhSaiEnt", tcDatHor);
inline constexpr TCampoLayout dSaiEnt = Linha("dSaiEnt", tcDat);
inline constexpr TCampoLayout hSaiEnt = Linha("hSaiEnt", tcHor);
inline constexpr TCampoLayout tpNF = Linha("tpNF", tcStr);
inline constexpr TCampoLayout idDest = Linha("idDest", tcStr);
inline constexpr TCampoLayout cMunFG = Linha("cMunFG", tcInt);
inline constexpr TCampoLayout tpImp = Linha("tpImp", tcStr);
inline constexpr TCampoLayout tpEmis = Linha("tpEmis", tcStr);
inline constexpr TCampoLayout cDV = Linha("cDV", tcInt);
inline constexpr TCampoLayout tpAmb = Linha("tpAmb", tcStr);
inline constexpr TCampoLayout finNFe = Linha("finNFe", tcStr);
inline constexpr TCampoLayout indFinal = Linha("indFinal", tcStr);
inline constexpr TCampoLayout indPres = Linha("indPres", tcStr);
inline constexpr TCampoLayout indIntermed = Linha("indIntermed", tcStr);
inline constexpr TCampoLayout procEmi = Linha("procEmi", tcStr);
inline constexpr TCampoLayout verProc = Linha("verProc", tcStr);
inline constexpr TCampoLayout dhCont = Linha("dhCont", tcDatHor);
inline constexpr TCampoLayout xJust = Linha("xJust", tcStr);
}  // namespace ide

// A referenced document: one of its kinds per NFref. The reader takes every field from the NFref itself.
namespace NFref {
inline constexpr TGrupoLayout Grupo{"", "NFref"};
inline constexpr TCampoLayout refNFe = Linha("refNFe", tcEsp);
inline constexpr TCampoLayout refNF = Linha("refNF", tcEsp);
inline constexpr TCampoLayout refNFP = Linha("refNFP", tcEsp);
inline constexpr TCampoLayout refCTe = Linha("refCTe", tcEsp);
inline constexpr TCampoLayout cUF = Linha("cUF", tcInt);
inline constexpr TCampoLayout AAMM = Linha("AAMM", tcEsp);
inline constexpr TCampoLayout CNPJ = Linha("CNPJ", tcEsp);
inline constexpr TCampoLayout IE = Linha("IE", tcEsp);
inline constexpr TCampoLayout mod = Linha("mod", tcInt);
inline constexpr TCampoLayout serie = Linha("serie", tcInt);
inline constexpr TCampoLayout nNF = Linha("nNF", tcInt);
inline constexpr TCampoLayout modECF = Linha("mod", tcStr);
inline constexpr TCampoLayout nECF = Linha("nECF", tcStr);
inline constexpr TCampoLayout nCOO = Linha("nCOO", tcStr);
}  // namespace NFref

namespace emit {
inline constexpr TGrupoLayout Grupo{"", "emit"};
inline constexpr TCampoLayout xNome = Linha("xNome", tcStr);
inline constexpr TCampoLayout xFant = Linha("xFant", tcStr);
inline constexpr TCampoLayout IE = Linha("IE", tcStr);
inline constexpr TCampoLayout IEST = Linha("IEST", tcStr);
inline constexpr TCampoLayout IM = Linha("IM", tcStr);
inline constexpr TCampoLayout CNAE = Linha("CNAE", tcStr);
inline constexpr TCampoLayout CRT = Linha("CRT", tcStr);
}  // namespace emit

// The issuer's and the recipient's address have the same fields.
namespace ender {
inline constexpr TGrupoLayout GrupoEmit{"", "enderEmit"};
inline constexpr TGrupoLayout GrupoDest{"", "enderDest"};
inline constexpr TCampoLayout xLgr = Linha("xLgr", tcStr);
inline constexpr TCampoLayout nro = Linha("nro", tcStr);
inline constexpr TCampoLayout xCpl = Linha("xCpl", tcStr);
inline constexpr TCampoLayout xBairro = Linha("xBairro", tcStr);
inline constexpr TCampoLayout cMun = Linha("cMun", tcInt);
inline constexpr TCampoLayout xMun = Linha("xMun", tcStr);
inline constexpr TCampoLayout UF = Linha("UF", tcStr);
inline constexpr TCampoLayout CEP = Linha("CEP", tcInt);
inline constexpr TCampoLayout cPais = Linha("cPais", tcInt);
inline constexpr TCampoLayout xPais = Linha("xPais", tcStr);
inline constexpr TCampoLayout fone = Linha("fone", tcStr);
}  // namespace ender

namespace avulsa {
inline constexpr TGrupoLayout Grupo{"", "avulsa"};
inline constexpr TCampoLayout CNPJ = Linha("CNPJ", tcStr);
inline constexpr TCampoLayout xOrgao = Linha("xOrgao", tcStr);
inline constexpr TCampoLayout matr = Linha("matr", tcStr);
inline constexpr TCampoLayout xAgente = Linha("xAgente", tcStr);
inline constexpr TCampoLayout fone = Linha("fone", tcStr);
inline constexpr TCampoLayout UF = Linha("UF", tcStr);
inline constexpr TCampoLayout nDAR = Linha("nDAR", tcStr);
inline constexpr TCampoLayout dEmi = Linha("dEmi", tcDat);
inline constexpr TCampoLayout vDAR = Linha("vDAR", tcDe2);
inline constexpr TCampoLayout repEmi = Linha("repEmi", tcStr);
inline constexpr TCampoLayout dPag = Linha("dPag", tcDat);
}  // namespace avulsa

namespace dest {
inline constexpr TGrupoLayout Grupo{"", "dest"};
inline constexpr TCampoLayout idEstrangeiro = Linha("idEstrangeiro", tcStr);
inline constexpr TCampoLayout xNome = Linha("xNome", tcStr);
inline constexpr TCampoLayout indIEDest = Linha("indIEDest", tcStr);
inline constexpr TCampoLayout IE = Linha("IE", tcStr);
inline constexpr TCampoLayout ISUF = Linha("ISUF", tcStr);
inline constexpr TCampoLayout IM = Linha("IM", tcStr);
inline constexpr TCampoLayout email = Linha("email", tcStr);
}  // namespace dest

// Places of pick-up and delivery have the same fields.
namespace local {
inline constexpr TGrupoLayout Retirada{"", "retirada"};
inline constexpr TGrupoLayout Entrega{"", "entrega"};
inline constexpr TCampoLayout xNome = Linha("xNome", tcStr);
inline constexpr TCampoLayout xLgr = Linha("xLgr", tcStr);
inline constexpr TCampoLayout nro = Linha("nro", tcStr);
inline constexpr TCampoLayout xCpl = Linha("xCpl", tcStr);
inline constexpr TCampoLayout xBairro = Linha("xBairro", tcStr);
inline constexpr TCampoLayout cMun = Linha("cMun", tcInt);
inline constexpr TCampoLayout xMun = Linha("xMun", tcStr);
inline constexpr TCampoLayout UF = Linha("UF", tcStr);
inline constexpr TCampoLayout CEP = Linha("CEP", tcInt);
inline constexpr TCampoLayout cPais = Linha("cPais", tcInt);
inline constexpr TCampoLayout xPais = Linha("xPais", tcStr);
inline constexpr TCampoLayout fone = Linha("fone", tcStr);
inline constexpr TCampoLayout email = Linha("email", tcStr);
inline constexpr TCampoLayout IE = Linha("IE", tcStr);
}  // namespace local

namespace autXML {
inline constexpr TListaLayout Lista{{"", "autXML"}, "Pessoas autorizadas a obter o XML", "10"};
}  // namespace autXML

}  // namespace nfe::layout
