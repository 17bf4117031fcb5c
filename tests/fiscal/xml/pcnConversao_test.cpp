/*
 * Checks the conversion core on a small table made for it, then the converters for document
 * fields, states, event kinds and schema names. The core rules are that the last matching row
 * wins, that an unknown text gives the first row with ok false, and that a value without a row
 * gives an empty text; the field converters are held to the same fallback. States and schemas
 * follow other rules: an unknown abbreviation gives -1, and an unknown schema raises an exception.
 * For event kinds, the order of the enumeration itself is fixed by a table of codes and folder
 * names.
 */
#include "fiscal/xml/pcnConversao.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fiscal/xml/ConversaoTeste.h"
#include "platform/rtl/Excecoes.h"

namespace pcn_conversao_test {

namespace {

// The one-byte base type leaves room for OrdinalVazio, which the cases below expect to be 255, and
// for values such as 7 that have no row.
enum TTeste : uint8_t { tA, tB, tC };

// The core on a table that repeats a value and a text (case differs) and holds the empty ordinal.
constexpr TLinhaConversao<TTeste> TabTeste[] = {
    {tB, "b"}, {tA, "x"}, {tC, "X"}, {tB, "bb"}, {TTeste(OrdinalVazio), ""}};

}  // namespace

// Row order carries meaning in a conversion table. The first row is what unknown texts turn into,
// and among rows with equal texts or values the last one decides, so sorting or regrouping a table
// can change results.
TEST(ConversaoCore, LastMatchWinsFirstRowIsTheFallbackAndNothingIsTrimmed) {
    struct {
        const char* Texto;
        int Ordinal;
        bool ok;
    } Casos[] = {
        {"b", tB, true},  {"B", tB, true},         {"x", tC, true},    // two rows match "x": the later one wins
        {"BB", tB, true}, {"", 255, true},         {" b", tB, false},  // no trimming; fallback is the first row
        {"a", tB, false}, {"\xC3\x81", tB, false},
    };
    for (const auto& c : Casos) {
        // Set to the opposite of what is expected, so the check fails if the function leaves ok
        // alone.
        bool ok = !c.ok;
        // Cast to int so that ordinals with no enumerator, such as 255, can be compared and are
        // printed as numbers.
        EXPECT_EQ(static_cast<int>(StrToValorEnum(ok, c.Texto, TabTeste)), c.Ordinal) << c.Texto;
        EXPECT_EQ(ok, c.ok) << c.Texto;
    }
    EXPECT_EQ(ValorEnumToStr(tB, TabTeste), "bb");  // later row wins toward the text too
    // A round trip is not guaranteed with repeated texts: tA is written as x, but reading x gives
    // tC.
    EXPECT_EQ(ValorEnumToStr(tA, TabTeste), "x");
    EXPECT_EQ(ValorEnumToStr(TTeste(OrdinalVazio), TabTeste), "");
    // Ordinal 7 has no row, so the result is empty, just as for the empty ordinal. The text alone
    // does not tell the two apart.
    EXPECT_EQ(ValorEnumToStr(TTeste(7), TabTeste), "");
}

TEST(ConversaoCore, TipoAmbienteFollowsTheRules) {
    // Spaces count, so a 2 with a blank on either side is unknown and falls back to taProducao. A
    // caller that ignores ok would take a badly written test environment for production.
    struct {
        const char* Texto;
        TpcnTipoAmbiente Valor;
        bool ok;
    } Casos[] = {
        {"2", taHomologacao, true}, {"1", taProducao, true},   {"3", taProducao, false},
        {"", taProducao, false},    {" 2", taProducao, false}, {"2 ", taProducao, false},
    };
    for (const auto& c : Casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToTipoAmbiente(ok, c.Texto), c.Valor) << '"' << c.Texto << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.Texto << '"';
    }
}

// Each call lists all the codes its enumeration is expected to have, in both directions. A value
// added to one of these enumerations should get its row here too.
TEST(ConversaoDocumento, EveryTableMatchesTheLayout) {
    ConfereTabela<TpcnTipoAmbiente>("TipoAmbiente", TipoAmbienteToStr, StrToTipoAmbiente,
                                    {{taProducao, "1"}, {taHomologacao, "2"}});
    // Codes start at 1 in this table but at 0 in the two tables of print types and issuing
    // processes, so there is no common offset between ordinal and code.
    ConfereTabela<TpcnTipoEmissao>("TipoEmissao", TipoEmissaoToStr, StrToTipoEmissao,
                                   {{teNormal, "1"},
                                    {teContingencia, "2"},
                                    {teSCAN, "3"},
                                    {teDPEC, "4"},
                                    {teFSDA, "5"},
                                    {teSVCAN, "6"},
                                    {teSVCRS, "7"},
                                    {teSVCSP, "8"},
                                    {teOffLine, "9"}});
    ConfereTabela<TpcnTipoImpressao>("TipoImpressao", TipoImpressaoToStr, StrToTipoImpressao,
                                     {{tiSemGeracao, "0"},
                                      {tiRetrato, "1"},
                                      {tiPaisagem, "2"},
                                      {tiSimplificado, "3"},
                                      {tiNFCe, "4"},
                                      {tiMsgEletronica, "5"}});
    ConfereTabela<TpcnProcessoEmissao>("ProcessoEmissao", ProcessoEmissaoToStr, StrToProcessoEmissao,
                                       {{peAplicativoContribuinte, "0"},
                                        {peAvulsaFisco, "1"},
                                        {peAvulsaContribuinte, "2"},
                                        {peContribuinteAplicativoFisco, "3"}});
    // The codes go 1, 2, 9, so the third value cannot be found by counting on from the second.
    ConfereTabela<TpcnindIEDest>("IndIEDest", IndIEDestToStr, StrToIndIEDest,
                                 {{inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}});
    // tiSim comes first although its code is the higher one. That order makes tiSim the fallback
    // for unknown texts, so swapping the rows would turn such readings into tiNao.
    ConfereTabela<TIndicador>("Indicador", IndicadorToStr, StrToIndicador, {{tiSim, "1"}, {tiNao, "0"}});
    // Two digits are required: the next test expects a plain 1 to be refused, even though the
    // fallback happens to be the same mdRodoviario that 01 stands for.
    ConfereTabela<TpcteModal>("Modal", ModalToStr, StrToModal,
                              {{mdRodoviario, "01"},
                               {mdAereo, "02"},
                               {mdAquaviario, "03"},
                               {mdFerroviario, "04"},
                               {mdDutoviario, "05"},
                               {mdMultimodal, "06"}});
    // The code 00 is a real entry here, so reading it succeeds; the same value with ok false means
    // that the code was unknown.
    ConfereTabela<TpcteTipoRodado>("TipoRodado", TipoRodadoToStr, StrToTipoRodado,
                                   {{trNaoAplicavel, "00"},
                                    {trTruck, "01"},
                                    {trToco, "02"},
                                    {trCavaloMecanico, "03"},
                                    {trVAN, "04"},
                                    {trUtilitario, "05"},
                                    {trOutros, "06"}});
    ConfereTabela<TpcteTipoCarroceria>("TipoCarroceria", TipoCarroceriaToStr, StrToTipoCarroceria,
                                       {{tcNaoAplicavel, "00"},
                                        {tcAberta, "01"},
                                        {tcFechada, "02"},
                                        {tcGraneleira, "03"},
                                        {tcPortaContainer, "04"},
                                        {tcSider, "05"}});
    ConfereTabela<TpcteProp>("TpProp", TpPropToStr, StrToTpProp,
                             {{tpTACAgregado, "0"}, {tpTACIndependente, "1"}, {tpOutros, "2"}});
    // Only codes 01 and 04 exist, with nothing accepted for the numbers between them.
    ConfereTabela<TpcteModeloNF>("ModeloNF", ModeloNFToStr, StrToModeloNF,
                                 {{moNF011AAvulsa, "01"}, {moNFProdutor, "04"}});
    // Reading starts at 00 for cubic metres, so an unknown unit falls back to uM3 and has to be
    // told apart by ok.
    ConfereTabela<TUnidMed>(
        "UnidMed", UnidMedToStr, StrToUnidMed,
        {{uM3, "00"}, {uKG, "01"}, {uTON, "02"}, {uUNIDADE, "03"}, {uLITROS, "04"}, {uMMBTU, "05"}});
    ConfereTabela<TpcnUnidTransp>("UnidTransp", UnidTranspToStr, StrToUnidTransp,
                                  {{utRodoTracao, "1"},
                                   {utRodoReboque, "2"},
                                   {utNavio, "3"},
                                   {utBalsa, "4"},
                                   {utAeronave, "5"},
                                   {utVagao, "6"},
                                   {utOutros, "7"}});
    ConfereTabela<TpcnUnidCarga>("UnidCarga", UnidCargaToStr, StrToUnidCarga,
                                 {{ucContainer, "1"}, {ucULD, "2"}, {ucPallet, "3"}, {ucOutros, "4"}});
    ConfereTabela<TTipoNavegacao>("TipoNavegacao", TipoNavegacaoToStr, StrToTipoNavegacao,
                                  {{tnInterior, "0"}, {tnCabotagem, "1"}});
}

TEST(ConversaoDocumento, CodesOutsideTheTablesFallBackToTheFirstRow) {
    // Compares value and flag together, because the fallback value is also a normal result:
    // mdRodoviario comes from both 01 and an unknown code. The SituacaoDFe rows test both sides of
    // the upper limit, with 4 still accepted and 5 refused.
    struct {
        const char* Nome;
        std::pair<int, bool> Obtido, Esperado;
    } Casos[] = {
        {"Modal 1", Ler(StrToModal, "1"), {mdRodoviario, false}},
        {"TipoRodado 00", Ler(StrToTipoRodado, "00"), {trNaoAplicavel, true}},
        {"TipoRodado 7", Ler(StrToTipoRodado, "7", true), {trNaoAplicavel, false}},
        {"Indicador vazio", Ler(StrToIndicador, "", true), {tiSim, false}},
        {"TipoEmissao 0", Ler(StrToTipoEmissao, "0", true), {teNormal, false}},
        {"IndIEDest 3", Ler(StrToIndIEDest, "3", true), {inContribuinte, false}},
        {"SituacaoDFe 3", Ler(StrToSituacaoDFe, "3"), {snCancelado, true}},
        {"SituacaoDFe 4", Ler(StrToSituacaoDFe, "4"), {snEncerrado, true}},
        {"SituacaoDFe 5", Ler(StrToSituacaoDFe, "5", true), {snAutorizado, false}},
    };
    for (const auto& c : Casos) EXPECT_EQ(c.Obtido, c.Esperado) << c.Nome;
    EXPECT_EQ(IndIEDestToStr(inNaoContribuinte), "9");
}

TEST(ConversaoDocumento, PrintedDescriptions) {
    // Values without a description are handled in two ways. A transport mode outside the list
    // gives an empty text, while a unit outside the list gives NÃO DEFINIDO, which would end up in
    // print. Ordinal 6 is the first one past the six named values in both enumerations, and 255 is
    // the empty ordinal.
    struct {
        std::string Obtido;
        const char* Esperado;
    } Casos[] = {
        {ModalToDescricao(mdRodoviario), "RODOVIÁRIO"},
        {ModalToDescricao(mdAereo), "AÉREO"},
        {ModalToDescricao(mdAquaviario), "AQUAVIÁRIO"},
        {ModalToDescricao(mdFerroviario), "FERROVIÁRIO"},
        {ModalToDescricao(mdDutoviario), "DUTOVIÁRIO"},
        {ModalToDescricao(mdMultimodal), "MULTIMODAL"},
        {ModalToDescricao(TpcteModal(6)), ""},
        {ModalToDescricao(TpcteModal(255)), ""},
        {UnidMedToDescricao(uM3), "M3"},
        {UnidMedToDescricao(uKG), "KG"},
        {UnidMedToDescricao(uTON), "TON"},
        {UnidMedToDescricao(uUNIDADE), "UND"},
        {UnidMedToDescricao(uLITROS), "LT"},
        {UnidMedToDescricao(uMMBTU), "MMBTU"},
        {UnidMedToDescricao(TUnidMed(6)), "NÃO DEFINIDO"},
        {UnidMedToDescricao(TUnidMed(255)), "NÃO DEFINIDO"},
    };
    // The failure message shows both texts, which is enough here, since each description
    // identifies its row.
    for (const auto& c : Casos) EXPECT_EQ(c.Obtido, c.Esperado);
}

TEST(ConversaoUF, AbbreviationsAndIbgeCodes) {
    // The order matters as well as the content, because SiglasUF is compared with this list
    // position by position. It is not sorted by abbreviation: AP comes before AM and RS before RO.
    const std::pair<const char*, int> Estados[] = {
        {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
        {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
        {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
    };
    const std::vector<std::string> siglas = SiglasUF();
    // Stops the test on a different length. The loop below uses one index for both lists and would
    // otherwise read past the end of Estados if SiglasUF returned more entries.
    ASSERT_EQ(siglas.size(), std::size(Estados));
    for (size_t i = 0; i < siglas.size(); ++i) EXPECT_EQ(siglas[i], Estados[i].first) << i;
    for (const auto& [Sigla, cUF] : Estados) {
        EXPECT_EQ(SiglaUFToCUF(Sigla), cUF) << Sigla;
        EXPECT_EQ(CUFToSiglaUF(cUF), Sigla) << cUF;
    }
    // Unknown abbreviations give -1, and no folding or trimming takes place. SiglaParaCodigoUF
    // behaves differently, giving 0 for the unknown ones and treating EX as valid, so the two
    // functions cannot be swapped without adapting the callers.
    for (const char* Sigla : {"mg", "", "Mg", " MG", "EX"}) EXPECT_EQ(SiglaUFToCUF(Sigla), -1) << Sigla;
    // The reverse direction signals an unknown code with an empty text instead of a number.
    for (int cUF : {0, 99, -1, 10}) EXPECT_EQ(CUFToSiglaUF(cUF), "") << cUF;
}

TEST(ConversaoEvento, CodeAndFolderNameOfEveryKind) {
    // Seven codes belong to two kinds each. For instance, 110115 is both teNaoEmbarque and
    // teInclusaoDFe, and 240140 both teCTeSubstituicao and teAutorizadoSubstituicao. Writing a
    // code from a kind is therefore clear, but reading one back needs the document kind as well.
    struct {
        TpcnTpEvento Valor;
        const char* Codigo;
        const char* Nome;
    } Linhas[] = {
        {teNaoMapeado, "-99999", "NaoMapeado"},
        {teCCe, "110110", "CCe"},
        {teCancelamento, "110111", "Cancelamento"},
        {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
        {teManifDestCiencia, "210210", "ManifDestCiencia"},
        {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
        {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
        {teEncerramento, "110112", "Encerramento"},
        {teEPEC, "110113", "EPEC"},
        {teInclusaoCondutor, "110114", "InclusaoCondutor"},
        {teMultiModal, "110160", "MultiModal"},
        {teRegistroPassagem, "310620", "RegistroPassagem"},
        {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
        {teEPECNFe, "110140", "EPECNFe"},
        {teRegistroCTe, "610600", "RegistroCTe"},
        {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
        {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
        {teCTeCancelado, "610601", "CTeCancelado"},
        {teMDFeCancelado, "610611", "MDFeCancelado"},
        {teVistoriaSuframa, "990900", "VistoriaSuframa"},
        {tePedProrrog1, "111500", "PedProrrog1"},
        {tePedProrrog2, "111501", "PedProrrog2"},
        {teCanPedProrrog1, "111502", "CanPedProrrog1"},
        {teCanPedProrrog2, "111503", "CanPedProrrog2"},
        {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
        {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
        {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
        {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
        {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
        {teConfInternalizacao, "990910", "ConfInternalizacao"},
        {teCTeAutorizado, "000000", "CTeAutorizado"},
        {teMDFeAutorizado, "610610", "MDFeAutorizado"},
        {tePrestDesacordo, "610110", "PrestDesacordo"},
        {teGTV, "110170", "GTV"},
        {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
        {teNaoEmbarque, "110115", "NaoEmbarque"},
        {teMDFeCancelado2, "310611", "MDFeCancelado2"},
        {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
        {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
        {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
        {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
        {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
        {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
        {teAutCteComplementar, "240130", "AutCteComplementar"},
        {teCancCteComplementar, "240131", "CancCteComplementar"},
        {teCTeSubstituicao, "240140", "CTeSubstituicao"},
        {teCTeAnulacao, "240150", "CTeAnulacao"},
        {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
        {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
        {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
        {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
        {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
        {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
        {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
        {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
        {teComprEntrega, "110180", ""},
        {teCancComprEntrega, "110181", ""},
        {teInclusaoDFe, "110115", ""},
        {teAutorizadoSubstituicao, "240140", ""},
        {teAutorizadoAjuste, "240150", ""},
        {teLiberacaoPrazoCancelado, "240170", ""},
        {tePagamentoOperacao, "110116", ""},
        {teExcessoBagagem, "110117", "ExcessoBagagem"},
        {teEncerramentoFisco, "310112", "EncerramentoFisco"},
        {teComprEntregaNFe, "110130", "teComprEntregaNFe"},
        {teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
        {teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
        {teComprEntregaCTe, "610130", "teComprEntregaCTe"},
        {teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
        {teConfirmaServMDFe, "110117", ""},
        {teAlteracaoPagtoServMDFe, "110118", ""},
    };
    // Ends the test at once if a row was added or dropped, before a shifted row can set off a
    // failure in each line that follows.
    ASSERT_EQ(std::size(Linhas), 71u);
    // Counts the kinds without a folder name, so that giving one a name, or adding another
    // without, has to be a deliberate change here.
    int SemNome = 0;
    for (size_t i = 0; i < std::size(Linhas); ++i) {
        const auto& l = Linhas[i];
        // Row and ordinal must agree, so new kinds belong at the end. One inserted in the middle
        // would renumber all the kinds after it.
        EXPECT_EQ(static_cast<size_t>(l.Valor), i) << l.Codigo;  // the enumeration's ordinals
        EXPECT_EQ(TpEventoToStr(l.Valor), l.Codigo) << i;
        EXPECT_EQ(TpEventoToNome(l.Valor), l.Nome) << i;
        // True when the name is the empty text, adding 1 to the count.
        SemNome += *l.Nome == '\0';
    }
    EXPECT_EQ(SemNome, 9);
    // The rows cover ordinals 0 to 70, so 71 is the first one outside. It gives an empty text,
    // unlike teNaoMapeado, which is a listed kind with the code -99999.
    EXPECT_EQ(TpEventoToStr(TpcnTpEvento(71)), "");
    EXPECT_EQ(TpEventoToNome(TpcnTpEvento(255)), "");
}

TEST(ConversaoSchema, SchemaAttributeGivesTheDocumentKind) {
    // The name ends at the first underscore, sch is put in front unless it is already there, and
    // the result is looked up without regard to case. So RESNFE_v1.01.xsd becomes schRESNFE and
    // finds schresNFe, and schprocGTVe_x_y loses both of its trailing parts.
    struct {
        const char* Texto;
        TSchemaDFe Valor;
    } Casos[] = {
        {"procCTe_v3.00.xsd", schprocCTe},
        {"schresNFe", schresNFe},
        {"RESNFE_v1.01.xsd", schresNFe},
        {"procEventoCTe", schprocEventoCTe},
        {"resEvento_1.01.xsd", schresEvento},
        {"procNFe_v4.00.xsd", schprocNFe},
        {"procEventoNFe_v1.00.xsd", schprocEventoNFe},
        {"resCTe_v1.00.xsd", schresCTe},
        {"procCTeOS_v4.00.xsd", schprocCTeOS},
        {"resMDFe_v1.00.xsd", schresMDFe},
        {"procMDFe_v3.00.xsd", schprocMDFe},
        {"procEventoMDFe_v3.00.xsd", schprocEventoMDFe},
        {"resBPe_v1.00.xsd", schresBPe},
        {"procBPe_v1.00.xsd", schprocBPe},
        {"procEventoBPe_v1.00.xsd", schprocEventoBPe},
        {"procGTVe_v4.00.xsd", schprocGTVe},
        {"schprocGTVe_x_y", schprocGTVe},
    };
    for (const auto& c : Casos) EXPECT_EQ(StrToSchemaDFe(c.Texto), c.Valor) << c.Texto;
}

TEST(ConversaoSchema, UnknownSchemaRaisesWithThePrefixedName) {
    // The message quotes the name after cutting and prefixing, not the text passed in. SCHresNFe
    // gets a second prefix because the test for sch is case-sensitive, and resNFe.xsd keeps its
    // extension because there is no underscore to cut at.
    struct {
        const char* Texto;
        const char* Mensagem;
    } Casos[] = {
        {"SCHresNFe", "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
        {"", "\"sch\" não é um valor TSchemaDFe válido."},
        {"procXYZ_v1.00.xsd", "\"schprocXYZ\" não é um valor TSchemaDFe válido."},
        {"resNFe.xsd", "\"schresNFe.xsd\" não é um valor TSchemaDFe válido."},
    };
    for (const auto& c : Casos) {
        try {
            StrToSchemaDFe(c.Texto);
            // Reached only if the call returned normally. Without it, a converter that stopped
            // raising would let the test pass, since the checks sit in the handler.
            ADD_FAILURE() << "no exception for " << c.Texto;
        } catch (const std::runtime_error& e) {
            // Compares the characters and not the pointers, so accents and quotation marks must
            // match exactly.
            EXPECT_STREQ(e.what(), c.Mensagem);
            EXPECT_EQ(dynamic_cast<const EROZuException*>(&e), nullptr);  // a general failure, not a component's
        }
    }
}

}  // namespace pcn_conversao_test
