/*
 * Compile-time tables give the writer, the reader and the tests one description of the XML
 * elements in the four modal groups. A group row pairs an ID with a tag, a list row adds a cap on
 * its items, and a field row adds the value type, two size limits, a 0 or 1 mark and a descriptive
 * text. Nothing here emits or checks anything: the code that walks the groups picks the rows and
 * decides their order. IDs restart in every modal namespace and repeat even within one, so an ID
 * identifies an element only together with its tag.
 */
#pragma once

// Field rows of the MDF-e modal groups (road, air, water, rail), shared by the MDF-e writer, its reader and
// their tests (see pmdfeMDFeCampos.h). The road group's rows that change with the layout carry the suffix V100.

#include "fiscal/xml/pcnTipoCampo.h"

namespace mdfe::layout {

// Common parent of the modal groups. Its ID belongs to the manifest's own three-digit numbering,
// whereas each modal group below starts again at #01.
inline constexpr TGrupoLayout infModal{"#041", "infModal"};

namespace rodo {
inline constexpr TGrupoLayout Grupo{"#01", "rodo"};
// Shares #02 with infANTT, so only the tag tells the two apart in a message. The equal limits 8
// and 8 fix the length: a shorter number has to be padded before it meets this row.
inline constexpr TCampoLayout RNTRC{
    "#02", "RNTRC", tcStr, 8, 8, 0, "Registro Nacional de Transportadores Rodoviários de Carga"};
// Same tag, type and sizes as CIOTItem; only the ID differs, #03 for this single field and #05 for
// an item of the infCIOT list. Using the wrong constant would yield the same XML but point a
// message at the wrong place.
inline constexpr TCampoLayout CIOT{"#03", "CIOT", tcStr, 12, 12, 0, "Código Identificador da Operação de Transporte"};
inline constexpr TCampoLayout codAgPorto{"#45", "codAgPorto", tcStr, 1, 16, 0, "Código de Agendamento no Porto"};
inline constexpr TGrupoLayout infANTT{"#02", "infANTT"};

// The cap is held as text, like that of every list row here, so it has to be converted before it
// can be compared with a count.
inline constexpr TListaLayout infCIOT{{"#04", "infCIOT"}, "", "990"};
inline constexpr TCampoLayout CIOTItem{
    "#05", "CIOT", tcStr, 12, 12, 0, "Código Identificador da Operação de Transporte"};
// Bare IDs instead of rows: tag and sizes depend on whether the party has a CNPJ or a CPF, so this
// header supplies only the ID to report for each case.
inline constexpr const char* IdCNPJCIOT = "#06";
inline constexpr const char* IdCPFCIOT = "#07";

inline constexpr TGrupoLayout valePed{"#23", "valePed"};
inline constexpr TListaLayout disp{{"#24", "disp"}, "", "990"};
inline constexpr TCampoLayout CNPJForn{
    "#25", "CNPJForn", tcStr, 14, 14, 1, "CNPJ da empresa fornecedora do Vale-Pedágio"};
// The payer has two rows under the one ID #26, 14 characters for a CNPJ and 11 for a CPF. Keep
// both IDs equal, and rely on the tag to tell them apart.
inline constexpr TCampoLayout CNPJPg{
    "#26", "CNPJPg", tcStr, 14, 14, 0, "CNPJ do responsável pelo pagamento do Vale-Pedágio"};
inline constexpr TCampoLayout CPFPg{
    "#26", "CPFPg", tcStr, 11, 11, 0, "CPF do responsável pelo pagamento do Vale-Pedágio"};
inline constexpr TCampoLayout nCompra{"#27", "nCompra", tcStr, 1, 20, 0, "Número do comprovante de compra"};
inline constexpr TCampoLayout vValePed{"#20", "vValePed", tcDe2, 1, 15, 1, "Valor do Vale-Pedagio"};
inline constexpr TCampoLayout tpValePed{"#", "tpValePed", tcStr, 1, 2, 0, "Tipo de Vale Pedágio"};
inline constexpr TCampoLayout categCombVeic{"#", "categCombVeic", tcStr, 1, 2, 0, "Categoria de Combinação Veicular"};

inline constexpr TListaLayout infContratante{{"#15", "infContratante"}, "", "990"};
// The suffix exists because xNome is the tag of several parties in this namespace while C++ needs
// distinct constants. Limits differ too: the mark is 0 here and for the payment, but 1 for the
// driver.
inline constexpr TCampoLayout xNomeContratante{"#", "xNome", tcStr, 2, 60, 0, "Razão Social ou Nome"};
inline constexpr TCampoLayout idEstrangeiroContratante{"#", "idEstrangeiro", tcStr, 2, 20, 0, "***"};
inline constexpr const char* IdCNPJContratante = "#16";
inline constexpr const char* IdCPFContratante = "#17";
inline constexpr TGrupoLayout infContrato{"#22", "infContrato"};
// #23 also stands for valePed and the tractor's UF, and #24 below for disp and veicReboque, so
// never look up a row by ID alone.
inline constexpr TCampoLayout NroContrato{"#23", "NroContrato", tcStr, 1, 20, 1, "Numero do Contrato do Transportador"};
inline constexpr TCampoLayout vContratoGlobal{"#24", "vContratoGlobal", tcDe2, 1, 15, 1, "Valor Global do Contrato"};

// From here to codAgencia every ID is a plain "#", which leaves the tag as the only way to locate
// a payment element from a message.
inline constexpr TListaLayout infPag{{"#", "infPag"}, "", "990"};
inline constexpr TCampoLayout xNomePag{"#", "xNome", tcStr, 2, 60, 0, "Razão Social ou Nome"};
inline constexpr TCampoLayout idEstrangeiroPag{"#", "idEstrangeiro", tcStr, 2, 20, 0, "Identificação do Estrangeiro"};
// One constant serves both identifiers, unlike the separate CNPJ and CPF constants of the
// operation codes and contracting parties.
inline constexpr const char* IdCNPJCPFPag = "#";
inline constexpr TListaLayout Comp{{"#", "Comp"}, "", "990"};
// A two-character text rather than an integer, so a code such as 01 keeps its leading zero; as the
// number 1 it would fall short of the minimum size.
inline constexpr TCampoLayout tpComp{"#", "tpComp", tcStr, 2, 2, 1, "Tipo de Componente de Pagamento do Frete"};
inline constexpr TCampoLayout vComp{"#", "vComp", tcDe2, 1, 15, 1, "Valor do Componente de Pagamento do Frete"};
inline constexpr TCampoLayout xComp{
    "#", "xComp", tcStr, 2, 60, 0, "Descrição do Componente de Pagamento do Frete (Outros)"};
inline constexpr TCampoLayout vContrato{"#", "vContrato", tcDe2, 1, 15, 1, "Valor do Contrato"};
inline constexpr TCampoLayout indAltoDesemp{"#", "indAltoDesemp", tcStr, 1, 1, 0, ""};
inline constexpr TCampoLayout indPag{"#", "indPag", tcStr, 1, 1, 1, "Indicador da forma de pagamento"};
inline constexpr TCampoLayout vAdiant{"#", "vAdiant", tcDe2, 1, 15, 0, "Valor do Adiantamento"};
inline constexpr TCampoLayout indAntecipaAdiant{"#", "indAntecipaAdiant", tcStr, 1, 1, 1, ""};
inline constexpr TListaLayout infPrazo{{"#", "infPrazo"}, "", "990"};
// Text of exactly three characters: the first instalment has to be given as 001, since a plain 1
// is shorter than the limit allows.
inline constexpr TCampoLayout nParcela{"#", "nParcela", tcStr, 3, 3, 1, "Numero da Parcela"};
inline constexpr TCampoLayout dVenc{"#", "dVenc", tcDat, 10, 10, 1, "Data de vencimento"};
inline constexpr TCampoLayout vParcela{"#", "vParcela", tcDe2, 1, 15, 1, "Valor da Parcela"};
inline constexpr TCampoLayout tpAntecip{
    "#", "tpAntecip", tcStr, 1, 1, 0, "Tipo de Permissão de Antecipação das parcelas"};
// The MDF-e schema treats the PIX key, the payment institution's CNPJ and the bank with its agency
// as alternatives, yet all four rows are marked 1. The caller therefore has to choose one branch
// and use only its rows.
inline constexpr TGrupoLayout infBanc{"#", "infBanc"};
inline constexpr TCampoLayout PIX{"#", "PIX", tcStr, 2, 60, 1, "Chave PIX"};
inline constexpr TCampoLayout CNPJIPEF{
    "#", "CNPJIPEF", tcStr, 14, 14, 1, "CNPJ da Instituição de pagamento Eletrônico do Frete"};
// Kept as text for the sake of leading zeros: bank 001 has three characters, the minimum, while
// the number 1 would have one.
inline constexpr TCampoLayout codBanco{"#", "codBanco", tcStr, 3, 5, 1, "Código do Banco"};
inline constexpr TCampoLayout codAgencia{"#", "codAgencia", tcStr, 1, 10, 1, "Código da Agência"};

// The tractor's fields; a trailer's rows follow with its own IDs.
inline constexpr TGrupoLayout veicTracao{"#04", "veicTracao"};
// The tractor under the name some layout 1.00 documents give it; read only.
inline constexpr TGrupoLayout veicPrincipal{"#04", "veicPrincipal"};
inline constexpr TCampoLayout cInt{"#05", "cInt", tcStr, 1, 10, 0, "Código interno do veículo"};
inline constexpr TCampoLayout placa{"#06", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout RENAVAM{"#06a", "RENAVAM", tcStr, 9, 11, 0, "RENAVAM"};
// An integer of up to six digits, so the largest weight that fits is 999999 kg; capM3 with three
// digits ends at 999.
inline constexpr TCampoLayout tara{"#07", "tara", tcInt, 1, 6, 1, "Tara em KG"};
inline constexpr TCampoLayout capKG{"#08", "capKG", tcInt, 1, 6, 0, "Capacidade em KG"};
inline constexpr TCampoLayout capM3{"#09", "capM3", tcInt, 1, 3, 0, "Capacidade em m3"};
// An eleventh driver exceeds this cap.
inline constexpr TListaLayout condutor{{"#18", "condutor"}, "", "10"};
inline constexpr TCampoLayout xNomeCondutor{"#19", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout CPFCondutor{"#20", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout tpRod{"#21", "tpRod", tcStr, 2, 2, 1, "Tipo de Rodado"};
inline constexpr TCampoLayout tpCar{"#22", "tpCar", tcStr, 2, 2, 1, "Tipo de Carroceria"};
inline constexpr TCampoLayout UF{"#23", "UF", tcStr, 2, 2, 0, "Código do UF (Unidade da Federação)"};

// Allows three trailers. The fourth value makes the cap alert name #15 instead of the list's own
// #24, so the two IDs have to be maintained separately.
inline constexpr TListaLayout veicReboque{{"#24", "veicReboque"}, "", "3", "#15"};
// Up to capM3 the trailer's IDs are the tractor's plus 20: #05 becomes #25, #06a becomes #26a and
// #09 becomes #29. The body type and UF break that pattern with #38 and #39.
inline constexpr TCampoLayout cIntReboque{"#25", "cInt", tcStr, 1, 10, 0, "Código interno do veículo"};
inline constexpr TCampoLayout placaReboque{"#26", "placa", tcStr, 1, 7, 1, "Placa do Veículo"};
inline constexpr TCampoLayout RENAVAMReboque{"#26a", "RENAVAM", tcStr, 9, 11, 0, "RENAVAM"};
inline constexpr TCampoLayout taraReboque{"#27", "tara", tcInt, 1, 6, 1, "Tara em KG"};
// Marked 1 for a trailer, while the tractor's capKG is marked 0, so the two rows are not
// interchangeable even apart from their IDs.
inline constexpr TCampoLayout capKGReboque{"#28", "capKG", tcInt, 1, 6, 1, "Capacidade em KG"};
inline constexpr TCampoLayout capM3Reboque{"#29", "capM3", tcInt, 1, 3, 0, "Capacidade em m3"};
inline constexpr TCampoLayout tpCarReboque{"#38", "tpCar", tcStr, 2, 2, 1, "Tipo de Carroceria"};
inline constexpr TCampoLayout UFReboque{"#39", "UF", tcStr, 2, 2, 0, "Código do UF (Unidade da Federação)"};

// The owner of a vehicle: one set of rows for the tractor's owner and one for a trailer's.
struct TCamposProp {
    // The instances below fill this aggregate by position. The last five members share one type,
    // so swapping two of them here or in an initialiser still compiles and silently attaches the
    // wrong tag.
    TGrupoLayout Grupo;
    const char* IdCNPJ;
    const char* IdCPF;
    TCampoLayout RNTRC, xNome, IE, UF, tpProp;
};
inline constexpr TCamposProp propTracao{
    {"#32", "prop"},
    "#11",
    "#12",
    {"#13", "RNTRC", tcStr, 8, 8, 1, "Registro Nacional de Transportadores Rodoviários de Carga"},
    {"#14", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"},
    {"#15", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"},
    {"#16", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"},
    {"#17", "tpProp", tcStr, 1, 1, 1, "Tipo de Proprietário"},
};
// Tags, types, sizes and marks equal those of propTracao; the party and field IDs are 20 higher,
// #31 to #37 against #11 to #17. A changed limit has to be made in both sets.
inline constexpr TCamposProp propReboque{
    {"#30", "prop"},
    "#31",
    "#32",
    {"#33", "RNTRC", tcStr, 8, 8, 1, "Registro Nacional de Transportadores Rodoviários de Carga"},
    {"#34", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"},
    {"#35", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"},
    {"#36", "UF", tcStr, 2, 2, 1, "Código do UF (Unidade da Federação)"},
    {"#37", "tpProp", tcStr, 1, 1, 1, "Tipo de Proprietário"},
};

inline constexpr TListaLayout lacRodo{{"#57", "lacRodo"}, "", "990"};
// Road seals stop at 20 characters, whereas the manifest's own nLacre in the lacres namespace
// takes 60, so a 21-character seal fits there but not here.
inline constexpr TCampoLayout nLacre{"#58", "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"};
}  // namespace rodo

namespace aereo {
inline constexpr TGrupoLayout Grupo{"#01", "aereo"};
inline constexpr TCampoLayout nac{"#02", "nac", tcStr, 1, 4, 1, "Marca da Nacionalidade da Aeronave"};
inline constexpr TCampoLayout matr{"#03", "matr", tcStr, 1, 6, 1, "Marca da Matricula da Aeronave"};
inline constexpr TCampoLayout nVoo{"#04", "nVoo", tcStr, 5, 9, 1, "Número do Vôo"};
// Limits of 3 and 4 admit both the IATA form, such as GRU, and the ICAO form, such as SBGR.
inline constexpr TCampoLayout cAerEmb{"#05", "cAerEmb", tcStr, 3, 4, 1, "Aeródromo de Embarque"};
inline constexpr TCampoLayout cAerDes{"#06", "cAerDes", tcStr, 3, 4, 1, "Aeródromo de Destino"};
inline constexpr TCampoLayout dVoo{"#07", "dVoo", tcDat, 10, 10, 0, "Data do Vôo"};
}  // namespace aereo

namespace aquav {
inline constexpr TGrupoLayout Grupo{"#01", "aquav"};
inline constexpr TCampoLayout CNPJAgeNav{"#02", "CNPJAgeNav", tcStr, 14, 14, 1, "CNPJ da Agência de Navegação"};
inline constexpr TCampoLayout irin{"#03", "irin", tcStr, 1, 10, 1, "Irin do navio sempre deverá ser informado"};
inline constexpr TCampoLayout tpEmb{"#04", "tpEmb", tcStr, 2, 2, 1, "Tipo de Embarcação"};
inline constexpr TCampoLayout cEmbar{"#05", "cEmbar", tcStr, 1, 10, 1, "Código da Embarcação"};
inline constexpr TCampoLayout xEmbar{"#06", "xEmbar", tcStr, 1, 60, 1, "Nome da Embarcação"};
inline constexpr TCampoLayout nViag{"#07", "nViag", tcStr, 1, 10, 1, "Número da Viagem"};
inline constexpr TCampoLayout cPrtEmb{"#08", "cPrtEmb", tcStr, 1, 5, 1, "Código do Porto de Embarque"};
inline constexpr TCampoLayout cPrtDest{"#09", "cPrtDest", tcStr, 1, 5, 1, "Código do Porto de Destino"};
inline constexpr TCampoLayout prtTrans{"#10", "prtTrans", tcStr, 1, 60, 0, "Porto de Transbordo"};
inline constexpr TCampoLayout tpNav{"#11", "tpNav", tcStr, 1, 1, 0, "Tipo de Navegação"};
inline constexpr TListaLayout infTermCarreg{{"#12", "infTermCarreg"}, "", "5"};
// Code and name of a loading terminal share #13, as those of an unloading terminal share #15
// below; the tag shows which one is meant.
inline constexpr TCampoLayout cTermCarreg{"#13", "cTermCarreg", tcStr, 1, 8, 1, "Código do Terminal de Carregamento"};
inline constexpr TCampoLayout xTermCarreg{"#13", "xTermCarreg", tcStr, 1, 60, 1, "Nome do Terminal de Carregamento"};
inline constexpr TListaLayout infTermDescarreg{{"#14", "infTermDescarreg"}, "", "5"};
inline constexpr TCampoLayout cTermDescarreg{
    "#15", "cTermDescarreg", tcStr, 1, 8, 1, "Código do Terminal de Descarregamento"};
inline constexpr TCampoLayout xTermDescarreg{
    "#15", "xTermDescarreg", tcStr, 1, 60, 1, "Nome do Terminal de Descarregamento"};
inline constexpr TListaLayout infEmbComb{{"#16", "infEmbComb"}, "", "30"};
inline constexpr TCampoLayout cEmbComb{"#17", "cEmbComb", tcStr, 1, 10, 1, "Código da Embarcação do comboio"};
inline constexpr TCampoLayout xBalsa{"#18", "xBalsa", tcStr, 1, 60, 1, "Identificador da Balsa"};
// The list's own ID is #019 but its cap alert names #19; infUnidTranspVazia follows the same
// pattern with #022 and #22.
inline constexpr TListaLayout infUnidCargaVazia{{"#019", "infUnidCargaVazia"}, "", "999", "#19"};
inline constexpr TCampoLayout idUnidCargaVazia{
    "#020", "idUnidCargaVazia", tcStr, 1, 20, 1, "Identificação da Unidade de Carga"};
inline constexpr TCampoLayout tpUnidCargaVazia{"#021", "tpUnidCargaVazia", tcStr, 1, 1, 1, "Tipo de Unidade de Carga"};
inline constexpr TListaLayout infUnidTranspVazia{{"#022", "infUnidTranspVazia"}, "", "999", "#22"};
inline constexpr TCampoLayout idUnidTranspVazia{
    "#023", "idUnidTranspVazia", tcStr, 1, 20, 1, "Identificação da Unidade de Transporte"};
inline constexpr TCampoLayout tpUnidTranspVazia{
    "#024", "tpUnidTranspVazia", tcStr, 1, 1, 1, "Tipo de Unidade de Transporte"};
}  // namespace aquav

namespace ferrov {
inline constexpr TGrupoLayout Grupo{"#01", "ferrov"};
inline constexpr TGrupoLayout trem{"#02", "trem"};
inline constexpr TCampoLayout xPref{"#03", "xPref", tcStr, 1, 10, 1, "Prefixo do Trem"};
// Plain text of 25 characters, enough for a time with its offset: 19 for 2024-05-01T10:00:00 plus
// 6 for -03:00. The V100 row below takes the 19-character form without an offset, as a date-time
// type and with the mark 0.
inline constexpr TCampoLayout dhTrem{"#04", "dhTrem", tcStr, 25, 25, 1, "Data e Hora de liberação do Trem na origem"};
inline constexpr TCampoLayout dhTremV100{
    "#04", "dhTrem", tcDatHor, 19, 19, 0, "Data e Hora de liberação do Trem na origem"};
inline constexpr TCampoLayout xOri{"#05", "xOri", tcStr, 1, 3, 1, "Origem do Trem"};
inline constexpr TCampoLayout xDest{"#06", "xDest", tcStr, 1, 3, 1, "Destino do Trem"};
// Three digits allow a count of up to 999, but the vag list below is capped at 990, so the list's
// cap is reached first.
inline constexpr TCampoLayout qVag{"#07", "qVag", tcInt, 1, 3, 1, "Quantidade de vagões carregados"};
inline constexpr TListaLayout vag{{"#08", "vag"}, "", "990"};
inline constexpr TCampoLayout pesoBC{"#09", "pesoBC", tcDe3, 1, 7, 1, "Peso Base de Cálculo de Frete em Toneladas"};
inline constexpr TCampoLayout pesoR{"#10", "pesoR", tcDe3, 1, 7, 1, "Peso Real em Toneladas"};
inline constexpr TCampoLayout tpVag{"#11", "tpVag", tcStr, 1, 3, 0, "Tipo de Vagão"};
inline constexpr TCampoLayout serie{"#12", "serie", tcStr, 3, 3, 1, "Número de série"};
inline constexpr TCampoLayout nVag{"#13", "nVag", tcInt, 1, 8, 1, "Número de Identificação do vagão"};
inline constexpr TCampoLayout nSeq{"#14", "nSeq", tcInt, 1, 3, 0, "Sequência do vagão na composição"};
inline constexpr TCampoLayout TU{"#15", "TU", tcDe3, 1, 7, 1, "Tonelada Útil"};
}  // namespace ferrov

}  // namespace mdfe::layout
