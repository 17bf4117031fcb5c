// The item's taxes after ICMS: IPI and its situations, forms and framing code; the import tax; PIS and COFINS in
// their inner groups and the NFC-e rule; their substitution groups; the service tax by layout version with its
// checks; the ICMS shared with the destination state; the returned tax and the item notes.
#include <gtest/gtest.h>

#include <string>

#include "NFeWFixture.h"
#include "NFeWFixtureImpostos.h"
#include "NFeWFixtureItens.h"
#include "fiscal/nfe/pcnNFeW.h"

namespace pcn_nfe_w_impostos_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The short accessors hand back references into the first item, so a case edits the document in
// place. Det must already hold an item when one is called.
TImposto& Imposto(TNFe& NFe) { return NFe.Det[0].Imposto; }
TIPI& IPI(TNFe& NFe) { return Imposto(NFe).IPI; }
TISSQN& ISSQN(TNFe& NFe) { return Imposto(NFe).ISSQN; }

// Goes in the last field of a case and changes the writer, not the document. The case of situation
// 53 that leaves it out still expects the IPINT group, so the option has to be on unless a case
// turns it off.
void SemIPIParaNaoTributado(TNFeW& W) { W.Opcoes.GerarTagIPIparaNaoTributado = false; }
// The check of the service list runs on request: code 99.99 brings an alert with this setting and
// none without it.
void ValidarListaServicos(TNFeW& W) { W.Opcoes.ValidarListaServicos = true; }

// A taxed IPI by percentage: base 21.00 at 10%.
void IPITributado(TNFe& n, TpcnCstIpi CST = ipi50) { IPI(n) = {"", "", "", 0, "999", CST, 21, 0, 0, 10, 2.1}; }

// The service item of a layout from 3.10 on, in São Paulo.
void Servico(TNFe& n, const std::string& cListServ) {
    // Sets two fields and leaves the rest of the service tax as it was, unlike the cases that
    // assign the whole structure. A filled cListServ is what makes the writer treat the item as a
    // service and leave out the ICMS group.
    ISSQN(n).cListServ = cListServ;
    // Needed for an empty alert list: with the municipality left at zero the writer reports U05,
    // as the first case of the service test shows.
    ISSQN(n).cMunFG = 3550308;
}

// One value from each pair is enough to bring this alert; the case that expects it sets the base
// to 21 and leaves pIPI at zero.
const std::string ConflitoIPI =
    "ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> "
    "e <vUnid>.";
// Shared ending of the alert for a note's field name; the case that uses it puts the tag path with
// the item number in front.
const std::string TamanhoMaiorxCampo = "ID:VA03/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.";

}  // namespace

// The situation picks the inner group and the filled amounts pick the form. Situation 00 with
// nothing set gives no IPI at all, but a framing code alone is enough to bring the group with zero
// amounts. In the positional lists of TIPI, the quantity and its unit value stand between the base
// and the rate, so 21, 0, 0, 10, 2.1 means base 21, no quantity form, 10% and 2.10 of tax.
TEST(NFeWImpostos, IPIBySituationModelAndForm) {
    // A case holds its name, the layout version, the change to the document, the fragments that
    // must appear, those that must not, the expected alerts and, where needed, a setting of the
    // writer. Fragments that span two neighbouring tags, such as </ICMS><IPI>, also pin the order
    // of the groups.
    const CasoItem casos[] = {
        {"an NFC-e never has IPI, taxed or not",
         4.0,
         [](TNFe& n) {
             TornarNFCe(n);
             IPITributado(n);
             // Copied after the tax is filled in, so the second item is complete too and needs
             // just its own number and situation 53. One document then covers both the taxed and
             // the untaxed item of an NFC-e.
             n.Det.New() = n.Det[0];
             n.Det[1].Prod.nItem = 2;
             n.Det[1].Imposto.IPI.CST = ipi53;
         },
         {},
         {"<IPI>"},
         {}},
        {"situation 00 with nothing set", 4.0, [](TNFe&) {}, {}, {"<IPI>"}, {}},
        {"situation 00 with the framing code 999",
         4.0,
         [](TNFe& n) { IPI(n).cEnq = "999"; },
         {"</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI>"
          "</IPITrib></IPI><PIS>"},
         {},
         {}},
        {"situation 53 not taxed, option on",
         4.0,
         [](TNFe& n) { IPI(n).CST = ipi53; },
         {"</ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><PIS>"},
         {},
         {}},
        {"situation 53 not taxed, option off",
         4.0,
         [](TNFe& n) { IPI(n).CST = ipi53; },
         {},
         {"<IPI>"},
         {},
         SemIPIParaNaoTributado},
        {"taxed IPI with the option off",
         4.0,
         [](TNFe& n) { IPITributado(n, ipi99); },
         {"<IPITrib><CST>99</CST>"},
         {},
         {},
         SemIPIParaNaoTributado},
        {"clEnq below 4.00",
         3.1,
         [](TNFe& n) {
             // The same clEnq is written at 3.10 and silently dropped at 4.00 in the next case, so
             // the two must be kept as a pair.
             IPITributado(n);
             IPI(n).clEnq = "ABC";
             // A code other than 999 shows that a filled cEnq goes out unchanged; 999 is what the
             // writer puts in place of an empty one.
             IPI(n).cEnq = "001";
         },
         {"<IPI><clEnq>ABC</clEnq><cEnq>001</cEnq><IPITrib><CST>50</CST><vBC>21.00</vBC><pIPI>10.0000</pIPI>"
          "<vIPI>2.10</vIPI></IPITrib></IPI>"},
         {},
         {}},
        {"clEnq at 4.00",
         4.0,
         [](TNFe& n) {
             // No alert is expected for the dropped clEnq: a document filled for an older layout
             // can still be written at 4.00.
             IPITributado(n);
             IPI(n).clEnq = "ABC";
         },
         {"<IPI><cEnq>999</cEnq><IPITrib>"},
         {"<clEnq>"},
         {}},
        {"producer, seal and a two-decimal rate at 3.00",
         3.0,
         [](TNFe& n) {
             // At 3.00 the rate of 10 is written as 10.00, while the cases at 3.10 and 4.00 expect
             // 10.0000. The amounts keep two decimals in all of them.
             IPITributado(n, ipi99);
             IPI(n).CNPJProd = "11222333000181";
             // The accents are here to show that the text is reduced to plain letters on output:
             // AÇÃO becomes ACAO.
             IPI(n).cSelo = "SELO-AÇÃO";
             IPI(n).qSelo = 2;
         },
         {"<IPI><CNPJProd>11222333000181</CNPJProd><cSelo>SELO-ACAO</cSelo><qSelo>2</qSelo><cEnq>999</cEnq>"
          "<IPITrib><CST>99</CST><vBC>21.00</vBC><pIPI>10.00</pIPI><vIPI>2.10</vIPI></IPITrib></IPI>"},
         {},
         {}},
        {"quantity form",
         4.0,
         [](TNFe& n) { IPI(n) = {"", "", "", 0, "999", ipi49, 0, 2, 0.75, 0, 1.5}; },
         {"<IPITrib><CST>49</CST><qUnid>2.0000</qUnid><vUnid>0.7500</vUnid><vIPI>1.50</vIPI></IPITrib>"},
         {"<pIPI>"},
         {}},
        {"base and quantity both set: the quantity form and the alert",
         4.0,
         [](TNFe& n) { IPI(n) = {"", "", "", 0, "999", ipi50, 21, 2, 0.75, 0, 1.5}; },
         {"<IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>0.7500</vUnid><vIPI>1.50</vIPI></IPITrib>"},
         {"<vBC>21.00</vBC><pIPI>", "<pIPI>"},
         {ConflitoIPI}},
        {"a service item has IPI from layout 3.00",
         4.0,
         [](TNFe& n) {
             // Without ICMS, the IPI group has to follow vTotTrib directly and come before ISSQN.
             // The two expected fragments fix both of its ends.
             Servico(n, "01.07");
             IPITributado(n);
         },
         {"</vTotTrib><IPI><cEnq>999</cEnq><IPITrib>", "</IPI><ISSQN>"},
         {"<ICMS>"},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// The code stored for an empty cEnq makes the next writing of the same model give the same document.
TEST(NFeWImpostos, EmptyFramingCodeIsStoredAndWrittenAgainTheSame) {
    // Uses the document and writer directly instead of a table case, because it must look at the
    // model after the writing and then write it a second time.
    TNFe doc;
    PreencherNFe(doc);
    NovoItem(doc);
    IPITributado(doc);
    // Has to come after IPITributado, which replaces the whole structure and would put 999 back.
    IPI(doc).cEnq = "";
    TNFeW primeiro(doc);
    const std::string xml = GerarVerificado(primeiro);
    EXPECT_NE(xml.find("<cEnq>999</cEnq><IPITrib>"), std::string::npos) << xml;
    // The writer works on the caller's document, not on a copy: the default it chose for the empty
    // code is visible here afterwards.
    EXPECT_EQ(IPI(doc).cEnq, "999");
    EXPECT_EQ(Alertas(primeiro), "");
    // A new writer over the changed document. Comparing the complete text, not a fragment, shows
    // that storing the default has no other effect on the output.
    TNFeW segundo(doc);
    EXPECT_EQ(GerarVerificado(segundo), xml);
}

// Two things bring the II group: an import CFOP, even with all amounts at zero, or an amount that
// is not zero under another CFOP. The CFOP is given with its dot, as 3.102, so the decision must
// cope with that form.
TEST(NFeWImpostos, ImportTaxByCFOPAndAmounts) {
    // Once the group is written, all four amounts are present, zeros included.
    const std::string zerado = "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>";
    const CasoItem casos[] = {
        {"import CFOP 3102, all zero",
         4.0,
         [](TNFe& n) { Produto(n).CFOP = "3.102"; },
         {"</ICMS>" + zerado + "<PIS>"},
         {},
         {}},
        {"CFOP 5102, all zero", 4.0, [](TNFe& n) { Produto(n).CFOP = "5.102"; }, {}, {"<II>"}, {}},
        {"CFOP 5102 with the financial operations tax",
         4.0,
         [](TNFe& n) {
             Produto(n).CFOP = "5.102";
             // The last of the four amounts alone is enough; a condition that looked just at the
             // base or at vII would lose this group.
             Imposto(n).II.vIOF = 0.3;
         },
         {"</ICMS><II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.30</vIOF></II>"},
         {},
         {}},
        {"after IPI, with every amount",
         4.0,
         [](TNFe& n) {
             IPITributado(n);
             // The positional order is the order of output: base, vDespAdu, vII, vIOF. Four
             // different values make a swap show up.
             Imposto(n).II = {21, 3.5, 2.1, 0.3};
         },
         {"</IPI><II><vBC>21.00</vBC><vDespAdu>3.50</vDespAdu><vII>2.10</vII><vIOF>0.30</vIOF></II><PIS>"},
         {},
         {}},
        {"the financial operations tax carries the ID of vII",
         4.0,
         [](TNFe& n) { Imposto(n).II.vIOF = 1e15; },
         {},
         {},
         {"ID:P04/vIOF(Valor do Imposto sobre operações Financeiras) - Tamanho maior que o máximo permitido"}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// On an NFC-e the two taxes are judged separately, by situation and amount. With zero amounts, 01
// and 50 of PIS and 98 of COFINS are left out, while 07 and 49 of PIS and 09 and 99 of COFINS are
// written. An NF-e gets both groups even when nothing is set.
TEST(NFeWImpostos, PISAndCOFINSInnerGroupsAndTheNFCeRule) {
    const CasoItem casos[] = {
        {"NFC-e, situation 01 with zero amounts", 4.0, TornarNFCe, {}, {"<PIS>", "<COFINS>"}, {}},
        {"NFC-e, situation 01 with an amount",
         4.0,
         [](TNFe& n) {
             TornarNFCe(n);
             // The value alone, with base and rate at zero, keeps PIS in the document. COFINS has
             // no amount and is left out, which shows that one tax does not pull in the other.
             Imposto(n).PIS.vPIS = 0.35;
         },
         {"<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.35</vPIS></PISAliq></PIS>"},
         {"<COFINS>"},
         {}},
        {"NFC-e, situation 07",
         4.0,
         [](TNFe& n) {
             TornarNFCe(n);
             // The untaxed situations carry nothing but the CST, so an NFC-e writes them although
             // there is no amount to show.
             Imposto(n).PIS.CST = pis07;
             Imposto(n).COFINS.CST = cof09;
         },
         {"<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>09</CST></COFINSNT></COFINS>"},
         {},
         {}},
        {"NFC-e, situation 49",
         4.0,
         [](TNFe& n) {
             TornarNFCe(n);
             // These go out with all their zeros, in contrast to the next case. COFINS 99 and 98
             // behave differently here, so the rule cannot be replaced by a simple range of codes
             // that treats them alike.
             Imposto(n).PIS.CST = pis49;
             Imposto(n).COFINS.CST = cof99;
         },
         {"<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"
          "<COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS>"
          "</COFINSOutr></COFINS>"},
         {},
         {}},
        {"NFC-e, situation 50 with zero amounts",
         4.0,
         [](TNFe& n) {
             TornarNFCe(n);
             Imposto(n).PIS.CST = pis50;
             Imposto(n).COFINS.CST = cof98;
         },
         {},
         {"<PIS>", "<COFINS>"},
         {}},
        {"NF-e at 4.00 with nothing set",
         4.0,
         [](TNFe&) {},
         {"</ICMS>" + ContribuicoesZeradas(4.0) + "</imposto>"},
         {},
         {}},
        {"NF-e at 2.00 with nothing set",
         2.0,
         [](TNFe&) {},
         {"</ICMS>" + ContribuicoesZeradas(2.0) + "</imposto>"},
         {},
         {}},
        {"situation 02 by rate",
         4.0,
         [](TNFe& n) {
             // The two structures list their fields in different orders: after the value, PIS has
             // the quantity and then its unit rate, while COFINS has one more field, then the unit
             // rate, then the quantity. The nines fill the fields of the quantity form and must
             // stay out of PISAliq and COFINSAliq. The values agree with the rates: 21.00 at 1.65%
             // is 0.3465, given as 0.35, and at 7.6% it is 1.596, given as 1.60.
             Imposto(n).PIS = {pis02, 21, 1.65, 0.35, 9, 9};
             Imposto(n).COFINS = {cof02, 21, 7.6, 1.6, 9, 9, 9};
         },
         {"<PIS><PISAliq><CST>02</CST><vBC>21.00</vBC><pPIS>1.6500</pPIS><vPIS>0.35</vPIS></PISAliq></PIS>"
          "<COFINS><COFINSAliq><CST>02</CST><vBC>21.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>1.60</vCOFINS>"
          "</COFINSAliq></COFINS>"},
         {},
         {}},
        {"situation 03 by quantity",
         4.0,
         [](TNFe& n) {
             // In situation 03 the situation itself chooses the quantity form, so the base of 21
             // and the percentage are ignored without an alert. The values are 2 x 0.10 = 0.20 for
             // PIS and 2 x 0.45 = 0.90 for COFINS.
             Imposto(n).PIS = {pis03, 21, 1.65, 0.2, 2, 0.1};
             Imposto(n).COFINS = {cof03, 21, 7.6, 0.9, 0, 0.45, 2};
         },
         {"<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>0.20</vPIS>"
          "</PISQtde></PIS><COFINS><COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.4500</vAliqProd>"
          "<vCOFINS>0.90</vCOFINS></COFINSQtde></COFINS>"},
         {},
         {}},
        {"PISOutr with only the base quantity",
         4.0,
         [](TNFe& n) { Imposto(n).PIS = {pis99, 0, 0, 0, 3, 0}; },
         {"<PISOutr><CST>99</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS>"
          "</PISOutr>"},
         {},
         {}},
        {"both forms in the other situations: the quantity form and one alert each",
         4.0,
         [](TNFe& n) {
             // In the other situations the filled fields choose the form, so a mixture is a
             // conflict. PIS has the base but no rate and COFINS the rate but no base: either one,
             // next to a quantity, is enough for the alert.
             Imposto(n).PIS = {pis70, 21, 0, 0.2, 2, 0.1};
             Imposto(n).COFINS = {cof49, 0, 7.6, 0.9, 0, 0.45, 2};
         },
         {"<PISOutr><CST>70</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>0.20</vPIS>"
          "</PISOutr>",
          "<COFINSOutr><CST>49</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.4500</vAliqProd><vCOFINS>0.90</vCOFINS>"
          "</COFINSOutr>"},
         {},
         {"ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em "
          "conjunto com as TAG <qBCProd> e <vAliqProd>.",
          "ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG <vBC> e <pCOFINS> não podem ser informadas em "
          "conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"rates with two decimals at 3.00",
         3.0,
         [](TNFe& n) { Imposto(n).PIS = {pis01, 21, 1.65, 0.35, 0, 0}; },
         {"<pPIS>1.65</pPIS>"},
         {},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// A mixture is handled differently here than in PISOutr and COFINSOutr: both forms are written, as
// two groups of the same name, and one alert is given. The value by itself brings no group.
TEST(NFeWImpostos, SubstitutionGroupsByForm) {
    const std::string conflitoPISST =
        "ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com "
        "as TAG <qBCProd> e <vAliqProd>.";
    // Positional order in both structures: base, percentage, quantity, unit rate, value, total
    // indicator. When both forms are written the same value is repeated in each, as 0.35 in the
    // mixed PISST case.
    const CasoItem casos[] = {
        {"PISST by rate",
         4.0,
         [](TNFe& n) { Imposto(n).PISST = {21, 1.65, 0, 0, 0.35, ispNenhum}; },
         {"</PIS><PISST><vBC>21.00</vBC><pPIS>1.6500</pPIS><vPIS>0.35</vPIS></PISST><COFINS>"},
         {},
         {}},
        {"PISST with base and quantity: two groups, the rate first",
         4.0,
         [](TNFe& n) { Imposto(n).PISST = {21, 0, 2, 0, 0.35, ispNenhum}; },
         {"<PISST><vBC>21.00</vBC><pPIS>0.0000</pPIS><vPIS>0.35</vPIS></PISST><PISST><qBCProd>2.0000</qBCProd>"
          "<vAliqProd>0.0000</vAliqProd><vPIS>0.35</vPIS></PISST><COFINS>"},
         {},
         {conflitoPISST}},
        {"PISST with only its value", 4.0, [](TNFe& n) { Imposto(n).PISST.vPIS = 0.35; }, {}, {"<PISST>"}, {}},
        {"COFINSST by quantity, after COFINS",
         4.0,
         [](TNFe& n) { Imposto(n).COFINSST = {0, 0, 2, 0.45, 0.9, iscNenhum}; },
         {"</COFINS><COFINSST><qBCProd>2.0000</qBCProd><vAliqProd>0.4500</vAliqProd><vCOFINS>0.90</vCOFINS>"
          "</COFINSST></imposto>"},
         {},
         {}},
        {"COFINSST with both forms",
         4.0,
         [](TNFe& n) { Imposto(n).COFINSST = {0, 7.6, 0, 0.45, 0.9, iscNenhum}; },
         {"<COFINSST><vBC>0.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>0.90</vCOFINS></COFINSST><COFINSST>"},
         {},
         {"ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS> não podem ser "
          "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"the total indicators at 4.00",
         4.0,
         [](TNFe& n) {
             // One indicator says the tax counts in the total and the other that it does not, so
             // both written values, 1 and 0, are covered by one document.
             Imposto(n).PISST = {21, 1.65, 0, 0, 0.35, ispPISSTCompoe};
             Imposto(n).COFINSST = {21, 7.6, 0, 0, 1.6, iscCOFINSSTNaoCompoe};
         },
         {"<vPIS>0.35</vPIS><indSomaPISST>1</indSomaPISST></PISST>",
          "<vCOFINS>1.60</vCOFINS><indSomaCOFINSST>0</indSomaCOFINSST></COFINSST>"},
         {},
         {}},
        {"no total indicators at 3.10",
         3.1,
         [](TNFe& n) {
             // Both indicators are set and still must not appear, so it is the layout that keeps
             // them out here, not a missing value.
             Imposto(n).PISST = {21, 1.65, 0, 0, 0.35, ispPISSTCompoe};
             Imposto(n).COFINSST = {21, 7.6, 0, 0, 1.6, iscCOFINSSTCompoe};
         },
         {"<vPIS>0.35</vPIS></PISST>", "<vCOFINS>1.60</vCOFINS></COFINSST>"},
         {"<indSoma"},
         {}},
        {"no total indicators when not set",
         4.0,
         [](TNFe& n) {
             // The opposite check: the layout allows the indicators, but the unset value must
             // leave the tag out instead of writing 0, which would state that the tax is not in
             // the total.
             Imposto(n).PISST = {21, 1.65, 0, 0, 0.35, ispNenhum};
             Imposto(n).COFINSST = {21, 7.6, 0, 0, 1.6, iscNenhum};
         },
         {"<PISST>", "<COFINSST>"},
         {"<indSoma"},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// The same structure is written in three shapes: cSitTrib at 2.00, neither it nor the later fields
// at 3.00, and the longer set from 3.10 on. The form of cListServ changes as well, from digits
// such as 107 to 01.07 with its dot.
TEST(NFeWImpostos, ServiceTaxByLayoutVersionAndChecks) {
    const auto completo = [](TNFe& n) {
        TISSQN& s = ISSQN(n);
        // Whole-structure assignment resets the fields it does not list, so it has to come before
        // the single assignments below. The tax is 21.00 at 5%, which is 1.05.
        s = {21, 5, 1.05, 3550308, "01.07", ISSQNcSitTribNORMAL, 0, 0.5};
        // Written as 2. A value other than the default matters, because an untouched item already
        // gives 1 for indISS and for indIncentivo.
        s.indISS = iiNaoIncidencia;
        s.cServico = "SERV-AÇÃO";
        s.cMun = 3550308;
        s.cPais = 1058;
        s.nProcesso = "PROC-1";
        s.indIncentivo = iiNao;
    };
    // Shared by 3.10 and 4.00, so a difference between the two layouts in this group would fail
    // one of the cases. Zero vDeducao is missing from it, while vOutro of 0.50 is there.
    const std::string desde310 =
        "<ISSQN><vBC>21.00</vBC><vAliq>5.0000</vAliq><vISSQN>1.05</vISSQN><cMunFG>3550308</cMunFG>"
        "<cListServ>01.07</cListServ><vOutro>0.50</vOutro><indISS>2</indISS><cServico>SERV-ACAO</cServico>"
        "<cMun>3550308</cMun><cPais>1058</cPais><nProcesso>PROC-1</nProcesso><indIncentivo>2</indIncentivo>"
        "</ISSQN>";
    // An unset municipality is padded to seven zeros and reported, but the group is still written:
    // an alert does not stop the output. The same holds for 1.07 at 3.10, which has four
    // characters where 01.07 has five.
    const CasoItem casos[] = {
        {"a service item with only the list item",
         4.0,
         [](TNFe& n) { ISSQN(n).cListServ = "01.07"; },
         {"</vTotTrib><ISSQN><vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>0000000</cMunFG>"
          "<cListServ>01.07</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN><PIS>"},
         {"<ICMS>"},
         {"ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido."}},
        {"3.10: its own fields, vDeducao zero left out", 3.1, completo, {desde310}, {"<vDeducao>", "<cSitTrib>"}, {}},
        {"4.00: the same fields", 4.0, completo, {desde310}, {"<vDeducao>", "<cSitTrib>"}, {}},
        {"4.00: vDeducao when set",
         4.0,
         [](TNFe& n) {
             Servico(n, "01.07");
             // The optional amount takes its place between cListServ and indISS once it is not
             // zero.
             ISSQN(n).vDeducao = 1;
         },
         {"<cListServ>01.07</cListServ><vDeducao>1.00</vDeducao><indISS>1</indISS>"},
         {},
         {}},
        {"3.00: neither cSitTrib nor the fields of 3.10",
         3.0,
         [](TNFe& n) { ISSQN(n) = {21, 5, 1.05, 3550308, "107", ISSQNcSitTribRETIDA}; },
         {"<ISSQN><vBC>21.00</vBC><vAliq>5.00</vAliq><vISSQN>1.05</vISSQN><cMunFG>3550308</cMunFG>"
          "<cListServ>107</cListServ></ISSQN>"},
         {"<ICMS>"},
         {}},
        {"2.00: cSitTrib",
         2.0,
         [](TNFe& n) { ISSQN(n) = {21, 5, 1.05, 3550308, "107", ISSQNcSitTribRETIDA}; },
         {"<cListServ>107</cListServ><cSitTrib>R</cSitTrib></ISSQN>"},
         {"<indISS>"},
         {}},
        {"1.07 at 3.10 is too short",
         3.1,
         [](TNFe& n) { Servico(n, "1.07"); },
         {"<cListServ>1.07</cListServ>"},
         {},
         {"ID:U06/cListServ(Lista Prestação de Serviços) - Tamanho menor que o mínimo permitido"}},
        {"list check on: 01.07 is on the list",
         4.0,
         [](TNFe& n) { Servico(n, "01.07"); },
         {"<cListServ>01.07</cListServ>"},
         {},
         {},
         ValidarListaServicos},
        {"list check on: 99.99 is not",
         4.0,
         [](TNFe& n) { Servico(n, "99.99"); },
         {"<cListServ>99.99</cListServ>"},
         {},
         {"ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."},
         ValidarListaServicos},
        {"list check on below 3.10: the text itself is the number",
         3.0,
         [](TNFe& n) { ISSQN(n) = {21, 5, 1.05, 3550308, "1401", ISSQNcSitTribNORMAL}; },
         {"<cListServ>1401</cListServ>"},
         {},
         {},
         ValidarListaServicos},
        {"list check on below 3.10: a text that is no number",
         3.0,
         [](TNFe& n) { ISSQN(n) = {21, 5, 1.05, 3550308, "1.07", ISSQNcSitTribNORMAL}; },
         {"<cListServ>1.07</cListServ>"},
         {},
         {"ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."},
         ValidarListaServicos},
        {"list check off", 4.0, [](TNFe& n) { Servico(n, "99.99"); }, {"<cListServ>99.99</cListServ>"}, {}, {}},
    };
    // Below 3.10 the list check reads the text as a whole number: 1401 is found, while 1.07 is no
    // number and is reported as invalid content. From 3.10 on, the code is looked up with its dot.
    for (const CasoItem& c : casos) VerificarItem(c);
}

// The share percentage decides whether the group exists: with pICMSInterPart at zero nothing is
// written, though all the other values are filled.
TEST(NFeWImpostos, DestinationStateShare) {
    // The figures fit together. The fund is 21.00 at 2%, or 0.42. The difference between 18% and
    // 12% on 21.00 is 1.26, of which 60% is 0.756, given as 0.76 for the destination, and 0.504
    // remains, given as 0.50 for the origin.
    const auto partilha = [](TNFe& n) { Imposto(n).ICMSUFDest = {21, 21, 2, 18, 12, 60, 0.42, 0.76, 0.5}; };
    // The part that 3.10 and 4.00 have in common. The interstate rate keeps two decimals while the
    // share next to it has four; at 3.00 both have two.
    const std::string resto =
        "<pICMSInter>12.00</pICMSInter><pICMSInterPart>60.0000</pICMSInterPart>"
        "<vFCPUFDest>0.42</vFCPUFDest><vICMSUFDest>0.76</vICMSUFDest>"
        "<vICMSUFRemet>0.50</vICMSUFRemet></ICMSUFDest></imposto>";
    // In the case without the poverty fund, the forbidden fragment FCPUFDest is the shared ending
    // of the base, rate and value tags, so one text excludes all three.
    const CasoItem casos[] = {
        {"4.00: the FCP base, and the interstate rate with two decimals",
         4.0,
         partilha,
         {"</COFINS><ICMSUFDest><vBCUFDest>21.00</vBCUFDest><vBCFCPUFDest>21.00</vBCFCPUFDest>"
          "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>" +
          resto},
         {},
         {}},
        {"3.10: no FCP base",
         3.1,
         partilha,
         {"<ICMSUFDest><vBCUFDest>21.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>" +
          resto},
         {"<vBCFCPUFDest>"},
         {}},
        {"3.00: the rates with two decimals",
         3.0,
         partilha,
         {"<pFCPUFDest>2.00</pFCPUFDest><pICMSUFDest>18.00</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
          "<pICMSInterPart>60.00</pICMSInterPart>"},
         {},
         {}},
        {"4.00 without the poverty fund: its base, rate and value are not invented",
         4.0,
         [](TNFe& n) { Imposto(n).ICMSUFDest = {21, 0, 0, 18, 12, 60, 0, 0.76, 0.5}; },
         {"<ICMSUFDest><vBCUFDest>21.00</vBCUFDest><pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
          "<pICMSInterPart>60.0000</pICMSInterPart><vICMSUFDest>0.76</vICMSUFDest>"},
         {"FCPUFDest"},
         {}},
        {"no share, no group",
         4.0,
         [](TNFe& n) { Imposto(n).ICMSUFDest = {21, 21, 2, 18, 12, 0, 0.42, 0.76, 0.5}; },
         {},
         {"<ICMSUFDest>"},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// These groups belong to the item and not to its taxes, so the expected fragments start at
// </imposto> and run to </det>. In a note the text decides whether it exists: a name without text
// is dropped, a text with a blank name is written and reported.
TEST(NFeWImpostos, ReturnedTaxAndItemNotes) {
    const CasoItem casos[] = {
        {"the returned tax after imposto",
         4.0,
         [](TNFe& n) {
             // The percentage and the value land on different levels: pDevol directly in
             // impostoDevol, vIPIDevol inside an IPI group of its own.
             n.Det[0].pDevol = 50;
             n.Det[0].vIPIDevol = 1.05;
         },
         {"</imposto><impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.05</vIPIDevol></IPI></impostoDevol></det>"},
         {},
         {}},
        {"notes of the tax office only",
         4.0,
         [](TNFe& n) {
             // The first string becomes the attribute xCampo and the second the element xTexto.
             // The text loses its accents on output.
             n.Det[0].obsFisco = {"Regime", "Especial de ação"};
         },
         {"</imposto><obsItem><obsFisco xCampo=\"Regime\"><xTexto>Especial de acao</xTexto></obsFisco></obsItem>"
          "</det>"},
         {"<obsCont"},
         {}},
        {"both kinds after the additional text",
         4.0,
         [](TNFe& n) {
             // Fixes the order when everything is present: infAdProd, then the contributor's note,
             // then that of the tax office, both notes inside a single obsItem.
             n.Det[0].infAdProd = "Nota";
             n.Det[0].obsCont = {"Lote", "Lote 42"};
             n.Det[0].obsFisco = {"Regime", "Especial"};
         },
         {"<infAdProd>Nota</infAdProd><obsItem><obsCont xCampo=\"Lote\"><xTexto>Lote 42</xTexto></obsCont>"
          "<obsFisco xCampo=\"Regime\"><xTexto>Especial</xTexto></obsFisco></obsItem></det>"},
         {},
         {}},
        {"a field name without its text is nothing",
         4.0,
         [](TNFe& n) {
             n.Det[0].obsCont = {"Lote", ""};
         },
         {},
         {"<obsItem>"},
         {}},
        {"a field name of 21 characters: the alert and the whole name",
         4.0,
         [](TNFe& n) {
             // One character over the limit of 20. The name is neither cut nor stripped of its
             // accents, unlike the text of a note.
             n.Det[0].obsCont = {"Identificação do Item", "Texto"};
         },
         {"<obsCont xCampo=\"Identificação do Item\"><xTexto>Texto</xTexto></obsCont>"},
         {},
         {"TAG:<det nItem=\"1\"><obsItem> " + TamanhoMaiorxCampo}},
        {"blanks around a name of 20 characters are checked off and kept",
         4.0,
         [](TNFe& n) {
             // The length is taken after trimming and in characters: the name has 20 of them but
             // 22 bytes in UTF-8, so a count of bytes would raise a false alert. The output keeps
             // the blanks.
             n.Det[0].obsCont = {"  Identificação do Ite ", "Texto"};
         },
         {"<obsCont xCampo=\"  Identificação do Ite \">"},
         {},
         {}},
        {"an empty name of the tax office's note",
         4.0,
         [](TNFe& n) {
             // A blank counts as no value for the check, yet the attribute is written with the
             // blank as it stands.
             n.Det[0].obsFisco = {" ", "Texto"};
         },
         {"<obsFisco xCampo=\" \"><xTexto>Texto</xTexto></obsFisco>"},
         {},
         {"ID:VA06/xCampo(Identificação do Campo) - Nenhum valor informado."}},
        {"markup characters in the name are escaped",
         4.0,
         [](TNFe& n) {
             // The name goes into an attribute enclosed in double quotes, so an unescaped quote
             // would end it early, and a bare < or & would make the XML malformed.
             n.Det[0].obsCont = {"a\"b<c&", "Texto"};
         },
         {"<obsCont xCampo=\"a&quot;b&lt;c&amp;\"><xTexto>Texto</xTexto></obsCont>"},
         {},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

}  // namespace pcn_nfe_w_impostos_test
