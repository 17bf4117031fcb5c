/*
 * Translates between typed values and the short code texts of the fiscal layouts by scanning
 * constant tables. The macro lines near the end bind a table to a ToStr and StrTo pair, so adding
 * or changing a code is normally an edit to its table alone. Printed descriptions and the document
 * situation have separate one-way functions. States use their own row type and an exact
 * comparison, because their code is a number. The tables are compile-time constants and no call
 * changes shared state, so calls need no particular order.
 */
#include "fiscal/xml/pcnConversao.h"

// State codes and the document, emission and transport code tables.

namespace {

struct TLinhaUF {
    const char* Sigla;
    int cUF;
};

// Row order is visible to callers through SiglasUF. AP stands before AM and PR before PE, so
// sorting by abbreviation would change the list they receive.
constexpr TLinhaUF TabUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
};

// The first row doubles as the result for unknown text: "3" gives taProducao with ok = false, so a
// caller must test ok before using the value.
constexpr TLinhaConversao<TpcnTipoAmbiente> TabTipoAmbiente[] = {{taProducao, "1"}, {taHomologacao, "2"}};

// Each code is a single digit, one above the ordinal (teOffLine is ordinal 8, text "9").
// DigitoTipoEmissao depends on the one-digit form.
constexpr TLinhaConversao<TpcnTipoEmissao> TabTipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"},  {teDPEC, "4"},    {teFSDA, "5"},
    {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"},
};

constexpr TLinhaConversao<TpcnTipoImpressao> TabTipoImpressao[] = {
    {tiSemGeracao, "0"},   {tiRetrato, "1"}, {tiPaisagem, "2"},
    {tiSimplificado, "3"}, {tiNFCe, "4"},    {tiMsgEletronica, "5"},
};

constexpr TLinhaConversao<TpcnProcessoEmissao> TabProcessoEmissao[] = {
    {peAplicativoContribuinte, "0"},
    {peAvulsaFisco, "1"},
    {peAvulsaContribuinte, "2"},
    {peContribuinteAplicativoFisco, "3"},
};

// The code can't be computed from the ordinal: inNaoContribuinte is ordinal 2 but is written "9".
constexpr TLinhaConversao<TpcnindIEDest> TabIndIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};

// Ordinals and codes run opposite ways here: tiSim is ordinal 0 with text "1", tiNao is ordinal 1
// with text "0". Casting a bool to TIndicador would therefore invert it.
constexpr TLinhaConversao<TIndicador> TabIndicador[] = {{tiSim, "1"}, {tiNao, "0"}};

// The leading zero is part of the text. "1" does not match "01" and comes back as mdRodoviario
// with ok = false.
constexpr TLinhaConversao<TpcteModal> TabModal[] = {
    {mdRodoviario, "01"},  {mdAereo, "02"},      {mdAquaviario, "03"},
    {mdFerroviario, "04"}, {mdDutoviario, "05"}, {mdMultimodal, "06"},
};

// Used only from value to text, by ModalToDescricao.
constexpr TLinhaConversao<TpcteModal> TabModalDescricao[] = {
    {mdRodoviario, "RODOVIÁRIO"},   {mdAereo, "AÉREO"},           {mdAquaviario, "AQUAVIÁRIO"},
    {mdFerroviario, "FERROVIÁRIO"}, {mdDutoviario, "DUTOVIÁRIO"}, {mdMultimodal, "MULTIMODAL"},
};

constexpr TLinhaConversao<TpcteTipoRodado> TabTipoRodado[] = {
    {trNaoAplicavel, "00"}, {trTruck, "01"},      {trToco, "02"},   {trCavaloMecanico, "03"},
    {trVAN, "04"},          {trUtilitario, "05"}, {trOutros, "06"},
};

constexpr TLinhaConversao<TpcteTipoCarroceria> TabTipoCarroceria[] = {
    {tcNaoAplicavel, "00"}, {tcAberta, "01"},         {tcFechada, "02"},
    {tcGraneleira, "03"},   {tcPortaContainer, "04"}, {tcSider, "05"},
};

constexpr TLinhaConversao<TpcteProp> TabTpProp[] = {{tpTACAgregado, "0"}, {tpTACIndependente, "1"}, {tpOutros, "2"}};

// The codes have a gap: ordinals 0 and 1 are written "01" and "04".
constexpr TLinhaConversao<TpcteModeloNF> TabModeloNF[] = {{moNF011AAvulsa, "01"}, {moNFProdutor, "04"}};

constexpr TLinhaConversao<TUnidMed> TabUnidMed[] = {
    {uM3, "00"}, {uKG, "01"}, {uTON, "02"}, {uUNIDADE, "03"}, {uLITROS, "04"}, {uMMBTU, "05"},
};

constexpr TLinhaConversao<TUnidMed> TabUnidMedDescricao[] = {
    {uM3, "M3"}, {uKG, "KG"}, {uTON, "TON"}, {uUNIDADE, "UND"}, {uLITROS, "LT"}, {uMMBTU, "MMBTU"},
};

constexpr TLinhaConversao<TpcnUnidTransp> TabUnidTransp[] = {
    {utRodoTracao, "1"}, {utRodoReboque, "2"}, {utNavio, "3"},  {utBalsa, "4"},
    {utAeronave, "5"},   {utVagao, "6"},       {utOutros, "7"},
};

constexpr TLinhaConversao<TpcnUnidCarga> TabUnidCarga[] = {
    {ucContainer, "1"}, {ucULD, "2"}, {ucPallet, "3"}, {ucOutros, "4"}};

constexpr TLinhaConversao<TTipoNavegacao> TabTipoNavegacao[] = {{tnInterior, "0"}, {tnCabotagem, "1"}};

// Used only for reading. Unknown text yields snAutorizado, the first row, so ignoring ok would
// make an unrecognised situation look authorized.
constexpr TLinhaConversao<TSituacaoDFe> TabSituacaoDFe[] = {
    {snAutorizado, "1"}, {snDenegado, "2"}, {snCancelado, "3"}, {snEncerrado, "4"}};

}  // namespace

int SiglaUFToCUF(std::string_view uf) {
    for (const auto& Linha : TabUF)
        if (uf == Linha.Sigla) return Linha.cUF;
    // No row holds -1, and CUFToSiglaUF turns it into the empty text, so a failed lookup stays
    // recognisable when passed on.
    return -1;
}

std::string CUFToSiglaUF(int cUF) {
    for (const auto& Linha : TabUF)
        if (cUF == Linha.cUF) return Linha.Sigla;
    return "";
}

// Builds a new vector on each call, so the caller may reorder or change its copy freely.
std::vector<std::string> SiglasUF() {
    std::vector<std::string> siglas;
    for (const auto& Linha : TabUF) siglas.push_back(Linha.Sigla);
    return siglas;
}

// The first argument is pasted into both function names and must match the declarations in the
// header.
PCN_CONVERSAO_PAR(TipoAmbiente, TpcnTipoAmbiente, TabTipoAmbiente)
PCN_CONVERSAO_PAR(TipoEmissao, TpcnTipoEmissao, TabTipoEmissao)
PCN_CONVERSAO_PAR(TipoImpressao, TpcnTipoImpressao, TabTipoImpressao)
PCN_CONVERSAO_PAR(ProcessoEmissao, TpcnProcessoEmissao, TabProcessoEmissao)
PCN_CONVERSAO_PAR(IndIEDest, TpcnindIEDest, TabIndIEDest)
PCN_CONVERSAO_PAR(Indicador, TIndicador, TabIndicador)
PCN_CONVERSAO_PAR(Modal, TpcteModal, TabModal)
PCN_CONVERSAO_PAR(TipoRodado, TpcteTipoRodado, TabTipoRodado)
PCN_CONVERSAO_PAR(TipoCarroceria, TpcteTipoCarroceria, TabTipoCarroceria)
PCN_CONVERSAO_PAR(TpProp, TpcteProp, TabTpProp)
PCN_CONVERSAO_PAR(ModeloNF, TpcteModeloNF, TabModeloNF)
PCN_CONVERSAO_PAR(UnidMed, TUnidMed, TabUnidMed)
PCN_CONVERSAO_PAR(UnidTransp, TpcnUnidTransp, TabUnidTransp)
PCN_CONVERSAO_PAR(UnidCarga, TpcnUnidCarga, TabUnidCarga)
PCN_CONVERSAO_PAR(TipoNavegacao, TTipoNavegacao, TabTipoNavegacao)

std::string ModalToDescricao(TpcteModal Valor) { return ValorEnumToStr(Valor, TabModalDescricao); }

// The empty text can stand for a missing row because no row in the table has an empty description.
// Ordinal 255, for example, ends up as the fallback text.
std::string UnidMedToDescricao(TUnidMed Valor) {
    std::string Descricao = ValorEnumToStr(Valor, TabUnidMedDescricao);
    return Descricao.empty() ? "NÃO DEFINIDO" : Descricao;
}

TSituacaoDFe StrToSituacaoDFe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabSituacaoDFe); }

// Goes through the code text instead of the ordinal: teFSDA has ordinal 4, its text is "5", and
// '5' - '0' gives 5. Ordinal 255 has no text, fails the length test and gives 0, which no emission
// type uses as its code.
int DigitoTipoEmissao(TpcnTipoEmissao Valor) {
    const std::string codigo = TipoEmissaoToStr(Valor);
    return codigo.size() == 1 && codigo[0] >= '0' && codigo[0] <= '9' ? codigo[0] - '0' : 0;
}
