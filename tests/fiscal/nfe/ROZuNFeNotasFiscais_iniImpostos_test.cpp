// The NF-e as INI exchange text: the tax sections of an item, as read and as written. Every case runs under ","
// and "." as decimal separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IniTeste.h"
#include "NFeIniFixture.h"
#include "NotaFiscalFixture.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_nfe_notas_fiscais_ini_impostos_test {
using namespace nfe;
using namespace nfe_teste;

using ini_teste::LinhasDaSecao;
using ini_teste::TemSecao;

namespace {

// Tax sections are checked in both directions, with the test parameter as the decimal separator.
// The reading cases pass hand-written text through ConferirLeituras and inspect the first item's
// TImposto. The writing cases fill a sample note, run GerarXML, take the text from GerarNFeIni
// and, where the values matter, load it into a second component for comparison. GerarXML has to
// come before GerarNFeIni, which refuses a document that has no key yet.
class NFeIniImpostos : public ini_teste::SeparadorDecimal {};

// A document with one item whose sections follow.
std::string ComItem(const std::string& Secoes) { return IniVersao4 + "[Produto001]\r\ncProd=1\r\n" + Secoes; }

// Takes the first item without checking that one exists, so the text must hold a product section.
// The result points into n and is valid only as long as the component that owns n.
const TImposto& ImpostoLido(const TNFe& n) { return n.Det[0].Imposto; }

INSTANTIATE_TEST_SUITE_P(Separadores, NFeIniImpostos, ::testing::Values(',', '.'));

// A group whose presence test fails must stay equal to a default-built one, even when other keys
// of its section are filled. Inputs such as 100,5 keep their comma in both runs, so reading may
// not depend on the current separator.
TEST_P(NFeIniImpostos, EachTaxGroupIsReadUnderItsPresenceTest) {
    ConferirLeituras({
        {"ICMS with only CSOSN", ComItem("[ICMS001]\r\nCSOSN=102\r\norig=2\r\n"),
         [](const TNFe& n) {
             // CSOSN alone is enough to open the group, and CST then stays at cst00. In the next
             // case the empty CST does not open it, so orig=2 and vBC=10 are dropped.
             const TICMS& icms = ImpostoLido(n).ICMS;
             EXPECT_EQ(icms.CSOSN, csosn102);
             EXPECT_EQ(icms.CST, cst00);
             EXPECT_EQ(icms.orig, oeEstrangeiraAdquiridaBrasil);
         }},
        {"ICMS with an empty CST and no CSOSN", ComItem("[ICMS001]\r\nCST=\r\norig=2\r\nvBC=10\r\n"),
         [](const TNFe& n) { EXPECT_EQ(ImpostoLido(n).ICMS, TICMS{}); }},
        {"ICMS by its older names", ComItem("[ICMS001]\r\nCST=20\r\nValorBase=100,5\r\nPercentualReducao=10\r\n"),
         [](const TNFe& n) {
             // ValorBase feeds vBC and PercentualReducao feeds pRedBC; 100,5 must arrive as 100.5
             // whatever the separator.
             EXPECT_EQ(ImpostoLido(n).ICMS.CST, cst20);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).ICMS.vBC, 100.5);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).ICMS.pRedBC, 10);
         }},
        {"PISST with only Quantidade", ComItem("[PISST001]\r\nQuantidade=3\r\nAliquotaValor=0,5\r\n"),
         [](const TNFe& n) {
             // A quantity opens the group without any base. In the following case ValorBase and
             // Quantidade are present but empty, and they hide vBC=5, so the group stays at its
             // defaults.
             EXPECT_DOUBLE_EQ(ImpostoLido(n).PISST.qBCProd, 3);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).PISST.vAliqProd, 0.5);
         }},
        {"PISST with ValorBase and Quantidade both empty",
         ComItem("[PISST001]\r\nValorBase=\r\nQuantidade=\r\nvBC=5\r\n"),
         [](const TNFe& n) { EXPECT_EQ(ImpostoLido(n).PISST, TPISST{}); }},
        {"COFINSST by vBC and qBCProd", ComItem("[COFINSST001]\r\nvBC=5\r\npCOFINS=7,6\r\nindSomaCOFINSST=1\r\n"),
         [](const TNFe& n) {
             // With no ValorBase key in the section, vBC=5 is found and opens the group.
             EXPECT_DOUBLE_EQ(ImpostoLido(n).COFINSST.vBC, 5);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).COFINSST.pCOFINS, 7.6);
             EXPECT_EQ(ImpostoLido(n).COFINSST.indSomaCOFINSST, iscCOFINSSTCompoe);
         }},
        {"ISSQN with a base of 0", ComItem("[ISSQN001]\r\nvBC=0\r\nvAliq=5\r\ncMunFG=abc\r\n"),
         [](const TNFe& n) { EXPECT_EQ(ImpostoLido(n).ISSQN, TISSQN{}); }},
        {"ISSQN with ValorBase before vBC",
         ComItem("[ISSQN001]\r\nValorBase=100\r\nvBC=50\r\nMunicipioFatoGerador=3550308\r\ncListServ=14.01\r\n"),
         [](const TNFe& n) {
             // ValorBase wins over vBC, hence 100 and not 50, and a missing country becomes 1058.
             // In the case before, a base of 0 skips the group before cMunFG=abc can raise.
             const TISSQN& iss = ImpostoLido(n).ISSQN;
             EXPECT_DOUBLE_EQ(iss.vBC, 100);
             EXPECT_EQ(iss.cMunFG, 3550308);
             EXPECT_EQ(iss.cListServ, "14.01");
             EXPECT_EQ(iss.cPais, 1058);
         }},
        {"IPI with a CST its conversion does not know", ComItem("[IPI001]\r\nCST=XX\r\ncEnq=999\r\nvIPI=5\r\n"),
         [](const TNFe& n) { EXPECT_EQ(ImpostoLido(n).IPI, TIPI{}); }},
        {"IPI with a known CST", ComItem("[IPI001]\r\nCST=50\r\nCodigoEnquadramento=999\r\nValor=5\r\nqSelo=x\r\n"),
         [](const TNFe& n) {
             // CST=50 is known, so the group is read, and qSelo=x gives 0 instead of an error.
             // With CST=XX above, even the valid cEnq and vIPI are discarded.
             const TIPI& ipi = ImpostoLido(n).IPI;
             EXPECT_EQ(ipi.CST, ipi50);
             EXPECT_EQ(ipi.cEnq, "999");
             EXPECT_DOUBLE_EQ(ipi.vIPI, 5);
             EXPECT_EQ(ipi.qSelo, 0);
         }},
        {"PIS with an unknown CST takes no value", ComItem("[PIS001]\r\nCST=AB\r\nvBC=10\r\n"),
         [](const TNFe& n) {
             // The group falls back to pis01 and the base of 10 in the text is not taken over.
             EXPECT_EQ(ImpostoLido(n).PIS.CST, pis01);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).PIS.vBC, 0);
         }},
        {"import tax and the destination state's share",
         ComItem("[II001]\r\nValorBase=200\r\nValorIOF=2\r\n[ICMSUFDest001]\r\nvBCUFDest=300\r\npFCPUFDest=2\r\n"),
         [](const TNFe& n) {
             EXPECT_DOUBLE_EQ(ImpostoLido(n).II.vBc, 200);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).II.vIOF, 2);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).ICMSUFDest.vBCUFDest, 300);
             EXPECT_DOUBLE_EQ(ImpostoLido(n).ICMSUFDest.pFCPUFDest, 2);
         }},
    });
}

// Once the base is not 0, the municipality must convert to a number. Text such as abc and a
// missing key both raise.
TEST_P(NFeIniImpostos, AServiceMunicipalityThatIsNoNumberRaises) {
    for (const char* municipio : {"cMunFG=abc\r\n", ""}) {
        SCOPED_TRACE(municipio);
        ComponenteNFeTeste t;
        EXPECT_THROW(
            t.Componente.NotasFiscais().LoadFromIni(ComItem("[ISSQN001]\r\nvBC=100\r\n" + std::string(municipio))),
            EConvertError);
        // The exception must not leave a half-read note in the list.
        EXPECT_EQ(t.Componente.NotasFiscais().Count(), 0);
    }
}

// PIS and COFINS go out with the values of their CST alone; the others read back as 0.
TEST_P(NFeIniImpostos, PISAndCOFINSAreWrittenWithTheValuesOfTheirCST) {
    const struct {
        TpcnCstPis Pis;
        TpcnCstCofins Cofins;
        std::string Pis001, Cofins001;
    } casos[] = {
        {pis07, cof07, "CST=07\r\n", "CST=07\r\n"},
        {pis01, cof01, "CST=01\r\nvBC=100\r\npPIS=" + Dec("1,65") + "\r\nvPIS=" + Dec("1,65") + "\r\n",
         "CST=01\r\nvBC=100\r\npCOFINS=" + Dec("7,6") + "\r\nvCOFINS=" + Dec("7,6") + "\r\n"},
        {pis03, cof03, "CST=03\r\nqBCProd=2\r\nvAliqProd=" + Dec("0,5") + "\r\nvPIS=" + Dec("1,65") + "\r\n",
         "CST=03\r\nqBCProd=2\r\nvAliqProd=" + Dec("0,5") + "\r\nvCOFINS=" + Dec("7,6") + "\r\n"},
        {pis99, cof99,
         "CST=99\r\nvBC=100\r\npPIS=" + Dec("1,65") + "\r\nqBCProd=2\r\nvAliqProd=" + Dec("0,5") +
             "\r\nvPIS=" + Dec("1,65") + "\r\n",
         "CST=99\r\nvBC=100\r\npCOFINS=" + Dec("7,6") + "\r\nqBCProd=2\r\nvAliqProd=" + Dec("0,5") +
             "\r\nvCOFINS=" + Dec("7,6") + "\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Pis001);
        ComponenteNFeTeste t;
        NotaFiscal& nota = t.NovaNota();
        TImposto& imposto = nota.NFe.Det[0].Imposto;
        // Base, rate, value, quantity and unit rate are filled for every CST, so whatever is
        // absent from the expected section was left out by the writer.
        imposto.PIS = {c.Pis, 100, 1.65, 1.65, 2, 0.5};
        // The field order differs from PIS: here the quantity 2 comes last, after the unit rate
        // 0.5.
        imposto.COFINS = {c.Cofins, 100, 7.6, 7.6, 0, 0.5, 2};
        nota.GerarXML();
        const std::string texto = nota.GerarNFeIni();
        EXPECT_EQ(LinhasDaSecao(texto, "PIS001"), c.Pis001);
        EXPECT_EQ(LinhasDaSecao(texto, "COFINS001"), c.Cofins001);

        ComponenteNFeTeste outro;
        ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
        const TImposto& lido = ImpostoLido(outro.Componente.NotasFiscais().Items(0).NFe);
        EXPECT_EQ(lido.PIS.CST, c.Pis);
        EXPECT_EQ(lido.COFINS.CST, c.Cofins);
        // CST 07 writes no values, so the groups read back must equal ones holding only the CST.
        if (c.Pis == pis07) {
            EXPECT_EQ(lido.PIS, TPIS{pis07});
            EXPECT_EQ(lido.COFINS, TCOFINS{cof07});
        }
    }
}

TEST_P(NFeIniImpostos, GroupsWithoutValuesAreLeftOut) {
    const struct {
        const char* Nome;
        std::function<void(TImposto&)> Preenche;
        const char* Secao;
        bool Escrita;
    } casos[] = {
        {"IPI with all values 0", [](TImposto&) {}, "IPI001", false},
        {"IPI with cEnq 999 and all values 0", [](TImposto& i) { i.IPI.cEnq = "999"; }, "IPI001", true},
        {"IPI with a quantity", [](TImposto& i) { i.IPI.qUnid = 1; }, "IPI001", true},
        {"import tax without base", [](TImposto& i) { i.II.vIOF = 1; }, "II001", false},
        {"PISST with a base", [](TImposto& i) { i.PISST.vBc = 1; }, "PISST001", true},
        {"COFINSST without base", [](TImposto& i) { i.COFINSST.qBCProd = 1; }, "COFINSST001", false},
        {"ISSQN with a base", [](TImposto& i) { i.ISSQN.vBC = 1; }, "ISSQN001", true},
        {"the destination state's share, always", [](TImposto&) {}, "ICMSUFDEST001", true},
        {"ICMS, always", [](TImposto&) {}, "ICMS001", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteNFeTeste t;
        NotaFiscal& nota = t.NovaNota();
        nota.GerarXML();
        TImposto& imposto = nota.NFe.Det[0].Imposto;
        // The key now exists, and clearing IPI makes each IPI row start from nothing, whatever the
        // sample item carries. Preenche then changes the document that GerarNFeIni reads.
        imposto.IPI = {};
        c.Preenche(imposto);
        // For II and COFINSST a value other than the base does not bring the section out. IPI
        // needs only its cEnq, even with its values at 0.
        EXPECT_EQ(TemSecao(nota.GerarNFeIni(), c.Secao), c.Escrita);
    }
}

TEST_P(NFeIniImpostos, TaxesReadBackAsWritten) {
    ComponenteNFeTeste t;
    NotaFiscal& nota = t.NovaNota();
    TImposto& imposto = nota.NFe.Det[0].Imposto;
    TICMS& icms = imposto.ICMS;
    icms.orig = oeEstrangeiraImportacaoDireta;
    icms.CST = cst70;
    icms.modBCST = dbisMargemValorAgregado;
    icms.pMVAST = 40.25;
    icms.UFST = "MG";
    icms.motDesICMS = mdiOutros;
    // Four decimals must survive the text: written as 0.12, the comparison of the whole ICMS group
    // below would fail.
    icms.vFCPEfet = 0.1234;
    // The rates 18 and 12 differ by 6, which on the base of 100 gives the 6 owed to the
    // destination. The written section follows another order than these fields, with the
    // pFCPUFDest and vFCPUFDest lines last.
    imposto.ICMSUFDest = {100, 100, 2, 18, 12, 100, 2, 6, 0};
    imposto.IPI = {"", "11222333000181", "SELO", 3, "999", ipi50, 100, 0, 0, 10, 10};
    imposto.II = {200, 10, 20, 2};
    imposto.PISST = {100, 1.65, 0, 0, 1.65, ispPISSTCompoe};
    imposto.COFINSST = {100, 7.6, 0, 0, 7.6, iscCOFINSSTNaoCompoe};
    // A base other than 0 is needed here, because the reader skips an ISSQN section whose base is
    // 0.
    imposto.ISSQN.vBC = 50;
    imposto.ISSQN.cMunFG = 3550308;
    imposto.ISSQN.cListServ = "14.01";
    imposto.ISSQN.indISS = iiIsencao;
    imposto.ISSQN.cPais = 1058;
    nota.GerarXML();
    const std::string texto = nota.GerarNFeIni();
    EXPECT_EQ(LinhasDaSecao(texto, "ICMSUFDEST001"),
              "vBCUFDest=100\r\nvBCFCPUFDest=100\r\npICMSUFDest=18\r\npICMSInter=12\r\npICMSInterPart=100\r\n"
              "vICMSUFDest=6\r\nvICMSUFRemet=0\r\npFCPUFDest=2\r\nvFCPUFDest=2\r\n");

    ComponenteNFeTeste outro;
    ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromIni(texto));
    const TImposto& lido = ImpostoLido(outro.Componente.NotasFiscais().Items(0).NFe);
    EXPECT_EQ(lido.ICMS, icms);
    EXPECT_EQ(lido.ICMSUFDest, imposto.ICMSUFDest);
    EXPECT_EQ(lido.IPI, imposto.IPI);
    EXPECT_EQ(lido.II, imposto.II);
    EXPECT_EQ(lido.PISST, imposto.PISST);
    EXPECT_EQ(lido.COFINSST, imposto.COFINSST);
    EXPECT_EQ(lido.ISSQN, imposto.ISSQN);
    // Writing the loaded list again must give the same text, which also shows that GerarIni for
    // one note equals GerarNFeIni of that note.
    EXPECT_EQ(outro.Componente.NotasFiscais().GerarIni(), texto);
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_ini_impostos_test
