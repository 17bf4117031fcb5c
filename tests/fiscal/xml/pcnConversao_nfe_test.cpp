/*
 * Checks the NF-e conversions between enumerations and the codes written in the XML. The first
 * test hands each pair of functions to ConfereTabela together with the full list of values and
 * codes, so a new enumerator needs its row here as well as in the converter. The second looks at
 * single readings through Ler, which gives the ordinal and the ok flag as a pair, and covers empty
 * texts, lower case and unknown codes. The last one covers the printed descriptions, which are
 * separate from the codes.
 */
#include "fiscal/xml/pcnConversao.h"

#include <gtest/gtest.h>

#include "fiscal/xml/ConversaoTeste.h"

namespace pcn_conversao_nfe_test {

TEST(ConversaoNFe, EveryTableMatchesTheLayout) {
    // The codes are compared as text, and in many tables they do not equal the ordinals, so a cast
    // from the number in the XML cannot replace the converter.
    ConfereTabela<TpcnTipoNFe>("TipoNFe", TipoNFeToStr, StrToTipoNFe, {{tnEntrada, "0"}, {tnSaida, "1"}});
    // ipNenhum is written as an empty text, and reading an empty text gives ipNenhum back as a
    // success, not as an unknown code.
    ConfereTabela<TpcnIndicadorPagamento>("IndicadorPagamento", IndicadorPagamentoToStr, StrToIndicadorPagamento,
                                          {{ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}});
    ConfereTabela<TpcnDestinoOperacao>("DestinoOperacao", DestinoOperacaoToStr, StrToDestinoOperacao,
                                       {{doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}});
    ConfereTabela<TpcnConsumidorFinal>("ConsumidorFinal", ConsumidorFinalToStr, StrToConsumidorFinal,
                                       {{cfNao, "0"}, {cfConsumidorFinal, "1"}});
    // The codes jump from 5 to 9, so pcOutros has ordinal 6 if the enumeration follows this order,
    // but is written as 9.
    ConfereTabela<TpcnPresencaComprador>("PresencaComprador", PresencaCompradorToStr, StrToPresencaComprador,
                                         {{pcNao, "0"},
                                          {pcPresencial, "1"},
                                          {pcInternet, "2"},
                                          {pcTeleatendimento, "3"},
                                          {pcEntregaDomicilio, "4"},
                                          {pcPresencialForaEstabelecimento, "5"},
                                          {pcOutros, "9"}});
    // Codes always have two digits and leave gaps, from 05 to 10 and from 19 to 90. The leading
    // zero is part of the code.
    ConfereTabela<TpcnFormaPagamento>("FormaPagamento", FormaPagamentoToStr, StrToFormaPagamento,
                                      {{fpDinheiro, "01"},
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
                                       {fpOutro, "99"}});
    // The last row has no enumerator of its own: OrdinalVazio is cast to the type to stand for a
    // card brand left empty. Code using this type must allow for a value outside the named brands.
    ConfereTabela<TpcnBandeiraCartao>("BandeiraCartao", BandeiraCartaoToStr, StrToBandeiraCartao,
                                      {{bcVisa, "01"},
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
                                       {TpcnBandeiraCartao(OrdinalVazio), ""}});
    // Here the empty case has a named value, unlike the card brands, which borrow OrdinalVazio for
    // it.
    ConfereTabela<TtpIntegra>("TpIntegra", TpIntegraToStr, StrToTpIntegra,
                              {{tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}});
    // These codes have no leading zero, so their length varies between one and two characters,
    // unlike the payment tables above.
    ConfereTabela<TpcnTipoViaTransp>("TipoViaTransp", TipoViaTranspToStr, StrToTipoViaTransp,
                                     {{tvMaritima, "1"},
                                      {tvFluvial, "2"},
                                      {tvLacustre, "3"},
                                      {tvAerea, "4"},
                                      {tvPostal, "5"},
                                      {tvFerroviaria, "6"},
                                      {tvRodoviaria, "7"},
                                      {tvConduto, "8"},
                                      {tvMeiosProprios, "9"},
                                      {tvEntradaSaidaFicta, "10"},
                                      {tvCourier, "11"},
                                      {tvEmMaos, "12"},
                                      {tvPorReboque, "13"}});
    ConfereTabela<TpcnTipoIntermedio>("TipoIntermedio", TipoIntermedioToStr, StrToTipoIntermedio,
                                      {{tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}});
    ConfereTabela<TpcnIndicadorProcesso>(
        "IndicadorProcesso", IndicadorProcessoToStr, StrToIndicadorProcesso,
        {{ipSEFAZ, "0"}, {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"}, {ipSecexRFB, "3"}, {ipOutros, "9"}});
    // The codes hold letters, so they cannot be treated as numbers, and the empty text is a valid
    // entry of its own.
    ConfereTabela<TpcnECFModRef>("ECFModRef", ECFModRefToStr, StrToECFModRef,
                                 {{ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}});
    // Code 4 is not in use here; the next test makes sure that reading it fails instead of giving
    // a neighbour.
    ConfereTabela<TpcnTipoAutor>("TipoAutor", TipoAutorToStr, StrToTipoAutor,
                                 {{taEmpresaEmitente, "1"},
                                  {taEmpresaDestinataria, "2"},
                                  {taEmpresa, "3"},
                                  {taFisco, "5"},
                                  {taRFB, "6"},
                                  {taOutros, "9"}});
    ConfereTabela<TpcnIndOperacao>("IndOperacao", IndOperacaoToStr, StrToIndOperacao,
                                   {{ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}});
}

TEST(ConversaoNFe, EdgeCasesOfTheOperationTables) {
    // A code that is not found still gives a usable looking value, the first row of its table,
    // with ok false. Reading payment form 6 gives fpDinheiro, so a caller that ignores ok would
    // record cash. Empty texts succeed only where the table has an empty row, and 2d is read as 2D
    // because case is ignored.
    struct {
        const char* Nome;
        // The enumerators convert to int here, so cases from different enumerations can share one
        // table.
        std::pair<int, bool> Obtido, Esperado;
    } Casos[] = {
        {"TipoNFe 1", Ler(StrToTipoNFe, "1"), {tnSaida, true}},
        {"TipoNFe 2", Ler(StrToTipoNFe, "2", true), {tnEntrada, false}},
        {"Bandeira vazio", Ler(StrToBandeiraCartao, ""), {OrdinalVazio, true}},
        {"Bandeira 28", Ler(StrToBandeiraCartao, "28", true), {bcVisa, false}},
        {"FormaPagamento 6", Ler(StrToFormaPagamento, "6", true), {fpDinheiro, false}},
        {"ECFModRef 2d", Ler(StrToECFModRef, "2d"), {ECFModRef2D, true}},
        {"ECFModRef 2b", Ler(StrToECFModRef, "2b"), {ECFModRef2B, true}},
        {"IndicadorPagamento vazio", Ler(StrToIndicadorPagamento, ""), {ipNenhum, true}},
        {"TipoAutor 4", Ler(StrToTipoAutor, "4", true), {taEmpresaEmitente, false}},
    };
    for (const auto& c : Casos) EXPECT_EQ(c.Obtido, c.Esperado) << c.Nome;
    // Writing the empty brand must give an empty text, the reverse of the reading case above.
    EXPECT_EQ(BandeiraCartaoToStr(TpcnBandeiraCartao(OrdinalVazio)), "");
}

TEST(ConversaoNFe, ProcessDescriptions) {
    // The descriptions are compared byte for byte, so the accents and the spaces around the slash
    // count. A value without a description, such as 5, gives an empty text and no error.
    struct {
        TpcnIndicadorProcesso Valor;
        const char* Descricao;
    } Casos[] = {
        {ipSEFAZ, "SEFAZ"},
        {ipJusticaFederal, "JUSTIÇA FEDERAL"},
        {ipJusticaEstadual, "JUSTIÇA ESTADUAL"},
        {ipSecexRFB, "SECEX / RFB"},
        {ipOutros, "OUTROS"},
        {TpcnIndicadorProcesso(5), ""},
    };
    for (const auto& c : Casos) EXPECT_EQ(IndicadorProcessoToDescricao(c.Valor), c.Descricao);
}

}  // namespace pcn_conversao_nfe_test
