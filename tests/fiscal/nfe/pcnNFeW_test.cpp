/*
 * Checks the NF-e writer as a whole: identification by layout version, access key and file name,
 * root element and protocol, signature, QR code supplement, and a round trip through the reader. A
 * test fills a TNFe from the fixture, builds a TNFeW on it and compares the text, the alerts or
 * the values that generation writes back into the model. The writer refers to the caller's
 * document, so the document must outlive it, and a change made between two generations shows in
 * the second. Most checks go through Gerar, which also parses the output, so malformed XML fails
 * them even where the searched text is present.
 */
#include "fiscal/nfe/pcnNFeW.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FonteAleatoriaFixa.h"
#include "NFeWFixture.h"
#include "XmlTeste.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_nfe_w_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

const std::string NS = "http://www.portalfiscal.inf.br/nfe";

// The size comparison has to come first: with a text shorter than the ending the unsigned
// subtraction would wrap around and compare would throw. For "abc" and "bc" the comparison starts
// at position 1.
bool TerminaCom(const std::string& Texto, const std::string& Fim) {
    return Texto.size() >= Fim.size() && Texto.compare(Texto.size() - Fim.size(), Fim.size(), Fim) == 0;
}

// Generates, and checks that the output is well-formed under the outside-XML rules.
std::string Gerar(TNFeW& W) {
    // A false result does not fail the test here, because several callers generate documents that
    // are expected to raise alerts. Tests that need the result call GerarXml themselves.
    W.GerarXml();
    const std::string& xml = W.Gerador.ArquivoFormatoXML;
    std::string erro;
    EXPECT_TRUE(LerXml(xml, &erro)) << erro << "\n" << xml;
    // Returned as a copy, so a later generation with the same writer does not change a text the
    // test already holds.
    return xml;
}

// GoogleTest builds a new object for each test, so the document starts empty every time. Within
// one test it is shared by all rows of a loop, which is why rows either fill it again or use a
// document of their own.
class NFeWTest : public ::testing::Test {
protected:
    TNFe NFe;
};

// --- Identification across the layout versions ---

TEST_F(NFeWTest, OneModelGivesTheIdeOfEachLayoutVersion) {
    const std::string chave = ChaveFixture();
    const std::string ref = "<NFref><refNFe>" + ChaveReferenciada("55") + "</refNFe></NFref>";
    // The pieces shared by the layouts are built once, so the table below shows just what differs
    // between them: which elements appear, in which form and in which place.
    const std::string inicio =
        "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>Venda de producao do estabelecimento</natOp>";
    const std::string numero = "<mod>55</mod><serie>1</serie><nNF>123</nNF>";
    // The access key has 44 digits, so the part from position 43 is the last one, the check digit,
    // which has to be repeated in cDV.
    const std::string tipos =
        "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" + chave.substr(43) + "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>";
    const std::string xJust = "<xJust>Falha de comunicacao com a SEFAZ</xJust>";
    // From 3.10 on, date and time stand in one element with an offset, and a departure without a
    // time is written as midnight. Layout 2.00 writes the same values as plain dates.
    const std::string emissao310 =
        "<dhEmi>2024-03-05T10:00:00-03:00</dhEmi><dhSaiEnt>2024-03-06T00:00:00-03:00</dhSaiEnt><tpNF>1</tpNF>"
        "<idDest>2</idDest><cMunFG>3550308</cMunFG>";
    // The zero date's offset is that of the state on that day (summer time then).
    const std::string final310 =
        "<indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
        "<verProc>TALVI 1.0</verProc><dhCont>1899-12-30T00:00:00-02:00</dhCont>";
    struct Caso {
        double versao;
        std::string ide;
    };
    const Caso casos[] = {
        // indPag, dates without time, no hSaiEnt at midnight, the references after cMunFG.
        {2.0, inicio + "<indPag>1</indPag>" + numero + "<dEmi>2024-03-05</dEmi><dSaiEnt>2024-03-06</dSaiEnt>" +
                  "<tpNF>1</tpNF><cMunFG>3550308</cMunFG>" + ref + tipos +
                  "<procEmi>0</procEmi><verProc>TALVI 1.0</verProc><dhCont>1899-12-30T00:00:00</dhCont>" + xJust +
                  "</ide>"},
        // Date-times with the state's offset, destination and consumer indicators, the references last.
        {3.1, inicio + "<indPag>1</indPag>" + numero + emissao310 + tipos + final310 + xJust + ref + "</ide>"},
        // No indPag; no indIntermed while it is not set.
        {4.0, inicio + numero + emissao310 + tipos + final310 + xJust + ref + "</ide>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.Ide.NFref.New().refNFe = ChaveReferenciada("55");
        // Given with accents, while the expected text above has none, so this also covers the
        // removal of accents.
        doc.Ide.xJust = "Falha de comunicação com a SEFAZ";
        TNFeW W(doc);
        PrepararEscritor(W);
        EXPECT_TRUE(W.GerarXml()) << Alertas(W);
        // The complete element is compared, so an additional, missing or misplaced field fails the
        // row, which a search for parts would not notice.
        EXPECT_EQ(Elemento(W.Gerador.ArquivoFormatoXML, "ide"), c.ide);
    }
}

TEST_F(NFeWTest, IndIntermedOnlyWhenSetAndFromLayout400) {
    struct Caso {
        double versao;
        TindIntermed indicador;
        std::string esperado;
    };
    // An empty expected text means that the element must be missing. The last row sets the
    // indicator at 3.10 to show that the layout alone is enough to suppress it.
    const Caso casos[] = {
        {4.0, iiSemOperacao, ""},
        {4.0, iiOperacaoComIntermediador, "<indPres>1</indPres><indIntermed>1</indIntermed><procEmi>"},
        {3.1, iiOperacaoComIntermediador, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.versao);
        PreencherNFe(NFe, c.versao);
        NFe.Ide.indIntermed = c.indicador;
        TNFeW W(NFe);
        const std::string xml = Gerar(W);
        // Both sides are yes or no answers, element present and element expected, so this one line
        // covers the rows with and without it.
        EXPECT_EQ(xml.find("<indIntermed>") != std::string::npos, !c.esperado.empty());
        if (!c.esperado.empty()) {
            EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
        }
    }
}

TEST_F(NFeWTest, PaperInvoiceOfModel2IsAlertedAt310Only) {
    for (const double versao : {3.1, 4.0}) {
        SCOPED_TRACE(versao);
        PreencherNFe(NFe, versao);
        TRefNF& nf = NFe.Ide.NFref.New().RefNF;
        // The model is the number 2 and has to come out as 02, padded to two digits.
        nf = {35, "2402", "12345678000195", 2, 1, 77};
        TNFeW W(NFe);
        const std::string xml = Gerar(W);
        EXPECT_NE(xml.find("<NFref><refNF><cUF>35</cUF><AAMM>2402</AAMM><CNPJ>12345678000195</CNPJ><mod>02</mod>"
                           "<serie>1</serie><nNF>77</nNF></refNF></NFref>"),
                  std::string::npos)
            << xml;
        // The reference is written in both layouts; just the alert differs, one at 3.10 and none
        // at 4.00.
        EXPECT_EQ(ContarAlertas(W, "ID:B18/mod(Modelo) - Modelo de documento inválido."), versao < 4.0 ? 1 : 0)
            << Alertas(W);
    }
}

TEST_F(NFeWTest, EmptyNatOpGivesExactlyItsAlert) {
    PreencherNFe(NFe);
    NFe.Ide.natOp = "";
    TNFeW W(NFe);
    PrepararEscritor(W);
    // An alert makes GerarXml return false. The exact text compared next shows that the empty
    // field is the only cause.
    EXPECT_FALSE(W.GerarXml());
    EXPECT_EQ(Alertas(W), "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado.\n");
}

// --- Key, Id and file name ---

TEST_F(NFeWTest, KeyIsRebuiltAndWrittenBackIntoTheModel) {
    PreencherNFe(NFe);
    TNFeW W(NFe);
    PrepararEscritor(W);
    ASSERT_TRUE(W.GerarXml()) << Alertas(W);
    // One generation has to leave the same key in four places: the writer's ChaveNFe, the
    // document's ID with the prefix NFe, the check digit in cDV, and the file name.
    EXPECT_EQ(W.ChaveNFe, ChaveFixture());
    EXPECT_EQ(NFe.infNFe.ID, "NFe" + ChaveFixture());
    // Subtracting the character 0 turns the last digit of the key into its value, for example the
    // character 7 into 7.
    EXPECT_EQ(NFe.Ide.cDV, ChaveFixture().back() - '0');
    EXPECT_EQ(W.ObterNomeArquivo(), ChaveFixture() + "-nfe.xml");
    EXPECT_EQ(W.Versao, "4.00");
    EXPECT_TRUE(W.Usar_tcDe4);
}

TEST_F(NFeWTest, ZeroNumericCodeIsDrawnOnceAndKept) {
    PreencherNFe(NFe);
    // Zero means that no code has been chosen yet; the writer then draws one and stores it in the
    // document.
    NFe.Ide.cNF = 0;
    TNFeW W(NFe);
    std::string primeira, id;
    {
        // Pins the random source inside this block only. The same value is supplied four times, so
        // the result does not depend on which of the four is used.
        TFonteAleatoriaFixa fonte({24681357u, 24681357u, 24681357u, 24681357u});
        W.GerarXml();
        primeira = W.ChaveNFe;
        id = NFe.infNFe.ID;
    }
    // Fatal, because the comparisons below are meaningless if no code was drawn.
    ASSERT_NE(NFe.Ide.cNF, 0);
    // Positions 35 to 42 of the key hold the numeric code, padded with zeros to eight digits: 1234
    // would stand there as 00001234.
    EXPECT_EQ(primeira.substr(35, 8), NumeroComZeros(NFe.Ide.cNF, 8));
    EXPECT_EQ(NFe.Ide.cDV, primeira.back() - '0');
    EXPECT_TRUE(ChaveAcessoCorreta(primeira));
    EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("<cNF>" + primeira.substr(35, 8) + "</cNF>"), std::string::npos);
    // The second call draws nothing (the pinned source is gone) and gives the same key and Id.
    W.GerarXml();
    // The code stored by the first call is no longer zero, so it is kept. Without that write-back
    // each generation would give the same invoice a new key.
    EXPECT_EQ(W.ChaveNFe, primeira);
    EXPECT_EQ(NFe.infNFe.ID, id);
}

TEST_F(NFeWTest, LooseInvoiceCNPJGoesIntoTheKey) {
    PreencherNFe(NFe);
    // When this CNPJ is filled, the key is built from it instead of the issuer's own.
    NFe.Avulsa.CNPJ = "11222333000181";
    TNFeW W(NFe);
    W.GerarXml();
    // Two digits for the state and four for year and month come first, so the 14 digits of the
    // CNPJ start at position 6.
    EXPECT_EQ(W.ChaveNFe.substr(6, 14), "11222333000181");
    EXPECT_TRUE(ChaveAcessoCorreta(W.ChaveNFe));
}

TEST_F(NFeWTest, FileNameOfAnEmptyIdAndVersionZero) {
    // The document has not been filled and nothing is generated, so the name consists of the
    // suffix alone.
    TNFeW vazio(NFe);
    EXPECT_EQ(vazio.ObterNomeArquivo(), "-nfe.xml");

    // A version of zero is treated as 2.00, in the attribute as well as in the writer's own
    // Versao, and Usar_tcDe4 stays false.
    PreencherNFe(NFe, 0);
    TNFeW W(NFe);
    const std::string xml = Gerar(W);
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the beginning of the text.
    EXPECT_EQ(xml.rfind("<NFe xmlns=\"" + NS + "\"><infNFe versao=\"2.00\" Id=\"NFe", 0), 0u) << xml;
    EXPECT_EQ(W.Versao, "2.00");
    EXPECT_FALSE(W.Usar_tcDe4);
}

// --- Frame and protocol ---

TEST_F(NFeWTest, PlainAndProcessedRoots) {
    PreencherNFe(NFe);
    TNFeW W(NFe);
    PrepararEscritor(W);
    // The first generation runs without protocol data and must give the bare NFe root, with no XML
    // declaration in front.
    std::string xml = Gerar(W);
    EXPECT_EQ(xml.rfind("<NFe xmlns=\"" + NS + "\"><infNFe versao=\"4.00\" Id=\"NFe" + ChaveFixture() + "\">", 0), 0u)
        << xml;
    EXPECT_TRUE(TerminaCom(xml, "</infNFe></NFe>")) << xml;
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);

    // The protocol is filled after the writer was built and has already run once. The second
    // generation picks it up and wraps the invoice in nfeProc.
    TProcNFe& proc = NFe.procNFe;
    proc.tpAmb = taHomologacao;
    proc.verAplic = "SP_NFE_PL_009_V4";
    proc.chNFe = ChaveFixture();
    proc.dhRecbto = EncodeDateTime(2024, 3, 5, 10, 1, 2);
    proc.nProt = "135240000012345";
    proc.digVal = "abc+/=";
    proc.cStat = 100;
    // Contains an ampersand and angle brackets, which must be escaped in the text and come back
    // unchanged when it is parsed.
    proc.xMotivo = "A & B <autorizado>";
    xml = Gerar(W);
    EXPECT_EQ(xml.rfind("<nfeProc versao=\"4.00\" xmlns=\"" + NS + "\"><NFe xmlns=\"" + NS + "\"><infNFe", 0), 0u)
        << xml;
    EXPECT_TRUE(TerminaCom(xml,
                           "</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
                           "<verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>" +
                               ChaveFixture() +
                               "</chNFe><dhRecbto>2024-03-05T10:01:02-03:00</dhRecbto>"
                               "<nProt>135240000012345</nProt><digVal>abc+/=</digVal><cStat>100</cStat>"
                               "<xMotivo>A &amp; B &lt;autorizado&gt;</xMotivo></infProt></protNFe></nfeProc>"))
        << xml;
    // The parsed document is a temporary that lives until this comparison is finished. Keeping
    // just the root pointer in a variable would leave it pointing into a freed document.
    EXPECT_EQ(TextoDoElemento(xmlDocGetRootElement(LerXml(xml).get()), "xMotivo"), "A & B <autorizado>");
}

TEST_F(NFeWTest, ProtocolMessageOnlyWhenCodeOrText) {
    struct Caso {
        int cMsg;
        std::string xMsg;
        std::string esperado;
    };
    // Either value alone brings in both elements: a text without a code gives cMsg 0, and a code
    // without a text gives an empty xMsg. That one is expected as an opening and a closing tag,
    // not in the short form.
    const Caso casos[] = {
        {0, "", "<xMotivo>ok</xMotivo></infProt>"},
        {0, "Aviso", "<xMotivo>ok</xMotivo><cMsg>0</cMsg><xMsg>Aviso</xMsg></infProt>"},
        {7, "", "<xMotivo>ok</xMotivo><cMsg>7</cMsg><xMsg></xMsg></infProt>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        PreencherNFe(NFe, 3.1);
        NFe.procNFe.nProt = "1";
        NFe.procNFe.xMotivo = "ok";
        NFe.procNFe.cMsg = c.cMsg;
        NFe.procNFe.xMsg = c.xMsg;
        TNFeW W(NFe);
        const std::string xml = Gerar(W);
        EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
    }
}

// --- Signature and NFC-e supplement ---

TEST_F(NFeWTest, SignatureElementByOptionAndFilledValues) {
    struct Caso {
        TpcnTagAssinatura opcao;
        int preenchidos;  // DigestValue, SignatureValue, X509Certificate in this order
        bool escrito;
    };
    // The rows with two filled values show that a partly filled signature counts neither as signed
    // nor as unsigned, so both conditional options leave the element out. taSempre and taNunca do
    // not look at the values.
    const Caso casos[] = {
        {taSempre, 0, true},
        {taNunca, 3, false},
        {taSomenteSeAssinada, 3, true},
        {taSomenteSeAssinada, 2, false},
        {taSomenteSeAssinada, 0, false},
        {taSomenteParaNaoAssinada, 0, true},
        {taSomenteParaNaoAssinada, 2, false},
        {taSomenteParaNaoAssinada, 3, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.opcao) + "/" + std::to_string(c.preenchidos));
        TNFe doc;
        PreencherNFe(doc);
        // The count fills the values from the first onwards, so 2 leaves out just the certificate.
        doc.signature.DigestValue = c.preenchidos >= 1 ? "ZGlnZXN0" : "";
        doc.signature.SignatureValue = c.preenchidos >= 2 ? "YXNzaW5hdHVyYQ==" : "";
        doc.signature.X509Certificate = c.preenchidos >= 3 ? "Y2VydA==" : "";
        TNFeW W(doc);
        W.Opcoes.GerarTagAssinatura = c.opcao;
        const std::string xml = Gerar(W);
        // The search includes the closing tag of infNFe, so the signature must follow it directly
        // to count as written.
        EXPECT_EQ(xml.find("</infNFe><Signature") != std::string::npos, c.escrito) << xml;
        if (c.escrito) {
            // The signature refers to the invoice by its Id, which is the key with the prefix NFe;
            // the two have to agree for the reference to resolve.
            EXPECT_NE(xml.find("URI=\"#NFe" + W.ChaveNFe + "\""), std::string::npos) << xml;
        }
    }
}

TEST_F(NFeWTest, QrCodeBareOrWrappedAndUrlFromLayout400) {
    const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    // This text is expected bare inside qrCode, while the older form below goes into a CDATA
    // section. That is why the ampersands of the older form appear unescaped in its expected text.
    const std::string p = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + ChaveFixture() +
                          "|2|2|1|3A7F5C1E2D4B6A8C9E0F1A2B3C4D5E6F7A8B9C0D";
    const std::string antigo = "https://www.nfce.fazenda.sp.gov.br/qrcode?chNFe=" + ChaveFixture() +
                               "&nVersao=100&tpAmb=2&cDest=Ação&vNF=10.00";
    struct Caso {
        double versao;
        std::string qrCode;
        std::string esperado;
        int alertas;
    };
    const Caso casos[] = {
        {4.0, p, "<infNFeSupl><qrCode>" + p + "</qrCode><urlChave>" + url + "</urlChave></infNFeSupl>", 0},
        // Accents kept; the ampersands stay inside the CDATA section.
        {3.1, antigo, "<infNFeSupl><qrCode><![CDATA[" + antigo + "]]></qrCode></infNFeSupl>", 0},
        // The wrapper's 12 characters count: 589 + 12 is above 600, 588 + 12 is not.
        {4.0, std::string(589, 'x'), "<qrCode><![CDATA[" + std::string(589, 'x') + "]]></qrCode>", 1},
        {4.0, std::string(588, 'x'), "<qrCode><![CDATA[" + std::string(588, 'x') + "]]></qrCode>", 0},
        // A text that would close the section early is refused.
        {4.0, std::string(100, 'x') + "]]><x/>", "<infNFeSupl><qrCode/><urlChave>", 2},
    };
    for (const Caso& c : casos) {
        // Shortened, as some rows hold almost 600 characters.
        SCOPED_TRACE(c.qrCode.substr(0, 60));
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.infNFeSupl.qrCode = c.qrCode;
        // Set in every row, although layout 3.10 must not write it; the last check of the loop
        // relies on that.
        doc.infNFeSupl.urlChave = url;
        TNFeW W(doc);
        const std::string xml = Gerar(W);
        EXPECT_NE(xml.find("</infNFe><infNFeSupl><qrCode"), std::string::npos) << xml;
        EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
        // Counts the alerts of the whole document, so the filled fixture must not raise any of its
        // own.
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), c.alertas) << Alertas(W);
        EXPECT_EQ(xml.find("<urlChave>") != std::string::npos, c.versao >= 4.0);
    }
    // Markup characters of a bare text are escaped; the parsed text is the model's.
    PreencherNFe(NFe);
    // The added characters would break the XML if they were copied unchanged. Comparing the parsed
    // value instead of the raw text accepts any correct way of escaping them.
    NFe.infNFeSupl.qrCode = p + "&x=<1>";
    TNFeW W(NFe);
    const std::string xml = Gerar(W);
    EXPECT_EQ(TextoDoElemento(xmlDocGetRootElement(LerXml(xml).get()), "qrCode"), p + "&x=<1>");
}

// --- Round trip through the reader ---

TEST_F(NFeWTest, WriteReadWriteGivesTheSameBytes) {
    struct Caso {
        const char* nome;
        double versao;
        int modelo;
    };
    // The last two rows share a version and differ in the model, so each row has a name for the
    // trace.
    const Caso casos[] = {{"2.00", 2.0, 55}, {"3.10", 3.1, 55}, {"4.00", 4.0, 55}, {"4.00 NFC-e", 4.0, 65}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe doc;
        PreencherNFe(doc, c.versao);
        doc.Ide.modelo = c.modelo;
        // A time other than midnight, because at midnight layout 2.00 writes no hSaiEnt and the
        // field would not take part in the round trip.
        doc.Ide.hSaiEnt = EncodeTime(8, 30, 0);
        // The first reference carries two keys, and the entries after it use the RefNFP and RefECF
        // forms, so the reader has to tell several kinds apart.
        TNFrefCollectionItem& ref = doc.Ide.NFref.New();
        ref.refNFe = ChaveReferenciada("55");
        ref.refCTe = ChaveReferenciada("57");
        doc.Ide.NFref.New().RefNFP = {35, "2401", "12345678909", "123456789", "4", 1, 9};
        doc.Ide.NFref.New().RefECF = {ECFModRef2D, "001", "000123"};
        doc.Avulsa = {"11222333000181",
                      "Secretaria da Fazenda",
                      "123",
                      "Agente Ação",
                      "1133334444",
                      "SP",
                      "77",
                      EncodeDate(2024, 3, 4),
                      12.5,
                      "Repartição",
                      EncodeDate(2024, 3, 5)};
        doc.Retirada.CNPJCPF = "11222333000181";
        doc.Retirada.xLgr = "Rua do Galpão";
        doc.Retirada.nro = "1";
        doc.Retirada.xBairro = "Brás";
        doc.Retirada.cMun = 3550308;
        doc.Retirada.xMun = "São Paulo";
        doc.Retirada.UF = "SP";
        doc.Retirada.IE = "ISENTO";
        // The delivery place starts as a copy of the pick-up place and then gets a CPF and another
        // IE. Both kinds of document number and both forms of IE therefore go through the reader.
        doc.Entrega = doc.Retirada;
        doc.Entrega.CNPJCPF = "12345678909";
        doc.Entrega.IE = "111222333444";
        // One entry with 14 digits and one with 11, for the CNPJ and the CPF form of the element.
        doc.autXML.New().CNPJCPF = "11222333000181";
        doc.autXML.New().CNPJCPF = "12345678909";
        doc.infNFeSupl.qrCode = "https://nfce.example/qrcode?p=" + ChaveFixture() + "|2|1|1|ABCDEF";
        doc.infNFeSupl.qrCode += std::string(100, '0');
        doc.infNFeSupl.urlChave = "https://nfce.example/consulta";
        // All three values are filled, so the signature counts as complete.
        doc.signature.DigestValue = "ZGlnZXN0";
        doc.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
        doc.signature.X509Certificate = "Y2VydA==";
        // The protocol data makes the output a processed invoice, so the outer nfeProc frame is
        // read back too.
        doc.procNFe.nProt = "135240000012345";
        doc.procNFe.chNFe = ChaveFixture();
        doc.procNFe.dhRecbto = EncodeDateTime(2024, 3, 5, 10, 1, 2);
        doc.procNFe.cStat = 100;
        doc.procNFe.xMotivo = "Autorizado o uso da NF-e";
        TNFeW W(doc);
        PrepararEscritor(W);
        const std::string primeiro = Gerar(W);

        // An empty document, so everything the second writer finds in it comes from the reader.
        TNFe lido;
        TNFeR R(lido);
        R.Leitor.Arquivo = primeiro;
        // Fatal, because writing a document that was not read would only produce a misleading
        // difference.
        ASSERT_TRUE(R.LerXml());
        TNFeW W2(lido);
        PrepararEscritor(W2);
        // The two texts are compared and not the two documents, which may differ: the first holds
        // accents that writing removed, the second was read without them. A field the reader loses
        // or changes shows up as a difference here if the writer emits it.
        EXPECT_EQ(Gerar(W2), primeiro);
    }
}

}  // namespace

}  // namespace pcn_nfe_w_test
