/*
 * Checks the conversions between the NF-e enumerations and their codes, numbers, service names and
 * schema names. Tables inside the tests hold the expected pairs, and shared helpers run a writer,
 * or a writer and its reader, over them. Readers answer with a value and an ok flag, and a failed
 * read still yields a value, so both are compared. EventosNFe is the common reference for the
 * event codes: the decoder, the registry lookup by document kind and the table used by lower-layer
 * tests are all held against it. The registry is filled by the fiscal start-up, which its test
 * calls before any lookup.
 */
#include "fiscal/nfe/pcnConversaoNFe.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "DecodificadoresTeste.h"
#include "fiscal/startup/Inicializacao.h"
#include "fiscal/xml/ConversaoTeste.h"

namespace pcn_conversao_nfe_test {
using namespace nfe;

namespace {

// The event codes an NF-e reader decodes, in the decoder's row order.
const std::pair<TpcnTpEvento, const char*> EventosNFe[] = {
    {teNaoMapeado, "-99999"},
    {teCCe, "110110"},
    {teCancelamento, "110111"},
    {teCancSubst, "110112"},
    {teEPECNFe, "110140"},
    {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"},
    {teCanPedProrrog2, "111503"},
    {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"},
    {teRegistroCTe, "610600"},
    {teMDFeAutorizadoComCTe, "610614"},
    {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"},
    {teConfInternalizacao, "990910"},
    {teComprEntrega, "110180"},
    {teRegPasAutMDFeComCte, "610554"},
    {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"},
    {teMDFeAutorizado, "610610"},
    {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"},
    {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"},
    {teCTeCancelado, "610601"},
};

}  // namespace

// ---- Code-text pairs ----

TEST(ConversaoNFe, EveryPairConvertsBothWays) {
    ConfereTabela<TpcnFinalidadeNFe>("FinalidadeNFe", FinalidadeNFeToStr, StrToFinalidadeNFe,
                                     {{fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}});
    ConfereTabela<TpcnModeloDF>("ModeloDF", ModeloDFToStr, StrToModeloDF, {{moNFe, "55"}, {moNFCe, "65"}});
    ConfereTabela<TpcnTipoOperacao>(
        "TipoOperacao", TipoOperacaoToStr, StrToTipoOperacao,
        {{toVendaConcessionaria, "1"}, {toFaturamentoDireto, "2"}, {toVendaDireta, "3"}, {toOutros, "0"}});
    ConfereTabela<TpcnCondicaoVeiculo>("CondicaoVeiculo", CondicaoVeiculoToStr, StrToCondicaoVeiculo,
                                       {{cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}});
    ConfereTabela<TpcnTipoArma>("TipoArma", TipoArmaToStr, StrToTipoArma,
                                {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}});
    // ieNenhum is written as an empty text, so an empty text is also a valid reading and not a
    // failure. The same holds for iiSemOperacao and taNenhum further down.
    ConfereTabela<TpcnIndEscala>("IndEscala", IndEscalaToStr, StrToIndEscala,
                                 {{ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}});
    // The codes are not the ordinals: they run from 0 to 4 and then jump to 9, so mfSemFrete
    // cannot be converted by a cast. A code in the gap, such as "5", is refused.
    ConfereTabela<TpcnModalidadeFrete>("ModalidadeFrete", ModalidadeFreteToStr, StrToModalidadeFrete,
                                       {{mfContaEmitente, "0"},
                                        {mfContaDestinatario, "1"},
                                        {mfContaTerceiros, "2"},
                                        {mfProprioRemetente, "3"},
                                        {mfProprioDestinatario, "4"},
                                        {mfSemFrete, "9"}});
    ConfereTabela<TAutorizacao>("Autorizacao", AutorizacaoToStr, StrToAutorizacao,
                                {{taNaoPermite, "0"}, {taPermite, "1"}});
    ConfereTabela<TindIntermed>(
        "IndIntermed", IndIntermedToStr, StrToIndIntermed,
        {{iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}});
    // The codes are texts and not numbers: "08" needs its leading zero, and "8" is refused.
    ConfereTabela<TtpAto>(
        "TpAto", TpAtoToStr, StrToTpAto,
        {{taNenhum, ""}, {taTermoAcordo, "08"}, {taRegimeEspecial, "10"}, {taAutorizacaoEspecifica, "12"}});
    // These conversions are checked in the writing direction only, so just the writer is passed.
    ConfereDescricao<TpcnVersaoDF>("VersaoDFToStr", VersaoDFToStr,
                                   {{ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}});
    ConfereDescricao<TpcnVersaoQrCode>("VersaoQrCodeToStr", VersaoQrCodeToStr,
                                       {{veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}});
    ConfereDescricao<TpcnModeloDF>("ModeloDFToNome", ModeloDFToNome, {{moNFCe, "NFCe"}}, "NFe");
}

TEST(ConversaoNFe, EdgeTextsFollowTheirTables) {
    // Readers of several enumerations share this table, so values are compared as int. A failed
    // read returns a fallback that may also be a legitimate result: "-99999" and "110113" both
    // give teNaoMapeado, and an empty text and "8" both give taNenhum. Only ok tells them apart,
    // so a caller must test it before using the value. The lower-case rows show that service names
    // and the scale indicator are read without regard to case.
    struct {
        const char* Nome;
        // Filled while the table is being built, so every reader has already run before the loop
        // begins and the loop only compares.
        std::pair<int, bool> Lido;
        int Valor;
        bool ok;
    } Casos[] = {
        {"ServicoToLayOut recepcaoevento", Ler(ServicoToLayOut, "recepcaoevento"), LayNFeEventoAN, true},
        {"ServicoToLayOut empty", Ler(ServicoToLayOut, "", true), LayNfeRecepcao, false},
        {"StrToIndEscala s", Ler(StrToIndEscala, "s"), ieRelevante, true},
        {"StrToIndEscala empty", Ler(StrToIndEscala, ""), ieNenhum, true},
        {"StrToIndIntermed empty", Ler(StrToIndIntermed, ""), iiSemOperacao, true},
        {"StrToModalidadeFrete 9", Ler(StrToModalidadeFrete, "9"), mfSemFrete, true},
        {"StrToModalidadeFrete 5", Ler(StrToModalidadeFrete, "5", true), mfContaEmitente, false},
        {"StrToTpAto 8", Ler(StrToTpAto, "8", true), taNenhum, false},
        {"StrToTpAto 08", Ler(StrToTpAto, "08"), taTermoAcordo, true},
        {"StrToTpAto empty", Ler(StrToTpAto, ""), taNenhum, true},
        {"StrToModeloDF 57", Ler(StrToModeloDF, "57", true), moNFe, false},
        {"StrToTpEventoNFe trailing blank", Ler(StrToTpEventoNFe, "110110 ", true), teNaoMapeado, false},
        {"StrToTpEventoNFe -99999", Ler(StrToTpEventoNFe, "-99999"), teNaoMapeado, true},
        {"StrToTpEventoNFe unknown", Ler(StrToTpEventoNFe, "110113", true), teNaoMapeado, false},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(c.Lido.first, c.Valor);
        EXPECT_EQ(c.Lido.second, c.ok);
    }
}

// ---- Services and schemas ----

TEST(ConversaoNFe, ServicesHaveTheirNamesAndSchemas) {
    // One row for each service, 17 in all. The loop after the table starts at its size, so the
    // rows must cover ordinals 0 to 16 without a gap; a service added to the enumeration without a
    // row here would fail there as soon as it had a name.
    struct {
        TLayOut Servico;
        const char* Nome;
        TLayOut Lido;  // three services share one name, which reads back as the last of them
        // A schema does not lead back to a single service: schNfe belongs to both LayNfeRecepcao
        // and LayNfeAutorizacao, and schenvEvento to the three event services.
        TSchemaNFe Schema;
    } Casos[] = {
        {LayNfeRecepcao, "NfeRecepcao", LayNfeRecepcao, schNfe},
        {LayNfeRetRecepcao, "NfeRetRecepcao", LayNfeRetRecepcao, schconsReciNFe},
        {LayNfeCancelamento, "NfeCancelamento", LayNfeCancelamento, schcancNFe},
        {LayNfeInutilizacao, "NfeInutilizacao", LayNfeInutilizacao, schInutNFe},
        {LayNfeConsulta, "NfeConsultaProtocolo", LayNfeConsulta, schconsSitNFe},
        {LayNfeStatusServico, "NfeStatusServico", LayNfeStatusServico, schconsStatServ},
        {LayNfeCadastro, "NfeConsultaCadastro", LayNfeCadastro, schconsCad},
        {LayNFeCCe, "RecepcaoEvento", LayNFeEventoAN, schenvEvento},
        {LayNFeEvento, "RecepcaoEvento", LayNFeEventoAN, schenvEvento},
        {LayNFeEventoAN, "RecepcaoEvento", LayNFeEventoAN, schenvEvento},
        {LayNFeConsNFeDest, "NfeConsultaDest", LayNFeConsNFeDest, schconsNFeDest},
        {LayNFeDownloadNFe, "NfeDownloadNF", LayNFeDownloadNFe, schdownloadNFe},
        {LayNfeAutorizacao, "NfeAutorizacao", LayNfeAutorizacao, schNfe},
        {LayNfeRetAutorizacao, "NfeRetAutorizacao", LayNfeRetAutorizacao, schretEnviNFe},
        {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", LayAdministrarCSCNFCe, schadmCscNFCe},
        {LayDistDFeInt, "NFeDistribuicaoDFe", LayDistDFeInt, schdistDFeInt},
        {LayNFCeEPEC, "EventoEPEC", LayNFCeEPEC, scheventoEPEC},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(LayOutToServico(c.Servico), c.Nome);
        // Reading back is compared with Lido and not with Servico. LayNFeCCe, for example, is
        // written as "RecepcaoEvento", which reads as LayNFeEventoAN, so a round trip through the
        // name can change the service.
        EXPECT_EQ(Ler(ServicoToLayOut, c.Nome), std::make_pair(static_cast<int>(c.Lido), true));
        EXPECT_EQ(LayOutToSchema(c.Servico), c.Schema);
    }
    // Ordinals beyond the last service, from 17 up to the highest value of a byte, must give an
    // empty name and schErro; they must not raise or read past a table.
    for (int Ordinal = std::size(Casos); Ordinal <= 255; ++Ordinal) {
        SCOPED_TRACE(Ordinal);
        EXPECT_EQ(LayOutToServico(static_cast<TLayOut>(Ordinal)), "");
        EXPECT_EQ(LayOutToSchema(static_cast<TLayOut>(Ordinal)), schErro);
    }
}

TEST(ConversaoNFe, SchemaNamesAreTheValueNamesWithoutTheirPrefix) {
    // The prefix is the three letters "sch", and the rest keeps its case: schEnvCCe gives
    // "EnvCCe", while schconsCad gives "consCad".
    ConfereDescricao<TSchemaNFe>("SchemaNFeToStr", SchemaNFeToStr,
                                 {{schErro, "Erro"},
                                  {schNfe, "Nfe"},
                                  {schcancNFe, "cancNFe"},
                                  {schInutNFe, "InutNFe"},
                                  {schEnvCCe, "EnvCCe"},
                                  {schEnvEventoCancNFe, "EnvEventoCancNFe"},
                                  {schEnvConfRecebto, "EnvConfRecebto"},
                                  {schEnvEPEC, "EnvEPEC"},
                                  {schconsReciNFe, "consReciNFe"},
                                  {schconsSitNFe, "consSitNFe"},
                                  {schconsStatServ, "consStatServ"},
                                  {schconsCad, "consCad"},
                                  {schenvEvento, "envEvento"},
                                  {schconsNFeDest, "consNFeDest"},
                                  {schdownloadNFe, "downloadNFe"},
                                  {schretEnviNFe, "retEnviNFe"},
                                  {schadmCscNFCe, "admCscNFCe"},
                                  {schdistDFeInt, "distDFeInt"},
                                  {scheventoEPEC, "eventoEPEC"},
                                  {schCancSubst, "CancSubst"},
                                  {schPedProrrog1, "PedProrrog1"},
                                  {schPedProrrog2, "PedProrrog2"},
                                  {schCanPedProrrog1, "CanPedProrrog1"},
                                  {schCanPedProrrog2, "CanPedProrrog2"},
                                  {schManifDestConfirmacao, "ManifDestConfirmacao"},
                                  {schManifDestCiencia, "ManifDestCiencia"},
                                  {schManifDestDesconhecimento, "ManifDestDesconhecimento"},
                                  {schManifDestOperNaoRealizada, "ManifDestOperNaoRealizada"},
                                  {schCompEntrega, "CompEntrega"},
                                  {schCancCompEntrega, "CancCompEntrega"},
                                  {schAtorInteressadoNFe, "AtorInteressadoNFe"}});
    // Here the same enumeration is written as "e" followed by an event code, so one schema has two
    // texts: schCompEntrega is "CompEntrega" above and "e110130" here. The cancellation is listed
    // under schcancNFe, not under schEnvEventoCancNFe. Each code in this list also appears in
    // EventosNFe.
    ConfereDescricao<TSchemaNFe>("SchemaEventoToStr", SchemaEventoToStr,
                                 {{schEnvCCe, "e110110"},
                                  {schcancNFe, "e110111"},
                                  {schCancSubst, "e110112"},
                                  {schEnvEPEC, "e110140"},
                                  {schPedProrrog1, "e111500"},
                                  {schPedProrrog2, "e111501"},
                                  {schCanPedProrrog1, "e111502"},
                                  {schCanPedProrrog2, "e111503"},
                                  {schManifDestConfirmacao, "e210200"},
                                  {schManifDestCiencia, "e210210"},
                                  {schManifDestDesconhecimento, "e210220"},
                                  {schManifDestOperNaoRealizada, "e210240"},
                                  {schCompEntrega, "e110130"},
                                  {schCancCompEntrega, "e110131"},
                                  {schAtorInteressadoNFe, "e110150"}});
}

// ---- Versions ----

TEST(ConversaoNFe, VersionNumbersChooseTheLayoutInForce) {
    // The choice is the highest version that does not exceed the number: 3.05 stays at ve300, 3.1
    // reaches ve310 and 3.99 is still ve310. Whatever is below 3 gives ve200, including 0 and -1.
    // NaN ends there too; every ordered comparison with it is false, so it needs its own row.
    struct {
        double Numero;
        TpcnVersaoDF Versao;
    } Casos[] = {
        {0, ve200},
        {2.0, ve200},
        {2.5, ve200},
        {3.0, ve300},
        {3.05, ve300},
        {3.1, ve310},
        {3.99, ve310},
        {4.0, ve400},
        {4.5, ve400},
        {-1, ve200},
        {std::numeric_limits<double>::quiet_NaN(), ve200},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Numero);
        // Starts as false so that the check below proves the function sets it. No number in the
        // table is reported as a failure, not even -1 or NaN, so ok cannot be used here to detect
        // a bad version.
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, c.Numero), c.Versao);
        EXPECT_TRUE(ok);
    }
    for (int Ordinal = 0; Ordinal <= 255; ++Ordinal) {
        SCOPED_TRACE(Ordinal);
        // Indexed by ordinal, so the order of the numbers has to follow the declaration order of
        // the enumerations: ve200 is 0 and ve400 is 3.
        const double Numeros[] = {2.0, 3.0, 3.1, 4.0};
        const double QrCodes[] = {0.0, 1.0, 2.0};
        // An ordinal without a version gives 0.0 and no error. Passed back to DblToVersaoDF, that
        // 0 becomes ve200, so an invalid value would turn into a valid version on the way.
        EXPECT_EQ(VersaoDFToDbl(static_cast<TpcnVersaoDF>(Ordinal)), Ordinal < 4 ? Numeros[Ordinal] : 0.0);
        // 0.0 is ambiguous here: it is the number of veqr000 and also the answer for ordinals from
        // 3 on.
        EXPECT_EQ(VersaoQrCodeToDbl(static_cast<TpcnVersaoQrCode>(Ordinal)), Ordinal < 3 ? QrCodes[Ordinal] : 0.0);
    }
}

// ---- Event codes ----

TEST(ConversaoNFe, EventDecoderKnowsEveryNFeCodeAndFallsBackToItsFirstRow) {
    for (const auto& [Valor, Codigo] : EventosNFe) {
        SCOPED_TRACE(Codigo);
        // The first row is included: "-99999" is a known code, so teNaoMapeado comes back with ok
        // true.
        EXPECT_EQ(Ler(StrToTpEventoNFe, Codigo), std::make_pair(static_cast<int>(Valor), true));
    }
    // Codes of the CT-e and MDF-e alone are not the NF-e's.
    for (const char* Codigo : {"110113", "110160", "110114", "", "210200 ", " 210200", "21020"}) {
        SCOPED_TRACE(Codigo);
        // The remaining texts show that the whole code must match. Blanks are not trimmed on
        // either side, "21020" is not accepted as the beginning of "210200", and an empty text
        // fails. Each failure gives teNaoMapeado, the value of the first row.
        EXPECT_EQ(Ler(StrToTpEventoNFe, Codigo, true), std::make_pair(static_cast<int>(teNaoMapeado), false));
    }
}

TEST(ConversaoNFe, StartUpRegistersTheDecoderUnderNFe) {
    // Called here so that the lookups do not depend on another test having run first.
    InicializarSistemaFiscal();
    struct {
        const char* Codigo;
        const char* Documento;
        TpcnTpEvento Valor;
    } Casos[] = {
        {"210200", "nfe", teManifDestConfirmacao},
        {"610601", "nfe", teCTeCancelado},
        {"110112", "NFE", teCancSubst},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Codigo);
        bool ok = false;
        // The document kind is matched without regard to case: "nfe" and "NFE" reach the same
        // decoder, as does "NFe" further down.
        EXPECT_EQ(StrToTpEventoPorDFe(ok, c.Codigo, c.Documento), c.Valor);
        EXPECT_TRUE(ok);
    }

    // Registering again under the same kind, in any case, changes nothing.
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            // This decoder accepts every text and answers teGTV, a value that is not in
            // EventosNFe. Had it replaced the registered one, each lookup in the loop below would
            // show it.
            ok = true;
            return teGTV;
        },
        "NFE");
    // Repeats the unit's own registration as well, which must be harmless when start-up has
    // already run.
    InicializarConversaoNFe();
    // Every code reads through the registry as the decoder reads it, and the kind writes the same code back.
    for (const auto& [Valor, Codigo] : EventosNFe) {
        SCOPED_TRACE(Codigo);
        bool ok = false;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, Codigo, "NFe"), Valor);
        EXPECT_TRUE(ok);
        // The way back holds for the fallback too: teNaoMapeado is written as "-99999".
        EXPECT_EQ(TpEventoToStr(Valor), Codigo);
    }
}

TEST(ConversaoNFe, TheLowerLayersStandInAgreesWithTheDecoder) {
    const auto StandIn = TabelaEventosNFeTeste();
    // Must stop the test on a mismatch: the loop runs to the size of StandIn but also indexes
    // EventosNFe. The comparison is row by row, so a different order fails just like a different
    // code.
    ASSERT_EQ(StandIn.size(), std::size(EventosNFe));
    for (size_t i = 0; i < StandIn.size(); ++i) {
        SCOPED_TRACE(StandIn[i].Texto);
        EXPECT_EQ(StandIn[i].Valor, EventosNFe[i].first);
        // Compares the characters, because EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(StandIn[i].Texto, EventosNFe[i].second);
    }
}

}  // namespace pcn_conversao_nfe_test
