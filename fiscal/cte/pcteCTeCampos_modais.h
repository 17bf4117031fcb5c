/*
 * Gives the transport-mode groups of the CT-e their XML rows as compile-time constants, so that
 * IDs, tags, sizes and descriptions come from one place. A group row pairs an alert ID with a tag;
 * a field row adds type, smallest and largest size, occurrence (1 required, 0 optional) and
 * description; a list row adds a description and its cap, as text. Numbering starts again at #01
 * in each mode, and the road and rail rows carry theirs on through several namespaces, so an ID
 * identifies a row only together with its mode. The rows hold no mutable state, and their user
 * picks between variant rows.
 */
#pragma once

// Field rows of the CT-e modal block (infModal) and its modal groups: road (rodo), CT-e OS road (rodoOS), air
// (aereo), water (aquav), rail (ferrov), pipeline (duto) and multimodal, shared by the writer and its tests.
// Where a field changes its size or occurrence with the layout or the "ISENTO" rule, a second row says so. A CNPJ
// is written by the writer's CNPJ rule under its row's ID; the row gives the reader its tag.

#include "fiscal/cte/pcteCTeCampos.h"

namespace cte::layout {

// The wrapper is numbered with the rows of infCTeNorm, right after seg::vCarga at #365, while the
// mode group inside it starts its own count at #01.
inline constexpr TGrupoLayout infModal{"#366", "infModal"};

// Description and tag of the state check, whatever the description of the UF field itself.
inline constexpr const char* DescricaoUF = "Sigla da UF";

namespace rodo {
// The road IDs run on from here through occ, valePed, veic, lacRodo and moto, from #01 to #45. A
// new row in the middle has no free number of its own, and renumbering would change the alerts of
// the rows behind it.
inline constexpr TGrupoLayout Grupo{"#01", "rodo"};
inline constexpr TCampoLayout RNTRC{
    "#02", "RNTRC", tcStr, 8, 8, 1, "Registro Nacional de Transportadores Rodoviários de Carga"};
// The text "ISENTO" has six letters, so the fixed size of 8 in RNTRC would refuse it. ID, tag and
// description are the same in both rows, so an alert reads alike whichever one was used.
inline constexpr TCampoLayout RNTRCIsento{
    "#02", "RNTRC", tcStr, 6, 6, 1, "Registro Nacional de Transportadores Rodoviários de Carga"};
inline constexpr TCampoLayout dPrev{"#03", "dPrev", tcDat, 10, 10, 1, "Data prevista de entrega"};
inline constexpr TCampoLayout lota{"#04", "lota", tcStr, 1, 1, 1, "Indicador de lotação"};
// Occurrence 0 allows the field to be absent; the equal sizes still ask for exactly 12 characters
// once there is a value.
inline constexpr TCampoLayout CIOT{"#05", "CIOT", tcStr, 12, 12, 0, "Código Identificador da Operação de Transporte"};
}  // namespace rodo

// Collection orders and their issuer.
namespace occ {
// No fourth value is given, so the cap alert goes out under the list's own ID, #06; this holds for
// the other lists of this header too. With a cap of "10", ten orders fit and the eleventh is over.
inline constexpr TListaLayout Lista{{"#06", "occ"}, "Ordens de Coleta associados", "10"};
inline constexpr TCampoLayout serie{"#07", "serie", tcStr, 1, 3, 0, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nOcc{"#08", "nOcc", tcInt, 1, 6, 1, "Número da Ordem de Coleta"};
inline constexpr TCampoLayout dEmi{"#09", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TGrupoLayout emiOcc{"#10", "emiOcc"};
inline constexpr TCampoLayout CNPJ{"#11", "CNPJ", tcStr, 14, 14, 1, "CNPJ"};
inline constexpr TCampoLayout cInt{"#12", "cInt", tcStr, 1, 10, 0, "Código interno do emitente"};
inline constexpr TCampoLayout IE{"#13", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
// A wrong size is reported with this row's long description, but the state check uses DescricaoUF
// instead, so one field can show two descriptions under #14.
inline constexpr TCampoLayout UF{"#14", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout fone{"#15", "fone", tcStr, 7, 12, 0, "Telefone"};
}  // namespace occ

// Toll vouchers (layout 2.00).
namespace valePed {
inline constexpr TListaLayout Lista{{"#16", "valePed"}, "Valor do Vale-Pedagio", "990"};
inline constexpr TCampoLayout CNPJForn{"#17", "CNPJForn", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout nCompra{"#18", "nCompra", tcStr, 1, 20, 1, "Número do Comprovante de Compra"};
// Shares its description with CNPJForn; in an alert only the ID (#19 against #17) and the tag tell
// the payer's number from the supplier's. Unlike that one, it may be left out.
inline constexpr TCampoLayout CNPJPg{"#19", "CNPJPg", tcStr, 14, 14, 0, "CNPJ(MF)"};
inline constexpr TCampoLayout vValePed{"#20", "vValePed", tcDe2, 1, 15, 1, "Valor do Vale-Pedagio"};
}  // namespace valePed

// Vehicles and their owner (layout 2.00, full-load transport only).
namespace veic {
inline constexpr TListaLayout Lista{{"#21", "veic"}, "Veiculos", "4"};
inline constexpr TCampoLayout cInt{"#22", "cInt", tcStr, 1, 10, 0, "Código interno do Veículo"};
inline constexpr TCampoLayout RENAVAM{"#23", "RENAVAM", tcStr, 9, 11, 1, "RENAVAM"};
inline constexpr TCampoLayout placa{"#24", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout tara{"#25", "tara", tcInt, 1, 6, 1, "Tara em KG"};
inline constexpr TCampoLayout capKG{"#26", "capKG", tcInt, 1, 6, 1, "Capacidade em KG"};
inline constexpr TCampoLayout capM3{"#27", "capM3", tcInt, 1, 3, 1, "Capacidade em M3"};
inline constexpr TCampoLayout tpProp{"#28", "tpProp", tcStr, 1, 1, 1, "Tipo de Proprietário"};
inline constexpr TCampoLayout tpVeic{"#29", "tpVeic", tcStr, 1, 1, 1, "Tipo de Veículo"};
inline constexpr TCampoLayout tpRod{"#30", "tpRod", tcStr, 2, 2, 1, "Tipo de Rodado"};
inline constexpr TCampoLayout tpCar{"#31", "tpCar", tcStr, 2, 2, 1, "Tipo de Carroceria"};
inline constexpr TCampoLayout UF{"#32", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"};
// The owner's rows live in the vehicle's namespace, and the prop_ prefix keeps repeated tags
// apart: UF and tpProp are #32 and #28 for the vehicle, #39 and #40 for the owner.
inline constexpr TGrupoLayout prop{"#33", "prop"};
// Plain IDs instead of rows: the owner is identified by a CNPJ or a CPF, and there is no size,
// occurrence or tag here for a caller to read.
inline constexpr const char* prop_CNPJ = "#34";
inline constexpr const char* prop_CPF = "#35";
inline constexpr TCampoLayout prop_RNTRC{
    "#36", "RNTRC", tcStr, 8, 8, 1, "Registro Nacional de Transportadores Rodoviários de Carga"};
inline constexpr TCampoLayout prop_RNTRCIsento{
    "#36", "RNTRC", tcStr, 6, 6, 1, "Registro Nacional de Transportadores Rodoviários de Carga"};
inline constexpr TCampoLayout prop_xNome{"#37", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout prop_IE{"#38", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
// Differs from prop_IE only in the smallest size. "ISENTO", with 6 characters, already fits 2 to
// 14; the 0 is what lets an empty value pass the size check, while occurrence 1 still marks the
// field as required.
inline constexpr TCampoLayout prop_IEIsento{"#38", "IE", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout prop_UF{"#39", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout prop_tpProp{"#40", "tpProp", tcStr, 1, 1, 1, "Tipo de Proprietário"};
}  // namespace veic

// Seals and drivers of the road modal (layout 2.00). The drivers' cap alert carries the seals' description.
namespace lacRodo {
inline constexpr TListaLayout Lista{{"#41", "lacRodo"}, "Grupo de lacres", "990"};
inline constexpr TCampoLayout nLacre{"#42", "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"};
}  // namespace lacRodo

namespace moto {
inline constexpr TListaLayout Lista{{"#43", "moto"}, "Grupo de lacres", "990"};
inline constexpr TCampoLayout xNome{"#44", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout CPF{"#45", "CPF", tcStr, 11, 11, 1, "CPF"};
}  // namespace moto

// Road modal of the CT-e OS.
namespace rodoOS {
// Numbering starts over, so #02 is TAF here and RNTRC in rodo. The two road groups are told apart
// by their tag, not by their ID, as both are #01.
inline constexpr TGrupoLayout Grupo{"#01", "rodoOS"};
inline constexpr TCampoLayout TAF{"#02", "TAF", tcStr, 12, 12, 1, "Termo de Autorização de Fretamento"};
inline constexpr TCampoLayout NroRegEstadual{"#03", "NroRegEstadual", tcStr, 25, 25, 1, "Número do Registro Estadual"};
// This is a group row and has nothing to do with the veic namespace above: it carries no cap, its
// RENAVAM is optional where veic::RENAVAM is required, and its owner may have a TAF or state
// registration number instead of an RNTRC.
inline constexpr TGrupoLayout veic{"#04", "veic"};
inline constexpr TCampoLayout placa{"#05", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout RENAVAM{"#06", "RENAVAM", tcStr, 9, 11, 0, "RENAVAM"};
inline constexpr TGrupoLayout prop{"#07", "prop"};
inline constexpr const char* prop_CNPJ = "#08";
inline constexpr const char* prop_CPF = "#09";
inline constexpr TCampoLayout prop_TAF{"#10", "TAF", tcStr, 12, 12, 1, "Termo de Autorização de Fretamento"};
inline constexpr TCampoLayout prop_NroRegEstadual{
    "#11", "NroRegEstadual", tcStr, 25, 25, 1, "Número do Registro Estadual"};
inline constexpr TCampoLayout prop_xNome{"#12", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout prop_IE{"#13", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout prop_IEIsento{"#13", "IE", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout prop_UF{"#14", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout prop_tpProp{"#15", "tpProp", tcStr, 1, 1, 1, "Tipo de Proprietário"};
// The ID places the vehicle's state after the whole owner block (#07 to #15), whereas veic::UF,
// #32, comes before its owner at #33. It is also optional here. Keep the order in mind when moving
// code between the two road groups.
inline constexpr TCampoLayout UF{"#16", "UF", tcStr, 2, 2, 0, "Código do UF (Unidade da Federação)"};
inline constexpr TGrupoLayout infFretamento{"#17", "infFretamento"};
inline constexpr TCampoLayout tpFretamento{"#18", "tpFretamento", tcStr, 1, 1, 1, "Tipo de Fretamento"};
// Typed as text, not as a date. The 25 characters are the length of a date and time with its
// offset: 10 for the date, 1 for the T, 8 for the time and 6 for an offset such as -03:00.
inline constexpr TCampoLayout dhViagem{"#19", "dhViagem", tcStr, 25, 25, 0, "Data / Hora da Viagem"};
}  // namespace rodoOS

namespace aereo {
inline constexpr TGrupoLayout Grupo{"#01", "aereo"};
// An integer of fixed size 9, while nOCA below is text of fixed size 11; only the text type can
// carry leading zeros in the value itself.
inline constexpr TCampoLayout nMinu{"#02", "nMinu", tcInt, 9, 9, 0, "Número da Minuta"};
inline constexpr TCampoLayout nOCA{"#03", "nOCA", tcStr, 11, 11, 0, "Número Operacional do Conhecimento Aéreo"};
inline constexpr TCampoLayout dPrevAereo{"#04", "dPrevAereo", tcDat, 10, 10, 0, "Data prevista de entrega"};
inline constexpr TCampoLayout xLAgEmi{"#05", "xLAgEmi", tcStr, 1, 20, 0, "Identificação do Emissor"};
inline constexpr TCampoLayout IdT{"#06", "IdT", tcStr, 1, 14, 0, "Identificação Interna do Tomador"};
inline constexpr TGrupoLayout tarifa{"#07", "tarifa"};
inline constexpr TCampoLayout CL{"#08", "CL", tcStr, 1, 2, 1, "Classe"};
inline constexpr TCampoLayout cTar{"#09", "cTar", tcStr, 1, 4, 0, "Código da Tarifa"};
inline constexpr TCampoLayout vTar{"#10", "vTar", tcDe2, 1, 15, 1, "Valor da Tarifa"};
inline constexpr TGrupoLayout natCarga{"#11", "natCarga"};
// The dangerous goods rows in peri, which are also written inside this mode, have their own
// numbers from #12 to #17. So #12 can be xDime or the peri group, #13 cInfManu or nONU, and #14
// cIMP or qTotEmb; go by the tag as well as the ID.
inline constexpr TCampoLayout xDime{"#12", "xDime", tcStr, 5, 14, 0, "Dimensão"};
inline constexpr TCampoLayout cInfManu{"#13", "cInfManu", tcInt, 2, 2, 0, "Informações de Manuseio"};
// Layout 2.00 accepts one or two digits, the later one exactly two. A value written as 5 meets
// this row but is one digit short for cInfManu.
inline constexpr TCampoLayout cInfManuV200{"#13", "cInfManu", tcInt, 1, 2, 0, "Informações de Manuseio"};
inline constexpr TCampoLayout cIMP{"#14", "cIMP", tcStr, 3, 3, 1, "Carga Especial"};
}  // namespace aereo

namespace aquav {
inline constexpr TGrupoLayout Grupo{"#01", "aquav"};
inline constexpr TCampoLayout vPrest{"#02", "vPrest", tcDe2, 1, 15, 1, "Valor da prestação BC do AFRMM"};
inline constexpr TCampoLayout vAFRMM{"#03", "vAFRMM", tcDe2, 1, 15, 1, "Valor da AFRMM"};
inline constexpr TCampoLayout nBooking{"#04", "nBooking", tcStr, 1, 10, 0, "Número do Booking"};
inline constexpr TCampoLayout nCtrl{"#05", "nCtrl", tcStr, 1, 10, 0, "Número de Controle"};
inline constexpr TCampoLayout xNavio{"#06", "xNavio", tcStr, 1, 60, 1, "Identificação do Navio"};
// The list and its field xBalsa have the same description, so an alert about too many barges
// differs from one about a bad name by ID and tag: #07 against #08.
inline constexpr TListaLayout balsa{{"#07", "balsa"}, "Identificador da Balsa", "3"};
inline constexpr TCampoLayout xBalsa{"#08", "xBalsa", tcStr, 1, 60, 1, "Identificador da Balsa"};
inline constexpr TCampoLayout nViag{"#09", "nViag", tcStr, 1, 10, 0, "Número da Viagem"};
inline constexpr TCampoLayout direc{"#10", "direc", tcStr, 1, 1, 1, "Direção"};
inline constexpr TCampoLayout prtEmb{"#11", "prtEmb", tcStr, 1, 60, 0, "Porto de Embarque"};
inline constexpr TCampoLayout prtTrans{"#12", "prtTrans", tcStr, 1, 60, 0, "Porto de Transbordo"};
inline constexpr TCampoLayout prtDest{"#13", "prtDest", tcStr, 1, 60, 0, "Porto de Destino"};
// In layout 2.00 the field is required and numbered between prtDest and irin. The later row, tpNav
// at the end of this namespace, has the same tag but is optional and numbered last, #28, so
// switching rows changes place and occurrence together.
inline constexpr TCampoLayout tpNavV200{"#14", "tpNav", tcStr, 1, 1, 1, "Tipo de Navegação"};
inline constexpr TCampoLayout irin{"#15", "irin", tcStr, 1, 10, 1, "Irin do navio sempre deverá ser informado"};
inline constexpr TListaLayout detCont{{"#16", "detCont"}, "Detalhamento dos Containers", "999"};
inline constexpr TCampoLayout nCont{"#17", "nCont", tcStr, 1, 20, 1, "Identificação do Container"};
// A list within a list: the cap of 3 counts the seals of one container, so four seals spread over
// two containers are within it.
inline constexpr TListaLayout lacre{{"#18", "lacre"}, "Número dos Lacres", "3"};
inline constexpr TCampoLayout nLacre{"#19", "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"};
inline constexpr TGrupoLayout infDoc{"#20", "infDoc"};
// The rows of both document kinds sit flat in this namespace, so their names carry the group as a
// prefix: serie and nDoc belong to infNF, chave to infNFe, and unidRat occurs in both, as #24 and
// #27.
inline constexpr TListaLayout infNF{{"#21", "infNF"}, "Informações da Nota Fiscal", "999"};
inline constexpr TCampoLayout infNF_serie{"#22", "serie", tcStr, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout infNF_nDoc{"#23", "nDoc", tcEsp, 1, 20, 1, "Número da Nota Fiscal"};
inline constexpr TCampoLayout infNF_unidRat{"#24", "unidRat", tcDe2, 1, 5, 0, "Quantidade Rateada"};
// Has the same description as the paper invoice list above, so the cap alerts of the two differ
// only by ID and tag, #25 against #21.
inline constexpr TListaLayout infNFe{{"#25", "infNFe"}, "Informações da Nota Fiscal", "999"};
// Typed tcStr here, but tcEsp in infDoc::infNFe::chave; the two rows share tag, sizes and
// description yet are not interchangeable.
inline constexpr TCampoLayout infNFe_chave{"#26", "chave", tcStr, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout infNFe_unidRat{"#27", "unidRat", tcDe2, 1, 5, 0, "Quantidade Rateada"};
inline constexpr TCampoLayout tpNav{"#28", "tpNav", tcStr, 1, 1, 0, "Tipo de Navegação"};
}  // namespace aquav

namespace ferrov {
// The rail IDs continue in ferroEnv (#09 to #22) and detVag (#23 to #28), and two numbers are used
// twice: #07 by chCTeFerroOrigem and idTrem, #22 by fluxo and ferroEnv::UF.
inline constexpr TGrupoLayout Grupo{"#01", "ferrov"};
inline constexpr TCampoLayout tpTraf{"#02", "tpTraf", tcStr, 1, 1, 1, "Tipo de Tráfego"};
inline constexpr TGrupoLayout trafMut{"#03", "trafMut"};
inline constexpr TCampoLayout respFat{"#04", "respFat", tcStr, 1, 1, 1, "Responsável pelo Faturamento"};
inline constexpr TCampoLayout ferrEmi{"#05", "ferrEmi", tcStr, 1, 1, 1, "Ferrovia Emitente do CTe"};
// The prefix is needed because vFrete below has the same tag, type, sizes and description. Only
// the ID separates the freight of mutual traffic, #06, from the general one, #08.
inline constexpr TCampoLayout trafMut_vFrete{"#06", "vFrete", tcDe2, 1, 15, 1, "Valor Total do Frete"};
inline constexpr TCampoLayout chCTeFerroOrigem{"#07", "chCTeFerroOrigem", tcStr, 44, 44, 0, "Chave do DFe"};
inline constexpr TCampoLayout fluxo{"#22", "fluxo", tcStr, 1, 10, 1, "Fluxo Ferroviário"};
inline constexpr TCampoLayout idTrem{"#07", "idTrem", tcStr, 1, 7, 0, "Identificação do Trem"};
inline constexpr TCampoLayout vFrete{"#08", "vFrete", tcDe2, 1, 15, 1, "Valor Total do Frete"};
}  // namespace ferrov

// Railways involved; no cap on the list.
namespace ferroEnv {
// With no cap this is a group row, not a list row, although the group can repeat; a caller has no
// limit to compare the count with.
inline constexpr TGrupoLayout Grupo{"#09", "ferroEnv"};
inline constexpr TCampoLayout CNPJ{"#10", "CNPJ", tcStr, 14, 14, 1, "CNPJ"};
inline constexpr TCampoLayout cInt{"#11", "cInt", tcStr, 1, 10, 0, "Código interno da Ferrovia envolvida"};
inline constexpr TCampoLayout IE{"#12", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout xNome{"#13", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TGrupoLayout enderFerro{"#14", "enderFerro"};
inline constexpr TCampoLayout xLgr{"#15", "xLgr", tcStr, 2, 255, 1, "Logradouro"};
inline constexpr TCampoLayout nro{"#16", "nro", tcStr, 1, 60, 0, "Número"};
inline constexpr TCampoLayout xCpl{"#17", "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"};
inline constexpr TCampoLayout xBairro{"#18", "xBairro", tcStr, 2, 60, 0, "Bairro"};
inline constexpr TCampoLayout cMun{"#19", "cMun", tcInt, 7, 7, 1, "Código do Município"};
inline constexpr TCampoLayout xMun{"#20", "xMun", tcStr, 2, 60, 1, "Nome do Município"};
// As an integer a postal code loses its leading zero: 01310100 becomes 1310100, seven digits. The
// smallest size of 8 is what makes that zero matter.
inline constexpr TCampoLayout CEP{"#21", "CEP", tcInt, 8, 8, 0, "CEP"};
inline constexpr TCampoLayout UF{"#22", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
}  // namespace ferroEnv

// Wagons (layout 2.00).
namespace detVag {
// The list and nVag share one description; #23 is the alert for too many wagons, #24 the one for a
// bad wagon number.
inline constexpr TListaLayout Lista{{"#23", "detVag"}, "Identificação do vagão", "990"};
inline constexpr TCampoLayout nVag{"#24", "nVag", tcInt, 8, 8, 1, "Identificação do vagão"};
inline constexpr TCampoLayout cap{"#25", "cap", tcDe2, 1, 5, 0, "Capacidade em Toneladas"};
inline constexpr TCampoLayout tpVag{"#26", "tpVag", tcStr, 3, 3, 0, "Tipo de Vagão"};
inline constexpr TCampoLayout pesoR{"#27", "pesoR", tcDe2, 1, 5, 1, "Peso Real em Toneladas"};
inline constexpr TCampoLayout pesoBC{"#28", "pesoBC", tcDe2, 1, 5, 1, "Peso Base de Calculo de Frete em Toneladas"};
}  // namespace detVag

namespace duto {
inline constexpr TGrupoLayout Grupo{"#01", "duto"};
// Typed tcDe6 and optional, while the air tariff aereo::vTar is tcDe2 and required; the shared tag
// does not make the rows equivalent.
inline constexpr TCampoLayout vTar{"#02", "vTar", tcDe6, 1, 15, 0, "Valor da Tarifa"};
inline constexpr TCampoLayout dIni{"#03", "dIni", tcDat, 10, 10, 1, "Data inicial"};
inline constexpr TCampoLayout dFim{"#04", "dFim", tcDat, 10, 10, 1, "Data final"};
}  // namespace duto

namespace multimodal {
inline constexpr TGrupoLayout Grupo{"#01", "multimodal"};
inline constexpr TCampoLayout COTM{
    "#02", "COTM", tcStr, 1, 255, 1, "Número do Certificado do Operador de Transporte Multimodal"};
inline constexpr TCampoLayout indNegociavel{"#03", "indNegociavel", tcStr, 1, 1, 1, "Indicador Negociável"};
// Not the seg namespace of the normal CT-e insurance, whose rows run from #360. The policy fields
// here have the same tags and sizes but the numbers of this mode, so taking seg::nApol would
// report #363 instead of #08.
inline constexpr TGrupoLayout seg{"#04", "seg"};
inline constexpr TGrupoLayout infSeg{"#05", "infSeg"};
inline constexpr TCampoLayout xSeg{"#06", "xSeg", tcStr, 1, 30, 0, "Nome da Seguradora"};
inline constexpr TCampoLayout CNPJ{"#07", "CNPJ", tcStr, 14, 14, 1, "CNPJ"};
inline constexpr TCampoLayout nApol{"#08", "nApol", tcStr, 1, 20, 0, "Número da Apólice"};
inline constexpr TCampoLayout nAver{"#09", "nAver", tcStr, 1, 20, 0, "Número da Averbação"};
}  // namespace multimodal

}  // namespace cte::layout
