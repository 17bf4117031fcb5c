// The service value and the taxes of the CT-e writer: components, the ICMS group of each tax situation, the
// destination-state share and the federal taxes of the CT-e OS.
#include <gtest/gtest.h>

#include <string>

#include "CTeFixture.h"
#include "fiscal/cte/pcteCTeW.h"

namespace pcte_cte_w_valores_test {
using namespace cte;
using namespace cte_teste;

namespace {

// The XML text between the start of an element and the end of its closing tag.
std::string Trecho(const std::string& Xml, const std::string& TAG) {
    // The tag is matched together with its closing bracket, so "ICMS" finds <ICMS> and not
    // <ICMS00>, and an element that carries attributes would not be found. The first occurrence
    // wins.
    const size_t inicio = Xml.find("<" + TAG + ">");
    const std::string fim = "</" + TAG + ">";
    // The search starts at the opening tag, so a closing tag that stands earlier cannot be picked.
    // When the opening tag is missing, inicio is npos and this search fails too.
    const size_t final = Xml.find(fim, inicio);
    // A missing tag gives an empty text, so the caller's comparison fails with a readable
    // difference; substr would throw on npos.
    if (inicio == std::string::npos || final == std::string::npos) return "";
    return Xml.substr(inicio, final + fim.size() - inicio);
}

// Every situation group holds values, so that each writes all its elements.
void PreencherGruposICMS(TICMS& icms) {
    // The values follow the field order of the group: CST, base, rate and tax, with 12% of 1000
    // giving 120.
    icms.ICMS00 = {cst00, 1000, 12, 120};
    // The reduction of 10% comes before the base: 1000 less 10% is 900, and 12% of 900 is 108.
    icms.ICMS20 = {cst20, 10, 900, 12, 108};
    // Here the tax (120) stands before the rate (12). Swapping the two still compiles, but the
    // ICMS60 text expected further down would no longer match.
    icms.ICMS60 = {cst60, 1000, 120, 12, 5.5};
    icms.ICMS90 = {cst90, 20, 800, 12, 96, 4};
    // The group's CST is cst90, whereas the situation that selects the group is cstICMSOutraUF;
    // the two are set independently.
    icms.ICMSOutraUF = {cst90, 30, 700, 7, 49};
    // Only the indicator is given. ICMS45 is not filled here, so a test that needs it sets its CST
    // itself.
    icms.ICMSSN.indSN = 1;
}

// GoogleTest builds a new fixture for each test, so CTe starts as a default document every time.
// Tests that loop over cases use a local document instead, to keep one case from leaking into the
// next.
class CTeWValoresTest : public ::testing::Test {
protected:
    TCTe CTe;
};

TEST_F(CTeWValoresTest, FilledDocumentWritesValuesAndTaxesWithoutAlerts) {
    // Both models must give the same service values and ICMS; they differ only in the federal
    // taxes checked at the end of the loop.
    for (int modelo : {57, 67}) {
        SCOPED_TRACE(modelo);
        TCTe doc;
        PreencherCTe(doc, modelo);
        TCTeW W(doc);
        // A reference, because the text is produced by the Gerar call that follows; a copy taken
        // here would miss it.
        const std::string& xml = W.Gerador.ArquivoFormatoXML;
        DocumentoXml d = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // The whole text is compared, which fixes the order as well as the format: both totals
        // come before the components, and 1200.00 + 300.00 make up the 1500.00.
        EXPECT_EQ(Trecho(xml, "vPrest"),
                  "<vPrest><vTPrest>1500.00</vTPrest><vRec>1500.00</vRec>"
                  "<Comp><xNome>FRETE PESO</xNome><vComp>1200.00</vComp></Comp>"
                  "<Comp><xNome>PEDAGIO</xNome><vComp>300.00</vComp></Comp></vPrest>");
        // 12% of 1500.00 is 180.00.
        EXPECT_EQ(Trecho(xml, "ICMS"),
                  "<ICMS><ICMS00><CST>00</CST><vBC>1500.00</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS></ICMS00>"
                  "</ICMS>");
        EXPECT_EQ(Filhos(d.get(), "//c:imp"), modelo == 67 ? "ICMS vTotTrib infTribFed" : "ICMS vTotTrib");
        EXPECT_EQ(Valor(d.get(), "//c:imp/c:vTotTrib"), "245.50");
    }
}

// A component is written when its name is more than blanks and its value is not zero. A negative
// value counts as a value, so a discount of -50 is kept, and a component left out raises no alert.
TEST_F(CTeWValoresTest, ComponentsNeedANameAndAValue) {
    struct Caso {
        const char* xNome;
        double vComp;
        bool escrito;
    } casos[] = {
        {"FRETE PESO", 1200, true}, {"", 100, false},        {"   ", 100, false},
        {"SEM VALOR", 0, false},    {"DESCONTO", -50, true}, {"ADV", 0.125, true},
    };
    PreencherCTe(CTe);
    // Removes the components of the filled document, so that Comp[1] in the queries below is the
    // first case of the table.
    CTe.vPrest.Comp.Clear();
    for (const auto& c : casos) {
        auto& item = CTe.vPrest.Comp.New();
        item.xNome = c.xNome;
        item.vComp = c.vComp;
    }
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    // Of the six cases the two without a name and the one without a value are gone, which leaves
    // three components in their original order.
    EXPECT_EQ(Filhos(xml.get(), "//c:vPrest"), "vTPrest vRec Comp Comp Comp");
    EXPECT_EQ(Valor(xml.get(), "//c:Comp[1]/c:xNome"), "FRETE PESO");
    // XPath counts from 1 and sees only written elements: DESCONTO is the fifth case but the
    // second Comp.
    EXPECT_EQ(Valor(xml.get(), "//c:Comp[2]/c:xNome"), "DESCONTO");
    EXPECT_EQ(Valor(xml.get(), "//c:Comp[2]/c:vComp"), "-50.00");
    // Half away from zero on the shortest decimal form.
    EXPECT_EQ(Valor(xml.get(), "//c:Comp[3]/c:vComp"), "0.13");

    // Zero totals are still written: the two values are required.
    CTe.vPrest = TVPrest{};
    // The same writer runs again on the changed document. The expected result needs it to read CTe
    // at generation time and to start a new text and alert list, not to append to the first.
    xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:vPrest"), "vTPrest vRec");
    EXPECT_EQ(Valor(xml.get(), "//c:vPrest/c:vTPrest"), "0.00");
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
}

// The situation alone decides which group is written. Situations without a group of their own give
// an empty ICMS element and no alert, and layout 2.00 writes ICMSSN without its CST.
TEST_F(CTeWValoresTest, TaxSituationChoosesTheICMSGroup) {
    struct Caso {
        TpcnCSTIcms situacao;
        double versao;
        TpcnCSTIcms cst45;   // the CST the exempt group holds
        const char* grupo;   // "" : ICMS written empty
        const char* filhos;  // of the situation group
        const char* cst;     // "" : no CST element
    } casos[] = {
        {cst00, 3.0, cst00, "ICMS00", "CST vBC pICMS vICMS", "00"},
        {cst20, 3.0, cst00, "ICMS20", "CST pRedBC vBC pICMS vICMS", "20"},
        {cst40, 3.0, cst40, "ICMS45", "CST", "40"},
        // The group's own CST is written, not the situation's.
        {cst41, 3.0, cst40, "ICMS45", "CST", "40"},
        {cst51, 3.0, cst51, "ICMS45", "CST", "51"},
        {cst60, 3.0, cst00, "ICMS60", "CST vBCSTRet vICMSSTRet pICMSSTRet vCred", "60"},
        {cst90, 3.0, cst00, "ICMS90", "CST pRedBC vBC pICMS vICMS vCred", "90"},
        {cstICMSOutraUF, 3.0, cst00, "ICMSOutraUF", "CST pRedBCOutraUF vBCOutraUF pICMSOutraUF vICMSOutraUF", "90"},
        {cstICMSSN, 3.0, cst00, "ICMSSN", "CST indSN", "90"},
        {cstICMSSN, 2.0, cst00, "ICMSSN", "indSN", ""},
        {cst10, 3.0, cst00, "", "", ""},
        {cst30, 3.0, cst00, "", "", ""},
        {cst45, 3.0, cst00, "", "", ""},
        {cst50, 3.0, cst00, "", "", ""},
        {cst70, 3.0, cst00, "", "", ""},
        {cst80, 3.0, cst00, "", "", ""},
        {cst81, 3.0, cst00, "", "", ""},
        {cstPart10, 3.0, cst00, "", "", ""},
        {cstPart90, 3.0, cst00, "", "", ""},
        {cstRep41, 3.0, cst00, "", "", ""},
        {cstRep60, 3.0, cst00, "", "", ""},
        {cstVazio, 3.0, cst00, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(CSTIcmsToStr(c.situacao) + " " + std::to_string(c.versao) + " " + c.grupo);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        // The groups are all filled in every case, so a writer that chose by which group holds
        // values would fail here.
        PreencherGruposICMS(doc.imp.ICMS);
        doc.imp.ICMS.SituTrib = c.situacao;
        // Set apart from the situation, so that the cst41 case with cst40 in the group shows which
        // of the two reaches the XML.
        doc.imp.ICMS.ICMS45.CST = c.cst45;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:imp/c:ICMS"), c.grupo);
        if (*c.grupo == '\0') {
            // An empty list of children does not tell an empty element from a missing one, so the
            // text itself is searched for the empty pair of tags.
            EXPECT_NE(W.Gerador.ArquivoFormatoXML.find("<ICMS></ICMS>"), std::string::npos);
            continue;
        }
        const std::string grupo = std::string("//c:imp/c:ICMS/c:") + c.grupo;
        EXPECT_EQ(Filhos(xml.get(), grupo), c.filhos);
        // The count is checked besides the value because an absent CST also reads as an empty
        // text, as in the ICMSSN case of layout 2.00.
        EXPECT_EQ(Contar(xml.get(), grupo + "/c:CST"), *c.cst ? 1 : 0);
        EXPECT_EQ(Valor(xml.get(), grupo + "/c:CST"), c.cst);
    }
}

// Compares the exact text of each group, which pins the element order, the two decimals and which
// elements disappear at zero.
TEST_F(CTeWValoresTest, SituationGroupsWriteTheirValuesInLayoutOrder) {
    struct Caso {
        TpcnCSTIcms situacao;
        // Changes the filled groups before writing; a null pointer leaves them as
        // PreencherGruposICMS set them.
        void (*ajustar)(TICMS&);
        const char* xml;
    } casos[] = {
        // The withheld tax's value comes before its rate.
        {cst60, nullptr,
         "<ICMS60><CST>60</CST><vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet>"
         "<pICMSSTRet>12.00</pICMSSTRet><vCred>5.50</vCred></ICMS60>"},
        {cst60, [](TICMS& i) { i.ICMS60.vCred = 0; },
         "<ICMS60><CST>60</CST><vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet>"
         "<pICMSSTRet>12.00</pICMSSTRet></ICMS60>"},
        {cst20, nullptr,
         "<ICMS20><CST>20</CST><pRedBC>10.00</pRedBC><vBC>900.00</vBC><pICMS>12.00</pICMS>"
         "<vICMS>108.00</vICMS></ICMS20>"},
        // Optional reduction and credit are left out at zero; required values are written as 0.00.
        {cst90,
         [](TICMS& i) {
             // Three zeros in one group: pRedBC and vCred vanish from the expected text, while
             // vICMS stays as 0.00 although base and rate are still 800 and 12.
             i.ICMS90.pRedBC = 0;
             i.ICMS90.vCred = 0;
             i.ICMS90.vICMS = 0;
         },
         "<ICMS90><CST>90</CST><vBC>800.00</vBC><pICMS>12.00</pICMS><vICMS>0.00</vICMS></ICMS90>"},
        {cstICMSOutraUF, [](TICMS& i) { i.ICMSOutraUF.pRedBCOutraUF = 0; },
         "<ICMSOutraUF><CST>90</CST><vBCOutraUF>700.00</vBCOutraUF><pICMSOutraUF>7.00</pICMSOutraUF>"
         "<vICMSOutraUF>49.00</vICMSOutraUF></ICMSOutraUF>"},
        {cstICMSSN, nullptr, "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        TCTe doc;
        PreencherCTe(doc);
        PreencherGruposICMS(doc.imp.ICMS);
        doc.imp.ICMS.SituTrib = c.situacao;
        if (c.ajustar) c.ajustar(doc.imp.ICMS);
        TCTeW W(doc);
        W.GerarXml();
        EXPECT_EQ(Trecho(W.Gerador.ArquivoFormatoXML, "ICMS"), std::string("<ICMS>") + c.xml + "</ICMS>");
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    }
}

// A size violation is reported but does not stop or cut the output: the rate of 1000 is written in
// full, and the caller learns of it only through the alert list.
TEST_F(CTeWValoresTest, ARateAboveItsSizeIsWrittenWithAnAlert) {
    PreencherCTe(CTe);
    CTe.imp.ICMS.ICMS00.pICMS = 1000;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Valor(xml.get(), "//c:ICMS00/c:pICMS"), "1000.00");
    // Exactly one alert also shows that the writer does not complain about the tax value, which
    // was left unchanged and no longer fits the rate.
    ASSERT_EQ(W.Gerador.ListaDeAlertas.Count(), 1) << Alertas(W);
    EXPECT_NE(Alertas(W).find("ID:#219/pICMS(Alíquota do imposto) - Tamanho maior que o máximo permitido"),
              std::string::npos)
        << Alertas(W);
}

// With a total of zero vTotTrib is left out, and the additional information follows ICMS directly.
// Its text loses its accents and its repeated blanks on the way.
TEST_F(CTeWValoresTest, TaxesKeepTheirOrderWithAdditionalInformation) {
    PreencherCTe(CTe);
    CTe.imp.infAdFisco = "Observação  ao   fisco";
    CTe.imp.vTotTrib = 0;
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:imp"), "ICMS infAdFisco");
    EXPECT_EQ(Valor(xml.get(), "//c:imp/c:infAdFisco"), "Observacao ao fisco");
}

// Two independent reasons call for the group: a non-contributor payer with different start and end
// states, or a nonzero share value whatever the payer. The interstate rate by itself is not such a
// value, so 12 in pICMSInter writes nothing.
TEST_F(CTeWValoresTest, DestinationStateShareForAnInterstateNonContributorPayer) {
    struct Caso {
        const char* nome;
        const char* UFFim;
        TpcnindIEDest indIEToma;
        void (*valores)(TICMSUFFim&);
        bool escrito;
    } casos[] = {
        {"non-contributor across states, zero values", "MG", inNaoContribuinte, nullptr, true},
        {"contributor across states, zero values", "MG", inContribuinte, nullptr, false},
        {"exempt payer across states, zero values", "MG", inIsento, nullptr, false},
        {"non-contributor in one state, zero values", "SP", inNaoContribuinte, nullptr, false},
        {"the interstate rate alone", "MG", inContribuinte, [](TICMSUFFim& u) { u.pICMSInter = 12; }, false},
        {"a value of the share", "SP", inContribuinte, [](TICMSUFFim& u) { u.vICMSUFIni = 3.5; }, true},
        {"the poverty fund rate", "SP", inContribuinte, [](TICMSUFFim& u) { u.pFCPUFFim = 2; }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc);
        doc.ide.UFIni = "SP";
        // Code and name of the city change together with the state, so that the end of the journey
        // stays consistent and the check for no alerts holds.
        doc.ide.cMunFim = c.UFFim == std::string("MG") ? 3106200 : 3550308;
        doc.ide.xMunFim = c.UFFim == std::string("MG") ? "BELO HORIZONTE" : "SAO PAULO";
        doc.ide.UFFim = c.UFFim;
        doc.ide.indIEToma = c.indIEToma;
        doc.imp.ICMSUFFim.pICMSInterPart = 40;  // never written
        if (c.valores) c.valores(doc.imp.ICMSUFFim);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        // Counted with ASSERT because the queries after it make sense only when the presence of
        // the group is as expected.
        ASSERT_EQ(Contar(xml.get(), "//c:imp/c:ICMSUFFim"), c.escrito ? 1 : 0);
        if (!c.escrito) continue;
        EXPECT_EQ(Filhos(xml.get(), "//c:imp"), "ICMS vTotTrib ICMSUFFim");
        // The full list of children also proves that pICMSInterPart, set to 40 above, does not
        // appear.
        EXPECT_EQ(Filhos(xml.get(), "//c:ICMSUFFim"),
                  "vBCUFFim pFCPUFFim pICMSUFFim pICMSInter vFCPUFFim vICMSUFFim vICMSUFIni");
    }

    // All seven are required: zeros are written as 0.00.
    PreencherCTe(CTe);
    // Only the end state is changed; the start state comes from PreencherCTe and has to differ
    // from MG for the group to be written.
    CTe.ide.UFFim = "MG";
    CTe.ide.indIEToma = inNaoContribuinte;
    TCTeW W(CTe);
    W.GerarXml();
    EXPECT_EQ(Trecho(W.Gerador.ArquivoFormatoXML, "ICMSUFFim"),
              "<ICMSUFFim><vBCUFFim>0.00</vBCUFFim><pFCPUFFim>0.00</pFCPUFFim><pICMSUFFim>0.00</pICMSUFFim>"
              "<pICMSInter>0.00</pICMSInter><vFCPUFFim>0.00</vFCPUFFim><vICMSUFFim>0.00</vICMSUFFim>"
              "<vICMSUFIni>0.00</vICMSUFIni></ICMSUFFim>");
}

// The group needs model 67 and layout 3.00. Within that, a positive tax value calls for it, and so
// does a payer who owes INSS: a company or foreign payer of passenger or excess baggage transport,
// even when the value is zero.
TEST_F(CTeWValoresTest, FederalTaxesOnlyForTheCTeOSFromLayout300) {
    struct Caso {
        const char* nome;
        int modelo;
        double versao;
        TpcteTipoServico tpServ;
        // The kind of payer follows from the digits: 14 for a company, 11 for a person, with
        // punctuation ignored. The foreign payer has no number and another country code.
        const char* tomador;
        int cPais;
        // In the order PIS, COFINS, IR, INSS, CSLL, so {10, 0, 0, 0, 0} is a PIS of 10 alone.
        TinfTribFed valores;
        const char* filhos;  // of infTribFed; "" : not written
    } casos[] = {
        {"company payer of passengers owes INSS", 67, 3.0, tsTranspPessoas, "11444777000161", 1058, {}, "vINSS"},
        {"company payer of excess baggage", 67, 3.0, tsExcessoBagagem, "11444777000161", 1058, {}, "vINSS"},
        {"company payer of valuables", 67, 3.0, tsTranspValores, "11444777000161", 1058, {}, ""},
        {"person payer owes no INSS", 67, 3.0, tsTranspPessoas, "111.444.777-35", 1058, {}, ""},
        {"foreign payer owes INSS", 67, 3.0, tsTranspPessoas, "", 1600, {}, "vINSS"},
        {"person payer with PIS", 67, 3.0, tsTranspPessoas, "11144477735", 1058, {10, 0, 0, 0, 0}, "vPIS"},
        {"every federal tax",
         67,
         3.0,
         tsTranspValores,
         "11144477735",
         1058,
         {1, 2, 3, 4, 5},
         "vPIS vCOFINS vIR vINSS vCSLL"},
        {"negative values do not call for the group",
         67,
         3.0,
         tsTranspValores,
         "11144477735",
         1058,
         {-1, 0, 0, 0, 0},
         ""},
        {"layout 2.00", 67, 2.0, tsTranspPessoas, "11444777000161", 1058, {1, 2, 3, 4, 5}, ""},
        {"model 57", 57, 3.0, tsTranspPessoas, "11444777000161", 1058, {1, 2, 3, 4, 5}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, c.modelo, c.versao);
        doc.ide.tpServ = c.tpServ;
        doc.toma.CNPJCPF = c.tomador;
        doc.toma.enderToma.cPais = c.cPais;
        // Replaces the federal taxes that PreencherCTe may have set, so that an empty initializer
        // really means five zeros.
        doc.imp.infTribFed = c.valores;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:imp/c:infTribFed"), c.filhos);
        EXPECT_EQ(Contar(xml.get(), "//c:infTribFed"), *c.filhos ? 1 : 0);
    }

    // A required INSS of zero is written as 0.00 without alert.
    PreencherCTe(CTe, 67);
    // The payer and service of the filled model 67 document remain, and they are what makes INSS
    // required here.
    CTe.imp.infTribFed = {};
    TCTeW W(CTe);
    W.GerarXml();
    EXPECT_EQ(Trecho(W.Gerador.ArquivoFormatoXML, "infTribFed"), "<infTribFed><vINSS>0.00</vINSS></infTribFed>");
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
}

}  // namespace

}  // namespace pcte_cte_w_valores_test
