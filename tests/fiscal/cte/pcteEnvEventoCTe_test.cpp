/*
 * Checks the event message that TEventoCTe writes, by filling an event in memory, calling GerarXML
 * and comparing the generated text, the returned flag and the alert list with expected values. The
 * tests build the event with NovoEvento, which sets the fields common to the kinds, and most then
 * run a Preencher function that fills the detail of one kind. Several tests change the same object
 * and generate again, because the Id, the layout version and the alerts are worked out anew at
 * every call. Where the text is not compared in full, it is searched for fragments or validated
 * against the XSD schemas, whole or one detail group at a time. The names given by
 * ObterNomeArquivo are checked separately, without generating anything.
 */
#include "fiscal/cte/pcteEnvEventoCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "EventoFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pcte_env_evento_cte_test {
using namespace cte;

namespace {

const std::string NS = "http://www.portalfiscal.inf.br/cte";

// The text of the element Tag, '' when absent.
std::string Campo(const std::string& Xml, const std::string& Tag) {
    // The opening mark is built without attributes, so this finds simple elements such as cOrgao,
    // but not infEvento, whose opening tag carries an Id.
    return TextoEntreMarcas(Xml, "<" + Tag + ">", "</" + Tag + ">");
}

// Joins the alerts into one string, each ended by a line break, so that a failed assertion can
// print why the generation returned false.
std::string Alertas(const TGerador& g) { return g.ListaDeAlertas.Text(); }

// An event with the frame filled: homologation, the issuer's CNPJ, the key of the state, sequence 1; written
// with the offsets of the state rules (they depend on the state), whatever the computer's zone.
TInfEvento& NovoEvento(TEventoCTe& e, TpcnTpEvento Tipo, int cUF = 35) {
    // The version is given as text and GerarXML derives VersaoDF from it: after "2.00" and a new
    // generation, VersaoDF is ve200.
    e.Versao = "3.00";
    e.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    // The returned reference points into the list owned by the event object, so that object must
    // outlive it. Tests that drop the reference reach the same data later through e.Evento[0].
    TInfEvento& ev = e.Evento.New().InfEvento;
    ev.tpEvento = Tipo;
    ev.tpAmb = taHomologacao;
    ev.CNPJ = CNPJEmitente;
    ev.chCTe = ChaveCTe(cUF);
    ev.dhEvento = DataEvento();
    ev.nSeqEvento = 1;
    return ev;
}

// Fills two corrections that differ on purpose: the first leaves nroItemAlterado unset, so the
// element is omitted, and the second sets it to 3, which is written as 03. The accented value
// "Ação" comes out as "Acao".
void PreencherCCe(TInfEvento& ev) {
    auto& c1 = ev.detEvento.infCorrecao.New();
    c1.grupoAlterado = "ide";
    c1.campoAlterado = "natOp";
    c1.valorAlterado = "PRESTACAO DE SERVICO";
    auto& c2 = ev.detEvento.infCorrecao.New();
    c2.grupoAlterado = "infCarga";
    c2.campoAlterado = "proPred";
    c2.valorAlterado = "Ação";
    c2.nroItemAlterado = 3;
    // The setter stores the fixed text XCONDUSO_CCE whatever argument it gets, but it has to be
    // called, since the field of a new detail is empty.
    ev.detEvento.SetxCondUso("");
}

// The justification is long enough to be accepted. EveryGenerationReportsOnlyItsOwnAlerts swaps it
// for "curta" to get exactly one alert, then puts this same text back.
void PreencherCancelamento(TInfEvento& ev) {
    ev.detEvento.nProt = "135240000000001";
    ev.detEvento.xJust = "Servico nao foi prestado";
}

// Fills what both EPEC layouts need. dhEmi is set here although only layout 3.00 writes it, and
// tpCTe is left at its default, which that layout writes as 0.
void PreencherEPEC(TInfEvento& ev) {
    TDetEvento& d = ev.detEvento;
    d.xJust = "Falha de comunicacao com a SEFAZ";
    d.vICMS = 12.5;
    d.vTPrest = 100;
    d.vCarga = 2500.75;
    d.toma = tmDestinatario;
    d.UF = "SP";
    // The number of digits picks the element: these 14 are written as CNPJ, while a value of 11
    // digits would be written as CPF.
    d.CNPJCPF = "11222333000181";
    d.IE = "ISENTO";
    d.modal = mdRodoviario;
    d.UFIni = "SP";
    d.UFFim = "MG";
    d.dhEmi = EncodeDateTime(2024, 3, 10, 9, 30, 0);
}

void PreencherMultiModal(TInfEvento& ev) {
    ev.detEvento.xRegistro = "Registro do multimodal 001";
    ev.detEvento.nDoc = "123456";
}

// The numbers are given in short form and padded by the generator: qCarga 3.5 becomes 3.5000 and
// vEspecie 1500 becomes 1500.00. nDoc is text, so its leading zeros survive.
void PreencherGTV(TInfEvento& ev) {
    auto& g = ev.detEvento.infGTV.New();
    g.nDoc = "00000000000000000123";
    g.id = "GTV00000000000000001";
    g.serie = "001";
    g.dEmi = EncodeDate(2024, 3, 9);
    g.nDV = 7;
    g.qCarga = 3.5;
    auto& e1 = g.infEspecie.New();
    e1.tpEspecie = teCheque;
    e1.vEspecie = 1500;
    // The four values are, in order, the document, the state registration, the state and the name.
    // The sender has a 14-digit CNPJ and the recipient an 11-digit CPF; the recipient's empty
    // registration makes the IE element disappear rather than appear empty.
    g.rem = {"11222333000181", "ISENTO", "SP", "Banco Remetente"};
    g.dest = {"12345678909", "", "RJ", "Destinatario Pessoa"};
    g.placa = "ABC1D23";
    g.UF = "SP";
    g.RNTRC = "12345678";
}

void PreencherComprEntrega(TInfEvento& ev) {
    TDetEvento& d = ev.detEvento;
    d.nProt = "135240000000001";
    // This state sets the offset of the two delivery dates and is not written in the group itself.
    // The key used with it belongs to state 35, whose offset is -03:00, yet dhEntrega comes out as
    // 08:00:00-04:00, the offset of MT. With another state here the text expected in
    // GTVAndDeliveryGroupsAreWrittenExactly would no longer match.
    d.UF = "MT";
    d.dhEntrega = EncodeDateTime(2024, 3, 10, 8, 0, 0);
    d.nDoc = "12345678900";
    d.xNome = "Recebedor";
    d.latitude = -15.601411;
    d.longitude = -56.097892;
    d.hashEntrega = "Z2VzdGFvIGRhIGVudHJlZ2EgMDE=";
    d.dhHashEntrega = EncodeDateTime(2024, 3, 10, 8, 1, 0);
    d.infEntrega.New().chNFe = "35240311222333000181550010000000011000000012";
}

// Holds no state, as each test builds its own TEventoCTe. GoogleTest does not accept TEST and
// TEST_F under one suite name, which is why FileNames, a plain TEST, belongs to a suite with
// another name.
class TEventoCTeTest : public ::testing::Test {};

TEST_F(TEventoCTeTest, CorrectionLetterIsWrittenExactly) {
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teCCe);
    PreencherCCe(ev);
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);

    const std::string chave = ChaveCTe(35);
    // The Id is put together by GerarXML from "ID", the 6-digit kind, the 44-digit key and the
    // sequence padded to two digits: 2 + 6 + 44 + 2 = 54 characters. It is written back to the
    // event, so ev.Id can be read after the call.
    EXPECT_EQ(ev.Id, "ID110110" + chave + "01");
    EXPECT_EQ(ev.Id.size(), 54u);
    // The whole text is compared, so the order of the elements counts as well as their values.
    // cOrgao was not set by the test: 35 comes from the first two digits of the key.
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML,
              "<eventoCTe xmlns=\"" + NS + "\" versao=\"3.00\"><infEvento Id=\"ID110110" + chave +
                  "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + chave +
                  "</chCTe><dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                  "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evCCeCTe>"
                  "<descEvento>Carta de Correcao</descEvento>"
                  "<infCorrecao><grupoAlterado>ide</grupoAlterado><campoAlterado>natOp</campoAlterado>"
                  "<valorAlterado>PRESTACAO DE SERVICO</valorAlterado></infCorrecao>"
                  "<infCorrecao><grupoAlterado>infCarga</grupoAlterado><campoAlterado>proPred</campoAlterado>"
                  "<valorAlterado>Acao</valorAlterado><nroItemAlterado>03</nroItemAlterado></infCorrecao>"
                  "<xCondUso>" +
                  std::string(XCONDUSO_CCE) + "</xCondUso></evCCeCTe></detEvento></infEvento></eventoCTe>");
}

TEST_F(TEventoCTeTest, SequenceOfThreeDigitsGivesALongerIdAndASizeAlert) {
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teCCe);
    PreencherCCe(ev);
    // Two digits are a minimum for the sequence in the Id, not a limit: 100 is written whole, and
    // the Id grows to 2 + 6 + 44 + 3 = 55 characters.
    ev.nSeqEvento = 100;
    EXPECT_FALSE(e.GerarXML());
    EXPECT_EQ(ev.Id, "ID110110" + ChaveCTe(35) + "100");
    EXPECT_EQ(ev.Id.size(), 55u);
    // Exactly one alert is expected, for nSeqEvento. The longer Id raises none of its own, unlike
    // the shorter one in FrameAlerts.
    ASSERT_EQ(e.Gerador.ListaDeAlertas.Count(), 1) << Alertas(e.Gerador);
    // The text after "TAG:" is the path of the elements open when the alert was raised, with their
    // attributes. A change to the Id or the namespace therefore changes the expected alert too.
    EXPECT_EQ(e.Gerador.ListaDeAlertas[0],
              "TAG:<eventoCTe xmlns=\"" + NS + "\" versao=\"3.00\"><infEvento Id=\"ID110110" + ChaveCTe(35) +
                  "100\"> ID:EP11/nSeqEvento() - Tamanho maior que o máximo permitido [100].");
}

TEST_F(TEventoCTeTest, FrameAlerts) {
    // Each row changes the key or the issuer's number of an otherwise valid cancellation. The
    // first key has 43 digits, so the Id has 2 + 6 + 43 + 2 = 53 characters instead of 54. The
    // second replaces the last digit with 9, which works only while the right check digit of that
    // key is not 9. The CPF row is given with punctuation and written as digits only.
    struct {
        const char* caso;
        std::string chave;
        std::string cnpj;
        const char* alerta;   // part of the one alert expected
        const char* escrito;  // what the issuer's element looks like ("" for none)
    } casos[] = {
        {"short key gives a short Id", "3524031234567800019557001000000123112345678", CNPJEmitente,
         "ID:EP04/ID() - ID de Evento inválido.", "<CNPJ>12345678000195</CNPJ>"},
        {"wrong check digit", ChaveCTe(35).substr(0, 43) + "9", CNPJEmitente,
         "ID:EP08/chCTe() - Chave de CTe inválida.", "<CNPJ>12345678000195</CNPJ>"},
        {"wrong CNPJ", ChaveCTe(35), "12345678000100", "ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido.",
         "<CNPJ>12345678000100</CNPJ>"},
        {"wrong CPF", ChaveCTe(35), "123.456.789-00", "ID:HP11/CPF(CPF) - Conteúdo inválido.",
         "<CPF>12345678900</CPF>"},
    };
    for (const auto& c : casos) {
        TEventoCTe e;
        TInfEvento& ev = NovoEvento(e, teCancelamento);
        PreencherCancelamento(ev);
        ev.chCTe = c.chave;
        ev.CNPJ = c.cnpj;
        EXPECT_FALSE(e.GerarXML()) << c.caso;
        const std::string alertas = Alertas(e.Gerador);
        EXPECT_NE(alertas.find(c.alerta), std::string::npos) << c.caso << "\n" << alertas;
        // A value that raises an alert is still written, so the caller gets both the text and the
        // reason for the refusal.
        EXPECT_NE(e.Gerador.ArquivoFormatoXML.find(c.escrito), std::string::npos) << c.caso;
    }

    // A 13-digit number is neither a CNPJ nor a CPF: nothing written, nothing alerted.
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teCancelamento);
    PreencherCancelamento(ev);
    ev.CNPJ = "1234567800019";
    EXPECT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML.find("<CNPJ>"), std::string::npos);
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML.find("<CPF>"), std::string::npos);
}

TEST_F(TEventoCTeTest, AuthorityAndOffsetFollowTheKeysState) {
    // State 50 shows the difference between the kinds: under EPEC its key gives authority 43 and
    // offset -03:00, under a cancellation it gives 50 and -04:00. The hour stays 10:00 in each
    // row, because the offset is appended to the date and the time is not converted.
    struct {
        TpcnTpEvento tipo;
        int cUF;
        int cOrgao;
        const char* dhEvento;
    } casos[] = {
        // EPEC: the contingency authority and its state's offset, not the issuer's
        {teEPEC, 35, 43, "2024-03-10T10:00:00-03:00"},
        {teEPEC, 31, 35, "2024-03-10T10:00:00-03:00"},
        {teEPEC, 50, 43, "2024-03-10T10:00:00-03:00"},
        {teEPEC, 11, 35, "2024-03-10T10:00:00-03:00"},
        // other kinds: the key's own state
        {teCancelamento, 50, 50, "2024-03-10T10:00:00-04:00"},
        {teCancelamento, 12, 12, "2024-03-10T10:00:00-05:00"},
    };
    for (const auto& c : casos) {
        TEventoCTe e;
        TInfEvento& ev = NovoEvento(e, c.tipo, c.cUF);
        // Both details are filled so that one loop body serves the two kinds; tpEvento decides
        // which group is written. PreencherEPEC runs second and replaces the justification.
        PreencherCancelamento(ev);
        PreencherEPEC(ev);
        // The result is ignored because only the authority and the date of the frame are under
        // test here.
        e.GerarXML();
        EXPECT_EQ(Campo(e.Gerador.ArquivoFormatoXML, "cOrgao"), std::to_string(c.cOrgao)) << c.cUF;
        EXPECT_EQ(Campo(e.Gerador.ArquivoFormatoXML, "dhEvento"), c.dhEvento) << c.cUF;
    }
}

TEST_F(TEventoCTeTest, EPECPayerGroupByVersion) {
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teEPEC);
    PreencherEPEC(ev);
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    // Layout 3.00 names the payer group toma4 and ends with tpCTe and dhEmi. tmDestinatario is
    // written as 3, and the amounts get two decimals, so 12.5 becomes 12.50.
    const std::string detalhe300 =
        "<evEPECCTe><descEvento>EPEC</descEvento><xJust>Falha de comunicacao com a SEFAZ</xJust>"
        "<vICMS>12.50</vICMS><vTPrest>100.00</vTPrest><vCarga>2500.75</vCarga>"
        "<toma4><toma>3</toma><UF>SP</UF><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE></toma4>"
        "<modal>01</modal><UFIni>SP</UFIni><UFFim>MG</UFFim><tpCTe>0</tpCTe>"
        "<dhEmi>2024-03-10T09:30:00-03:00</dhEmi></evEPECCTe>";
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find(detalhe300), std::string::npos) << e.Gerador.ArquivoFormatoXML;

    // Only the version changes and the data stay the same, so the differences that follow come
    // from the layout: the group is named toma04, and tpCTe and dhEmi are gone.
    e.Versao = "2.00";
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_EQ(e.VersaoDF, ve200);
    // This is a reference to the generator's own text, so another GerarXML on the same object
    // would change what it shows.
    const std::string& xml200 = e.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml200.find("<toma04><toma>3</toma><UF>SP</UF><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE></toma04>"
                          "<modal>01</modal><UFIni>SP</UFIni><UFFim>MG</UFFim></evEPECCTe>"),
              std::string::npos)
        << xml200;
    EXPECT_EQ(xml200.find("<tpCTe>"), std::string::npos);
    EXPECT_EQ(xml200.find("<dhEmi>"), std::string::npos);
    // The 2.00 layout dates carry no offset.
    EXPECT_EQ(Campo(xml200, "dhEvento"), "2024-03-10T10:00:00");
}

// ValidarInscricoes is left at its default here. The payer's registration is checked all the same,
// unlike that of a GTV party, which needs the option.
TEST_F(TEventoCTeTest, EPECChecksStatesAndRegistrationWhateverTheOption) {
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teEPEC);
    PreencherEPEC(ev);
    ev.detEvento.IE = "110.042.490.114";  // a valid SP registration, written as digits
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_EQ(Campo(e.Gerador.ArquivoFormatoXML, "IE"), "110042490114");

    // Only the last digit differs from the valid registration above, 114 against 115, so it is the
    // check digit that fails.
    ev.detEvento.IE = "110042490115";
    ev.detEvento.UFFim = "XX";
    ASSERT_FALSE(e.GerarXML());
    // The alerts keep the order in which the elements are written: IE belongs to the payer group,
    // which comes before UFFim.
    ASSERT_EQ(e.Gerador.ListaDeAlertas.Count(), 2) << Alertas(e.Gerador);
    EXPECT_NE(e.Gerador.ListaDeAlertas[0].find("ID:EP13/IE(Inscrição Estadual) - Conteúdo inválido."),
              std::string::npos);
    EXPECT_NE(e.Gerador.ListaDeAlertas[1].find("ID:EP16/UFFim(Sigla da UF) - Conteúdo inválido."), std::string::npos);
}

TEST_F(TEventoCTeTest, EveryGenerationReportsOnlyItsOwnAlerts) {
    TEventoCTe e;
    TInfEvento& ev = NovoEvento(e, teCancelamento);
    PreencherCancelamento(ev);
    EXPECT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    // Taken as a copy because GerarXML rewrites ArquivoFormatoXML; a reference would end up
    // comparing the text with itself.
    const std::string primeiro = e.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML, primeiro);

    // A bad call does not spoil the next one.
    ev.detEvento.xJust = "curta";
    EXPECT_FALSE(e.GerarXML());
    EXPECT_EQ(e.Gerador.ListaDeAlertas.Count(), 1);
    ev.detEvento.xJust = "Servico nao foi prestado";
    EXPECT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML, primeiro);
}

TEST_F(TEventoCTeTest, ValidEventsOfEveryKindGiveTrueAndMatchTheirSchemas) {
    // Each row pairs a kind with the function that fills it, and lambdas without captures fit the
    // same pointer type. grupo serves twice, as the name of the detail element and as the start of
    // its schema's file name, so evGTV is validated with evGTV_v3.00.xsd.
    struct {
        TpcnTpEvento tipo;
        void (*preencher)(TInfEvento&);
        const char* grupo;
        const char* descEvento;
    } casos[] = {
        {teCCe, PreencherCCe, "evCCeCTe", "Carta de Correcao"},
        {teCancelamento, PreencherCancelamento, "evCancCTe", "Cancelamento"},
        {teEPEC, PreencherEPEC, "evEPECCTe", "EPEC"},
        {teMultiModal, PreencherMultiModal, "evRegMultimodal", "Registro Multimodal"},
        {teGTV, PreencherGTV, "evGTV", "Informacoes da GTV"},
        {teComprEntrega, PreencherComprEntrega, "evCECTe", "Comprovante de Entrega do CT-e"},
        {tePrestDesacordo, [](TInfEvento& ev) { ev.detEvento.xOBS = "Servico prestado em desacordo com o contratado"; },
         "evPrestDesacordo", "Prestacao do Servico em Desacordo"},
        {teCancComprEntrega,
         [](TInfEvento& ev) {
             ev.detEvento.nProt = "135240000000001";
             ev.detEvento.nProtCE = "135240000000002";
         },
         "evCancCECTe", "Cancelamento do Comprovante de Entrega do CT-e"},
    };
    for (const auto& c : casos) {
        TEventoCTe e;
        TInfEvento& ev = NovoEvento(e, c.tipo);
        c.preencher(ev);
        EXPECT_TRUE(e.GerarXML()) << c.grupo << "\n" << Alertas(e.Gerador);
        const std::string& xml = e.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(Campo(xml, "descEvento"), c.descEvento) << c.grupo;
        // The namespace is declared on the root eventoCTe, so a group cut out of the message would
        // lose it. The helper returns the group with it, ready to be validated alone.
        const std::string detalhe = DetalheComNamespace(xml, c.grupo);
        // An empty result means that the group was not written. ASSERT leaves the whole test at
        // this point, so the rows after a failing one are not run.
        ASSERT_FALSE(detalhe.empty()) << c.grupo << "\n" << xml;
        EXPECT_EQ(ErrosDeEsquema(detalhe, std::string(EsquemasCTe) + c.grupo + "_v3.00.xsd"), "") << c.grupo << "\n"
                                                                                                  << detalhe;
    }
}

TEST_F(TEventoCTeTest, GTVAndDeliveryGroupsAreWrittenExactly) {
    TEventoCTe e;
    PreencherGTV(NovoEvento(e, teGTV));
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find(
                  "<evGTV><descEvento>Informacoes da GTV</descEvento><infGTV>"
                  "<nDoc>00000000000000000123</nDoc><id>GTV00000000000000001</id><serie>001</serie>"
                  "<dEmi>2024-03-09</dEmi><nDV>7</nDV><qCarga>3.5000</qCarga>"
                  "<infEspecie><tpEspecie>2</tpEspecie><vEspecie>1500.00</vEspecie></infEspecie>"
                  "<rem><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><UF>SP</UF><xNome>Banco Remetente</xNome></rem>"
                  "<dest><CPF>12345678909</CPF><UF>RJ</UF><xNome>Destinatario Pessoa</xNome></dest>"
                  "<placa>ABC1D23</placa><UF>SP</UF><RNTRC>12345678</RNTRC></infGTV></evGTV>"),
              std::string::npos)
        << e.Gerador.ArquivoFormatoXML;

    // A party's registration is checked only when the option asks for it.
    e.Evento[0].InfEvento.detEvento.infGTV[0].rem.IE = "110042490115";
    // The registration set above ends in a wrong digit and is accepted while the option is off.
    // The EPEC payer is refused with this same number without any option.
    EXPECT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    // This option belongs to the event's own Opcoes, not to Gerador.Opcoes, which holds the time
    // zone and the indentation.
    e.Opcoes.ValidarInscricoes = true;
    EXPECT_FALSE(e.GerarXML());
    EXPECT_NE(Alertas(e.Gerador).find("ID:EP17/IE(Inscrição Estadual) - Conteúdo inválido."), std::string::npos);

    TEventoCTe entrega;
    PreencherComprEntrega(NovoEvento(entrega, teComprEntrega));
    ASSERT_TRUE(entrega.GerarXML()) << Alertas(entrega.Gerador);
    // Coordinates are written with six decimals and keep their sign. The group has no UF element
    // although the state was filled.
    EXPECT_NE(entrega.Gerador.ArquivoFormatoXML.find(
                  "<evCECTe><descEvento>Comprovante de Entrega do CT-e</descEvento><nProt>135240000000001</nProt>"
                  "<dhEntrega>2024-03-10T08:00:00-04:00</dhEntrega><nDoc>12345678900</nDoc>"
                  "<xNome>Recebedor</xNome><latitude>-15.601411</latitude><longitude>-56.097892</longitude>"
                  "<hashEntrega>Z2VzdGFvIGRhIGVudHJlZ2EgMDE=</hashEntrega>"
                  "<dhHashEntrega>2024-03-10T08:01:00-04:00</dhHashEntrega>"
                  "<infEntrega><chNFe>35240311222333000181550010000000011000000012</chNFe></infEntrega></evCECTe>"),
              std::string::npos)
        << entrega.Gerador.ArquivoFormatoXML;
}

TEST_F(TEventoCTeTest, SignedEventsValidateAgainstTheEventSchema) {
    struct {
        TpcnTpEvento tipo;
        void (*preencher)(TInfEvento&);
        const char* grupo;
    } casos[] = {
        {teCancelamento, PreencherCancelamento, "evCancCTe"},
        {teCCe, PreencherCCe, "evCCeCTe"},
    };
    for (const auto& c : casos) {
        TEventoCTe e;
        TInfEvento& ev = NovoEvento(e, c.tipo);
        c.preencher(ev);
        ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
        // Kept as a copy for two later uses: the second GerarXML replaces the generator's text,
        // and the real signature at the end of the loop must be applied to a message that has no
        // Signature yet.
        const std::string semAssinatura = e.Gerador.ArquivoFormatoXML;
        // Without its signature the event is not complete.
        EXPECT_NE(ErrosDeEsquema(semAssinatura, std::string(EsquemasCTe) + "eventoCTe_v3.00.xsd"), "");

        // Signing takes two generations. The first produces the Id and the infEvento text that the
        // signature refers to; once the signature fields are filled, the second writes the
        // Signature block after infEvento.
        PreencherAssinaturaDeTeste(e.Evento[0], TextoEntreMarcas(semAssinatura, "<infEvento", "</infEvento>", true));
        ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
        const std::string& assinado = e.Gerador.ArquivoFormatoXML;
        EXPECT_NE(assinado.find("</infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"),
                  std::string::npos);
        // The reference must repeat the Id of infEvento after a "#", as this is how the signature
        // points to the element it covers.
        EXPECT_NE(assinado.find("<Reference URI=\"#" + ev.Id + "\">"), std::string::npos);
        EXPECT_EQ(ErrosDeEsquema(assinado, std::string(EsquemasCTe) + "eventoCTe_v3.00.xsd"), "") << assinado;
        EXPECT_EQ(
            ErrosDeEsquema(DetalheComNamespace(assinado, c.grupo), std::string(EsquemasCTe) + c.grupo + "_v3.00.xsd"),
            "")
            << c.grupo;

        // Signed for real by the signing facade: the schema accepts it and the signature checks.
        const std::string real = AssinadorDeTeste().Assinar(semAssinatura, "eventoCTe", "infEvento");
        EXPECT_EQ(ErrosDeEsquema(real, std::string(EsquemasCTe) + "eventoCTe_v3.00.xsd"), "") << real;
        std::string msg;
        EXPECT_TRUE(AssinadorDeTeste().VerificarAssinatura(real, msg, "infEvento")) << msg;
    }
}

TEST_F(TEventoCTeTest, IndentedOutputCarriesTheSignatureIndentedToo) {
    TEventoCTe e;
    PreencherCancelamento(NovoEvento(e, teCancelamento));
    e.Gerador.Opcoes.IdentarXML = true;
    // Run first so that the event has its Id before the signature fields are filled.
    e.GerarXML();
    // The content passed is not the event's text, which is enough here: this test looks at the
    // layout and neither validates nor verifies the signature.
    PreencherAssinaturaDeTeste(e.Evento[0], "x");
    ASSERT_TRUE(e.GerarXML()) << Alertas(e.Gerador);
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find("   <infEvento Id="), std::string::npos);
    // The Signature block is indented from column zero: its opening tag has no leading spaces,
    // although infEvento before it has three, and its child SignedInfo starts with three.
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find(
                  "</infEvento>\r\n<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n   <SignedInfo>"),
              std::string::npos)
        << e.Gerador.ArquivoFormatoXML;
}

TEST_F(TEventoCTeTest, KindsWithoutAGroupKeepAnEmptyDetail) {
    TEventoCTe e;
    NovoEvento(e, teEncerramento);
    e.GerarXML();
    // detEvento is still written with its version attribute when the kind has no detail group. The
    // returned flag is not checked.
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find("<detEvento versaoEvento=\"3.00\"></detEvento>"), std::string::npos);

    TEventoCTe vazio;
    EXPECT_FALSE(vazio.GerarXML());
    EXPECT_EQ(vazio.Gerador.ArquivoFormatoXML, "");
    // No element was opened, so the path after "TAG:" is empty. An event list without items gives
    // this alert, an empty text and false, not an exception.
    EXPECT_EQ(Alertas(vazio.Gerador), "TAG: ID:EP01/infEvento() - Nenhum evento informado.\r\n");
}

TEST(TEventoCTe, FileNames) {
    TEventoCTe e;
    e.idLote = 15;
    // The correction letter takes its name from the batch number, so it needs no event in the
    // list. The names below come from the key of the first event.
    EXPECT_EQ(e.ObterNomeArquivo(teCCe), "15-cce.xml");
    EXPECT_EQ(MensagemDe([&] { e.ObterNomeArquivo(teCancelamento); }),
              "Nenhum evento informado para obter o nome do arquivo.");

    const std::string chave = ChaveCTe(35);
    e.Evento.New().InfEvento.chCTe = chave;
    EXPECT_EQ(e.ObterNomeArquivo(teCancelamento), chave + "-can-eve.xml");
    EXPECT_EQ(e.ObterNomeArquivo(teEPEC), chave + "-ped-epec.xml");
    // This kind has no file name of its own, so it throws even though the event holds a valid key.
    EXPECT_EQ(MensagemDe([&] { e.ObterNomeArquivo(teMultiModal); }),
              "Obter nome do arquivo de Evento não Implementado!");

    // Only the key's digits make the name; anything that is not 44 of them names no file.
    e.Evento[0].InfEvento.chCTe = "CTe" + chave;
    EXPECT_EQ(e.ObterNomeArquivo(teCancelamento), chave + "-can-eve.xml");
    // The four values hold no digit, 43 digits, 45 digits and nothing at all. Each one misses the
    // required 44 and must throw instead of giving a partial name.
    for (const std::string& ruim : {std::string("../../etc/passwd"), chave.substr(1), chave + "1", std::string()}) {
        e.Evento[0].InfEvento.chCTe = ruim;
        EXPECT_THROW(e.ObterNomeArquivo(teCancelamento), EventoCTeException) << ruim;
    }
    // The separators are dropped and the two pieces of 20 and 24 digits join again into the 44 of
    // the key, so the name is the same as for the plain key.
    e.Evento[0].InfEvento.chCTe = "../" + chave.substr(0, 20) + "/" + chave.substr(20);
    EXPECT_EQ(e.ObterNomeArquivo(teEPEC), chave + "-ped-epec.xml");
}

}  // namespace

}  // namespace pcte_env_evento_cte_test
