/*
 * Converts CT-e document enumerations to their layout codes and back by looking them up in
 * constant tables of value and text. One PCN_CONVERSAO_PAR line per code table produces the two
 * directions, so a code is changed in its table alone. The functions written out by hand cover
 * what a plain pair can't: names with a default, numeric versions, the version of a modal group
 * and the descriptions. Row order matters, because the first row of a code table is what an
 * unknown text turns into.
 */
#include "fiscal/cte/pcteConversaoCTe.h"

// Document codes of the CT-e: model, version, payment, kind of document and service, payer, delivery window,
// other documents, charter and tax regime.

namespace cte {

namespace {

// Codes in ascending order; the first row stays moCTe, the fallback for an unknown code.
constexpr TLinhaConversao<TModeloCTe> TabModeloCTe[] = {{moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}};

// Model names used as document roots and service names; every other ordinal reads as the CT-e.
constexpr TLinhaConversao<TModeloCTe> TabModeloCTeNome[] = {{moCTeOS, "CTeOS"}, {moGTVe, "GTVe"}};

// With ve200 first, a text such as "4.00" comes back as ve200 with ok false, so callers must look
// at ok before relying on the version.
constexpr TLinhaConversao<TVersaoCTe> TabVersaoCTe[] = {{ve200, "2.00"}, {ve300, "3.00"}};

struct TLinhaVersaoNumero {
    TVersaoCTe Valor;
    double Numero;
};

// Keeps the same first row as TabVersaoCTe, so the numeric and the text conversion fall back to
// the same version.
constexpr TLinhaVersaoNumero TabVersaoCTeNumero[] = {{ve200, 2.0}, {ve300, 3.0}};

constexpr TLinhaConversao<TpcteFormaPagamento> TabFormaPagamento[] = {{fpPago, "0"}, {fpAPagar, "1"}, {fpOutros, "2"}};

constexpr TLinhaConversao<TpcteFormaPagamento> TabFormaPagamentoDescricao[] = {
    {fpPago, "PAGO"}, {fpAPagar, "A PAGAR"}, {fpOutros, "OUTROS"}};

constexpr TLinhaConversao<TpcteTipoCTe> TabTipoCTe[] = {
    {tcNormal, "0"}, {tcComplemento, "1"}, {tcAnulacao, "2"}, {tcSubstituto, "3"}, {tcGTVe, "4"}};

constexpr TLinhaConversao<TpcteTipoCTe> TabTipoCTeDescricao[] = {
    {tcNormal, "NORMAL"}, {tcComplemento, "COMPLEMENTO"}, {tcAnulacao, "ANULAÇÃO"}, {tcSubstituto, "SUBSTITUTO"},
    {tcGTVe, "GTVe"},
};

// Ordinal and code part ways after tsMultimodal: tsTranspPessoas has ordinal 5 but code "6". A
// cast of the ordinal therefore can't replace the lookup.
constexpr TLinhaConversao<TpcteTipoServico> TabTipoServico[] = {
    {tsNormal, "0"},        {tsSubcontratacao, "1"}, {tsRedespacho, "2"},
    {tsIntermediario, "3"}, {tsMultimodal, "4"},     {tsTranspPessoas, "6"},
    {tsTranspValores, "7"}, {tsExcessoBagagem, "8"}, {tsGTV, "9"},
};

constexpr TLinhaConversao<TpcteTipoServico> TabTipoServicoDescricao[] = {
    {tsNormal, "NORMAL"},
    {tsSubcontratacao, "SUBCONTRATAÇÃO"},
    {tsRedespacho, "REDESPACHO"},
    {tsIntermediario, "REDESP. INTERMEDIÁRIO"},
    {tsMultimodal, "VINC. A MULTIMODAL"},
    {tsTranspPessoas, "TRANSP. PESSOAS"},
    {tsTranspValores, "TRANSP. VALORES"},
    {tsExcessoBagagem, "EXCESSO BAGAGEM"},
    {tsGTV, "GTV"},
};

// Here yes is "0" and no is "1", the reverse of TabLotacao, so the two tables can't be swapped or
// merged.
constexpr TLinhaConversao<TpcteRetira> TabRetira[] = {{rtSim, "0"}, {rtNao, "1"}};

constexpr TLinhaConversao<TpcteTomador> TabTomador[] = {
    {tmRemetente, "0"}, {tmExpedidor, "1"}, {tmRecebedor, "2"}, {tmDestinatario, "3"}, {tmOutros, "4"}};

constexpr TLinhaConversao<TpcteTomador> TabTomadorDescricao[] = {
    {tmRemetente, "REMETENTE"},       {tmExpedidor, "EXPEDIDOR"}, {tmRecebedor, "RECEBEDOR"},
    {tmDestinatario, "DESTINATARIO"}, {tmOutros, "OUTROS"},
};

constexpr TLinhaConversao<TpcteLotacao> TabLotacao[] = {{ltNao, "0"}, {ltSim, "1"}};

// An unknown code falls back to tdSemData, the first row, and not to tdNaoInformado, which is
// reached only through "N" or "n".
constexpr TLinhaConversao<TpcteTipoDataPeriodo> TabTipoDataPeriodo[] = {
    {tdSemData, "0"},     {tdNaData, "1"},    {tdAteData, "2"},
    {tdApartirData, "3"}, {tdNoPeriodo, "4"}, {tdNaoInformado, "N"},
};

constexpr TLinhaConversao<TpcteTipoHorarioIntervalo> TabTipoHorarioIntervalo[] = {
    {thSemHorario, "0"},     {thNoHorario, "1"},   {thAteHorario, "2"},
    {thApartirHorario, "3"}, {thNoIntervalo, "4"}, {thNaoInformado, "N"},
};

// The codes are sparse and two characters wide: "65" gives tdNFCe, while "55" has no row and gives
// tdDeclaracao with ok false.
constexpr TLinhaConversao<TpcteTipoDocumento> TabTipoDocumento[] = {
    {tdDeclaracao, "00"}, {tdDutoviario, "10"}, {tdCFeSAT, "59"}, {tdNFCe, "65"}, {tdOutros, "99"}};

constexpr TLinhaConversao<TpcteTipoDocumentoAnterior> TabTipoDocumentoAnterior[] = {
    {daCTRC, "00"}, {daCTAC, "01"}, {daACT, "02"},  {daNF7, "03"}, {daNF27, "04"},
    {daCAN, "05"},  {daCTMC, "06"}, {daATRE, "07"}, {daDTA, "08"}, {daCAI, "09"},
    {daCCPI, "10"}, {daCA, "11"},   {daTIF, "12"},  {daBL, "13"},  {daOutros, "99"},
};

// The empty text and an unknown code such as "3" both give tfNenhum; only ok, true for the first
// and false for the second, tells them apart.
constexpr TLinhaConversao<TtpFretamento> TabFretamento[] = {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}};

constexpr TLinhaConversao<TCRT> TabCRT[] = {
    {crtNenhum, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"}, {crtRegimeNormal, "3"}};

}  // namespace

// The first argument is the stem of both function names: ModeloCTe yields ModeloCTeToStr and
// StrToModeloCTe, which must match the header's declarations. A new enumeration needs its table
// above and a line here.
PCN_CONVERSAO_PAR(ModeloCTe, TModeloCTe, TabModeloCTe)
PCN_CONVERSAO_PAR(VersaoCTe, TVersaoCTe, TabVersaoCTe)
PCN_CONVERSAO_PAR(FormaPagamentoCTe, TpcteFormaPagamento, TabFormaPagamento)
PCN_CONVERSAO_PAR(TipoCTe, TpcteTipoCTe, TabTipoCTe)
PCN_CONVERSAO_PAR(TipoServicoCTe, TpcteTipoServico, TabTipoServico)
PCN_CONVERSAO_PAR(RetiraCTe, TpcteRetira, TabRetira)
PCN_CONVERSAO_PAR(TomadorCTe, TpcteTomador, TabTomador)
PCN_CONVERSAO_PAR(LotacaoCTe, TpcteLotacao, TabLotacao)
PCN_CONVERSAO_PAR(TipoDataPeriodoCTe, TpcteTipoDataPeriodo, TabTipoDataPeriodo)
PCN_CONVERSAO_PAR(TipoHorarioIntervaloCTe, TpcteTipoHorarioIntervalo, TabTipoHorarioIntervalo)
PCN_CONVERSAO_PAR(TipoDocumentoCTe, TpcteTipoDocumento, TabTipoDocumento)
PCN_CONVERSAO_PAR(TipoDocumentoAnteriorCTe, TpcteTipoDocumentoAnterior, TabTipoDocumentoAnterior)
PCN_CONVERSAO_PAR(FretamentoCTe, TtpFretamento, TabFretamento)
PCN_CONVERSAO_PAR(CRTCTe, TCRT, TabCRT)

std::string ModeloCTeToNome(TModeloCTe Valor) {
    // moCTe has no row in the name table, so its lookup comes back empty and the default "CTe"
    // takes over, as it does for an ordinal outside the enumeration.
    std::string Nome = ValorEnumToStr(Valor, TabModeloCTeNome);
    return Nome.empty() ? "CTe" : Nome;
}

// The comparison is exact, which works because 2.0 and 3.0 have exact double representations. A
// value that is merely close, such as 3.0001, matches no row and ends as ve200 with ok false.
TVersaoCTe DblToVersaoCTe(bool& ok, double d) {
    for (const auto& Linha : TabVersaoCTeNumero)
        if (Linha.Numero == d) {
            ok = true;
            return Linha.Valor;
        }
    ok = false;
    return TabVersaoCTeNumero[0].Valor;
}

// Both enumerators have a row, so 0.0 is left for foreign ordinals; passed back to DblToVersaoCTe,
// it gives ok false.
double VersaoCTeToDbl(TVersaoCTe Valor) {
    for (const auto& Linha : TabVersaoCTeNumero)
        if (Linha.Valor == Valor) return Linha.Numero;
    return 0.0;
}

// The modal's code is used only to test that the modal is known and never reaches the result:
// ve300 with a known modal gives "3.00".
std::string VersaoModalCTeToStr(TVersaoCTe Versao, TpcteModal Modal) {
    // Every modal group of a layout carries the layout's own version.
    if (ModalToStr(Modal).empty()) return "";
    return VersaoCTeToStr(Versao);
}

std::string FormaPagamentoCTeToDescricao(TpcteFormaPagamento Valor) {
    return ValorEnumToStr(Valor, TabFormaPagamentoDescricao);
}
std::string TipoCTeToDescricao(TpcteTipoCTe Valor) { return ValorEnumToStr(Valor, TabTipoCTeDescricao); }
std::string TipoServicoCTeToDescricao(TpcteTipoServico Valor) { return ValorEnumToStr(Valor, TabTipoServicoDescricao); }
std::string TomadorCTeToDescricao(TpcteTomador Valor) { return ValorEnumToStr(Valor, TabTomadorDescricao); }

}  // namespace cte
