#pragma once

// Field rows of the CT-e service value (vPrest with its components) and taxes (imp: one ICMS group per tax
// situation, the destination-state share ICMSUFFim and the CT-e OS federal taxes infTribFed), shared by the
// writer, the reader and their tests. Money and rates are tcDe2; the writer widens the sizes for the point.

#include "fiscal/cte/pcteCTeCampos.h"

namespace cte::layout {

namespace vPrest {
inline constexpr TGrupoLayout Grupo{"#208", "vPrest"};
inline constexpr TCampoLayout vTPrest{"#209", "vTPrest", tcDe2, 1, 15, 1, "Valor total da prestação do serviço"};
inline constexpr TCampoLayout vRec{"#210", "vRec", tcDe2, 1, 15, 1, "Valor a Receber"};
// One Comp per component that has a name and a value.
inline constexpr TGrupoLayout Comp{"#211", "Comp"};
inline constexpr TCampoLayout xNome{"#212", "xNome", tcStr, 1, 15, 1, "Nome do Componente"};
inline constexpr TCampoLayout vComp{"#213", "vComp", tcDe2, 1, 15, 1, "Valor do Componente"};
inline constexpr const TCampoLayout* Todos[] = {&vTPrest, &vRec, &xNome, &vComp};
}  // namespace vPrest

namespace imp {
inline constexpr TGrupoLayout Grupo{"#214", "imp"};
inline constexpr TGrupoLayout ICMS{"#215", "ICMS"};
// The description of vTotTrib is the layout's own.
inline constexpr TCampoLayout vTotTrib{"#250", "vTotTrib", tcDe2, 1, 15, 0, "Valor do Componente"};
inline constexpr TCampoLayout infAdFisco{
    "#251", "infAdFisco", tcStr, 1, 2000, 0, "Informações adicionais de interesse do Fisco"};
inline constexpr const TCampoLayout* Todos[] = {&vTotTrib, &infAdFisco};
}  // namespace imp

// Descriptions shared by the ICMS situation groups.
namespace detalhe_icms {
inline constexpr const char* CST = "Código da situação tributária";
inline constexpr const char* BC = "Valor da BC do ICMS";
inline constexpr const char* Aliquota = "Alíquota do imposto";
inline constexpr const char* Valor = "Valor do ICMS";
inline constexpr const char* Reducao = "Percentual da Redução de BC";
inline constexpr const char* Credito = "Valor do Crédito outorgado/presumido";
}  // namespace detalhe_icms

namespace ICMS00 {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#216", "ICMS00"};
inline constexpr TCampoLayout CST{"#217", "CST", tcStr, 2, 2, 1, D::CST};
inline constexpr TCampoLayout vBC{"#218", "vBC", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout pICMS{"#219", "pICMS", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vICMS{"#220", "vICMS", tcDe2, 1, 15, 1, D::Valor};
}  // namespace ICMS00

namespace ICMS20 {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#221", "ICMS20"};
inline constexpr TCampoLayout CST{"#222", "CST", tcStr, 2, 2, 1, D::CST};
inline constexpr TCampoLayout pRedBC{"#223", "pRedBC", tcDe2, 1, 5, 1, D::Reducao};
inline constexpr TCampoLayout vBC{"#224", "vBC", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout pICMS{"#225", "pICMS", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vICMS{"#226", "vICMS", tcDe2, 1, 15, 1, D::Valor};
}  // namespace ICMS20

// Exempt, not taxed or deferred: the situation code alone.
namespace ICMS45 {
inline constexpr TGrupoLayout Grupo{"#227", "ICMS45"};
inline constexpr TCampoLayout CST{"#228", "CST", tcStr, 2, 2, 1, detalhe_icms::CST};
}  // namespace ICMS45

// Withheld by substitution; the layout puts the tax value before its rate.
namespace ICMS60 {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#229", "ICMS60"};
inline constexpr TCampoLayout CST{"#230", "CST", tcStr, 2, 2, 1, D::CST};
inline constexpr TCampoLayout vBCSTRet{"#231", "vBCSTRet", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout vICMSSTRet{"#232", "vICMSSTRet", tcDe2, 1, 15, 1, D::Valor};
inline constexpr TCampoLayout pICMSSTRet{"#233", "pICMSSTRet", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vCred{"#234", "vCred", tcDe2, 1, 15, 0, D::Credito};
}  // namespace ICMS60

namespace ICMS90 {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#235", "ICMS90"};
inline constexpr TCampoLayout CST{"#236", "CST", tcStr, 2, 2, 1, D::CST};
inline constexpr TCampoLayout pRedBC{"#237", "pRedBC", tcDe2, 1, 5, 0, D::Reducao};
inline constexpr TCampoLayout vBC{"#238", "vBC", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout pICMS{"#239", "pICMS", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vICMS{"#240", "vICMS", tcDe2, 1, 15, 1, D::Valor};
inline constexpr TCampoLayout vCred{"#241", "vCred", tcDe2, 1, 15, 0, D::Credito};
}  // namespace ICMS90

// Tax due to a state other than the one of the service's start.
namespace ICMSOutraUF {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#242", "ICMSOutraUF"};
inline constexpr TCampoLayout CST{"#243", "CST", tcStr, 2, 2, 1, D::CST};
inline constexpr TCampoLayout pRedBCOutraUF{"#244", "pRedBCOutraUF", tcDe2, 1, 5, 0, D::Reducao};
inline constexpr TCampoLayout vBCOutraUF{"#245", "vBCOutraUF", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout pICMSOutraUF{"#246", "pICMSOutraUF", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vICMSOutraUF{"#247", "vICMSOutraUF", tcDe2, 1, 15, 1, D::Valor};
}  // namespace ICMSOutraUF

// Simplified national regime: from layout 3.00 the group carries the fixed situation "90" before indSN.
namespace ICMSSN {
inline constexpr TGrupoLayout Grupo{"#248", "ICMSSN"};
inline constexpr TCampoLayout CST{"#248", "CST", tcStr, 2, 2, 1, detalhe_icms::CST};
inline constexpr const char* CSTFixo = "90";
inline constexpr TCampoLayout indSN{"#249", "indSN", tcInt, 1, 1, 1, "Indicador de Simples Nacional"};
}  // namespace ICMSSN

// ICMS shared with the destination state; every row required, all with the ID "#".
namespace ICMSUFFim {
namespace D = detalhe_icms;
inline constexpr TGrupoLayout Grupo{"#248a", "ICMSUFFim"};
inline constexpr TCampoLayout vBCUFFim{"#", "vBCUFFim", tcDe2, 1, 15, 1, D::BC};
inline constexpr TCampoLayout pFCPUFFim{"#", "pFCPUFFim", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout pICMSUFFim{"#", "pICMSUFFim", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout pICMSInter{"#", "pICMSInter", tcDe2, 1, 5, 1, D::Aliquota};
inline constexpr TCampoLayout vFCPUFFim{"#", "vFCPUFFim", tcDe2, 1, 15, 1, D::Aliquota};
inline constexpr TCampoLayout vICMSUFFim{"#", "vICMSUFFim", tcDe2, 1, 15, 1, D::Valor};
inline constexpr TCampoLayout vICMSUFIni{"#", "vICMSUFIni", tcDe2, 1, 15, 1, D::Valor};
// Read back by the reader; the writer leaves it out.
inline constexpr TCampoLayout pICMSInterPart{"#", "pICMSInterPart", tcDe2, 1, 5, 0, D::Aliquota};
}  // namespace ICMSUFFim

// Federal taxes of the CT-e OS. vINSS becomes required (the writer's adjusted copy) when the payer owes it.
namespace infTribFed {
inline constexpr TGrupoLayout Grupo{"#125", "infTribFed"};
inline constexpr TCampoLayout vPIS{"#", "vPIS", tcDe2, 1, 15, 0, "Valor do PIS"};
inline constexpr TCampoLayout vCOFINS{"#", "vCOFINS", tcDe2, 1, 15, 0, "Valor do COFINS"};
inline constexpr TCampoLayout vIR{"#", "vIR", tcDe2, 1, 15, 0, "Valor do IR"};
inline constexpr TCampoLayout vINSS{"#", "vINSS", tcDe2, 1, 15, 0, "Valor do INSS"};
inline constexpr TCampoLayout vCSLL{"#", "vCSLL", tcDe2, 1, 15, 0, "Valor do CSLL"};
}  // namespace infTribFed

}  // namespace cte::layout
