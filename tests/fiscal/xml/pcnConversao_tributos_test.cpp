/*
 * Checks the conversions between the tax enumerations and the short texts that stand for them, in
 * both directions. The ICMS situation and CSOSN codes get tables of their own, because they also
 * map to a layout item and to a description or a group; the other enumerations are handed to
 * ConfereTabela as value and text pairs. Texts outside the tables are read one by one, where the
 * ok flag matters as much as the value. The tests share no state, so they can run in any order.
 */
#include "fiscal/xml/pcnConversao.h"

#include <gtest/gtest.h>

#include "fiscal/xml/ConversaoTeste.h"

namespace pcn_conversao_tributos_test {

namespace {
// Ordinal used for "nothing informed" in enumerations that have no empty member of their own. Cast
// to the enumeration it is written as "", and reading "" gives it back with ok true, as the BaseST
// and Desoneracao rows further down show.
constexpr auto Vazio = OrdinalVazio;
}

// The written text is not a key: cst90, cstICMSOutraUF and cstPart90 are all written "90". The
// layout item separates the first from the third ("12" against "10a"), and the description is
// different in each row.
TEST(ConversaoCSTIcms, EveryValueTowardTextLayoutItemAndDescription) {
    struct {
        TpcnCSTIcms Valor;
        const char* Texto;
        // Empty where the value has no layout item, which holds for cstVazio, cst45,
        // cstICMSOutraUF and cstICMSSN. Values may share one: cst40, cst41 and cst50 all give
        // "06".
        const char* IdLayout;
        const char* Descricao;
    } Linhas[] = {
        {cstVazio, "", "", "VAZIO"},
        {cst00, "00", "02", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
        {cst10, "10", "03", "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst20, "20", "04", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
        {cst30, "30", "05", "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst40, "40", "06", "40 - ICMS ISENÇÃO"},
        {cst41, "41", "06", "41 - ICMS NÃO TRIBUTADO"},
        {cst45, "45", "", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
        {cst50, "50", "06", "50 - ICMS SUSPENSÃO"},
        {cst51, "51", "07", "51 - ICMS DIFERIDO"},
        {cst60, "60", "08", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
        {cst70, "70", "09", "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
        {cst80, "80", "10", "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
        {cst81, "81", "11", "81 - ICMS DEVIDO À OUTRA UF"},
        {cst90, "90", "12", "90 - ICMS OUTROS"},
        {cstICMSOutraUF, "90", "", "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
        {cstICMSSN, "SN", "", "90 - SIMPLES NACIONAL"},
        {cstPart10, "10", "10a", "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
        {cstPart90, "90", "10a", "90 - OUTROS - PARTILHA"},
        {cstRep41, "41", "10b", "41 - NÃO TRIBUTADO - REPASSE"},
        {cstRep60, "60", "10b", "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
    };
    // The description labels a failure because the text repeats between rows and could not tell
    // which one broke.
    for (const auto& l : Linhas) {
        EXPECT_EQ(CSTIcmsToStr(l.Valor), l.Texto) << l.Descricao;
        EXPECT_EQ(CSTIcmsToIdLayout(l.Valor), l.IdLayout) << l.Descricao;
        EXPECT_EQ(CSTIcmsToDescricao(l.Valor), l.Descricao);
    }
    // A cast can carry an ordinal that has no row in the table, and the writers must answer it
    // with an empty string.
    EXPECT_EQ(CSTIcmsToStr(TpcnCSTIcms(21)), "");
    // Vazio is not cstVazio here: the member is described as "VAZIO", while the bare ordinal has
    // no description at all.
    EXPECT_EQ(CSTIcmsToDescricao(TpcnCSTIcms(Vazio)), "");
}

// Since "90" already belongs to cst90, the variants need spellings of their own when read: "91"
// for cstICMSOutraUF, and a PART or REP suffix for the shared and passed-on cases. Letter case
// does not matter ("10part", "90Part", "sn"), but an inner blank does: "10 part" is refused.
TEST(ConversaoCSTIcms, ReadingGivesEachVariantItsOwnText) {
    struct {
        const char* Texto;
        TpcnCSTIcms Valor;
        // Needed beside the value because cstVazio is both the reading of "" (ok true) and the
        // fallback for an unknown text such as "99" (ok false).
        bool ok;
    } Casos[] = {
        {"90", cst90, true},         {"91", cstICMSOutraUF, true}, {"10PART", cstPart10, true},
        {"10part", cstPart10, true}, {"90Part", cstPart90, true},  {"41rep", cstRep41, true},
        {"60REP", cstRep60, true},   {"sn", cstICMSSN, true},      {"", cstVazio, true},
        {"00", cst00, true},         {"45", cst45, true},          {"81", cst81, true},
        {"99", cstVazio, false},     {"0", cstVazio, false},       {"10 part", cstVazio, false},
    };
    for (const auto& c : Casos) {
        // Starts as the opposite of the expected flag, so a reader that left it untouched would
        // fail in either direction.
        bool ok = !c.ok;
        EXPECT_EQ(StrToCSTIcms(ok, c.Texto), c.Valor) << c.Texto;
        EXPECT_EQ(ok, c.ok) << c.Texto;
    }
    // A variant written and read back comes back as its base situation.
    for (auto [Variante, Base] : {std::pair{cstICMSOutraUF, cst90}, {cstRep60, cst60}, {cstPart10, cst10}}) {
        // Starts false because each of these reads must succeed and set it.
        bool ok = false;
        // Writing loses the variant: cstRep60 is written "60", and "60" reads as cst60. Getting
        // cstRep60 back takes the text "60REP", so code that stores the written text must keep the
        // variant elsewhere.
        EXPECT_EQ(StrToCSTIcms(ok, CSTIcmsToStr(Variante)), Base);
        EXPECT_TRUE(ok);
    }
}

// First the texts in both directions, then the two mappings that go one way only: the XML group
// that carries the code and the layout item of that group.
TEST(ConversaoCSOSN, TableGroupAndLayoutItem) {
    // The arguments are a name, the writer, the reader and the expected pairs. The name and both
    // functions have to belong to the enumeration given as template argument.
    ConfereTabela<TpcnCSOSNIcms>("CSOSNIcms", CSOSNIcmsToStr, StrToCSOSNIcms,
                                 {{csosnVazio, ""},
                                  {csosn101, "101"},
                                  {csosn102, "102"},
                                  {csosn103, "103"},
                                  {csosn201, "201"},
                                  {csosn202, "202"},
                                  {csosn203, "203"},
                                  {csosn300, "300"},
                                  {csosn400, "400"},
                                  {csosn500, "500"},
                                  {csosn900, "900"}});
    struct {
        TpcnCSOSNIcms Valor;
        // Several codes are written inside the group of another one: 103, 300 and 400 use group
        // 102, and 203 uses group 202. The layout item follows the group, so those rows repeat
        // "10d" and "10f".
        const char* Grupo;
        const char* IdLayout;
    } Linhas[] = {
        {csosnVazio, "", ""},     {csosn101, "101", "10c"}, {csosn102, "102", "10d"}, {csosn103, "102", "10d"},
        {csosn300, "102", "10d"}, {csosn400, "102", "10d"}, {csosn201, "201", "10e"}, {csosn202, "202", "10f"},
        {csosn203, "202", "10f"}, {csosn500, "500", "10g"}, {csosn900, "900", "10h"},
    };
    // The ordinal labels a failure, as a group cannot: "102" appears in four rows.
    for (const auto& l : Linhas) {
        EXPECT_EQ(CSOSNIcmsToGrupoSN(l.Valor), l.Grupo) << static_cast<int>(l.Valor);
        EXPECT_EQ(CSOSNIcmsToIdLayout(l.Valor), l.IdLayout) << static_cast<int>(l.Valor);
    }
}

// An enumeration gets a "" row only where an absent value is legal. Those without a member for it
// use the Vazio cast; the IPI, PIS, COFINS and IndISS tables, among others, have no such row. A
// new code needs its pair here as well as in the conversion.
TEST(ConversaoTributos, EveryTableMatchesTheLayout) {
    // "0" is a real origin, so an origin that was not informed needs its own member, oeVazio,
    // instead of sharing the first one.
    ConfereTabela<TpcnOrigemMercadoria>("OrigemMercadoria", OrigemMercadoriaToStr, StrToOrigemMercadoria,
                                        {{oeNacional, "0"},
                                         {oeEstrangeiraImportacaoDireta, "1"},
                                         {oeEstrangeiraAdquiridaBrasil, "2"},
                                         {oeNacionalConteudoImportacaoSuperior40, "3"},
                                         {oeNacionalProcessosBasicos, "4"},
                                         {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
                                         {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
                                         {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
                                         {oeNacionalConteudoImportacaoSuperior70, "8"},
                                         {oeReservadoParaUsoFuturo, "9"},
                                         {oeVazio, ""}});
    ConfereTabela<TpcnDeterminacaoBaseIcms>("DeterminacaoBaseIcms", DeterminacaoBaseIcmsToStr,
                                            StrToDeterminacaoBaseIcms,
                                            {{dbiMargemValorAgregado, "0"},
                                             {dbiPauta, "1"},
                                             {dbiPrecoTabelado, "2"},
                                             {dbiValorOperacao, "3"},
                                             {dbiNenhum, ""}});
    ConfereTabela<TpcnDeterminacaoBaseIcmsST>("DeterminacaoBaseIcmsST", DeterminacaoBaseIcmsSTToStr,
                                              StrToDeterminacaoBaseIcmsST,
                                              {{dbisPrecoTabelado, "0"},
                                               {dbisListaNegativa, "1"},
                                               {dbisListaPositiva, "2"},
                                               {dbisListaNeutra, "3"},
                                               {dbisMargemValorAgregado, "4"},
                                               {dbisPauta, "5"},
                                               {dbisValordaOperacao, "6"},
                                               {TpcnDeterminacaoBaseIcmsST(Vazio), ""}});
    // The codes leave gaps: the thirteenth row is "16" and the next is "90". A text therefore
    // cannot be computed from a position, and "13" has to be refused although it lies between
    // valid codes.
    ConfereTabela<TpcnMotivoDesoneracaoICMS>("MotivoDesoneracaoICMS", MotivoDesoneracaoICMSToStr,
                                             StrToMotivoDesoneracaoICMS,
                                             {{mdiTaxi, "1"},
                                              {mdiDeficienteFisico, "2"},
                                              {mdiProdutorAgropecuario, "3"},
                                              {mdiFrotistaLocadora, "4"},
                                              {mdiDiplomaticoConsular, "5"},
                                              {mdiAmazoniaLivreComercio, "6"},
                                              {mdiSuframa, "7"},
                                              {mdiVendaOrgaosPublicos, "8"},
                                              {mdiOutros, "9"},
                                              {mdiDeficienteCondutor, "10"},
                                              {mdiDeficienteNaoCondutor, "11"},
                                              {mdiOrgaoFomento, "12"},
                                              {mdiOlimpiadaRio2016, "16"},
                                              {mdiSolicitadoFisco, "90"},
                                              {TpcnMotivoDesoneracaoICMS(Vazio), ""}});
    // The rows do not run in code order: 00, 49, 50 and 99 come before 01. Do not derive a code
    // from its place in this list.
    ConfereTabela<TpcnCstIpi>("CstIpi", CstIpiToStr, StrToCstIpi,
                              {{ipi00, "00"},
                               {ipi49, "49"},
                               {ipi50, "50"},
                               {ipi99, "99"},
                               {ipi01, "01"},
                               {ipi02, "02"},
                               {ipi03, "03"},
                               {ipi04, "04"},
                               {ipi05, "05"},
                               {ipi51, "51"},
                               {ipi52, "52"},
                               {ipi53, "53"},
                               {ipi54, "54"},
                               {ipi55, "55"}});
    // Both digits are part of the code, so "01" is valid while "1" is refused. The list has jumps,
    // for instance from 09 to 49 and from 75 to 98.
    ConfereTabela<TpcnCstPis>(
        "CstPis", CstPisToStr, StrToCstPis,
        {{pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"},
         {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
         {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"},
         {pis64, "64"}, {pis65, "65"}, {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
         {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"}});
    // The same codes as for PIS, but in a separate enumeration with its own pair of functions, so
    // a code added to one table does not reach the other.
    ConfereTabela<TpcnCstCofins>(
        "CstCofins", CstCofinsToStr, StrToCstCofins,
        {{cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"},
         {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
         {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"},
         {cof64, "64"}, {cof65, "65"}, {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
         {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"}});
    // crtRegimeNormal stands twice on purpose: both "" and "3" are read as it, but it is written
    // as "3" only. Reading "" and writing the result back therefore changes the text.
    ConfereTabela<TpcnCRT>(
        "CRT", CRTToStr, StrToCRT,
        {{crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"}, {crtRegimeNormal, "3"}});
    ConfereTabela<TpcnIndicadorTotal>("IndicadorTotal", IndicadorTotalToStr, StrToIndicadorTotal,
                                      {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}});
    ConfereTabela<TpcnISSQNcSitTrib>("ISSQNcSitTrib", ISSQNcSitTribToStr, StrToISSQNcSitTrib,
                                     {{ISSQNcSitTribVazio, ""},
                                      {ISSQNcSitTribNORMAL, "N"},
                                      {ISSQNcSitTribRETIDA, "R"},
                                      {ISSQNcSitTribSUBSTITUTA, "S"},
                                      {ISSQNcSitTribISENTA, "I"}});
    ConfereTabela<TpcnindISS>("IndISS", IndISSToStr, StrToIndISS,
                              {{iiExigivel, "1"},
                               {iiNaoIncidencia, "2"},
                               {iiIsencao, "3"},
                               {iiExportacao, "4"},
                               {iiImunidade, "5"},
                               {iiExigSuspDecisaoJudicial, "6"},
                               {iiExigSuspProcessoAdm, "7"}});
    // "No" is coded "2", not "0", so these texts cannot be handled as a boolean.
    ConfereTabela<TpcnindIncentivo>("IndIncentivo", IndIncentivoToStr, StrToIndIncentivo, {{iiSim, "1"}, {iiNao, "2"}});
    // Here "none" is a code of its own, "0", and not an empty text as in the ISSQNcSitTrib table
    // above.
    ConfereTabela<TpcnRegTribISSQN>("RegTribISSQN", RegTribISSQNToStr, StrToRegTribISSQN,
                                    {{RTISSNenhum, "0"},
                                     {RTISSMicroempresaMunicipal, "1"},
                                     {RTISSEstimativa, "2"},
                                     {RTISSSociedadeProfissionais, "3"},
                                     {RTISSCooperativa, "4"},
                                     {RTISSMEI, "5"},
                                     {RTISSMEEPP, "6"}});
    // Three states, not two: "" says nothing about the total, while "0" states that the amount is
    // not part of it.
    ConfereTabela<TIndSomaPISST>("IndSomaPISST", IndSomaPISSTToStr, StrToIndSomaPISST,
                                 {{ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"}});
    ConfereTabela<TIndSomaCOFINSST>("IndSomaCOFINSST", IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST,
                                    {{iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"}, {iscCOFINSSTCompoe, "1"}});
}

// An unknown text gives a member that is also a valid reading: "7" yields dbisPrecoTabelado, just
// as "0" does, but with ok false. Callers have to look at ok before they use the value.
TEST(ConversaoTributos, EdgeCasesOfTheTaxTables) {
    struct {
        const char* Nome;
        // The ordinal as int together with the ok flag, which lets rows of different enumerations
        // share one array.
        std::pair<int, bool> Obtido, Esperado;
    } Casos[] = {
        {"BaseST vazio", Ler(StrToDeterminacaoBaseIcmsST, ""), {Vazio, true}},
        {"BaseST 7", Ler(StrToDeterminacaoBaseIcmsST, "7", true), {dbisPrecoTabelado, false}},
        {"Desoneracao 16", Ler(StrToMotivoDesoneracaoICMS, "16"), {mdiOlimpiadaRio2016, true}},
        {"Desoneracao 13", Ler(StrToMotivoDesoneracaoICMS, "13", true), {mdiTaxi, false}},
        {"Desoneracao vazio", Ler(StrToMotivoDesoneracaoICMS, ""), {Vazio, true}},
        {"CRT vazio", Ler(StrToCRT, ""), {crtRegimeNormal, true}},
        {"CRT 3", Ler(StrToCRT, "3"), {crtRegimeNormal, true}},
        {"CRT 4", Ler(StrToCRT, "4", true), {crtRegimeNormal, false}},
        {"IndicadorTotal 2", Ler(StrToIndicadorTotal, "2", true), {itNaoSomaTotalNFe, false}},
        {"RegTribISSQN x", Ler(StrToRegTribISSQN, "x", true), {RTISSNenhum, false}},
        {"ISSQNcSitTrib n", Ler(StrToISSQNcSitTrib, "n"), {ISSQNcSitTribNORMAL, true}},
        {"Origem 10", Ler(StrToOrigemMercadoria, "10", true), {oeNacional, false}},
        {"CstIpi x", Ler(StrToCstIpi, "x", true), {ipi00, false}},
        {"CstPis 1", Ler(StrToCstPis, "1", true), {pis01, false}},
    };
    // Comparing the whole pair checks value and flag at once, so a right fallback with a wrong
    // flag still fails.
    for (const auto& c : Casos) EXPECT_EQ(c.Obtido, c.Esperado) << c.Nome;
    // Of the two texts that read as this member, this pins the one that is written.
    EXPECT_EQ(CRTToStr(crtRegimeNormal), "3");
    EXPECT_EQ(DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST(Vazio)), "");
    EXPECT_EQ(CSTIcmsToIdLayout(cst45), "");
    // Group and layout item are pinned here for two codes that borrow another code's group.
    EXPECT_EQ(CSOSNIcmsToGrupoSN(csosn400), "102");
    EXPECT_EQ(CSOSNIcmsToIdLayout(csosn203), "10f");
}

}  // namespace pcn_conversao_tributos_test
