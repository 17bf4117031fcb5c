/*
 * Maps the enum values of an NF-e to the short codes its XML carries, and back, through constant
 * tables of one row per enum value and text. Each PCN_CONVERSAO_PAR line near the end ties a
 * conversion name and an enum type to one table, which serves both reading and writing. The
 * process indicator has a second table that only turns a value into a readable label. The tables
 * are constexpr and nothing here changes at run time, so the conversions can be called in any
 * order.
 */
#include "fiscal/xml/pcnConversao.h"

// NF-e operation, payment, import, referenced-document and event-author code tables.

namespace {

constexpr TLinhaConversao<TpcnTipoNFe> TabTipoNFe[] = {{tnEntrada, "0"}, {tnSaida, "1"}};

// ipNenhum has the empty text, which keeps an indicator that was not given apart from ipVista,
// whose code is "0".
constexpr TLinhaConversao<TpcnIndicadorPagamento> TabIndicadorPagamento[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}};

constexpr TLinhaConversao<TpcnDestinoOperacao> TabDestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};

constexpr TLinhaConversao<TpcnConsumidorFinal> TabConsumidorFinal[] = {{cfNao, "0"}, {cfConsumidorFinal, "1"}};

// The codes jump from "5" to "9", so a code can't be computed from the position of the row.
constexpr TLinhaConversao<TpcnPresencaComprador> TabPresencaComprador[] = {
    {pcNao, "0"},
    {pcPresencial, "1"},
    {pcInternet, "2"},
    {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"},
    {pcPresencialForaEstabelecimento, "5"},
    {pcOutros, "9"},
};

// Codes are two-character text with the leading zero: "01" has a row, "1" has none. The numbering
// has gaps after "05" and "19".
constexpr TLinhaConversao<TpcnFormaPagamento> TabFormaPagamento[] = {
    {fpDinheiro, "01"},
    {fpCheque, "02"},
    {fpCartaoCredito, "03"},
    {fpCartaoDebito, "04"},
    {fpCreditoLoja, "05"},
    {fpValeAlimentacao, "10"},
    {fpValeRefeicao, "11"},
    {fpValePresente, "12"},
    {fpValeCombustivel, "13"},
    {fpDuplicataMercantil, "14"},
    {fpBoletoBancario, "15"},
    {fpDepositoBancario, "16"},
    {fpPagamentoInstantaneo, "17"},
    {fpTransfBancario, "18"},
    {fpProgramaFidelidade, "19"},
    {fpSemPagamento, "90"},
    {fpRegimeEspecial, "98"},
    {fpOutro, "99"},
};

// The last row casts OrdinalVazio to the enum to pair the empty text with a value, so a missing
// brand is not confused with bcOutros, "99".
constexpr TLinhaConversao<TpcnBandeiraCartao> TabBandeiraCartao[] = {
    {bcVisa, "01"},
    {bcMasterCard, "02"},
    {bcAmericanExpress, "03"},
    {bcSorocred, "04"},
    {bcDinersClub, "05"},
    {bcElo, "06"},
    {bcHipercard, "07"},
    {bcAura, "08"},
    {bcCabal, "09"},
    {bcAlelo, "10"},
    {bcBanesCard, "11"},
    {bcCalCard, "12"},
    {bcCredz, "13"},
    {bcDiscover, "14"},
    {bcGoodCard, "15"},
    {bcGreenCard, "16"},
    {bcHiper, "17"},
    {bcJcB, "18"},
    {bcMais, "19"},
    {bcMaxVan, "20"},
    {bcPolicard, "21"},
    {bcRedeCompras, "22"},
    {bcSodexo, "23"},
    {bcValeCard, "24"},
    {bcVerocheque, "25"},
    {bcVR, "26"},
    {bcTicket, "27"},
    {bcOutros, "99"},
    {TpcnBandeiraCartao(OrdinalVazio), ""},
};

constexpr TLinhaConversao<TtpIntegra> TabTpIntegra[] = {
    {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}};

// Unlike the payment codes, these have no leading zero: "1" to "9", then "10" to "13".
constexpr TLinhaConversao<TpcnTipoViaTransp> TabTipoViaTransp[] = {
    {tvMaritima, "1"},      {tvFluvial, "2"},
    {tvLacustre, "3"},      {tvAerea, "4"},
    {tvPostal, "5"},        {tvFerroviaria, "6"},
    {tvRodoviaria, "7"},    {tvConduto, "8"},
    {tvMeiosProprios, "9"}, {tvEntradaSaidaFicta, "10"},
    {tvCourier, "11"},      {tvEmMaos, "12"},
    {tvPorReboque, "13"},
};

constexpr TLinhaConversao<TpcnTipoIntermedio> TabTipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};

// The prefix ip is shared with the payment indicator, and the names differ by one letter: ipOutros
// here is "9", ipOutras there is "2".
constexpr TLinhaConversao<TpcnIndicadorProcesso> TabIndicadorProcesso[] = {
    {ipSEFAZ, "0"}, {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"}, {ipSecexRFB, "3"}, {ipOutros, "9"}};

// Holds the same five values as the table above; a process added there needs a row here too.
constexpr TLinhaConversao<TpcnIndicadorProcesso> TabIndicadorProcessoDescricao[] = {
    {ipSEFAZ, "SEFAZ"},
    {ipJusticaFederal, "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "JUSTIÇA ESTADUAL"},
    {ipSecexRFB, "SECEX / RFB"},
    {ipOutros, "OUTROS"},
};

constexpr TLinhaConversao<TpcnECFModRef> TabECFModRef[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};

// There is no row for "4": the codes go from "3" to "5".
constexpr TLinhaConversao<TpcnTipoAutor> TabTipoAutor[] = {
    {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"}, {taRFB, "6"},
    {taOutros, "9"},
};

constexpr TLinhaConversao<TpcnIndOperacao> TabIndOperacao[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}};

}  // namespace

// A table named here is used in both directions, so a text repeated for two values could not be
// read back to both.
PCN_CONVERSAO_PAR(TipoNFe, TpcnTipoNFe, TabTipoNFe)
PCN_CONVERSAO_PAR(IndicadorPagamento, TpcnIndicadorPagamento, TabIndicadorPagamento)
PCN_CONVERSAO_PAR(DestinoOperacao, TpcnDestinoOperacao, TabDestinoOperacao)
PCN_CONVERSAO_PAR(ConsumidorFinal, TpcnConsumidorFinal, TabConsumidorFinal)
PCN_CONVERSAO_PAR(PresencaComprador, TpcnPresencaComprador, TabPresencaComprador)
PCN_CONVERSAO_PAR(FormaPagamento, TpcnFormaPagamento, TabFormaPagamento)
PCN_CONVERSAO_PAR(BandeiraCartao, TpcnBandeiraCartao, TabBandeiraCartao)
PCN_CONVERSAO_PAR(TpIntegra, TtpIntegra, TabTpIntegra)
PCN_CONVERSAO_PAR(TipoViaTransp, TpcnTipoViaTransp, TabTipoViaTransp)
PCN_CONVERSAO_PAR(TipoIntermedio, TpcnTipoIntermedio, TabTipoIntermedio)
PCN_CONVERSAO_PAR(IndicadorProcesso, TpcnIndicadorProcesso, TabIndicadorProcesso)
PCN_CONVERSAO_PAR(ECFModRef, TpcnECFModRef, TabECFModRef)
PCN_CONVERSAO_PAR(TipoAutor, TpcnTipoAutor, TabTipoAutor)
PCN_CONVERSAO_PAR(IndOperacao, TpcnIndOperacao, TabIndOperacao)

std::string IndicadorProcessoToDescricao(TpcnIndicadorProcesso Valor) {
    // Gives the label, not the code for the XML: ipOutros becomes "OUTROS" here and "9" in the
    // paired conversion.
    return ValorEnumToStr(Valor, TabIndicadorProcessoDescricao);
}
