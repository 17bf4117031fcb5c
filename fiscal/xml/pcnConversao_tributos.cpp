/*
 * Converts tax enum values to the codes, group names, layout items and descriptions a fiscal
 * document needs, and reads codes back into enum values. Each conversion is a lookup in a constant
 * table through ValorEnumToStr or StrToValorEnum, or through PCN_CONVERSAO_PAR where one table
 * serves both directions. The ICMS situation is the exception: several enum values share one
 * written code, so it has separate tables for writing and for reading. Other tables give the XML
 * group and layout item of a situation, and those must agree with each other. No state changes at
 * run time.
 */
#include "fiscal/xml/pcnConversao.h"

// Tax situation code tables: ICMS (CST and CSOSN), origin, base determination, relief reason, IPI, PIS, COFINS,
// tax regime, totals, ISSQN and the PIS/COFINS substitution indicators.

namespace {

// Toward the text: a variant writes the digits of its base situation.
constexpr TLinhaConversao<TpcnCSTIcms> TabCSTIcmsParaTexto[] = {
    {cstVazio, ""},    {cst00, "00"},    {cst10, "10"},    {cst20, "20"},          {cst30, "30"},     {cst40, "40"},
    {cst41, "41"},     {cst45, "45"},    {cst50, "50"},    {cst51, "51"},          {cst60, "60"},     {cst70, "70"},
    {cst80, "80"},     {cst81, "81"},    {cst90, "90"},    {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}, {cstPart10, "10"},
    {cstPart90, "90"}, {cstRep41, "41"}, {cstRep60, "60"},
};

// From the text: every variant has a text of its own, so "90" is always cst90.
constexpr TLinhaConversao<TpcnCSTIcms> TabCSTIcmsDeTexto[] = {
    {cstVazio, ""},         {cst00, "00"},     {cst10, "10"},         {cst20, "20"},         {cst30, "30"},
    {cst40, "40"},          {cst41, "41"},     {cst45, "45"},         {cst50, "50"},         {cst51, "51"},
    {cst60, "60"},          {cst70, "70"},     {cst80, "80"},         {cst81, "81"},         {cst90, "90"},
    {cstICMSOutraUF, "91"}, {cstICMSSN, "SN"}, {cstPart10, "10part"}, {cstPart90, "90part"}, {cstRep41, "41rep"},
    {cstRep60, "60rep"},
};

// Several situations share one layout item, so it can't be turned back into a situation: cst40,
// cst41 and cst50 all give "06". cstVazio, cst45, cstICMSOutraUF and cstICMSSN have no row.
constexpr TLinhaConversao<TpcnCSTIcms> TabCSTIcmsIdLayout[] = {
    {cst00, "02"}, {cst10, "03"},      {cst20, "04"},      {cst30, "05"},     {cst40, "06"},     {cst41, "06"},
    {cst50, "06"}, {cst51, "07"},      {cst60, "08"},      {cst70, "09"},     {cst80, "10"},     {cst81, "11"},
    {cst90, "12"}, {cstPart10, "10a"}, {cstPart90, "10a"}, {cstRep41, "10b"}, {cstRep60, "10b"},
};

// The number that opens a description is not always the written code: cstICMSSN starts with "90"
// here, while CSTIcmsToStr gives "SN".
constexpr TLinhaConversao<TpcnCSTIcms> TabCSTIcmsDescricao[] = {
    {cstVazio, "VAZIO"},
    {cst00, "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
    {cst10, "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst20, "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
    {cst30, "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst40, "40 - ICMS ISENÇÃO"},
    {cst41, "41 - ICMS NÃO TRIBUTADO"},
    {cst45, "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
    {cst50, "50 - ICMS SUSPENSÃO"},
    {cst51, "51 - ICMS DIFERIDO"},
    {cst60, "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
    {cst70, "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst80, "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
    {cst81, "81 - ICMS DEVIDO À OUTRA UF"},
    {cst90, "90 - ICMS OUTROS"},
    {cstICMSOutraUF, "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {cstICMSSN, "90 - SIMPLES NACIONAL"},
    {cstPart10, "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
    {cstPart90, "90 - OUTROS - PARTILHA"},
    {cstRep41, "41 - NÃO TRIBUTADO - REPASSE"},
    {cstRep60, "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
};

// These are the codes themselves, one text per value. The two tables below fold them into groups,
// where csosn103 becomes "102".
constexpr TLinhaConversao<TpcnCSOSNIcms> TabCSOSNIcms[] = {
    {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
    {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"},
};

// The NF-e groups several situations under one group: name suffix and layout item of that group.
constexpr TLinhaConversao<TpcnCSOSNIcms> TabCSOSNIcmsGrupoSN[] = {
    {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"}, {csosn300, "102"}, {csosn400, "102"},
    {csosn201, "201"}, {csosn202, "202"}, {csosn203, "202"}, {csosn500, "500"}, {csosn900, "900"},
};
// Must follow the grouping of TabCSOSNIcmsGrupoSN: the four situations of group "102" share "10d",
// and csosn202 and csosn203 of group "202" share "10f". Moving a situation to another group means
// changing both tables.
constexpr TLinhaConversao<TpcnCSOSNIcms> TabCSOSNIcmsIdLayout[] = {
    {csosn101, "10c"}, {csosn102, "10d"}, {csosn103, "10d"}, {csosn300, "10d"}, {csosn400, "10d"},
    {csosn201, "10e"}, {csosn202, "10f"}, {csosn203, "10f"}, {csosn500, "10g"}, {csosn900, "10h"},
};

// oeVazio holds the empty text, so an origin that was not given stays distinct from oeNacional,
// whose code is "0".
constexpr TLinhaConversao<TpcnOrigemMercadoria> TabOrigemMercadoria[] = {
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"},
    {oeReservadoParaUsoFuturo, "9"},
    {oeVazio, ""},
};

// These digits are not those of the substitution table below: the added-value margin is "0" here
// and "4" there, and the listed price is "2" here and "0" there.
constexpr TLinhaConversao<TpcnDeterminacaoBaseIcms> TabDeterminacaoBaseIcms[] = {
    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"}, {dbiValorOperacao, "3"}, {dbiNenhum, ""},
};

// OrdinalVazio cast to the enum stands for the empty text, since "0" is already taken by
// dbisPrecoTabelado.
constexpr TLinhaConversao<TpcnDeterminacaoBaseIcmsST> TabDeterminacaoBaseIcmsST[] = {
    {dbisPrecoTabelado, "0"},       {dbisListaNegativa, "1"},
    {dbisListaPositiva, "2"},       {dbisListaNeutra, "3"},
    {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},
    {dbisValordaOperacao, "6"},     {TpcnDeterminacaoBaseIcmsST(OrdinalVazio), ""},
};

// The codes go from "12" to "16" and then to "90", and mdiOutros is "9" in the middle of the list,
// so neither the order nor the ordinal gives the code.
constexpr TLinhaConversao<TpcnMotivoDesoneracaoICMS> TabMotivoDesoneracaoICMS[] = {
    {mdiTaxi, "1"},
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
    {TpcnMotivoDesoneracaoICMS(OrdinalVazio), ""},
};

// Rows are not in numeric order: "00", "49", "50" and "99" come before "01". No row has the empty
// text.
constexpr TLinhaConversao<TpcnCstIpi> TabCstIpi[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"}, {ipi03, "03"},
    {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"},
};

// Two-character codes with gaps: "09" is followed by "49", "56" by "60", "67" by "70" and "75" by
// "98". No row has the empty text.
constexpr TLinhaConversao<TpcnCstPis> TabCstPis[] = {
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"},
    {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"}, {pis53, "53"},
    {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"}, {pis61, "61"}, {pis62, "62"}, {pis63, "63"},
    {pis64, "64"}, {pis65, "65"}, {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
    {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"},
};

// Has the same codes as the PIS table but its own enum type, so a code added to one has to be
// added to the other separately.
constexpr TLinhaConversao<TpcnCstCofins> TabCstCofins[] = {
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"},
    {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"}, {cof53, "53"},
    {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"}, {cof61, "61"}, {cof62, "62"}, {cof63, "63"},
    {cof64, "64"}, {cof65, "65"}, {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
    {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"},
};

// The regime is read from an absent field as the normal regime, and written as "3".
constexpr TLinhaConversao<TpcnCRT> TabCRT[] = {
    {crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"}, {crtRegimeNormal, "3"}};

constexpr TLinhaConversao<TpcnIndicadorTotal> TabIndicadorTotal[] = {{itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"}};

// The codes are letters, and the empty text has a value of its own, ISSQNcSitTribVazio.
constexpr TLinhaConversao<TpcnISSQNcSitTrib> TabISSQNcSitTrib[] = {
    {ISSQNcSitTribVazio, ""},       {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
    {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"},
};

// Codes start at "1"; neither "0" nor the empty text has a row.
constexpr TLinhaConversao<TpcnindISS> TabIndISS[] = {
    {iiExigivel, "1"},
    {iiNaoIncidencia, "2"},
    {iiIsencao, "3"},
    {iiExportacao, "4"},
    {iiImunidade, "5"},
    {iiExigSuspDecisaoJudicial, "6"},
    {iiExigSuspProcessoAdm, "7"},
};

// Not a 0/1 flag: yes is "1" and no is "2".
constexpr TLinhaConversao<TpcnindIncentivo> TabIndIncentivo[] = {{iiSim, "1"}, {iiNao, "2"}};

// The absence of a special regime is the explicit code "0", not the empty text.
constexpr TLinhaConversao<TpcnRegTribISSQN> TabRegTribISSQN[] = {
    {RTISSNenhum, "0"},      {RTISSMicroempresaMunicipal, "1"},
    {RTISSEstimativa, "2"},  {RTISSSociedadeProfissionais, "3"},
    {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"},
};

// Three states: the empty text means nothing was stated, while "0" states that the amount is not
// part of the total. Treating them as one would lose that difference.
constexpr TLinhaConversao<TIndSomaPISST> TabIndSomaPISST[] = {
    {ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"}};

// Same three states and texts as the PIS table, kept apart because the enum type differs.
constexpr TLinhaConversao<TIndSomaCOFINSST> TabIndSomaCOFINSST[] = {
    {iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"}, {iscCOFINSSTCompoe, "1"}};

}  // namespace

// The variant is lost on the way out: cstPart10 is written "10", and reading "10" back gives
// cst10. Code that must keep the variant has to carry the enum value, not the text.
std::string CSTIcmsToStr(TpcnCSTIcms Valor) { return ValorEnumToStr(Valor, TabCSTIcmsParaTexto); }

// A variant is recognised only by its own text, such as "10part", "41rep" or "91" for
// cstICMSOutraUF. The plain digits found in an XML always give the base situation.
TpcnCSTIcms StrToCSTIcms(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabCSTIcmsDeTexto); }

// Gives the layout item used to identify the ICMS group, for instance "10a" for both cstPart10 and
// cstPart90.
std::string CSTIcmsToIdLayout(TpcnCSTIcms Valor) { return ValorEnumToStr(Valor, TabCSTIcmsIdLayout); }

std::string CSTIcmsToDescricao(TpcnCSTIcms Valor) { return ValorEnumToStr(Valor, TabCSTIcmsDescricao); }

// Gives the group name suffix, not the code: csosn400 yields "102". The code itself comes from the
// CSOSNIcms pair below.
std::string CSOSNIcmsToGrupoSN(TpcnCSOSNIcms Valor) { return ValorEnumToStr(Valor, TabCSOSNIcmsGrupoSN); }

// Use it with CSOSNIcmsToGrupoSN on the same value, so that the item in an alert matches the group
// being written. csosnVazio has no row in either table.
std::string CSOSNIcmsToIdLayout(TpcnCSOSNIcms Valor) { return ValorEnumToStr(Valor, TabCSOSNIcmsIdLayout); }

// CSTIcms is not among these pairs because a pair takes a single table, and its two directions
// need different ones.
PCN_CONVERSAO_PAR(CSOSNIcms, TpcnCSOSNIcms, TabCSOSNIcms)
PCN_CONVERSAO_PAR(OrigemMercadoria, TpcnOrigemMercadoria, TabOrigemMercadoria)
PCN_CONVERSAO_PAR(DeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms, TabDeterminacaoBaseIcms)
PCN_CONVERSAO_PAR(DeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST, TabDeterminacaoBaseIcmsST)
PCN_CONVERSAO_PAR(MotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS, TabMotivoDesoneracaoICMS)
PCN_CONVERSAO_PAR(CstIpi, TpcnCstIpi, TabCstIpi)
PCN_CONVERSAO_PAR(CstPis, TpcnCstPis, TabCstPis)
PCN_CONVERSAO_PAR(CstCofins, TpcnCstCofins, TabCstCofins)
PCN_CONVERSAO_PAR(CRT, TpcnCRT, TabCRT)
PCN_CONVERSAO_PAR(IndicadorTotal, TpcnIndicadorTotal, TabIndicadorTotal)
PCN_CONVERSAO_PAR(ISSQNcSitTrib, TpcnISSQNcSitTrib, TabISSQNcSitTrib)
PCN_CONVERSAO_PAR(IndISS, TpcnindISS, TabIndISS)
PCN_CONVERSAO_PAR(IndIncentivo, TpcnindIncentivo, TabIndIncentivo)
PCN_CONVERSAO_PAR(RegTribISSQN, TpcnRegTribISSQN, TabRegTribISSQN)
PCN_CONVERSAO_PAR(IndSomaPISST, TIndSomaPISST, TabIndSomaPISST)
PCN_CONVERSAO_PAR(IndSomaCOFINSST, TIndSomaCOFINSST, TabIndSomaCOFINSST)
