/*
 * Maps the NF-e enumerations to the codes used in the documents and, for the two version types, to
 * numbers as well. Each enumeration has a constant table of value and text, and the conversion
 * functions at the end work from these tables, so a code is changed in its row and not in a
 * function. Versions have a second table with numbers, which must be kept in step with the text
 * table. No state is kept between calls.
 */
#include "fiscal/nfe/pcnConversaoNFe.h"

#include <cmath>

// Document codes of the NF-e: purpose, model, versions, vehicle, weapon, scale, freight, intermediary and the
// kind of concession act.

namespace nfe {

namespace {

constexpr TLinhaConversao<TpcnFinalidadeNFe> TabFinalidadeNFe[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}};

constexpr TLinhaConversao<TpcnModeloDF> TabModeloDF[] = {{moNFe, "55"}, {moNFCe, "65"}};

// The texts have two decimals and are not built from the numbers further down: ve310 is "3.10"
// here and 3.1 there.
constexpr TLinhaConversao<TpcnVersaoDF> TabVersaoDF[] = {
    {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}};

constexpr TLinhaConversao<TpcnVersaoQrCode> TabVersaoQrCode[] = {{veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}};

// Value and code are paired explicitly, so the order of the rows need not follow the codes; "0"
// stands last here.
constexpr TLinhaConversao<TpcnTipoOperacao> TabTipoOperacao[] = {
    {toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"}, {toOutros, "0"}};

constexpr TLinhaConversao<TpcnCondicaoVeiculo> TabCondicaoVeiculo[] = {
    {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};

constexpr TLinhaConversao<TpcnTipoArma> TabTipoArma[] = {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}};

constexpr TLinhaConversao<TpcnIndEscala> TabIndEscala[] = {{ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};

// The codes are not consecutive: "5" to "8" have no row, so a code cannot be computed from a
// position.
constexpr TLinhaConversao<TpcnModalidadeFrete> TabModalidadeFrete[] = {
    {mfContaEmitente, "0"},    {mfContaDestinatario, "1"},   {mfContaTerceiros, "2"},
    {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"},
};

constexpr TLinhaConversao<TAutorizacao> TabAutorizacao[] = {{taNaoPermite, "0"}, {taPermite, "1"}};

constexpr TLinhaConversao<TindIntermed> TabIndIntermed[] = {
    {iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}};

// Codes are text, and the leading zero of "08" is part of the code.
constexpr TLinhaConversao<TtpAto> TabTpAto[] = {
    {taNenhum, ""}, {taTermoAcordo, "08"}, {taRegimeEspecial, "10"}, {taAutorizacaoEspecifica, "12"}};

// Counterpart of the text rows for versions that are also handled as numbers.
template <class E>
struct TLinhaNumero {
    E Valor;
    double Numero;
};

// Each version holds from its number up to the next row's; the rows ascend.
constexpr TLinhaNumero<TpcnVersaoDF> TabVersaoDFNumero[] = {{ve200, 2.0}, {ve300, 3.0}, {ve310, 3.1}, {ve400, 4.0}};

constexpr TLinhaNumero<TpcnVersaoQrCode> TabVersaoQrCodeNumero[] = {{veqr000, 0.0}, {veqr100, 1.0}, {veqr200, 2.0}};

// The number of the value's row; 0 for an ordinal without one.
template <class E, size_t N>
double NumeroDoValor(const TLinhaNumero<E> (&Tabela)[N], E Valor) {
    // Searches by value, so this lookup does not depend on row order, unlike DblToVersaoDF.
    for (const auto& Linha : Tabela)
        if (Linha.Valor == Valor) return Linha.Numero;
    return 0.0;
}

}  // namespace

PCN_CONVERSAO_PAR(FinalidadeNFe, TpcnFinalidadeNFe, TabFinalidadeNFe)
PCN_CONVERSAO_PAR(ModeloDF, TpcnModeloDF, TabModeloDF)
PCN_CONVERSAO_PAR(TipoOperacao, TpcnTipoOperacao, TabTipoOperacao)
PCN_CONVERSAO_PAR(CondicaoVeiculo, TpcnCondicaoVeiculo, TabCondicaoVeiculo)
PCN_CONVERSAO_PAR(TipoArma, TpcnTipoArma, TabTipoArma)
PCN_CONVERSAO_PAR(IndEscala, TpcnIndEscala, TabIndEscala)
PCN_CONVERSAO_PAR(ModalidadeFrete, TpcnModalidadeFrete, TabModalidadeFrete)
PCN_CONVERSAO_PAR(Autorizacao, TAutorizacao, TabAutorizacao)
PCN_CONVERSAO_PAR(IndIntermed, TindIntermed, TabIndIntermed)
PCN_CONVERSAO_PAR(TpAto, TtpAto, TabTpAto)

std::string VersaoDFToStr(TpcnVersaoDF Valor) { return ValorEnumToStr(Valor, TabVersaoDF); }
std::string VersaoQrCodeToStr(TpcnVersaoQrCode Valor) { return ValorEnumToStr(Valor, TabVersaoQrCode); }

// Any value other than moNFCe gives "NFe".
std::string ModeloDFToNome(TpcnModeloDF Valor) { return Valor == moNFCe ? "NFCe" : "NFe"; }

double VersaoDFToDbl(TpcnVersaoDF Valor) { return NumeroDoValor(TabVersaoDFNumero, Valor); }
double VersaoQrCodeToDbl(TpcnVersaoQrCode Valor) { return NumeroDoValor(TabVersaoQrCodeNumero, Valor); }

// Rounds down to a known version and sets ok to true for every input. 3.05 gives ve300, 3.1 gives
// ve310 and 5.0 gives ve400; a number below 2.0 gives ve200.
TpcnVersaoDF DblToVersaoDF(bool& ok, double d) {
    ok = true;
    TpcnVersaoDF Resultado = TabVersaoDFNumero[0].Valor;
    // NaN gets the first version explicitly; it compares false with every row.
    if (std::isnan(d)) return Resultado;
    // The last row not above d wins, which is right only while the rows ascend. For 3.5 the result
    // moves from ve200 to ve300 to ve310 and stays there, as 4.0 is greater.
    for (const auto& Linha : TabVersaoDFNumero)
        if (d >= Linha.Numero) Resultado = Linha.Valor;
    return Resultado;
}

}  // namespace nfe
