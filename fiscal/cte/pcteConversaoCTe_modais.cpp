/*
 * Holds the code tables for transport modals, insurance and cash transport, and turns them into
 * conversion pairs through the same macro as the document codes. Air handling information is the
 * one enumeration with two code tables, one for each layout version, and the caller picks the
 * matching function because nothing here looks at the version. The first row of each code table is
 * its fallback.
 */
#include "fiscal/cte/pcteConversaoCTe.h"

// Codes of the modal groups, the insurance and the GTV-e: direction, traffic, vehicles, negotiability, insurance
// responsibility, air handling information, units of dangerous goods, cash kinds and value components.

namespace cte {

namespace {

// Letters are matched without regard to case, so "s" gives drSul; an unknown letter gives drNorte
// with ok false.
constexpr TLinhaConversao<TpcteDirecao> TabDirecao[] = {{drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}};

constexpr TLinhaConversao<TpcteTipoTrafego> TabTipoTrafego[] = {
    {ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}};

// Codes start at 1 while ordinals start at 0, so "1" is tmOrigem and the ordinal must not be
// written as the code.
constexpr TLinhaConversao<TpcteTrafegoMutuo> TabTrafegoMutuo[] = {{tmOrigem, "1"}, {tmDestino, "2"}};

constexpr TLinhaConversao<TpcteTipoPropriedade> TabTipoPropriedade[] = {{tpProprio, "P"}, {tpTerceiro, "T"}};

constexpr TLinhaConversao<TpcteTipoVeiculo> TabTipoVeiculo[] = {{tvTracao, "0"}, {tvReboque, "1"}};

constexpr TLinhaConversao<TpcnindNegociavel> TabIndNegociavel[] = {{inNaoNegociavel, "0"}, {inNegociavel, "1"}};

constexpr TLinhaConversao<TpcteRspSeg> TabRspSeg[] = {
    {rsRemetente, "0"},    {rsExpedidor, "1"},   {rsRecebedor, "2"},
    {rsDestinatario, "3"}, {rsEmitenteCTe, "4"}, {rsTomadorServico, "5"},
};

// Serves output only: no function reads these texts back, so rewording one doesn't affect parsing.
constexpr TLinhaConversao<TpcteRspSeg> TabRspSegDescricao[] = {
    {rsRemetente, "REMETENTE"},       {rsExpedidor, "EXPEDIDOR"},  {rsRecebedor, "RECEBEDOR"},
    {rsDestinatario, "DESTINATARIO"}, {rsEmitenteCTe, "EMITENTE"}, {rsTomadorServico, "TOMADOR SERVICO"},
};

// The leading zero is part of the code. "01" gives imCEEAV, whereas "1" matches nothing here and
// gives the same imCEEAV with ok false, so the value alone doesn't show that the wrong table was
// used.
constexpr TLinhaConversao<TpInfManu> TabInfManu[] = {
    {imCEEAV, "01"}, {imAPCDEA, "02"}, {imSAC, "03"},   {imAPDENR, "04"}, {imAPQI, "05"},  {imGSR, "06"},
    {imNR, "07"},    {imAPCC, "08"},   {imAAGA, "09"},  {imPI965, "10"},  {imPI966, "11"}, {imPI967, "12"},
    {imPI968, "13"}, {imPI969, "14"},  {imPI970, "15"}, {imOUTRO, "99"},
};

// The 2.00 layout had single-digit codes and none for the lithium-battery instructions.
constexpr TLinhaConversao<TpInfManu> TabInfManuV200[] = {
    {imCEEAV, "1"}, {imAPCDEA, "2"}, {imSAC, "3"},  {imAPDENR, "4"}, {imAPQI, "5"},
    {imGSR, "6"},   {imNR, "7"},     {imAPCC, "8"}, {imAAGA, "9"},   {imOUTRO, "99"},
};

constexpr TLinhaConversao<TpUniMed> TabUniMed[] = {
    {umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"}};

constexpr TLinhaConversao<TEspecie> TabEspecie[] = {
    {teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {teOutros, "4"}};

constexpr TLinhaConversao<TtpComp> TabComp[] = {
    {tcCustodia, "1"}, {tcEmbarque, "2"}, {tcTempodeespera, "3"}, {tcMalote, "4"}, {tcAdValorem, "5"}, {tcOutros, "6"},
};

constexpr TLinhaConversao<TtpNumerario> TabNumerario[] = {{tnNacional, "1"}, {tnEstrangeiro, "2"}};

}  // namespace

// These pairs use the tables above; for InfManuCTe that means the 3.00 codes, and the V200
// functions are written separately below.
PCN_CONVERSAO_PAR(DirecaoCTe, TpcteDirecao, TabDirecao)
PCN_CONVERSAO_PAR(TipoTrafegoCTe, TpcteTipoTrafego, TabTipoTrafego)
PCN_CONVERSAO_PAR(TrafegoMutuoCTe, TpcteTrafegoMutuo, TabTrafegoMutuo)
PCN_CONVERSAO_PAR(TipoPropriedadeCTe, TpcteTipoPropriedade, TabTipoPropriedade)
PCN_CONVERSAO_PAR(TipoVeiculoCTe, TpcteTipoVeiculo, TabTipoVeiculo)
PCN_CONVERSAO_PAR(IndNegociavelCTe, TpcnindNegociavel, TabIndNegociavel)
PCN_CONVERSAO_PAR(RspSegCTe, TpcteRspSeg, TabRspSeg)
PCN_CONVERSAO_PAR(InfManuCTe, TpInfManu, TabInfManu)
PCN_CONVERSAO_PAR(UniMedCTe, TpUniMed, TabUniMed)
PCN_CONVERSAO_PAR(EspecieCTe, TEspecie, TabEspecie)
PCN_CONVERSAO_PAR(CompCTe, TtpComp, TabComp)
PCN_CONVERSAO_PAR(NumerarioCTe, TtpNumerario, TabNumerario)

std::string InfManuCTeToStrV200(TpInfManu Valor) { return ValorEnumToStr(Valor, TabInfManuV200); }
// "10" has no row in this table and gives imCEEAV with ok false, while StrToInfManuCTe reads the
// same text as imPI965.
TpInfManu StrToInfManuCTeV200(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabInfManuV200); }

std::string RspSegCTeToDescricao(TpcteRspSeg Valor) { return ValorEnumToStr(Valor, TabRspSegDescricao); }

}  // namespace cte
