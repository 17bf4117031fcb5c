/*
 * Checks the XML that TCTeW writes from a TCTe model, for the models 57, 67 and 64 and the layout
 * versions 2.00 and 3.00. A test fills a model, builds a writer on it, adjusts the model or the
 * writer's options, and runs the writer; it then compares the raw text, the parsed document
 * through XPath, and the list of alerts. The writer works on the caller's model itself, so changes
 * made after its construction show in the next run, and some results, such as the access key, come
 * back into the model. Table-driven cases build a new model and writer per row, except where the
 * row resets what it uses. The last tests need no document: they check the signature decision and
 * the numbering of the layout rows.
 */
#include "fiscal/cte/pcteCTeW.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CTeFixture.h"
#include "fiscal/xml/ConsultaIBGE.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace pcte_cte_w_test {
using namespace cte;
using namespace cte_teste;

namespace {

// Default namespace expected on the root and wrapper elements. Expected openings are built from it
// as raw text, while the XPath expressions reach the same elements through the prefix c.
const std::string NS = "http://www.portalfiscal.inf.br/cte";

// Writes the document, checks it is well-formed and returns it parsed.
bool TerminaCom(const std::string& Texto, const std::string& Fim) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap to a
    // huge position and compare would throw.
    return Texto.size() >= Fim.size() && Texto.compare(Texto.size() - Fim.size(), Fim.size(), Fim) == 0;
}

// The fixture's own access key, correct by construction.
std::string ChaveFixture() {
    // The 43 digits that precede the check digit: state 35, year and month 2303, the issuer's
    // CNPJ, model 57, series 001, number 000001234, emission type 1 and code 10203040.
    // DigitoChaveAcesso computes the last digit, so the result has 44.
    const std::string inicio = "3523031122233300018157001000001234110203040";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

// Splits at single blanks, the form in which Filhos lists element names. Empty text gives an empty
// list and a blank at the end adds nothing, but two blanks in a row would give an empty entry.
std::vector<std::string> Separar(const std::string& Texto) {
    std::vector<std::string> r;
    size_t inicio = 0;
    while (inicio < Texto.size()) {
        // For "ide emit" the first pass finds the blank at 3 and takes "ide"; the second starts at
        // 4, finds none, and takes the rest up to the end of the text. The start then lies past
        // the end, which closes the loop.
        size_t fim = Texto.find(' ', inicio);
        if (fim == std::string::npos) fim = Texto.size();
        r.push_back(Texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return r;
}

// GoogleTest builds a new object of this class for each test, so the model starts empty every time
// and nothing one test writes into it reaches another.
class CTeWTest : public ::testing::Test {
protected:
    TCTe CTe;
};

// --- Frame: key, root, wrapper ---

TEST_F(CTeWTest, Model57At300WritesRootInfCteAndKeyBackIntoTheModel) {
    PreencherCTe(CTe);
    TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);  // Sao Paulo -03:00 on any computer
    ASSERT_TRUE(W.GerarXml()) << Alertas(W);

    const std::string chave = "3523031122233300018157001000001234110203040";
    // A reference into the writer, not a copy: a later GerarXml changes what it shows.
    const std::string& xml = W.Gerador.ArquivoFormatoXML;
    // rfind with position 0 can match at the very start only, so this is a "starts with" test that
    // doesn't search the whole document.
    ASSERT_EQ(xml.rfind("<CTe xmlns=\"" + NS + "\"><infCte versao=\"3.00\" Id=\"CTe" + chave, 0), 0u) << xml;
    // 47 characters are the prefix "CTe", the 43 known digits and the check digit. The digit
    // itself is judged by ChaveAcessoCorreta below, not written here as a constant.
    ASSERT_EQ(CTe.infCTe.Id.size(), 47u);
    EXPECT_EQ(CTe.infCTe.Id.substr(0, 46), "CTe" + chave);
    EXPECT_TRUE(ChaveAcessoCorreta(CTe.infCTe.Id));
    EXPECT_EQ(W.ChaveAcesso(), CTe.infCTe.Id.substr(3));
    // The same check digit has to appear in two places, as the number cDV and as the last
    // character of the key; subtracting '0' turns that character into its number.
    EXPECT_EQ(CTe.ide.cDV, CTe.infCTe.Id.back() - '0');
    EXPECT_EQ(CTe.ide.cCT, 10203040);
    // The 15 last characters are exactly these two closing tags, which shows that no supplement,
    // signature or protocol follows infCte when the model holds none.
    EXPECT_EQ(xml.substr(xml.size() - 15), "</infCte></CTe>");

    DocumentoXml doc = LerXml(xml);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Valor(doc.get(), "/c:CTe/c:infCte/c:ide/c:cCT"), "10203040");
    EXPECT_EQ(Valor(doc.get(), "/c:CTe/c:infCte/c:ide/c:cDV"), std::to_string(CTe.ide.cDV));
    EXPECT_EQ(Valor(doc.get(), "/c:CTe/c:infCte/c:ide/c:dhEmi"), "2023-03-09T10:15:00-03:00");
    // For model 57 the version stands on infCte and not on the root, unlike the CT-e OS and the
    // GTV-e, whose roots carry it.
    EXPECT_EQ(Contar(doc.get(), "/c:CTe/@versao"), 0);

    // Copied on purpose, since xml would change along with the second run. That run starts from a
    // model that already holds the key and the check digit, and must give the same text again.
    const std::string primeira = xml;
    EXPECT_TRUE(W.GerarXml());
    EXPECT_EQ(W.Gerador.ArquivoFormatoXML, primeira);
}

TEST_F(CTeWTest, OffsetsComeFromEachWritersOwnSetting) {
    // All the writers are made before any writes: one writer's setting never shows in another's document.
    struct Caso {
        TTimeZoneModoDeteccao modo;
        const char* manual;
        const char* dhEmi;
    } casos[] = {
        {tzManual, "-04:00", "2023-03-09T10:15:00-04:00"},
        {tzPCN, "", "2023-03-09T10:15:00-03:00"},
        {tzManual, "+01:00", "2023-03-09T10:15:00+01:00"},
    };
    // The models are held by pointer so that they stay at the same address while the vector grows,
    // because the writers go on using them. They are also declared before the writers and so are
    // destroyed after them.
    std::vector<std::unique_ptr<TCTe>> docs;
    std::vector<std::unique_ptr<TCTeW>> escritores;
    for (const Caso& c : casos) {
        docs.push_back(std::make_unique<TCTe>());
        PreencherCTe(*docs.back());
        escritores.push_back(std::make_unique<TCTeW>(*docs.back()));
        TTimeZoneConf& fuso = escritores.back()->Gerador.Opcoes.FusoHorario;
        fuso.SetModoDeteccao(c.modo);
        // The manual offset counts in the tzManual rows; the tzPCN row passes an empty text and
        // takes its offset from the issuer's state instead.
        fuso.SetTimeZoneStr(c.manual);
    }
    // The writing is a loop of its own, after all settings are made. If the setting were shared,
    // the last one, +01:00, would show in all three documents.
    for (auto& W : escritores) ASSERT_TRUE(W->GerarXml()) << Alertas(*W);
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].dhEmi);
        DocumentoXml doc = LerXml(escritores[i]->Gerador.ArquivoFormatoXML);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Valor(doc.get(), "/c:CTe/c:infCte/c:ide/c:dhEmi"), casos[i].dhEmi);
    }
}

TEST_F(CTeWTest, NumericCodeZeroIsDrawnOnceAndKept) {
    PreencherCTe(CTe);
    // Zero stands for "no code yet". The writer has to draw one, use it in the key and store it in
    // the model.
    CTe.ide.cCT = 0;
    TCTeW W(CTe);
    W.GerarXml();
    const int codigo = CTe.ide.cCT;
    // The drawn value can't be known beforehand, so the test asks for its properties: accepted as
    // an eight-digit code for this document number, and equal to the code inside the key.
    EXPECT_TRUE(CodigoNumericoAceito(codigo, CTe.ide.nCT, 8)) << codigo;
    EXPECT_EQ(CodigoNumericoDaChave(CTe.infCTe.Id), codigo);
    EXPECT_TRUE(ChaveAcessoCorreta(CTe.infCTe.Id));
    const std::string primeira = W.Gerador.ArquivoFormatoXML;

    // The second run finds the stored code and must not draw again; a new draw would change the
    // access key of a document that may already have been sent.
    W.GerarXml();
    EXPECT_EQ(CTe.ide.cCT, codigo);
    EXPECT_EQ(W.Gerador.ArquivoFormatoXML, primeira);

    // A change of a key field gives a new key with the same code.
    CTe.ide.nCT = 1235;
    // The number goes from the fixture's 1234 to 1235. The key has to be built again from the
    // model's fields, not taken over from the Id left by the last run.
    W.GerarXml();
    EXPECT_EQ(CTe.ide.cCT, codigo);
    EXPECT_NE(W.Gerador.ArquivoFormatoXML, primeira);
}

TEST_F(CTeWTest, EachModelGetsItsRootAndProcessedWrapper) {
    const std::string xmlns = "xmlns=\"" + NS + "\"";
    struct Caso {
        int modelo;
        double versao;
        // raiz is the expected root tag and processado the wrapper tag that goes before it once
        // there is a protocol number. Attribute order is part of the check, since both are
        // compared as text.
        std::string raiz, processado;
    } casos[] = {
        {57, 3.0, "<CTe " + xmlns + ">", "<cteProc versao=\"3.00\" " + xmlns + ">"},
        {57, 2.0, "<CTe " + xmlns + ">", "<cteProc versao=\"2.00\" " + xmlns + ">"},
        {67, 3.0, "<CTeOS " + xmlns + " versao=\"3.00\">", "<cteOSProc versao=\"3.00\" " + xmlns + ">"},
        {64, 3.0, "<GTVe " + xmlns + " versao=\"3.00\">", "<GTVeProc versao=\"3.00\" " + xmlns + ">"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.raiz);
        TCTe doc;
        PreencherCTe(doc, c.modelo, c.versao);
        TCTeW W(doc);
        W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        EXPECT_TRUE(W.GerarXml()) << Alertas(W);
        // The root must open the text at once, without a wrapper, as the model has no protocol
        // number yet.
        EXPECT_EQ(W.Gerador.ArquivoFormatoXML.rfind(c.raiz + "<infCte versao=", 0), 0u);
        EXPECT_TRUE(LerXml(W.Gerador.ArquivoFormatoXML));

        // Blanks are no protocol number.
        doc.procCTe.nProt = "   ";
        // The blank number has to give the same bare root as an empty one, and no protCTe
        // anywhere.
        W.GerarXml();
        EXPECT_EQ(W.Gerador.ArquivoFormatoXML.rfind(c.raiz + "<infCte versao=", 0), 0u);
        EXPECT_EQ(W.Gerador.ArquivoFormatoXML.find("protCTe"), std::string::npos);

        doc.procCTe.nProt = "135230000012345";
        doc.procCTe.tpAmb = taHomologacao;
        doc.procCTe.verAplic = "SP-CTe-2023";
        // The key can be read here because the runs above wrote it into the model. Skipping three
        // characters drops the "CTe" prefix, as chCTe holds the digits alone.
        doc.procCTe.chCTe = doc.infCTe.Id.substr(3);
        doc.procCTe.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 16, 30);
        doc.procCTe.digVal = "abc+/=";
        doc.procCTe.cStat = 100;
        doc.procCTe.xMotivo = "Autorizado o uso do CT-e";
        W.GerarXml();
        const std::string& xml = W.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(xml.rfind(c.processado + c.raiz, 0), 0u) << xml;
        // Takes the element name out of the opening tag: in "<CTe xmlns=..." the blank is at 4, so
        // three characters from position 1 give "CTe".
        const std::string fecho = c.raiz.substr(1, c.raiz.find(' ') - 1);
        const std::string proc = c.processado.substr(1, c.processado.find(' ') - 1);
        // One unbroken text checks the order of the protocol's fields, that they follow the closed
        // root directly, and that the wrapper closes last. The time of receipt has its offset at
        // version 2.00 too, although dhEmi loses it there.
        EXPECT_NE(xml.find("</" + fecho + "><protCTe versao=\"" + (c.versao == 3.0 ? "3.00" : "2.00") +
                           "\"><infProt><tpAmb>2</tpAmb><verAplic>SP-CTe-2023</verAplic><chCTe>" + doc.procCTe.chCTe +
                           "</chCTe><dhRecbto>2023-03-09T10:16:30-03:00</dhRecbto><nProt>135230000012345</nProt>"
                           "<digVal>abc+/=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
                           "</infProt></protCTe></" +
                           proc + ">"),
                  std::string::npos)
            << xml;
        EXPECT_TRUE(LerXml(xml));
    }
}

// The protocol's values come from the tax authority's reply, so they must be kept as received:
// accents stay and the XML characters are escaped. Valor reads them back from the parsed document,
// where the escapes are resolved.
TEST_F(CTeWTest, ProtocolFragmentWritesInfProtIdAndFiscalMessageAndEscapesReplyValues) {
    PreencherCTe(CTe);
    CTe.procCTe.nProt = "135230000012345";
    CTe.procCTe.Id = "CTe135230000012345";
    CTe.procCTe.xMotivo = "Rejeição: <campo> & \"outro\"";
    TCTeW W(CTe);
    DocumentoXml doc = Gerar(W);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Valor(doc.get(), "/c:cteProc/c:protCTe/c:infProt/@Id"), "CTe135230000012345");
    EXPECT_EQ(Valor(doc.get(), "/c:cteProc/c:protCTe/c:infProt/c:xMotivo"), "Rejeição: <campo> & \"outro\"");
    // Neither a message code nor a message text is set, so the group is left out.
    EXPECT_EQ(Contar(doc.get(), "//c:infFisco"), 0);

    CTe.procCTe.cMsg = 200;
    doc = Gerar(W);
    // A code without text still brings both elements, so xMsg is there but empty.
    EXPECT_EQ(Filhos(doc.get(), "//c:infFisco"), "cMsg xMsg");
    EXPECT_EQ(Valor(doc.get(), "//c:infFisco/c:cMsg"), "200");
    CTe.procCTe.cMsg = 0;
    CTe.procCTe.xMsg = "Mensagem do fisco";
    doc = Gerar(W);
    // The reverse case: a text is enough for the group even when the code is back at zero.
    EXPECT_EQ(Valor(doc.get(), "//c:infFisco/c:xMsg"), "Mensagem do fisco");
}

// --- Identification: what each model and version writes, in order ---

TEST_F(CTeWTest, IdentificationFollowsModelAndVersion) {
    // Runs of element names that the layouts share, in document order. The table joins them so
    // that the differences stand out: forPag and toma03 at 2.00, indIEToma before the route in the
    // CT-e OS, and no route, retira or procEmi in the GTV-e.
    const std::string comum = "cUF cCT CFOP natOp";
    const std::string meio = "mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe";
    const std::string envio = "cMunEnv xMunEnv UFEnv modal tpServ";
    const std::string percurso = "cMunIni xMunIni UFIni cMunFim xMunFim UFFim";
    struct Caso {
        int modelo;
        double versao;
        std::string ide, infCte;
    } casos[] = {
        {57, 3.0, comum + " " + meio + " procEmi verProc " + envio + " " + percurso + " retira indIEToma toma3",
         "ide compl emit rem exped receb dest vPrest imp infCTeNorm autXML infRespTec"},
        {57, 2.0, comum + " forPag " + meio + " procEmi verProc " + envio + " " + percurso + " retira toma03",
         "ide compl emit rem exped receb dest vPrest imp infCTeNorm autXML"},
        {67, 3.0, comum + " " + meio + " procEmi verProc " + envio + " indIEToma " + percurso + " infPercurso",
         "ide emit toma vPrest imp infCTeNorm autXML infRespTec"},
        {64, 3.0, comum + " " + meio + " verProc " + envio + " indIEToma dhSaidaOrig dhChegadaDest toma",
         "ide emit rem dest origem destino detGTV autXML infRespTec"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " " + std::to_string(c.versao));
        TCTe doc;
        PreencherCTe(doc, c.modelo, c.versao);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // Filhos gives the child names joined by blanks, so one comparison catches a missing, an
        // extra and a misplaced element. The star in the path accepts whichever root the model
        // has.
        EXPECT_EQ(Filhos(xml.get(), "/*/c:infCte/c:ide"), c.ide);
        EXPECT_EQ(Filhos(xml.get(), "/*/c:infCte"), c.infCte);
    }
}

TEST_F(CTeWTest, VersionOnlyFields) {
    struct Caso {
        const char* nome;
        int modelo;
        double versao;
        // A plain function pointer is enough, since the lambdas in the table capture nothing. A
        // null one leaves the model as PreencherCTe filled it.
        void (*preparar)(TCTe&);
        const char* xpath;
        std::string esperado;  // empty: element absent
    } casos[] = {
        {"dhEmi without offset below 3.00", 57, 2.0, nullptr, "//c:ide/c:dhEmi", "2023-03-09T10:15:00"},
        {"forPag at 2.00", 57, 2.0, nullptr, "//c:ide/c:forPag", "1"},
        {"no forPag at 3.00", 57, 3.0, nullptr, "//c:ide/c:forPag", ""},
        {"refCTE below 3.00", 57, 2.0, [](TCTe& d) { d.ide.refCTe = "CTe" + ChaveFixture(); }, "//c:ide/c:refCTE",
         ChaveFixture()},
        {"no refCTE at 3.00", 57, 3.0, [](TCTe& d) { d.ide.refCTe = ChaveFixture(); }, "//c:ide/c:refCTE", ""},
        {"indGlobalizado for a CT-e at 3.00", 57, 3.0, [](TCTe& d) { d.ide.indGlobalizado = tiSim; },
         "//c:ide/c:indGlobalizado", "1"},
        {"no indGlobalizado when not", 57, 3.0, nullptr, "//c:ide/c:indGlobalizado", ""},
        {"no indGlobalizado at 2.00", 57, 2.0, [](TCTe& d) { d.ide.indGlobalizado = tiSim; },
         "//c:ide/c:indGlobalizado", ""},
        {"no indGlobalizado for a CT-e OS", 67, 3.0, [](TCTe& d) { d.ide.indGlobalizado = tiSim; },
         "//c:ide/c:indGlobalizado", ""},
        {"IEST at 3.00", 57, 3.0, [](TCTe& d) { d.emit.IEST = "110.042.490.114"; }, "//c:emit/c:IEST", "110042490114"},
        {"no IEST at 2.00", 57, 2.0, [](TCTe& d) { d.emit.IEST = "110042490114"; }, "//c:emit/c:IEST", ""},
        {"no IEST for a CT-e OS", 67, 3.0, [](TCTe& d) { d.emit.IEST = "110042490114"; }, "//c:emit/c:IEST", ""},
        {"CT-e OS start municipality optional", 67, 3.0,
         [](TCTe& d) {
             // Code, name and state are cleared together. The case also requires an empty alert
             // list, so their absence must pass without complaint in the CT-e OS.
             d.ide.cMunIni = 0;
             d.ide.xMunIni = "";
             d.ide.UFIni = "";
         },
         "//c:ide/c:cMunIni", ""},
        {"payer indicator named toma03 at 2.00", 57, 2.0, nullptr, "//c:ide/c:toma03/c:toma", "0"},
        {"delivery of the CT-e only", 57, 3.0, [](TCTe& d) { d.ide.xDetRetira = "Na filial"; }, "//c:ide/c:xDetRetira",
         "Na filial"},
        {"no retira for a CT-e OS", 67, 3.0, nullptr, "//c:ide/c:retira", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, c.modelo, c.versao);
        if (c.preparar) c.preparar(doc);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        // Leaving a field out for its version or model is no error: even a value that is set but
        // not written, such as IEST at 2.00, must raise no alert.
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // An absent element and an empty one both read as empty text, so absence has to be shown
        // by counting nodes.
        if (!c.esperado.empty())
            EXPECT_EQ(Valor(xml.get(), c.xpath), c.esperado);
        else
            EXPECT_EQ(Contar(xml.get(), c.xpath), 0);
    }
}

TEST_F(CTeWTest, IdentificationChecksGiveAlertsAndStillWrite) {
    // Version 2.00 is needed because refCTE, one of the fields made invalid here, isn't written at
    // 3.00.
    PreencherCTe(CTe, 57, 2.0);
    CTe.ide.cUF = 99;
    // One above 3550308, the code for Sao Paulo, so it has the right length and a valid state
    // prefix but fails the check.
    CTe.ide.cMunEnv = 3550309;
    CTe.ide.UFEnv = "sp";
    CTe.ide.cMunFim = 1234567;
    std::string chave = ChaveFixture();
    // Changes the check digit alone and keeps it a digit: 9 becomes 0 and any other value goes up
    // by one. The key still has 44 digits, so it can only be refused for its check digit.
    chave.back() = chave.back() == '9' ? '0' : chave.back() + 1;
    CTe.ide.refCTe = chave;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    // This is the second run on the same writer. Each alert is still counted once below, which
    // shows that a run starts with an empty alert list.
    EXPECT_FALSE(W.GerarXml());
    // The texts are parts of alerts: the field's ID and tag and, for some, the description and the
    // reason. A change of wording in the layout table will therefore show here.
    for (const char* trecho : {"ID:#005/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido",
                               "ID:#022/cMunEnv(", "ID:#024/UFEnv(Sigla da UF) - Conteúdo inválido", "ID:#030/cMunFim(",
                               "ID:#021/refCTE(Chave de acesso do CT-e referenciado) - Conteúdo"})
        EXPECT_EQ(ContarAlertas(W, trecho), 1) << trecho << "\n" << Alertas(W);
    // An invalid value is reported but not corrected or dropped: the lower-case state goes into
    // the document as it was given.
    EXPECT_EQ(Valor(xml.get(), "//c:ide/c:UFEnv"), "sp");

    // The CT-e OS leaves its start and end unchecked.
    TCTe os;
    PreencherCTe(os, 67, 3.0);
    // The same kinds of error as above, an unknown municipality and an unknown state, but here the
    // run must succeed without an alert.
    os.ide.cMunIni = 1234567;
    os.ide.UFFim = "XX";
    TCTeW WOS(os);
    EXPECT_TRUE(WOS.GerarXml()) << Alertas(WOS);
}

TEST_F(CTeWTest, ContingencyFieldsCloseIdentificationForFSDA) {
    struct Caso {
        TpcnTipoEmissao tpEmis;
        double versao;
        const char* dhCont;  // null: no contingency fields
    } casos[] = {
        {teFSDA, 3.0, "2023-03-09T09:00:00-03:00"},
        {teFSDA, 2.0, "2023-03-09T09:00:00"},
        {teSVCRS, 3.0, nullptr},
        {teSVCSP, 3.0, nullptr},
        {teNormal, 3.0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoEmissaoToStr(c.tpEmis) + " " + std::to_string(c.versao));
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        doc.ide.tpEmis = c.tpEmis;
        // Date and reason are filled for every emission type, so where they are missing from the
        // output it is the type that kept them out, not an empty model.
        doc.ide.dhCont = EncodeDateTime(2023, 3, 9, 9, 0, 0);
        doc.ide.xJust = "Falha na comunicação com a SEFAZ";
        TCTeW W(doc);
        W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // The emission type is the key's 35th digit.
        EXPECT_EQ(doc.infCTe.Id.substr(3 + 34, 1), TipoEmissaoToStr(c.tpEmis));
        const std::string filhos = Filhos(xml.get(), "//c:ide");
        if (c.dhCont) {
            // The blank before dhCont makes sure that a whole element name is matched, and the
            // test as such that these two come last in ide.
            EXPECT_TRUE(TerminaCom(filhos, " dhCont xJust")) << filhos;
            EXPECT_EQ(Valor(xml.get(), "//c:ide/c:dhCont"), c.dhCont);
            // The reason loses its accents on the way out, unlike the protocol's xMotivo, which is
            // kept as it came.
            EXPECT_EQ(Valor(xml.get(), "//c:ide/c:xJust"), "Falha na comunicacao com a SEFAZ");
        } else {
            // The union counts both elements at once, so either one alone would fail the case.
            EXPECT_EQ(Contar(xml.get(), "//c:ide/c:dhCont | //c:ide/c:xJust"), 0) << filhos;
        }
    }
}

// --- Payers and parties ---

TEST_F(CTeWTest, OtherPayerReplacesThePayerIndicator) {
    struct Caso {
        int modelo;
        std::string xNome, IE;
        // The document, phone, e-mail and address are set in every row. The rows with neither name
        // nor registration still get the plain indicator, so those other fields alone don't bring
        // the third-party group.
        std::string filhos;  // the ide's payer groups
    } casos[] = {
        {57, "TOMADOR TERCEIRO LTDA", "", "toma4"},
        {64, "TOMADOR TERCEIRO LTDA", "", "tomaTerceiro"},
        {57, "", "", "toma3"},
        {64, "", "", "toma"},
        // Registration without a name: both groups.
        {57, "", "110042490114", "toma3 toma4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " [" + c.xNome + "] [" + c.IE + "]");
        TCTe doc;
        PreencherCTe(doc, c.modelo);
        TToma4& t = doc.ide.toma4;
        t.toma = tmOutros;
        t.CNPJCPF = "11444777000161";
        t.IE = c.IE;
        t.xNome = c.xNome;
        t.fone = "(41) 3030-4040";
        t.email = "toma@example.com";
        // Borrows the recipient's address, which is complete, so that the address elements of the
        // group can be checked without filling one here.
        t.enderToma = doc.dest.enderDest;
        doc.ide.tpAmb = taHomologacao;  // the other payer keeps its name
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        std::string tomadores;
        // Keeps the element names that begin with "toma". indIEToma doesn't begin so and stays
        // out, which leaves the payer groups in document order.
        for (const std::string& f : Separar(Filhos(xml.get(), "//c:ide")))
            if (f.rfind("toma", 0) == 0) tomadores += (tomadores.empty() ? "" : " ") + f;
        EXPECT_EQ(tomadores, c.filhos);
        // The details are checked only where the third-party group was written. Its name is toma4
        // in the CT-e and tomaTerceiro in the GTV-e, but the content is the same.
        if (c.filhos.find("toma4") != std::string::npos || c.filhos == "tomaTerceiro") {
            const std::string g = "//c:ide/c:" + std::string(c.modelo == 57 ? "toma4" : "tomaTerceiro");
            // IE is optional and appears only when given, while xNome is written even when the
            // name is empty, as in the row with a registration alone.
            EXPECT_EQ(Filhos(xml.get(), g),
                      "toma CNPJ " + std::string(c.IE.empty() ? "" : "IE ") + "xNome fone enderToma email");
            EXPECT_EQ(Valor(xml.get(), g + "/c:toma"), "4");
            EXPECT_EQ(Valor(xml.get(), g + "/c:xNome"), c.xNome);
            EXPECT_EQ(Valor(xml.get(), g + "/c:fone"), "4130304040");
            EXPECT_EQ(Filhos(xml.get(), g + "/c:enderToma"), "xLgr nro xBairro cMun xMun CEP UF cPais xPais");
        }
    }
}

// Abroad the place is the layout's fixed one, and the document the layout's CNPJ of zeros, whatever the party's
// own identification: a foreign number that passes the check digits of a CNPJ or a CPF is no Brazilian document.
TEST_F(CTeWTest, PartyAbroadGetsTheFixedPlaceAndTheCNPJOfZeros) {
    const struct {
        const char* nome;
        const char* documento;
    } casos[] = {
        {"a number passing the CNPJ check", "11444777000161"},
        {"a number passing the CPF check", "30807521981"},
        {"none", ""},
        {"a foreign identification", "AR20123456789"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PreencherCTe(CTe);
        CTe.rem.CNPJCPF = c.documento;
        // A reference into the model: the code set through it further down, after the writer
        // exists, is what the second run reads.
        TEndereco& e = CTe.rem.enderReme;
        // Any party country other than Brazil's 1058 would do; 1600 is what makes this party
        // foreign, and the code and its name are the only parts of the place that must survive in
        // the output.
        e.cPais = 1600;
        e.xPais = "CHINA";
        e.cMun = 0;
        e.xMun = "XANGAI";
        e.UF = "";
        TCTeW W(CTe);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Valor(xml.get(), "//c:rem/c:CNPJ"), "00000000000000");
        EXPECT_EQ(Contar(xml.get(), "//c:rem/c:CPF"), 0);
        EXPECT_EQ(Filhos(xml.get(), "//c:rem/c:enderReme"), "xLgr nro xBairro cMun xMun CEP UF cPais xPais");
        EXPECT_EQ(Valor(xml.get(), "//c:enderReme/c:cMun"), "9999999");
        EXPECT_EQ(Valor(xml.get(), "//c:enderReme/c:xMun"), "EXTERIOR");
        EXPECT_EQ(Valor(xml.get(), "//c:enderReme/c:UF"), "EX");
        EXPECT_EQ(Valor(xml.get(), "//c:enderReme/c:cPais"), "1600");
        EXPECT_EQ(Valor(xml.get(), "//c:enderReme/c:xPais"), "CHINA");
        // The model keeps its own values; its code 0 is judged and fails.
        EXPECT_EQ(e.xMun, "XANGAI");
        // Exactly one alert, for the municipality. None of the four documents, not even the empty
        // one, may add another, since all are replaced by the zeros.
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
        EXPECT_EQ(ContarAlertas(W, "ID:#124/cMun(Código do Município) - Conteúdo inválido"), 1) << Alertas(W);

        // With a valid code of its own, no alert.
        e.cMun = 3550308;
        W.GerarXml();
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    }
}

TEST_F(CTeWTest, PartyCountryZeroBecomesBrazilInTheModel) {
    PreencherCTe(CTe);
    CTe.dest.enderDest.cPais = 0;
    CTe.exped.enderExped.cPais = 0;
    // Clearing the document and the name is what keeps the party out, so its country must stay at
    // 0 while the others are completed.
    CTe.receb = TReceb{};  // not written, so not touched
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    // The default is stored in the model as well as written, so a caller who reads the address
    // afterwards finds 1058 in place of 0.
    EXPECT_EQ(CTe.dest.enderDest.cPais, 1058);
    EXPECT_EQ(CTe.exped.enderExped.cPais, 1058);
    EXPECT_EQ(CTe.receb.enderReceb.cPais, 0);
    EXPECT_EQ(Valor(xml.get(), "//c:enderDest/c:cPais"), "1058");
    EXPECT_EQ(Contar(xml.get(), "//c:receb"), 0);
}

TEST_F(CTeWTest, StateRegistrationOfParties) {
    struct Caso {
        // Three outcomes: the exempt word passes with blanks around it removed, a number is
        // reduced to its digits, and a text that leaves nothing gives no element. The comparison
        // with the word is case-sensitive.
        std::string IE;
        const char* escrito;  // null: no IE element
    } casos[] = {
        {" ISENTO ", "ISENTO"}, {"ISENTO", "ISENTO"}, {"123.456.789", "123456789"},
        {"", nullptr},          {"isento", nullptr},  // not the exempt word, and no digits
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("[" + c.IE + "]");
        TCTe doc;
        PreencherCTe(doc);
        doc.exped.IE = c.IE;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        if (c.escrito) {
            EXPECT_EQ(Filhos(xml.get(), "//c:exped"), "CNPJ IE xNome enderExped");
            EXPECT_EQ(Valor(xml.get(), "//c:exped/c:IE"), c.escrito);
        } else {
            // When there is no registration the element is left out entirely, and no alert is
            // raised for it, as the check above shows.
            EXPECT_EQ(Filhos(xml.get(), "//c:exped"), "CNPJ xNome enderExped");
        }
    }
}

TEST_F(CTeWTest, RegistrationChecksWhenAsked) {
    PreencherCTe(CTe);
    CTe.rem.IE = "110.042.490.115";  // wrong check digit for SP
    CTe.dest.ISUF = "123456780";
    CTe.exped.IE = "";          // no registration: nothing to check
    CTe.receb.IE = " ISENTO ";  // exempt passes
    TCTeW W(CTe);
    // The check is off unless asked for, so the wrong digit passes here. The same writer and model
    // fail below once the option is set.
    EXPECT_TRUE(W.GerarXml()) << Alertas(W);

    W.Opcoes.ValidarInscricoes = true;
    EXPECT_FALSE(W.GerarXml());
    EXPECT_EQ(ContarAlertas(W, "ID:#115/IE(Inscrição Estadual) - Conteúdo inválido"), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#184/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido"), 1) << Alertas(W);
    // The total of two matters as much as the two alerts: it shows that the empty and the exempt
    // registration added none.
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 2) << Alertas(W);
}

TEST_F(CTeWTest, HomologationReplacesTheNamesOfTheFourParties) {
    // Text that replaces the party names in the test environment, so that such a document can't be
    // taken for a real one. It is compared in full.
    const std::string fixo = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    PreencherCTe(CTe);
    CTe.ide.tpAmb = taHomologacao;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    for (const char* parte : {"rem", "exped", "receb", "dest"})
        EXPECT_EQ(Valor(xml.get(), std::string("//c:") + parte + "/c:xNome"), fixo) << parte;
    EXPECT_EQ(Valor(xml.get(), "//c:emit/c:xNome"), "TRANSPORTADORA TALVI LTDA");
    // The replacement happens in the output only; the model keeps the real name for a later run.
    EXPECT_EQ(CTe.rem.xNome, "REMETENTE DE CARGAS SA");

    TCTe os;
    PreencherCTe(os, 67);
    os.ide.tpAmb = taHomologacao;
    TCTeW WOS(os);
    xml = Gerar(WOS);
    // In the CT-e OS the payer is not one of the replaced parties and keeps its name.
    EXPECT_EQ(Valor(xml.get(), "//c:toma/c:xNome"), "AGENCIA DE VIAGENS");
}

TEST_F(CTeWTest, PartiesWrittenOnlyWithDocumentOrName) {
    PreencherCTe(CTe);
    // Assigning a fresh value clears what PreencherCTe had set, so that the address line is all
    // the party has.
    CTe.exped = TExped{};
    CTe.exped.enderExped.xLgr = "RUA SEM DONO";  // an address alone writes nothing
    CTe.receb = TReceb{};
    // A name without a document is enough for the party to be written. The address is filled in
    // below so that the document is the point under test.
    CTe.receb.xNome = "SO O NOME";
    CTe.receb.enderReceb.xLgr = "RUA DO RECEBEDOR";
    CTe.receb.enderReceb.nro = "1";
    CTe.receb.enderReceb.xBairro = "Centro";
    CTe.receb.enderReceb.cMun = 4106902;
    CTe.receb.enderReceb.xMun = "CURITIBA";
    CTe.receb.enderReceb.UF = "PR";
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    // exped has gone from the sequence, though it has an address line, while receb is still in its
    // place.
    EXPECT_EQ(Filhos(xml.get(), "/c:CTe/c:infCte"),
              "ide compl emit rem receb dest vPrest imp infCTeNorm autXML infRespTec");
    // The document rule fills a missing CNPJ with zeros, which the CNPJ check then refuses.
    EXPECT_EQ(Valor(xml.get(), "//c:receb/c:CNPJ"), "00000000000000");
    EXPECT_EQ(ContarAlertas(W, "ID:#161/CNPJ(CNPJ) - Conteúdo inválido"), 1) << Alertas(W);
}

TEST_F(CTeWTest, IssuerWritesDigitsAndItsOwnAddress) {
    PreencherCTe(CTe);
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    // The issuer's tax regime follows its address, and the phone belongs to the address group,
    // which has no country elements, unlike those of the other parties.
    EXPECT_EQ(Filhos(xml.get(), "//c:emit"), "CNPJ IE xNome xFant enderEmit CRT");
    EXPECT_EQ(Valor(xml.get(), "//c:emit/c:CNPJ"), "11222333000181");
    EXPECT_EQ(Valor(xml.get(), "//c:emit/c:IE"), "110042490114");
    EXPECT_EQ(Valor(xml.get(), "//c:emit/c:CRT"), "3");
    EXPECT_EQ(Filhos(xml.get(), "//c:enderEmit"), "xLgr nro xBairro cMun xMun CEP UF fone");
    // The postal code is written with eight digits, so the leading zero must not be lost.
    EXPECT_EQ(Valor(xml.get(), "//c:enderEmit/c:CEP"), "03100000");
    EXPECT_EQ(Valor(xml.get(), "//c:enderEmit/c:fone"), "1133334444");

    // No regime leaves CRT out; an exempt issuer has no digits and gets the empty-value alert.
    CTe.emit.CRT = cte::crtNenhum;
    CTe.emit.IE = "ISENTO";
    xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:emit"), "CNPJ IE xNome xFant enderEmit");
    // The registration is required for the issuer, so the element is written empty and an alert is
    // raised, where another party's would be left out.
    EXPECT_EQ(Valor(xml.get(), "//c:emit/c:IE"), "");
    EXPECT_EQ(ContarAlertas(W, "ID:#099/IE(Inscrição Estadual) - Nenhum valor informado"), 1) << Alertas(W);
}

TEST_F(CTeWTest, EachModelWritesItsOwnParties) {
    struct Caso {
        int modelo;
        const char* partes;
    } casos[] = {{57, "rem exped receb dest vPrest imp infCTeNorm autXML infRespTec"},
                 {67, "toma vPrest imp infCTeNorm autXML infRespTec"},
                 {64, "rem dest detGTV autXML infRespTec"}};
    for (const auto& c : casos) {
        TCTe doc;
        PreencherCTe(doc, 57);  // every party filled
        // The model number is changed after filling as 57, so parties that belong to other models
        // are still present in the data. Only the writer's own choice by model can keep them out.
        doc.ide.modelo = c.modelo;
        doc.toma.CNPJCPF = "11444777000161";
        doc.toma.xNome = "TOMADOR OS";
        doc.toma.enderToma = doc.rem.enderReme;
        doc.emit.CRT = cte::crtSimplesNacional;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        std::string filhos = Filhos(xml.get(), "/*/c:infCte");
        // Cuts everything up to and including "emit ", five characters from where it is found:
        // "ide compl emit rem dest" becomes "rem dest". What comes before the issuer is no concern
        // of this test.
        filhos = filhos.substr(filhos.find("emit ") + 5);
        EXPECT_EQ(filhos, c.partes) << c.modelo;
        // The GTV-e issuer has no tax regime element.
        EXPECT_EQ(Contar(xml.get(), "//c:emit/c:CRT"), c.modelo == 64 ? 0 : 1) << c.modelo;
    }
}

TEST_F(CTeWTest, MunicipalityNormalisationLooksUpMissingCodeOrName) {
    class Consulta : public IConsultaIBGE {
    public:
        std::vector<TCidadeConsultaIBGE> achadas;
        std::string CacheArquivo() const override { return ""; }
        void SetCacheArquivo(const std::string&) override {}
        int BuscarPorCodigo(int cod) override {
            // Each search starts from an empty list; otherwise a failed one would still offer the
            // cities of the search before it.
            achadas.clear();
            if (cod == 3550308) achadas.push_back({"SP", "SAO PAULO", 3550308});
            return static_cast<int>(achadas.size());
        }
        int BuscarPorNome(const std::string& nome, const std::string& uf, bool) override {
            achadas.clear();
            if (nome == "CURITIBA" && uf == "PR") achadas.push_back({"PR", "CURITIBA", 4106902});
            return static_cast<int>(achadas.size());
        }
        const std::vector<TCidadeConsultaIBGE>& CidadesEncontradas() const override { return achadas; }
    };
    // The registration is shared by the whole program and takes a function that makes the lookup
    // object, not the object itself. It has to be undone at the end of the test.
    RegistrarConsultaIBGE([] { return std::make_unique<Consulta>(); });

    PreencherCTe(CTe);
    // Two opposite gaps: the issuer has a code but no name or state, the recipient a name and
    // state but no code. They need one search by code and one by name.
    CTe.emit.enderEmit.xMun = "";
    CTe.emit.enderEmit.UF = "";
    CTe.dest.enderDest.cMun = 0;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Valor(xml.get(), "//c:enderEmit/c:xMun"), "");
    // Without the option nothing is looked up: the missing name stays empty and code 0 is written
    // as seven zeros.
    EXPECT_EQ(Valor(xml.get(), "//c:enderDest/c:cMun"), "0000000");

    W.Opcoes.NormatizarMunicipios = true;
    xml = Gerar(W);
    EXPECT_EQ(Valor(xml.get(), "//c:enderEmit/c:xMun"), "SAO PAULO");
    EXPECT_EQ(Valor(xml.get(), "//c:enderEmit/c:UF"), "SP");
    EXPECT_EQ(Valor(xml.get(), "//c:enderDest/c:cMun"), "4106902");
    // The model keeps what it held.
    EXPECT_EQ(CTe.emit.enderEmit.xMun, "");
    // Unlike country 0, which is replaced in the model, the found code is used for the output
    // only.
    EXPECT_EQ(CTe.dest.enderDest.cMun, 0);
    // Removes the lookup again. Left in place, it would answer for the tests that run later in the
    // same program.
    RegistrarConsultaIBGE(nullptr);
}

// --- Complement ---

TEST_F(CTeWTest, ElevenObservationsAreAllWrittenWithOneAlert) {
    PreencherCTe(CTe);
    // One more than the ten allowed, the smallest number that has to raise the alert.
    for (int i = 1; i <= 11; ++i) {
        auto& obs = CTe.compl_.ObsCont.New();
        obs.xCampo = "Campo" + std::to_string(i);
        obs.xTexto = "Texto " + std::to_string(i);
    }
    CTe.compl_.ObsFisco.New() = {"Fisco", "Para o fisco"};
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Contar(xml.get(), "//c:compl/c:ObsCont"), 11);
    // XPath counts from 1, so [11] is the observation past the limit. It must be written like the
    // others: the limit reports and doesn't cut.
    EXPECT_EQ(Valor(xml.get(), "//c:compl/c:ObsCont[11]/@xCampo"), "Campo11");
    EXPECT_EQ(Valor(xml.get(), "//c:compl/c:ObsCont[11]/c:xTexto"), "Texto 11");
    // The alert is for the group as a whole, not one per observation.
    EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W,
                            "ID:#091/ObsCont(Observações de interesse do contribuite) - Número de ocorrências "
                            "maior que o máximo permitido - Máximo 10"),
              1)
        << Alertas(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:compl"),
              "Entrega ObsCont ObsCont ObsCont ObsCont ObsCont ObsCont ObsCont "
              "ObsCont ObsCont ObsCont ObsCont ObsFisco");
}

TEST_F(CTeWTest, ObservationFieldNameCannotBreakTheDocument) {
    // Names that would end the attribute value, open an entity or start a new element if they were
    // copied as they are. The accented one also shows that xCampo keeps its accents.
    const std::string campos[] = {"\"&<", "a\"><x>", "Observação 'livre' > 1", "]]>"};
    for (const auto& campo : campos) {
        SCOPED_TRACE(campo);
        TCTe doc;
        PreencherCTe(doc);
        doc.compl_.ObsCont.New() = {campo, "Texto"};
        doc.compl_.ObsFisco.New() = {campo, "Texto"};
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        ASSERT_TRUE(xml);
        EXPECT_EQ(Valor(xml.get(), "//c:ObsCont/@xCampo"), campo);
        EXPECT_EQ(Valor(xml.get(), "//c:ObsFisco/@xCampo"), campo);
        // xTexto must be the only child. In the second row an unescaped name would have closed the
        // attribute and the tag and added an element x.
        EXPECT_EQ(Contar(xml.get(), "//c:ObsCont/*"), 1);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    }
}

TEST_F(CTeWTest, ComplementPresenceFollowsTheModel) {
    struct Caso {
        // Shows which contents are enough to bring the compl group. The model 57 fixture holds a
        // delivery schedule with both date and time, so rows that want no group must first take
        // one of them away.
        const char* nome;
        int modelo;
        void (*preparar)(TCompl&);
        const char* filhos;  // null: no compl at all
    } casos[] = {
        {"schedule only", 57, nullptr, "Entrega"},
        {"schedule without time", 57, [](TCompl& c) { c.Entrega.TipoHora = thNaoInformado; }, nullptr},
        {"schedule without date", 57, [](TCompl& c) { c.Entrega.TipoData = tdNaoInformado; }, nullptr},
        {"calculation places", 57,
         [](TCompl& c) {
             c.Entrega.TipoData = tdNaoInformado;
             c.origCalc = "SAO PAULO";
             c.destCalc = "CURITIBA";
         },
         "origCalc destCalc"},
        {"GTV-e ignores flow, schedule and calculation places", 64,
         [](TCompl& c) {
             // Both values belong to parts of the group that the GTV-e doesn't have. They must
             // neither be written nor open an empty compl.
             c.fluxo.xOrig = "GRU";
             c.origCalc = "SAO PAULO";
         },
         nullptr},
        {"GTV-e with an observation", 64,
         [](TCompl& c) {
             c.fluxo.xOrig = "GRU";
             c.xObs = "Obs";
         },
         "xObs"},
        {"CT-e OS flow", 67, [](TCompl& c) { c.fluxo.pass.New().xPass = "VCP"; }, "fluxo"},
        {"full order", 57,
         [](TCompl& c) {
             // Fills every part, in an order that matches the expected sequence. Entrega is not
             // set here, as it comes from the fixture.
             c.xCaracAd = "Carac";
             c.xCaracSer = "Serv";
             c.xEmi = "Joao";
             c.fluxo.xRota = "R1";
             c.origCalc = "SAO PAULO";
             c.destCalc = "CURITIBA";
             c.xObs = "Obs";
             c.ObsCont.New() = {"A", "B"};
             c.ObsFisco.New() = {"C", "D"};
         },
         "xCaracAd xCaracSer xEmi fluxo Entrega origCalc destCalc xObs ObsCont ObsFisco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, c.modelo);
        if (c.preparar) c.preparar(doc.compl_);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // A null entry asks for no compl at all, which differs from an empty one, so the nodes are
        // counted.
        if (c.filhos)
            EXPECT_EQ(Filhos(xml.get(), "//c:compl"), c.filhos);
        else
            EXPECT_EQ(Contar(xml.get(), "//c:compl"), 0);
    }
}

TEST_F(CTeWTest, FlowWritesPassagesInOrder) {
    PreencherCTe(CTe, 67);
    // A reference into the model, so the passages added after the first run are seen by the
    // second.
    TFluxo& f = CTe.compl_.fluxo;
    f.xOrig = "GRU";
    f.pass.New().xPass = "VCP";
    f.pass.New().xPass = "CNF";
    f.xDest = "CWB";
    f.xRota = "ROTA1";
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:fluxo"), "xOrig pass pass xDest xRota");
    EXPECT_EQ(Valor(xml.get(), "//c:fluxo/c:pass[2]/c:xPass"), "CNF");

    // Two passages are already there, so 989 more make 991, one above the limit of 990.
    for (int i = 0; i < 989; ++i) f.pass.New().xPass = "P";
    W.GerarXml();
    EXPECT_EQ(ContarAlertas(W,
                            "ID:#065/pass(Passagens) - Número de ocorrências maior que o máximo permitido - "
                            "Máximo 990"),
              1)
        << Alertas(W);
}

TEST_F(CTeWTest, DeliveryScheduleWritesDateAndTimeParts) {
    struct Caso {
        // TipoData and TipoHora choose which date part and which time part are written. All parts
        // except those without date or time are filled in every row, so a part that wasn't chosen
        // would show up in the result.
        TpcteTipoDataPeriodo data;
        TpcteTipoHorarioIntervalo hora;
        std::string filhos, valores;
    } casos[] = {
        {tdSemData, thSemHorario, "semData semHora", "0|0"},
        {tdAteData, thNoHorario, "comData comHora", "2|2023-03-20|1|08:05:09"},
        {tdNoPeriodo, thNoIntervalo, "noPeriodo noInter", "4|2023-03-20|2023-03-25|4|08:05:09|18:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filhos);
        TCTe doc;
        PreencherCTe(doc);
        TEntrega& e = doc.compl_.Entrega;
        e.TipoData = c.data;
        e.TipoHora = c.hora;
        // Each part takes its code from its own group.
        e.comData.tpPer = tdAteData;
        e.comData.dProg = EncodeDate(2023, 3, 20);
        e.noPeriodo.tpPer = tdNoPeriodo;
        e.noPeriodo.dIni = EncodeDate(2023, 3, 20);
        e.noPeriodo.dFim = EncodeDate(2023, 3, 25);
        e.comHora.tpHor = thNoHorario;
        e.comHora.hProg = EncodeTime(8, 5, 9);
        e.noInter.tpHor = thNoIntervalo;
        e.noInter.hIni = EncodeTime(8, 5, 9);
        // Here the time comes with a date, as in a full date-time value. Only 18:00:00 may be
        // written.
        e.noInter.hFim = EncodeDate(2023, 3, 20) + EncodeTime(18, 0, 0);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:Entrega"), c.filhos);
        std::string valores;
        // Reads every possible field in each group, in one set order, and joins what is found. For
        // the row tdAteData the groups comData and comHora give "2|2023-03-20|1|08:05:09"; the
        // other groups are absent, read as empty and are skipped.
        for (const std::string g : {"semData", "comData", "noPeriodo", "semHora", "comHora", "noInter"})
            for (const std::string f : {"tpPer", "dProg", "dIni", "dFim", "tpHor", "hProg", "hIni", "hFim"}) {
                const std::string v = Valor(xml.get(), "//c:Entrega/c:" + g + "/c:" + f);
                if (!v.empty()) valores += (valores.empty() ? "" : "|") + v;
            }
        EXPECT_EQ(valores, c.valores);
    }
}

// --- Supplement ---

TEST_F(CTeWTest, QRCodeGoesIntoACDataSectionThatCannotBeBroken) {
    PreencherCTe(CTe);
    // Contains an ampersand, which would have to be escaped in ordinary text but stays as it is
    // inside a CDATA section.
    const std::string url =
        "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=35230311222333000181570010000012341102030409&tpAmb=1";
    CTe.infCTeSupl.qrCodCTe = url;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    // Has to look at the raw text: after parsing, a CDATA section can't be told from escaped text.
    // It also fixes the place of the supplement, between infCte and the end of the root.
    EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("</infCte><infCTeSupl><qrCodCTe><![CDATA[" + url +
                                               "]]></qrCodCTe></infCTeSupl></CTe>"),
              std::string::npos);
    EXPECT_EQ(Valor(xml.get(), "/c:CTe/c:infCTeSupl/c:qrCodCTe"), url);

    // "]]>" ends a CDATA section wherever it stands, so this value would put an element of its own
    // into the document.
    CTe.infCTeSupl.qrCodCTe = url + "]]><injetado/><![CDATA[";
    xml = Gerar(W);
    ASSERT_TRUE(xml);
    EXPECT_EQ(Contar(xml.get(), "//c:injetado"), 0);
    // The whole value is refused, not just split or escaped: no part of the added text remains,
    // the document still parses, and an alert tells the caller.
    EXPECT_EQ(W.Gerador.ArquivoFormatoXML.find("injetado"), std::string::npos);
    EXPECT_EQ(ContarAlertas(W, "ID:#196/qrCodCTe(Texto com o QR-Code impresso no DACTE) - Conteúdo inválido"), 1)
        << Alertas(W);
}

// --- Signature decision ---

TEST(CTeWAssinatura, SignatureBlockDecision) {
    struct Caso {
        TpcnTagAssinatura opcao;
        const char *digest, *valor, *certificado;
        // Whether a signature block is to be written, given the option and the three signature
        // values. Values made of blanks or a tab count as empty. A partly filled signature gives
        // false both for the option that wants a signed model and for the one that wants an
        // unsigned one.
        bool gera;
    } casos[] = {
        {taSempre, "", "", "", true},
        {taNunca, "d", "s", "c", false},
        {taSomenteSeAssinada, "d", "s", "c", true},
        {taSomenteSeAssinada, "d", " ", "c", false},
        {taSomenteSeAssinada, "", "", "", false},
        {taSomenteParaNaoAssinada, " ", "", "\t", true},
        {taSomenteParaNaoAssinada, "", "", "c", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DeveGerarAssinatura(c.opcao, c.digest, c.valor, c.certificado), c.gera)
            << c.opcao << " [" << c.digest << "][" << c.valor << "][" << c.certificado << "]";
}

TEST_F(CTeWTest, SignedModelGetsItsSignatureBlockAsTheRootsLastChild) {
    PreencherCTe(CTe);
    // With all three values filled, the writer's default option writes the block, so no option is
    // set for the first run.
    CTe.signature.DigestValue = "ZGlnZXN0";
    CTe.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
    CTe.signature.X509Certificate = "Y2VydA==";
    TCTeW W(CTe);
    ASSERT_TRUE(W.GerarXml()) << Alertas(W);

    DocumentoXml doc = LerXml(W.Gerador.ArquivoFormatoXML);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Filhos(doc.get(), "/c:CTe"), "infCte Signature");
    // The reference is "#" and the Id of infCte. It is filled in by the run, since the Id exists
    // only once the key has been built.
    EXPECT_EQ(CTe.signature.URI, "#" + CTe.infCTe.Id);
    EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("<DigestValue>ZGlnZXN0</DigestValue>"), std::string::npos);

    // The values are still in the model, so this shows that the option alone decides: taNunca
    // leaves out even a complete signature.
    W.Opcoes.GerarTagAssinatura = taNunca;
    ASSERT_TRUE(W.GerarXml());
    EXPECT_EQ(W.Gerador.ArquivoFormatoXML.find("Signature"), std::string::npos);
}

// --- Layout rows ---

TEST(CTeWLayout, PartyRowsFollowTheirGroupsIDs) {
    // Turns a row's ID into a number by dropping its first character: "#124" gives 124.
    auto numero = [](const char* id) { return std::stoi(std::string(id).substr(1)); };
    for (const layout::TCamposParte* p : layout::Partes) {
        SCOPED_TRACE(p->Grupo.TAG);
        const layout::TCamposEndereco& e = p->Endereco;
        // The address fields in the order of their IDs. Consecutive numbers are expected from the
        // group on: for the sender, whose cMun is #124 and fifth in this list, the group has to be
        // #119.
        const TCampoLayout* campos[] = {&e.xLgr, &e.nro, &e.xCpl, &e.xBairro, &e.cMun,
                                        &e.xMun, &e.CEP, &e.UF,   &e.cPais,   &e.xPais};
        int esperado = numero(e.Grupo.ID);
        // The increment is inside the assertion and runs once per field, because EXPECT_EQ
        // evaluates its arguments a single time.
        for (const TCampoLayout* c : campos) EXPECT_EQ(numero(c->ID), ++esperado) << c->TAG;
        // esperado now holds the ID of the last address field, ten above the group, so the e-mail
        // takes the eleventh.
        EXPECT_EQ(numero(p->email.ID), esperado + 1);
        // The other payer's code comes between its group and its document.
        EXPECT_EQ(numero(p->CNPJ.ID), numero(p->Grupo.ID) + (p == &layout::toma4 ? 2 : 1));
        // The two alternative documents have neighbouring rows, CNPJ first.
        EXPECT_EQ(numero(p->CPF.ID), numero(p->CNPJ.ID) + 1);
    }
    for (const TCampoLayout* c : layout::ide::Todos) {
        // The pointers are tested before they are followed, so a row without tag or description
        // fails the check and doesn't crash the program.
        EXPECT_TRUE(c->TAG && *c->TAG && c->Descricao && *c->Descricao) << c->ID;
        EXPECT_LE(c->min, c->max) << c->TAG;
    }
}

}  // namespace

}  // namespace pcte_cte_w_test
