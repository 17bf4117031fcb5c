/*
 * Checks the conversions between the CT-e enums and the texts that stand for them: document and
 * modal codes, versions, service names, schemas and event codes. Most tables go through
 * ConfereTabela, which gets the writer, the reader and the expected pairs; texts that are only
 * written go through ConfereDescricao. The readers report success through a bool and still return
 * a value for an unknown text, so the tests look at value and bool together. The event test also
 * relies on the start-up call made by the test program's main, without which the registry lookups
 * would not know the CT-e.
 */
#include "fiscal/cte/pcteConversaoCTe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/xml/ConversaoTeste.h"

namespace pcte_conversao_cte_test {
using namespace cte;

// ---- Document codes ----

TEST(ConversaoCTe, DocumentCodesConvertBothWays) {
    // The codes are the fiscal model numbers, so they are not consecutive: "58" lies between two
    // rows and is read as moCTe with ok false in the last test.
    ConfereTabela<TModeloCTe>("ModeloCTe", ModeloCTeToStr, StrToModeloCTe,
                              {{moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}});
    // The text needs both decimals. "3.00" is ve300, while "3.0" matches no row and comes back as
    // ve200 with ok false.
    ConfereTabela<TVersaoCTe>("VersaoCTe", VersaoCTeToStr, StrToVersaoCTe, {{ve200, "2.00"}, {ve300, "3.00"}});
    ConfereTabela<TpcteFormaPagamento>("FormaPagamentoCTe", FormaPagamentoCTeToStr, StrToFormaPagamentoCTe,
                                       {{fpPago, "0"}, {fpAPagar, "1"}, {fpOutros, "2"}});
    ConfereTabela<TpcteTipoCTe>(
        "TipoCTe", TipoCTeToStr, StrToTipoCTe,
        {{tcNormal, "0"}, {tcComplemento, "1"}, {tcAnulacao, "2"}, {tcSubstituto, "3"}, {tcGTVe, "4"}});
    // There is no code "5": the rows go from "4" to "6". The code therefore can't be worked out
    // from the position, since tsTranspPessoas is the sixth row, position 5 counted from zero, but
    // is written as "6". Reading "5" gives tsNormal with ok false.
    ConfereTabela<TpcteTipoServico>("TipoServicoCTe", TipoServicoCTeToStr, StrToTipoServicoCTe,
                                    {{tsNormal, "0"},
                                     {tsSubcontratacao, "1"},
                                     {tsRedespacho, "2"},
                                     {tsIntermediario, "3"},
                                     {tsMultimodal, "4"},
                                     {tsTranspPessoas, "6"},
                                     {tsTranspValores, "7"},
                                     {tsExcessoBagagem, "8"},
                                     {tsGTV, "9"}});
    // Yes and no are coded the other way round from the lotação table below: rtSim is "0" here,
    // while ltSim is "1" there. Swapping the two rows would still convert both ways but turn each
    // document's meaning around.
    ConfereTabela<TpcteRetira>("RetiraCTe", RetiraCTeToStr, StrToRetiraCTe, {{rtSim, "0"}, {rtNao, "1"}});
    ConfereTabela<TpcteTomador>(
        "TomadorCTe", TomadorCTeToStr, StrToTomadorCTe,
        {{tmRemetente, "0"}, {tmExpedidor, "1"}, {tmRecebedor, "2"}, {tmDestinatario, "3"}, {tmOutros, "4"}});
    ConfereTabela<TpcteLotacao>("LotacaoCTe", LotacaoCTeToStr, StrToLotacaoCTe, {{ltNao, "0"}, {ltSim, "1"}});
    // The last row uses a letter among digits. It is the one code here where case could matter,
    // and the last test shows that "n" is accepted as well.
    ConfereTabela<TpcteTipoDataPeriodo>("TipoDataPeriodoCTe", TipoDataPeriodoCTeToStr, StrToTipoDataPeriodoCTe,
                                        {{tdSemData, "0"},
                                         {tdNaData, "1"},
                                         {tdAteData, "2"},
                                         {tdApartirData, "3"},
                                         {tdNoPeriodo, "4"},
                                         {tdNaoInformado, "N"}});
    ConfereTabela<TpcteTipoHorarioIntervalo>("TipoHorarioIntervaloCTe", TipoHorarioIntervaloCTeToStr,
                                             StrToTipoHorarioIntervaloCTe,
                                             {{thSemHorario, "0"},
                                              {thNoHorario, "1"},
                                              {thAteHorario, "2"},
                                              {thApartirHorario, "3"},
                                              {thNoIntervalo, "4"},
                                              {thNaoInformado, "N"}});
    // Two-digit codes with large gaps. The leading zero of "00" belongs to the code, and blanks
    // are not removed before the comparison, so " 00" is not found.
    ConfereTabela<TpcteTipoDocumento>(
        "TipoDocumentoCTe", TipoDocumentoCTeToStr, StrToTipoDocumentoCTe,
        {{tdDeclaracao, "00"}, {tdDutoviario, "10"}, {tdCFeSAT, "59"}, {tdNFCe, "65"}, {tdOutros, "99"}});
    // The codes run from "00" to "13" without a gap, and then jump to "99" for the remaining
    // documents.
    ConfereTabela<TpcteTipoDocumentoAnterior>("TipoDocumentoAnteriorCTe", TipoDocumentoAnteriorCTeToStr,
                                              StrToTipoDocumentoAnteriorCTe,
                                              {{daCTRC, "00"},
                                               {daCTAC, "01"},
                                               {daACT, "02"},
                                               {daNF7, "03"},
                                               {daNF27, "04"},
                                               {daCAN, "05"},
                                               {daCTMC, "06"},
                                               {daATRE, "07"},
                                               {daDTA, "08"},
                                               {daCAI, "09"},
                                               {daCCPI, "10"},
                                               {daCA, "11"},
                                               {daTIF, "12"},
                                               {daBL, "13"},
                                               {daOutros, "99"}});
    // The empty text is a real row here, so an absent value is read as tfNenhum with ok true. In
    // most other tables an empty text gives the first row with ok false.
    ConfereTabela<TtpFretamento>("FretamentoCTe", FretamentoCTeToStr, StrToFretamentoCTe,
                                 {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}});
    // As with charter, the empty text has its own row: crtNenhum is written as nothing and read
    // back with ok true.
    ConfereTabela<TCRT>("CRTCTe", CRTCTeToStr, StrToCRTCTe,
                        {{crtNenhum, ""},
                         {cte::crtSimplesNacional, "1"},
                         {cte::crtSimplesExcessoReceita, "2"},
                         {cte::crtRegimeNormal, "3"}});
}

// These texts are only written and have no reader. They are compared exactly, accents,
// abbreviations and the lower-case "e" of "GTVe" included, so a change of wording in the library
// has to be made here too.
TEST(ConversaoCTe, DocumentDescriptionsAndModelNames) {
    ConfereDescricao<TpcteFormaPagamento>("FormaPagamentoCTeToDescricao", FormaPagamentoCTeToDescricao,
                                          {{fpPago, "PAGO"}, {fpAPagar, "A PAGAR"}, {fpOutros, "OUTROS"}});
    ConfereDescricao<TpcteTipoCTe>("TipoCTeToDescricao", TipoCTeToDescricao,
                                   {{tcNormal, "NORMAL"},
                                    {tcComplemento, "COMPLEMENTO"},
                                    {tcAnulacao, "ANULAÇÃO"},
                                    {tcSubstituto, "SUBSTITUTO"},
                                    {tcGTVe, "GTVe"}});
    ConfereDescricao<TpcteTipoServico>("TipoServicoCTeToDescricao", TipoServicoCTeToDescricao,
                                       {{tsNormal, "NORMAL"},
                                        {tsSubcontratacao, "SUBCONTRATAÇÃO"},
                                        {tsRedespacho, "REDESPACHO"},
                                        {tsIntermediario, "REDESP. INTERMEDIÁRIO"},
                                        {tsMultimodal, "VINC. A MULTIMODAL"},
                                        {tsTranspPessoas, "TRANSP. PESSOAS"},
                                        {tsTranspValores, "TRANSP. VALORES"},
                                        {tsExcessoBagagem, "EXCESSO BAGAGEM"},
                                        {tsGTV, "GTV"}});
    ConfereDescricao<TpcteTomador>("TomadorCTeToDescricao", TomadorCTeToDescricao,
                                   {{tmRemetente, "REMETENTE"},
                                    {tmExpedidor, "EXPEDIDOR"},
                                    {tmRecebedor, "RECEBEDOR"},
                                    {tmDestinatario, "DESTINATARIO"},
                                    {tmOutros, "OUTROS"}});
    // moCTe is not among the pairs, so the next statement checks its name separately.
    ConfereDescricao<TModeloCTe>("ModeloCTeToNome", ModeloCTeToNome, {{moCTeOS, "CTeOS"}, {moGTVe, "GTVe"}}, "CTe");
    EXPECT_EQ(ModeloCTeToNome(moCTe), "CTe");
}

// A number has to match a version exactly. 3.0 gives ve300, but 3.1 is not cut down to 3.0: it
// gives ve200 with ok false, just as 4.0 and 0.0 do. Since ve200 is also the right answer for 2.0,
// only ok tells the two situations apart.
TEST(ConversaoCTe, VersionsAsNumbersAndPerModal) {
    struct {
        double Numero;
        TVersaoCTe Valor;
        bool ok;
    } Casos[] = {
        {2.0, ve200, true}, {3.0, ve300, true}, {4.0, ve200, false}, {0.0, ve200, false}, {3.1, ve200, false},
    };
    for (const auto& c : Casos) {
        // Starting from the opposite of the expected result makes the check fail if the function
        // leaves ok untouched.
        bool ok = !c.ok;
        EXPECT_EQ(DblToVersaoCTe(ok, c.Numero), c.Valor) << c.Numero;
        EXPECT_EQ(ok, c.ok) << c.Numero;
    }
    EXPECT_EQ(VersaoCTeToDbl(ve200), 2.0);
    EXPECT_EQ(VersaoCTeToDbl(ve300), 3.0);
    // A value outside the enum becomes 0.0. Reading 0.0 back gives ve200 with ok false, as the
    // table above shows, so an invalid version does not return from the round trip as a valid one.
    EXPECT_EQ(VersaoCTeToDbl(static_cast<TVersaoCTe>(2)), 0.0);

    // For a known modal the text depends on the version alone: each of the six gives "2.00" for
    // ve200 and "3.00" for ve300. The modal is streamed into the message so that a failure names
    // the pass of the loop.
    for (TpcteModal Modal : {mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal}) {
        EXPECT_EQ(VersaoModalCTeToStr(ve200, Modal), "2.00") << Modal;
        EXPECT_EQ(VersaoModalCTeToStr(ve300, Modal), "3.00") << Modal;
    }
    // Both arguments have to be known. An invalid version with a good modal, or a good version
    // with an invalid modal, gives an empty text instead of a default version.
    EXPECT_EQ(VersaoModalCTeToStr(static_cast<TVersaoCTe>(2), mdRodoviario), "");
    EXPECT_EQ(VersaoModalCTeToStr(ve300, static_cast<TpcteModal>(6)), "");
}

// ---- Modal, insurance and GTV-e codes ----

TEST(ConversaoCTe, ModalAndGTVeCodesConvertBothWays) {
    // The codes are the initials of the Portuguese names, so east is "L" and west is "O".
    ConfereTabela<TpcteDirecao>("DirecaoCTe", DirecaoCTeToStr, StrToDirecaoCTe,
                                {{drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}});
    ConfereTabela<TpcteTipoTrafego>("TipoTrafegoCTe", TipoTrafegoCTeToStr, StrToTipoTrafegoCTe,
                                    {{ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}});
    // These codes start at "1", unlike the traffic types above, which start at "0". tmOrigem and
    // tmDestino share their prefix with the payer values such as tmRemetente, but belong to
    // another enum with its own codes.
    ConfereTabela<TpcteTrafegoMutuo>("TrafegoMutuoCTe", TrafegoMutuoCTeToStr, StrToTrafegoMutuoCTe,
                                     {{tmOrigem, "1"}, {tmDestino, "2"}});
    ConfereTabela<TpcteTipoPropriedade>("TipoPropriedadeCTe", TipoPropriedadeCTeToStr, StrToTipoPropriedadeCTe,
                                        {{tpProprio, "P"}, {tpTerceiro, "T"}});
    ConfereTabela<TpcteTipoVeiculo>("TipoVeiculoCTe", TipoVeiculoCTeToStr, StrToTipoVeiculoCTe,
                                    {{tvTracao, "0"}, {tvReboque, "1"}});
    ConfereTabela<TpcnindNegociavel>("IndNegociavelCTe", IndNegociavelCTeToStr, StrToIndNegociavelCTe,
                                     {{inNaoNegociavel, "0"}, {inNegociavel, "1"}});
    // The first four codes name the same parties as the payer table, but "4" differs: here it is
    // the issuer of the CT-e, and there it is tmOutros. The codes of the two tables are therefore
    // not interchangeable.
    ConfereTabela<TpcteRspSeg>("RspSegCTe", RspSegCTeToStr, StrToRspSegCTe,
                               {{rsRemetente, "0"},
                                {rsExpedidor, "1"},
                                {rsRecebedor, "2"},
                                {rsDestinatario, "3"},
                                {rsEmitenteCTe, "4"},
                                {rsTomadorServico, "5"}});
    // The description of rsEmitenteCTe is just "EMITENTE", without the document's name.
    ConfereDescricao<TpcteRspSeg>("RspSegCTeToDescricao", RspSegCTeToDescricao,
                                  {{rsRemetente, "REMETENTE"},
                                   {rsExpedidor, "EXPEDIDOR"},
                                   {rsRecebedor, "RECEBEDOR"},
                                   {rsDestinatario, "DESTINATARIO"},
                                   {rsEmitenteCTe, "EMITENTE"},
                                   {rsTomadorServico, "TOMADOR SERVICO"}});
    // Layout 3.00 writes these codes with two digits, so imCEEAV is "01" and a plain "1" is not
    // found.
    ConfereTabela<TpInfManu>("InfManuCTe", InfManuCTeToStr, StrToInfManuCTe,
                             {{imCEEAV, "01"},
                              {imAPCDEA, "02"},
                              {imSAC, "03"},
                              {imAPDENR, "04"},
                              {imAPQI, "05"},
                              {imGSR, "06"},
                              {imNR, "07"},
                              {imAPCC, "08"},
                              {imAAGA, "09"},
                              {imPI965, "10"},
                              {imPI966, "11"},
                              {imPI967, "12"},
                              {imPI968, "13"},
                              {imPI969, "14"},
                              {imPI970, "15"},
                              {imOUTRO, "99"}});
    // Layout 2.00 has the same enum but its own codes, without the leading zero, and no row for
    // imPI965 to imPI970. The caller has to choose the function pair that fits the layout: "10" is
    // imPI965 in 3.00 and unknown in 2.00, whereas "99" means imOUTRO in both.
    ConfereTabela<TpInfManu>("InfManuCTeV200", InfManuCTeToStrV200, StrToInfManuCTeV200,
                             {{imCEEAV, "1"},
                              {imAPCDEA, "2"},
                              {imSAC, "3"},
                              {imAPDENR, "4"},
                              {imAPQI, "5"},
                              {imGSR, "6"},
                              {imNR, "7"},
                              {imAPCC, "8"},
                              {imAAGA, "9"},
                              {imOUTRO, "99"}});
    ConfereTabela<TpUniMed>("UniMedCTe", UniMedCTeToStr, StrToUniMedCTe,
                            {{umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"}});
    // The GTV event uses these codes as well: the INI tests read tpEspecie=2 as teCheque.
    ConfereTabela<TEspecie>("EspecieCTe", EspecieCTeToStr, StrToEspecieCTe,
                            {{teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {teOutros, "4"}});
    ConfereTabela<TtpComp>("CompCTe", CompCTeToStr, StrToCompCTe,
                           {{tcCustodia, "1"},
                            {tcEmbarque, "2"},
                            {tcTempodeespera, "3"},
                            {tcMalote, "4"},
                            {tcAdValorem, "5"},
                            {tcOutros, "6"}});
    ConfereTabela<TtpNumerario>("NumerarioCTe", NumerarioCTeToStr, StrToNumerarioCTe,
                                {{tnNacional, "1"}, {tnEstrangeiro, "2"}});
}

// ---- Services and schemas ----

TEST(ConversaoCTe, ServicesAndTheirSchemas) {
    struct {
        TLayOutCTe Servico;
        const char* Nome;
        TSchemaCTe Schema;
    } Linhas[] = {
        {LayCTeRecepcao, "CTeRecepcao", schCTe},
        {LayCTeRetRecepcao, "CTeRetRecepcao", schconsReciCTe},
        {LayCTeCancelamento, "CTeCancelamento", schcancCTe},
        {LayCTeInutilizacao, "CTeInutilizacao", schInutCTe},
        {LayCTeConsulta, "CTeConsultaProtocolo", schconsSitCTe},
        {LayCTeStatusServico, "CTeStatusServico", schconsStatServCTe},
        {LayCTeCadastro, "CTeConsultaCadastro", schconsCad},
        {LayCTeEvento, "RecepcaoEvento", schEventoCTe},
        {LayCTeEventoAN, "RecepcaoEventoAN", schEventoCTe},
        {LayCTeDistDFeInt, "CTeDistribuicaoDFe", schdistDFeInt},
        {LayCTeRecepcaoOS, "CTeRecepcaoOS", schCTeOS},
        {LayCTeRecepcaoSinc, "CTeRecepcaoSinc", schCTe},
        {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe", schGTVe},
    };
    for (const auto& l : Linhas) {
        EXPECT_EQ(LayOutCTeToSchema(l.Servico), l.Schema) << l.Nome;
        // All the names in this table are known, so ok starts false and the reader itself has to
        // set it to true.
        bool ok = false;
        EXPECT_EQ(ServicoToLayOutCTe(ok, l.Nome), l.Servico) << l.Nome;
        EXPECT_TRUE(ok) << l.Nome;
    }
    ConfereTabela<TLayOutCTe>("LayOutCTe", LayOutCTeToServico, ServicoToLayOutCTe,
                              {{LayCTeRecepcao, "CTeRecepcao"},
                               {LayCTeRetRecepcao, "CTeRetRecepcao"},
                               {LayCTeCancelamento, "CTeCancelamento"},
                               {LayCTeInutilizacao, "CTeInutilizacao"},
                               {LayCTeConsulta, "CTeConsultaProtocolo"},
                               {LayCTeStatusServico, "CTeStatusServico"},
                               {LayCTeCadastro, "CTeConsultaCadastro"},
                               {LayCTeEvento, "RecepcaoEvento"},
                               {LayCTeEventoAN, "RecepcaoEventoAN"},
                               {LayCTeDistDFeInt, "CTeDistribuicaoDFe"},
                               {LayCTeRecepcaoOS, "CTeRecepcaoOS"},
                               {LayCTeRecepcaoSinc, "CTeRecepcaoSinc"},
                               {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe"}});
    // The thirteen services above take the values 0 to 12, so 13 is the first one past the end and
    // 255 lies far beyond it. Both have to give schErro. A service added to the enum would take
    // the value 13 and make this check fail until it is moved on.
    EXPECT_EQ(LayOutCTeToSchema(static_cast<TLayOutCTe>(13)), schErro);
    EXPECT_EQ(LayOutCTeToSchema(static_cast<TLayOutCTe>(255)), schErro);

    // Each text is the name of the enum value without its "sch" prefix, with upper and lower case
    // kept: schcancCTe gives "cancCTe", while schInutCTe gives "InutCTe". A renamed value would
    // therefore need its text looked at too.
    ConfereDescricao<TSchemaCTe>("SchemaCTeToStr", SchemaCTeToStr,
                                 {{schErro, "Erro"},
                                  {schCTe, "CTe"},
                                  {schCTeOS, "CTeOS"},
                                  {schGTVe, "GTVe"},
                                  {schcancCTe, "cancCTe"},
                                  {schInutCTe, "InutCTe"},
                                  {schEventoCTe, "EventoCTe"},
                                  {schconsReciCTe, "consReciCTe"},
                                  {schconsSitCTe, "consSitCTe"},
                                  {schconsStatServCTe, "consStatServCTe"},
                                  {schconsCad, "consCad"},
                                  {schcteModalAereo, "cteModalAereo"},
                                  {schcteModalAquaviario, "cteModalAquaviario"},
                                  {schcteModalDutoviario, "cteModalDutoviario"},
                                  {schcteModalFerroviario, "cteModalFerroviario"},
                                  {schcteModalRodoviario, "cteModalRodoviario"},
                                  {schcteMultiModal, "cteMultiModal"},
                                  {schevEPECCTe, "evEPECCTe"},
                                  {schevCancCTe, "evCancCTe"},
                                  {schevRegMultimodal, "evRegMultimodal"},
                                  {schevCCeCTe, "evCCeCTe"},
                                  {schdistDFeInt, "distDFeInt"},
                                  {schcteModalRodoviarioOS, "cteModalRodoviarioOS"},
                                  {schevPrestDesacordo, "evPrestDesacordo"},
                                  {schevGTV, "evGTV"},
                                  {schevCECTe, "evCECTe"},
                                  {schevCancCECTe, "evCancCECTe"}});
}

// ---- Event codes ----

TEST(ConversaoCTe, EventCodesDecodeDirectlyAndThroughTheRegistry) {
    // teNaoMapeado appears with both results. The code "-99999" is its own row and is read with ok
    // true, while an unknown code such as "999999" gives the same value with ok false. A caller
    // that looks only at the value can't tell the two apart.
    struct {
        const char* Codigo;
        TpcnTpEvento Valor;
        bool ok;
    } Casos[] = {
        {"-99999", teNaoMapeado, true},     {"110110", teCCe, true},
        {"110111", teCancelamento, true},   {"110113", teEPEC, true},
        {"110160", teMultiModal, true},     {"110170", teGTV, true},
        {"110180", teComprEntrega, true},   {"110181", teCancComprEntrega, true},
        {"610110", tePrestDesacordo, true}, {"310610", teMDFeAutorizado2, true},
        {"310611", teMDFeCancelado2, true}, {"999999", teNaoMapeado, false},
        {"110112", teNaoMapeado, false},  // an NF-e and MDF-e code, not the CT-e's
        {"", teNaoMapeado, false},
    };
    for (const auto& c : Casos) {
        // ok is turned to the opposite of the expected result before this call, and again before
        // each registry call below, so a value left over from an earlier call can't satisfy the
        // check.
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpEventoCTe(ok, c.Codigo), c.Valor) << c.Codigo;
        EXPECT_EQ(ok, c.ok) << c.Codigo;
        // The test program's main made the start-up call, so the registry knows the CT-e under any case.
        for (const char* Documento : {"CTe", "cte", "CTE"}) {
            ok = !c.ok;
            // The lookup by document name has to agree with the direct reader in both value and
            // ok. This includes "110112", which must stay unknown when the CT-e is asked for, even
            // though other documents use it.
            EXPECT_EQ(StrToTpEventoPorDFe(ok, c.Codigo, Documento), c.Valor) << c.Codigo << " " << Documento;
            EXPECT_EQ(ok, c.ok) << c.Codigo << " " << Documento;
        }
        // Only known codes can be written back. For "999999" the value is teNaoMapeado, whose code
        // is "-99999", so the comparison would fail.
        if (c.ok) {
            EXPECT_EQ(TpEventoToStr(c.Valor), c.Codigo);  // the same code is written back
        }
    }
}

// ---- Edge cases across the tables ----

TEST(ConversaoCTe, TextsWithoutRowGiveTheFirstRowWithOkFalse) {
    using Leitura = std::function<std::pair<int, bool>(std::string_view)>;
    // Wraps readers of different enums in one function type, so that all of them fit in a single
    // table. The enum value is turned into its ordinal, which is why the Ordinal column below can
    // take values of any of these enums.
    auto L = [](auto StrTo) -> Leitura { return [StrTo](std::string_view s) { return Ler(StrTo, s, true); }; };
    // An ordinal doesn't carry its enum, so the compiler won't notice a value from the wrong one
    // in a row. For instance, tmRemetente and rtSim would both pass as 0. When a row is added, its
    // expected value has to come from the enum that its reader returns.
    struct {
        const char* Nome;
        Leitura Ler;
        const char* Texto;
        int Ordinal;
        bool ok;
    } Casos[] = {
        // Case is ignored.
        {"Direcao", L(StrToDirecaoCTe), "n", drNorte, true},
        {"TipoPropriedade", L(StrToTipoPropriedadeCTe), "t", tpTerceiro, true},
        {"TipoDataPeriodo", L(StrToTipoDataPeriodoCTe), "n", tdNaoInformado, true},
        {"TipoHorarioIntervalo", L(StrToTipoHorarioIntervaloCTe), "n", thNaoInformado, true},
        {"ServicoToLayOutCTe", L(ServicoToLayOutCTe), "ctestatusservico", LayCTeStatusServico, true},
        // No row: the first row's value.
        {"TipoServico", L(StrToTipoServicoCTe), "5", tsNormal, false},
        {"ModeloCTe", L(StrToModeloCTe), "58", moCTe, false},
        {"ModeloCTe", L(StrToModeloCTe), "64", moGTVe, true},
        {"ServicoToLayOutCTe", L(ServicoToLayOutCTe), "NFeRecepcao", LayCTeRecepcao, false},
        {"VersaoCTe", L(StrToVersaoCTe), "3.0", ve200, false},
        {"TipoDocumento", L(StrToTipoDocumentoCTe), " 00", tdDeclaracao, false},  // nothing is trimmed
        // The two layouts of the air handling codes.
        {"InfManu 3.00", L(StrToInfManuCTe), "1", imCEEAV, false},
        {"InfManu 2.00", L(StrToInfManuCTeV200), "1", imCEEAV, true},
        {"InfManu 3.00", L(StrToInfManuCTe), "10", imPI965, true},
        {"InfManu 2.00", L(StrToInfManuCTeV200), "10", imCEEAV, false},
        // The empty text has a row only for charter and tax regime.
        {"Fretamento", L(StrToFretamentoCTe), "", tfNenhum, true},
        {"CRT", L(StrToCRTCTe), "", crtNenhum, true},
        {"ModeloCTe", L(StrToModeloCTe), "", moCTe, false},
        {"VersaoCTe", L(StrToVersaoCTe), "", ve200, false},
        {"FormaPagamento", L(StrToFormaPagamentoCTe), "", fpPago, false},
        {"TipoCTe", L(StrToTipoCTe), "", tcNormal, false},
        {"TipoServico", L(StrToTipoServicoCTe), "", tsNormal, false},
        {"Retira", L(StrToRetiraCTe), "", rtSim, false},
        {"Tomador", L(StrToTomadorCTe), "", tmRemetente, false},
        {"Lotacao", L(StrToLotacaoCTe), "", ltNao, false},
        {"Direcao", L(StrToDirecaoCTe), "", drNorte, false},
        {"TipoTrafego", L(StrToTipoTrafegoCTe), "", ttProprio, false},
        {"TipoDataPeriodo", L(StrToTipoDataPeriodoCTe), "", tdSemData, false},
        {"TipoHorarioIntervalo", L(StrToTipoHorarioIntervaloCTe), "", thSemHorario, false},
        {"TipoDocumento", L(StrToTipoDocumentoCTe), "", tdDeclaracao, false},
        {"TipoDocumentoAnterior", L(StrToTipoDocumentoAnteriorCTe), "", daCTRC, false},
        {"TipoPropriedade", L(StrToTipoPropriedadeCTe), "", tpProprio, false},
        {"TrafegoMutuo", L(StrToTrafegoMutuoCTe), "", tmOrigem, false},
        {"IndNegociavel", L(StrToIndNegociavelCTe), "", inNaoNegociavel, false},
        {"TipoVeiculo", L(StrToTipoVeiculoCTe), "", tvTracao, false},
        {"RspSeg", L(StrToRspSegCTe), "", rsRemetente, false},
        {"Especie", L(StrToEspecieCTe), "", teNumerario, false},
        {"InfManu 3.00", L(StrToInfManuCTe), "", imCEEAV, false},
        {"InfManu 2.00", L(StrToInfManuCTeV200), "", imCEEAV, false},
        {"UniMed", L(StrToUniMedCTe), "", umKG, false},
        {"Comp", L(StrToCompCTe), "", tcCustodia, false},
        {"Numerario", L(StrToNumerarioCTe), "", tnNacional, false},
        {"ServicoToLayOutCTe", L(ServicoToLayOutCTe), "", LayCTeRecepcao, false},
        {"TpEventoCTe", L(StrToTpEventoCTe), "", teNaoMapeado, false},
    };
    // The value and ok are compared as one pair, because the value alone proves little: in the air
    // handling rows "1" gives imCEEAV in both layouts, but ok is false for 3.00 and true for 2.00.
    // The message puts the text in quotes so that an empty or blank one can be seen.
    for (const auto& c : Casos) {
        EXPECT_EQ(c.Ler(c.Texto), std::make_pair(c.Ordinal, c.ok)) << c.Nome << " \"" << c.Texto << "\"";
    }
    // Values without a code in one layout.
    EXPECT_EQ(InfManuCTeToStr(imPI965), "10");
    // Writing a value that layout 2.00 lacks gives an empty text and no error. Reading that text
    // back gives imCEEAV with ok false, so the original value is lost on the way.
    EXPECT_EQ(InfManuCTeToStrV200(imPI965), "");
    EXPECT_EQ(TipoServicoCTeToStr(tsTranspPessoas), "6");
    // Here the empty text is the value's regular code, unlike the one just above: reading it back
    // gives tfNenhum with ok true. The same holds for crtNenhum.
    EXPECT_EQ(FretamentoCTeToStr(tfNenhum), "");
    EXPECT_EQ(CRTCTeToStr(crtNenhum), "");
}

}  // namespace pcte_conversao_cte_test
