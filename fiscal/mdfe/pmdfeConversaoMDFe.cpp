/*
 * Keeps the codes of the MDF-e enumerations in constant tables and derives from each a pair of
 * functions, value to text and text to value. The functions only look up their table, so codes are
 * changed in the rows and not in logic. The row order matters as well, because the first row
 * decides what an unknown text turns into. The version functions at the end work on numbers and
 * ordinals instead.
 */
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

// Document codes of the MDF-e: issuer and carrier kinds, modal, versions, insurance, cargo, freight payment and
// toll vouchers.

namespace mdfe {

namespace {

constexpr TLinhaConversao<TTpEmitenteMDFe> TabTpEmitente[] = {
    {teTransportadora, "1"}, {teTranspCargaPropria, "2"}, {teTranspCTeGlobalizado, "3"}};

constexpr TLinhaConversao<TModalMDFe> TabModal[] = {
    {moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}};

constexpr TLinhaConversao<TVersaoMDFe> TabVersao[] = {{ve100, "1.00"}, {ve300, "3.00"}};

constexpr TLinhaConversao<TTransportadorMDFe> TabTransportador[] = {
    {ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}};

constexpr TLinhaConversao<TRspSegMDFe> TabRspSeg[] = {{rsEmitente, "1"}, {rsTomadorServico, "2"}};

// This second table for the same enumeration is read only towards text; StrToRspSegMDFe does not
// accept these words.
constexpr TLinhaConversao<TRspSegMDFe> TabRspSegDescricao[] = {{rsEmitente, "EMITENTE"},
                                                               {rsTomadorServico, "TOMADOR SERVICO"}};

// Codes are compared as text, so the leading zero counts: "1" matches no row and gives
// tcGranelSolido with ok false.
constexpr TLinhaConversao<TCarga> TabCarga[] = {
    {tcGranelSolido, "01"},
    {tcGranelLiquido, "02"},
    {tcFrigorificada, "03"},
    {tcConteinerizada, "04"},
    {tcCargaGeral, "05"},
    {tcNeogranel, "06"},
    {tcPerigosaGranelSolido, "07"},
    {tcPerigosaGranelLiquido, "08"},
    {tcPerigosaCargaFrigorificada, "09"},
    {tcPerigosaConteinerizada, "10"},
    {tcPerigosaCargaGeral, "11"},
};

constexpr TLinhaConversao<TIndPag> TabIndPag[] = {{ipVista, "0"}, {ipPrazo, "1"}};

// The jump to "99" means a code cannot be computed from the ordinal: tcOutros is ordinal 3.
constexpr TLinhaConversao<TComp> TabComp[] = {
    {tcValePedagio, "01"}, {tcImpostos, "02"}, {tcDespesas, "03"}, {tcOutros, "99"}};

// The first row is tiSim, so an unknown text such as "0" gives tiSim with ok false. Callers must
// test ok before using the value.
constexpr TLinhaConversao<TIndicador> TabIndAltoDesemp[] = {{tiSim, "1"}, {tiNao, ""}};

// Empty text and an unknown "9" both give tvpNenhum; only ok, true for the first and false for the
// second, tells them apart.
constexpr TLinhaConversao<TtpValePed> TabTpValePed[] = {
    {tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}};

// The code does not follow the number of axles: five axles are "07" and nine are "12".
constexpr TLinhaConversao<TcategCombVeic> TabCategCombVeic[] = {
    {tcNenhum, ""},          {tcVeicCom2Eixos, "02"},  {tcVeicCom3Eixos, "04"},       {tcVeicCom4Eixos, "06"},
    {tcVeicCom5Eixos, "07"}, {tcVeicCom6Eixos, "08"},  {tcVeicCom7Eixos, "10"},       {tcVeicCom8Eixos, "11"},
    {tcVeicCom9Eixos, "12"}, {tcVeicCom10Eixos, "13"}, {tcVeicComAcima10Eixos, "14"},
};

// Not stated and not allowed are different values here: taNenhum has the empty code,
// taNaoPermiteAntecipar has "0".
constexpr TLinhaConversao<TtpAntecip> TabTpAntecip[] = {
    {taNenhum, ""}, {taNaoPermiteAntecipar, "0"}, {taPermiteAntecipar, "1"}, {taPermiteAnteciparComConfirmacao, "2"}};

}  // namespace

// Each line defines the two functions the header declares for its stem; this one yields
// TpEmitenteMDFeToStr and StrToTpEmitenteMDFe.
PCN_CONVERSAO_PAR(TpEmitenteMDFe, TTpEmitenteMDFe, TabTpEmitente)
PCN_CONVERSAO_PAR(ModalMDFe, TModalMDFe, TabModal)
PCN_CONVERSAO_PAR(VersaoMDFe, TVersaoMDFe, TabVersao)
PCN_CONVERSAO_PAR(TransportadorMDFe, TTransportadorMDFe, TabTransportador)
PCN_CONVERSAO_PAR(RspSegMDFe, TRspSegMDFe, TabRspSeg)
PCN_CONVERSAO_PAR(Carga, TCarga, TabCarga)
PCN_CONVERSAO_PAR(IndPag, TIndPag, TabIndPag)
PCN_CONVERSAO_PAR(CompMDFe, TComp, TabComp)
PCN_CONVERSAO_PAR(IndAltoDesemp, TIndicador, TabIndAltoDesemp)
PCN_CONVERSAO_PAR(TpValePed, TtpValePed, TabTpValePed)
PCN_CONVERSAO_PAR(CategCombVeic, TcategCombVeic, TabCategCombVeic)
PCN_CONVERSAO_PAR(TpAntecip, TtpAntecip, TabTpAntecip)

std::string RspSegMDFeToDescricao(TRspSegMDFe Valor) { return ValorEnumToStr(Valor, TabRspSegDescricao); }

double VersaoMDFeToDbl(TVersaoMDFe Valor) {
    switch (Valor) {
        case ve100:
            return 1.0;
        case ve300:
            return 3.0;
    }
    // Reached only by a value cast from outside the enumeration. As the switch has no default, a
    // compiler can warn when a new version lacks a case.
    return 0.0;
}

TVersaoMDFe DblToVersaoMDFe(bool& ok, double d) {
    ok = true;
    // Exact comparison works because 1.0 and 3.0 have exact binary forms. 2.0 falls through to
    // ve100 with ok false.
    if (d == 3.0) return ve300;
    ok = d == 1.0;
    return ve100;
}

std::string VersaoModalMDFeToStr(TVersaoMDFe Versao, TModalMDFe Modal) {
    // The bound relies on moFerroviario being the last modal; one added after it would get the
    // empty text until this line is changed.
    if (Modal > moFerroviario) return "";
    return VersaoMDFeToStr(Versao);
}

}  // namespace mdfe
