#pragma once

// Field rows of the ICMS group of an NF-e item (see pcnNFeCampos.h). The same tag carries another item ID in each
// inner group (ICMS00, ICMS10, ..., ICMSSN900), so these rows hold tag, kind, size and description only; the
// writer's group tables give each use its ID and occurrence. The reader reads every variant's fields from the
// wrapper group with these same rows.
//
// Kinds: a tcDe4 row here is a percentage, written with four decimals (size 1-7) from layout 3.10 and with two
// (size 1-5) below it (see layout::Percentual); the rows named ...De2 are the percentages that a group always writes
// with two decimals. Amounts are tcDe2 1-15; codes are text.

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

namespace ICMS {
inline constexpr TGrupoLayout Grupo{"N01", "ICMS"};
// Inner groups whose codes repeat those of plain groups: the reader tells them apart by these names.
inline constexpr TGrupoLayout ICMSPart{"N10a", "ICMSPart"};
inline constexpr TGrupoLayout ICMSST{"N10b", "ICMSST"};

consteval TCampoLayout Codigo(const char* TAG, int16_t min, int16_t max, const char* Descricao) {
    return {"", TAG, tcStr, min, max, 1, Descricao};
}
consteval TCampoLayout Valor(const char* TAG, const char* Descricao) { return {"", TAG, tcDe2, 1, 15, 1, Descricao}; }
consteval TCampoLayout Taxa(const char* TAG, const char* Descricao) { return {"", TAG, tcDe4, 1, 7, 1, Descricao}; }
consteval TCampoLayout TaxaDe2(const char* TAG, const char* Descricao) { return {"", TAG, tcDe2, 1, 5, 1, Descricao}; }

inline constexpr TCampoLayout orig = Codigo("orig", 1, 1, "Origem da mercadoria");
inline constexpr TCampoLayout CST = Codigo("CST", 2, 2, "Código da situação tributária");
inline constexpr TCampoLayout CSOSN = Codigo("CSOSN", 3, 3, "Código de Situação da Operação – Simples Nacional");
inline constexpr TCampoLayout modBC = Codigo("modBC", 1, 1, "Modalidade de determinação da BC do ICMS");
inline constexpr TCampoLayout pRedBC = Taxa("pRedBC", "Percentual da Redução de BC");
inline constexpr TCampoLayout pRedBCDe2 = TaxaDe2("pRedBC", "Percentual da Redução de BC");
inline constexpr TCampoLayout vBC = Valor("vBC", "Valor da BC do ICMS");
inline constexpr TCampoLayout pICMS = Taxa("pICMS", "Alíquota do imposto");
inline constexpr TCampoLayout vICMSOp = Valor("vICMSOp", "Valor do ICMS");
inline constexpr TCampoLayout pDif = Taxa("pDif", "Alíquota do imposto");
inline constexpr TCampoLayout vICMSDif = Valor("vICMSDif", "Valor do ICMS");
inline constexpr TCampoLayout vICMS = Valor("vICMS", "Valor do ICMS");
inline constexpr TCampoLayout vBCFCP = Valor("vBCFCP", "Valor da Base de Cálculo do FCP");
inline constexpr TCampoLayout pFCP = Taxa("pFCP", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
inline constexpr TCampoLayout vFCP = Valor("vFCP", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
inline constexpr TCampoLayout pFCPDif =
    Taxa("pFCPDif", "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
inline constexpr TCampoLayout vFCPDif =
    Valor("vFCPDif", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
inline constexpr TCampoLayout vFCPEfet =
    Valor("vFCPEfet", "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
inline constexpr TCampoLayout modBCST = Codigo("modBCST", 1, 1, "Modalidade de determinação da BC do ICMS ST");
inline constexpr TCampoLayout pMVAST = Taxa("pMVAST", "Percentual da margem de valor Adicionado do ICMS ST");
inline constexpr TCampoLayout pMVASTDe2 = TaxaDe2("pMVAST", "Percentual da margem de valor Adicionado do ICMS ST");
inline constexpr TCampoLayout pRedBCST = Taxa("pRedBCST", "Percentual da Redução de BC do ICMS ST");
inline constexpr TCampoLayout vBCST = Valor("vBCST", "Valor da BC do ICMS ST");
inline constexpr TCampoLayout pICMSST = Taxa("pICMSST", "Alíquota do imposto do ICMS ST");
inline constexpr TCampoLayout vICMSST = Valor("vICMSST", "Valor do ICMS Substituição Tributaria");
inline constexpr TCampoLayout vBCFCPST =
    Valor("vBCFCPST", "Valor da Base de Cálculo do FCP por Substituição Tributária");
inline constexpr TCampoLayout pFCPST = Taxa("pFCPST", "Percentual do FCP retido por Substituição Tributária");
inline constexpr TCampoLayout vFCPST = Valor("vFCPST", "Valor do FCP retido por Substituição Tributária");
inline constexpr TCampoLayout pBCOp = Taxa("pBCOp", "Percentual da BC operação própria");
inline constexpr TCampoLayout UFST = Codigo("UFST", 2, 2, "UF para qual é devido o ICMS ST");
inline constexpr TCampoLayout vICMSDeson = Valor("vICMSDeson", "Valor do ICMS Desoneração");
inline constexpr TCampoLayout motDesICMS = Codigo("motDesICMS", 1, 2, "Motivo da desoneração do ICMS");
// The one-character code of the layouts before 3.10.
inline constexpr TCampoLayout motDesICMS1 = Codigo("motDesICMS", 1, 1, "Motivo da desoneração do ICMS");
inline constexpr TCampoLayout vICMSSTDeson = Valor("vICMSSTDeson", "Valor do ICMS- ST desonerado");
inline constexpr TCampoLayout motDesICMSST = Codigo("motDesICMSST", 1, 2, "Motivo da desoneração do ICMS- ST");
inline constexpr TCampoLayout vBCSTRet = Valor("vBCSTRet", "Valor da BC do ICMS ST Retido");
inline constexpr TCampoLayout pST = Taxa("pST", "Alíquota suportada pelo Consumidor Final");
inline constexpr TCampoLayout vICMSSubstituto = Valor("vICMSSubstituto", "Valor do ICMS Substituto");
inline constexpr TCampoLayout vICMSSTRet = Valor("vICMSSTRet", "Valor do ICMS Substituição Tributaria Retido");
inline constexpr TCampoLayout vBCFCPSTRet =
    Valor("vBCFCPSTRet", "Valor da Base de Cálculo do FCP por Substituição Tributária");
inline constexpr TCampoLayout pFCPSTRet =
    Taxa("pFCPSTRet", "Percentual do FCP retido anteriormente por Substituição Tributária");
inline constexpr TCampoLayout vFCPSTRet = Valor("vFCPSTRet", "Valor do FCP retido por Substituição Tributária");
inline constexpr TCampoLayout vBCSTDest = Valor("vBCSTDest", "BC do ICMS ST da UF de destino");
inline constexpr TCampoLayout vICMSSTDest = Valor("vICMSSTDest", "BC do ICMS ST da UF de destino");
inline constexpr TCampoLayout pRedBCEfet = Taxa("pRedBCEfet", "Percentual de redução da base de cálculo efetiva");
inline constexpr TCampoLayout vBCEfet = Valor("vBCEfet", "Valor da base de cálculo efetiva");
inline constexpr TCampoLayout pICMSEfet = Taxa("pICMSEfet", "Alíquota do ICMS efetiva");
inline constexpr TCampoLayout vICMSEfet = Valor("vICMSEfet", "Valor do ICMS efetivo");
inline constexpr TCampoLayout pCredSN = Taxa("pCredSN", "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
inline constexpr TCampoLayout vCredICMSSN = Valor(
    "vCredICMSSN", "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");

// The retained-tax fields of the ICMSST group, described there in their own words.
namespace repasse {
inline constexpr TCampoLayout vBCSTRet = Valor("vBCSTRet", "BC do ICMS ST retido");
inline constexpr TCampoLayout vBCFCPSTRet = Valor("vBCFCPSTRet", "Valor da Base de Cálculo do FCP");
inline constexpr TCampoLayout pFCPSTRet =
    Taxa("pFCPSTRet", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
inline constexpr TCampoLayout vFCPSTRet =
    Valor("vFCPSTRet", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
}  // namespace repasse
}  // namespace ICMS

}  // namespace nfe::layout
