/*
 * Checks the conversions between the MDF-e enumerations and the texts used in messages, service
 * names and schema names. The pair tables come first, then the results for texts and numbers
 * outside them, then the one-way descriptions. The last two tests concern event codes: EventosMDFe
 * is compared with the decoder reached through the start-up registration and with the table that
 * stands in for it in lower-layer tests. The registration is shared by the whole process, so the
 * start-up test also checks that registering again leaves it as it was.
 */
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "DecodificadoresTeste.h"
#include "fiscal/startup/Inicializacao.h"
#include "fiscal/xml/ConversaoTeste.h"

namespace pmdfe_conversao_mdfe_test {
using namespace mdfe;

namespace {

// The event codes an MDF-e reader decodes, in the decoder's row order.
const std::pair<TpcnTpEvento, const char*> EventosMDFe[] = {
    {teNaoMapeado, "-99999"},        {teCancelamento, "110111"},
    {teEncerramento, "110112"},      {teInclusaoCondutor, "110114"},
    {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"},
    {teConfirmaServMDFe, "110117"},  {teAlteracaoPagtoServMDFe, "110118"},
};

}  // namespace

// Each call names the table, gives the writer and the reader, and lists the pairs both must
// follow. The texts are part of the message layout, so a new enumerator needs a row here as well
// as in the converters.
TEST(ConversaoMDFe, EveryPairFollowsItsTable) {
    ConfereTabela<TTpEmitenteMDFe>(
        "TpEmitenteMDFe", TpEmitenteMDFeToStr, StrToTpEmitenteMDFe,
        {{teTransportadora, "1"}, {teTranspCargaPropria, "2"}, {teTranspCTeGlobalizado, "3"}});
    ConfereTabela<TModalMDFe>("ModalMDFe", ModalMDFeToStr, StrToModalMDFe,
                              {{moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}});
    ConfereTabela<TVersaoMDFe>("VersaoMDFe", VersaoMDFeToStr, StrToVersaoMDFe, {{ve100, "1.00"}, {ve300, "3.00"}});
    ConfereTabela<TTransportadorMDFe>("TransportadorMDFe", TransportadorMDFeToStr, StrToTransportadorMDFe,
                                      {{ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}});
    ConfereTabela<TRspSegMDFe>("RspSegMDFe", RspSegMDFeToStr, StrToRspSegMDFe,
                               {{rsEmitente, "1"}, {rsTomadorServico, "2"}});
    // These codes are two-character texts, not numbers: the zero in "01" to "09" belongs to the
    // code.
    ConfereTabela<TCarga>("Carga", CargaToStr, StrToCarga,
                          {{tcGranelSolido, "01"},
                           {tcGranelLiquido, "02"},
                           {tcFrigorificada, "03"},
                           {tcConteinerizada, "04"},
                           {tcCargaGeral, "05"},
                           {tcNeogranel, "06"},
                           {tcPerigosaGranelSolido, "07"},
                           {tcPerigosaGranelLiquido, "08"},
                           {tcPerigosaCargaFrigorificada, "09"},
                           {tcPerigosaConteinerizada, "10"},
                           {tcPerigosaCargaGeral, "11"}});
    // The qualifier picks the enumerators of mdfe, whatever else of the same name is visible here.
    ConfereTabela<TIndPag>("IndPag", IndPagToStr, StrToIndPag, {{mdfe::ipVista, "0"}, {mdfe::ipPrazo, "1"}});
    // The codes jump from "03" to "99", so a text cannot be worked out from the enumerator's
    // position.
    ConfereTabela<TComp>("CompMDFe", CompMDFeToStr, StrToCompMDFe,
                         {{tcValePedagio, "01"}, {tcImpostos, "02"}, {tcDespesas, "03"}, {tcOutros, "99"}});
    // An empty text is a proper row here: tiNao is written as nothing, and reading nothing gives
    // tiNao with success.
    ConfereTabela<TIndicador>("IndAltoDesemp", IndAltoDesempToStr, StrToIndAltoDesemp, {{tiSim, "1"}, {tiNao, ""}});
    ConfereTabela<TtpValePed>("TpValePed", TpValePedToStr, StrToTpValePed,
                              {{tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}});
    // The codes have gaps and do not follow the axle count: seven axles are "10", not "07", which
    // means five.
    ConfereTabela<TcategCombVeic>("CategCombVeic", CategCombVeicToStr, StrToCategCombVeic,
                                  {{tcNenhum, ""},
                                   {tcVeicCom2Eixos, "02"},
                                   {tcVeicCom3Eixos, "04"},
                                   {tcVeicCom4Eixos, "06"},
                                   {tcVeicCom5Eixos, "07"},
                                   {tcVeicCom6Eixos, "08"},
                                   {tcVeicCom7Eixos, "10"},
                                   {tcVeicCom8Eixos, "11"},
                                   {tcVeicCom9Eixos, "12"},
                                   {tcVeicCom10Eixos, "13"},
                                   {tcVeicComAcima10Eixos, "14"}});
    ConfereTabela<TtpAntecip>("TpAntecip", TpAntecipToStr, StrToTpAntecip,
                              {{taNenhum, ""},
                               {taNaoPermiteAntecipar, "0"},
                               {taPermiteAntecipar, "1"},
                               {taPermiteAnteciparComConfirmacao, "2"}});
    // The service name is not always the enumerator without its prefix: LayMDFeConsulta is
    // "MDFeConsultaProtocolo" and LayMDFeEvento is "RecepcaoEvento".
    ConfereTabela<TLayOutMDFe>("Servico", LayOutMDFeToServico, ServicoToLayOutMDFe,
                               {{LayMDFeRecepcao, "MDFeRecepcao"},
                                {LayMDFeRetRecepcao, "MDFeRetRecepcao"},
                                {LayMDFeConsulta, "MDFeConsultaProtocolo"},
                                {LayMDFeStatusServico, "MDFeStatusServico"},
                                {LayMDFeEvento, "RecepcaoEvento"},
                                {LayMDFeConsNaoEnc, "MDFeConsNaoEnc"},
                                {LayMDFeDistDFeInt, "MDFeDistDFeInt"},
                                {LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc"}});
}

// A text outside its table reads as the table's first value with ok false. Category "03" falls
// between "02" and "04" and gives tcNenhum; high performance "0" gives tiSim, which a caller would
// take for a yes if it ignored ok. Carrier "0" and an empty carrier give the same value, and only
// ok tells them apart. Service names are matched without regard to case, as "mdfeconsnaoenc"
// shows.
TEST(ConversaoMDFe, TextsOutsideOrInsideTheTablesReadAsListed) {
    struct {
        const char* Caso;
        // The value is held as int so that readers of different enumerations fit in one table.
        std::pair<int, bool> Lido;
        int Valor;
        bool ok;
    } Casos[] = {
        {"transportador \"0\"", Ler(StrToTransportadorMDFe, "0"), ttNenhum, true},
        {"transportador vazio", Ler(StrToTransportadorMDFe, ""), ttNenhum, false},
        {"categoria \"03\"", Ler(StrToCategCombVeic, "03"), tcNenhum, false},
        {"categoria \"14\"", Ler(StrToCategCombVeic, "14"), tcVeicComAcima10Eixos, true},
        {"componente \"04\"", Ler(StrToCompMDFe, "04"), tcValePedagio, false},
        {"componente \"99\"", Ler(StrToCompMDFe, "99"), tcOutros, true},
        {"versão \"3.00\"", Ler(StrToVersaoMDFe, "3.00"), ve300, true},
        {"versão \"3.0\"", Ler(StrToVersaoMDFe, "3.0"), ve100, false},
        {"serviço em minúsculas", Ler(ServicoToLayOutMDFe, "mdfeconsnaoenc"), LayMDFeConsNaoEnc, true},
        {"alto desempenho vazio", Ler(StrToIndAltoDesemp, ""), tiNao, true},
        {"alto desempenho \"0\"", Ler(StrToIndAltoDesemp, "0"), tiSim, false},
        {"modal \"9\"", Ler(StrToModalMDFe, "9"), moRodoviario, false},
        {"antecipação \"7\"", Ler(StrToTpAntecip, "7"), taNenhum, false},
        {"evento \"110110\"", Ler(StrToTpEventoMDFe, "110110"), teNaoMapeado, false},
        {"evento \"310112\"", Ler(StrToTpEventoMDFe, "310112"), teEncerramentoFisco, true},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(c.Lido.first, c.Valor);
        EXPECT_EQ(c.Lido.second, c.ok);
    }
    EXPECT_EQ(CategCombVeicToStr(tcVeicCom7Eixos), "10");
    EXPECT_EQ(IndAltoDesempToStr(tiNao), "");
    EXPECT_EQ(LayOutMDFeToServico(LayMDFeEvento), "RecepcaoEvento");
}

// The number must equal a version exactly, with no tolerance: 3.0001 is not 3.0 and falls back to
// ve100 with ok false. Both 1.0 and 3.0 are exact in a double, so plain equality is reliable for
// them.
TEST(ConversaoMDFe, VersionsCompareExactly) {
    struct {
        double Numero;
        TVersaoMDFe Versao;
        bool ok;
    } Casos[] = {{1.0, ve100, true}, {3.0, ve300, true}, {2.0, ve100, false}, {3.0001, ve100, false}};
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Numero);
        // The flag starts as the opposite of the expected result, so the check passes only if the
        // function sets it.
        bool ok = !c.ok;
        EXPECT_EQ(DblToVersaoMDFe(ok, c.Numero), c.Versao);
        EXPECT_EQ(ok, c.ok);
    }
    EXPECT_EQ(VersaoMDFeToDbl(ve100), 1.0);
    EXPECT_EQ(VersaoMDFeToDbl(ve300), 3.0);
    // The cast makes a version that has no row: the number is 0.0 then, not that of a neighbouring
    // version.
    EXPECT_EQ(VersaoMDFeToDbl(static_cast<TVersaoMDFe>(2)), 0.0);
    EXPECT_EQ(VersaoModalMDFeToStr(ve300, moFerroviario), "3.00");
    EXPECT_EQ(VersaoModalMDFeToStr(ve100, moAereo), "1.00");
    // A version or a modal outside its enumeration gives an empty text, even when the other
    // argument is valid.
    EXPECT_EQ(VersaoModalMDFeToStr(static_cast<TVersaoMDFe>(2), moAereo), "");
    EXPECT_EQ(VersaoModalMDFeToStr(ve300, static_cast<TModalMDFe>(4)), "");
}

// These texts are only written, so each table is checked in one direction, with no reader beside
// it.
TEST(ConversaoMDFe, SchemasAndPrintedTexts) {
    ConfereDescricao<TSchemaMDFe>("SchemaMDFe", SchemaMDFeToStr,
                                  {{schErro, "Erro"},
                                   {schMDFe, "MDFe"},
                                   {schEventoMDFe, "EventoMDFe"},
                                   {schconsReciMDFe, "consReciMDFe"},
                                   {schconsSitMDFe, "consSitMDFe"},
                                   {schconsStatServMDFe, "consStatServMDFe"},
                                   {schmdfeModalAereo, "mdfeModalAereo"},
                                   {schmdfeModalAquaviario, "mdfeModalAquaviario"},
                                   {schmdfeModalFerroviario, "mdfeModalFerroviario"},
                                   {schmdfeModalRodoviario, "mdfeModalRodoviario"},
                                   {schevCancMDFe, "evCancMDFe"},
                                   {schevEncMDFe, "evEncMDFe"},
                                   {schevIncCondutorMDFe, "evIncCondutorMDFe"},
                                   {schdistDFeInt, "distDFeInt"},
                                   {schconsMDFeNaoEnc, "consMDFeNaoEnc"},
                                   {schevInclusaoDFeMDFe, "evInclusaoDFeMDFe"},
                                   {schevPagtoOperMDFe, "evPagtoOperMDFe"},
                                   {schevConfirmaServMDFe, "evConfirmaServMDFe"},
                                   {schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"}});
    // The lambda joins two steps, layout to schema and schema to text. LayMDFeRecepcao and
    // LayMDFeRecepcaoSinc both lead to "MDFe", so the layout cannot be recovered from the schema.
    // The last argument is the text of schErro.
    ConfereDescricao<TLayOutMDFe>(
        "LayOutMDFeToSchema", [](TLayOutMDFe l) { return SchemaMDFeToStr(LayOutMDFeToSchema(l)); },
        {{LayMDFeRecepcao, "MDFe"},
         {LayMDFeRetRecepcao, "consReciMDFe"},
         {LayMDFeConsulta, "consSitMDFe"},
         {LayMDFeStatusServico, "consStatServMDFe"},
         {LayMDFeEvento, "EventoMDFe"},
         {LayMDFeConsNaoEnc, "consMDFeNaoEnc"},
         {LayMDFeDistDFeInt, "distDFeInt"},
         {LayMDFeRecepcaoSinc, "MDFe"}},
        "Erro");
    ConfereDescricao<TRspSegMDFe>("RspSegMDFeToDescricao", RspSegMDFeToDescricao,
                                  {{rsEmitente, "EMITENTE"}, {rsTomadorServico, "TOMADOR SERVICO"}});
}

TEST(ConversaoMDFe, TheStartUpRegistersTheDecoderUnderItsKind) {
    // The start-up has to run before the lookups below, because it registers the decoder they
    // reach by kind.
    InicializarSistemaFiscal();
    for (const auto& [Valor, Codigo] : EventosMDFe) {
        SCOPED_TRACE(Codigo);
        bool ok = false;
        // The row "-99999" gives teNaoMapeado with ok true, while an unknown code gives the same
        // value with ok false, so the value alone does not tell whether the code was known.
        EXPECT_EQ(StrToTpEventoPorDFe(ok, Codigo, "mdfe"), Valor);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "110112", "mdfe"), teEncerramento);
    EXPECT_TRUE(ok);
    // The flag is true from the lookup before, so the failing lookup has to clear it.
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "110110", "mdfe"), teNaoMapeado);
    EXPECT_FALSE(ok);

    // A second decoder under the same kind changes nothing, and neither does a second start-up.
    RegistrarStrToTpEvento([](bool& ok2, const std::string&) { return ok2 = true, teCCe; }, "MDFe");
    InicializarConversaoMDFe();
    // The second decoder would answer teCCe with ok true for whatever text it gets. A closing for
    // "110112" and a failure for "110110" show that the first one is still in place. The kind is
    // also found as "MDFe" here and as "mdfe" above, so its case does not matter.
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "110112", "MDFe"), teEncerramento);
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "110110", "MDFe"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

// Lower-layer tests use their own copy of the event table. It is compared with EventosMDFe row by
// row, order included, and then with the real decoder, so a code added in one place alone fails
// here.
TEST(ConversaoMDFe, TheLowerLayersStandInAgreesWithTheDecoder) {
    const auto StandIn = TabelaEventosMDFeTeste();
    ASSERT_EQ(StandIn.size(), std::size(EventosMDFe));
    for (size_t i = 0; i < StandIn.size(); ++i) {
        SCOPED_TRACE(StandIn[i].Texto);
        EXPECT_EQ(StandIn[i].Valor, EventosMDFe[i].first);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(StandIn[i].Texto, EventosMDFe[i].second);
        bool ok = false;
        EXPECT_EQ(StrToTpEventoMDFe(ok, StandIn[i].Texto), StandIn[i].Valor);
        EXPECT_TRUE(ok);
    }
}

}  // namespace pmdfe_conversao_mdfe_test
