// The items of the NF-e writer: det and its number, the product's own fields by layout version, the barcode and
// NCM checks, and the tax frame of goods and service items.
#include <gtest/gtest.h>

#include <string>

#include "NFeWFixture.h"
#include "NFeWFixtureImpostos.h"
#include "NFeWFixtureItens.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/xml/ROZuValidador.h"

namespace pcn_nfe_w_det_test {
using namespace nfe;
using namespace nfe_teste;

// Rows start from the fixture's standard item and change as little as possible. Where the list of
// expected texts is empty, as for the bad barcodes, the row is about the alerts. The NCM rows mark
// out the accepted lengths: two digits pass, seven are refused, and an empty code gives two
// alerts, one for the missing value and one for the invalid content.
TEST(NFeWDet, ItemNumberBarcodeDescriptionAndCodes) {
    const CasoItem casos[] = {
        {"the stored item number, not the position",
         4.0,
         [](TNFe& n) { Produto(n).nItem = 7; },
         {"<det nItem=\"7\"><prod><cProd>P-1</cProd>"},
         {"nItem=\"1\""},
         {}},
        {"empty barcodes at 4.00",
         4.0,
         [](TNFe& n) { Produto(n).cEANTrib = "  "; },
         {"<cEAN>SEM GTIN</cEAN>", "<cEANTrib>SEM GTIN</cEANTrib>"},
         {},
         {}},
        {"empty barcodes at 3.10", 3.1, [](TNFe&) {}, {"<cEAN/>", "<cEANTrib/>"}, {"SEM GTIN"}, {}},
        {"valid barcodes",
         4.0,
         [](TNFe& n) { Produto(n).cEAN = Produto(n).cEANTrib = GTINTeste; },
         {std::string("<cEAN>") + GTINTeste + "</cEAN>", std::string("<cEANTrib>") + GTINTeste + "</cEANTrib>"},
         {},
         {}},
        {"bad barcodes",
         4.0,
         [](TNFe& n) { Produto(n).cEAN = Produto(n).cEANTrib = GTINTesteErrado; },
         {},
         {},
         {"ID:I03/cEAN(Código de Barra do Item) - " + MensagemErroGTIN(GTINTesteErrado) + ".",
          "ID:I12/cEANTrib(Código de Barra do Item Tributação) - " + MensagemErroGTIN(GTINTesteErrado) + "."}},
        {"accented description folded", 4.0, [](TNFe&) {}, {"<xProd>Valvula de Acao</xProd>"}, {}, {}},
        {"empty NCM",
         4.0,
         [](TNFe& n) { Produto(n).NCM = ""; },
         {"<NCM/>"},
         {},
         {"ID:I05/NCM(Código NCM) - Nenhum valor informado.", "ID:I05/NCM(Código NCM) - Conteúdo inválido."}},
        {"NCM of a chapter", 4.0, [](TNFe& n) { Produto(n).NCM = "84"; }, {"<NCM>84</NCM>"}, {}, {}},
        {"NCM of seven digits",
         4.0,
         [](TNFe& n) { Produto(n).NCM = "8421230"; },
         {},
         {},
         {"ID:I05/NCM(Código NCM) - Conteúdo inválido."}},
        {"4.00 without CEST still writes cBenef",
         4.0,
         [](TNFe& n) {
             // indEscala and CNPJFab depend on CEST and vanish without it, even when filled.
             // cBenef does not depend on it and moves up to stand right after NCM.
             Produto(n).indEscala = ieRelevante;
             Produto(n).CNPJFab = "11222333000181";
             Produto(n).cBenef = "SP123456";
         },
         {"</NCM><cBenef>SP123456</cBenef><CFOP>"},
         {"<CEST>", "<indEscala>", "<CNPJFab>"},
         {}},
        {"4.00 with CEST",
         4.0,
         [](TNFe& n) {
             // CEST is reduced to its digits, 28.038.00 becoming 2803800, and its presence lets
             // the scale indicator and the manufacturer's CNPJ through, in that order.
             Produto(n).CEST = "28.038.00";
             Produto(n).indEscala = ieNaoRelevante;
             Produto(n).CNPJFab = "11222333000181";
         },
         {"</NCM><CEST>2803800</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab><CFOP>"},
         {},
         {}},
        {"3.10 writes CEST alone",
         3.1,
         [](TNFe& n) {
             // Scale and benefit code are filled on purpose: at 3.10 both are dropped without an
             // alert, and CFOP follows CEST directly.
             Produto(n).CEST = "28.038.00";
             Produto(n).indEscala = ieRelevante;
             Produto(n).cBenef = "SP123456";
         },
         {"</NCM><CEST>2803800</CEST><CFOP>6102</CFOP>"},
         {"<indEscala>", "<cBenef>"},
         {}},
        {"unit value with ten decimals",
         4.0,
         [](TNFe& n) { Produto(n).vUnCom = Produto(n).vUnTrib = 0.1234567891; },
         {"<vUnCom>0.1234567891</vUnCom>", "<vUnTrib>0.1234567891</vUnTrib>"},
         {},
         {}},
        {"unit value with four decimals below 2.00",
         1.1,
         [](TNFe& n) { Produto(n).vUnCom = 0.1234567891; },
         {"<vUnCom>0.1235</vUnCom>", "<NCM>84212300</NCM>"},
         {"<indTot>"},
         {}},
        {"optional amounts and the order fields",
         4.0,
         [](TNFe& n) {
             // Freight is the one optional amount set, so indTot must come straight after it, with
             // no zero amounts between. In nItemPed the letter is dropped but the leading zeros
             // stay, 0012a becoming 0012, so the field is filtered as text and not converted to a
             // number.
             Produto(n).vFrete = 1.5;
             Produto(n).IndTot = itNaoSomaTotalNFe;
             Produto(n).xPed = "PED-1";
             Produto(n).nItemPed = "0012a";
             Produto(n).nFCI = "12345678-90AB-CDEF-1234-567890ABCDEF";
         },
         {"<vProd>21.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
          "<vUnTrib>10.5000000000</vUnTrib><vFrete>1.50</vFrete><indTot>0</indTot><xPed>PED-1</xPed>"
          "<nItemPed>0012</nItemPed><nFCI>12345678-90AB-CDEF-1234-567890ABCDEF</nFCI></prod>"},
         {},
         {}},
        {"additional text of the item after its taxes",
         4.0,
         [](TNFe& n) { n.Det[0].infAdProd = "Informação do item"; },
         {"</imposto><infAdProd>Informacao do item</infAdProd></det>"},
         {},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

// Writing has a side effect on the caller's document: at 4.00 the text put in place of an empty
// barcode is stored in the model as well. Code that uses the model after generating must expect
// SEM GTIN there instead of an empty string.
TEST(NFeWDet, BarcodeReplacementStaysInTheModel) {
    TNFe doc;
    PreencherNFe(doc);
    NovoItem(doc);
    TNFeW W(doc);
    GerarVerificado(W);
    EXPECT_EQ(doc.Det[0].Prod.cEAN, "SEM GTIN");
    EXPECT_EQ(doc.Det[0].Prod.cEANTrib, "SEM GTIN");
}

// Only the first item of an NFC-e issued in homologation gets the fixed description.
TEST(NFeWDet, HomologationDescriptionOfTheNFCe) {
    // The whole element is searched for, tags included, so a description that merely contains the
    // sentence would not be counted.
    const std::string fixa = "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>";
    struct Linha {
        int modelo;
        TpcnTipoAmbiente ambiente;
        bool substitui;
    };
    // Both conditions are needed. The first row meets them, and each of the others breaks one: the
    // environment in the second, the model in the third.
    const Linha linhas[] = {{65, taHomologacao, true}, {65, taProducao, false}, {55, taHomologacao, false}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(std::to_string(l.modelo) + " " + std::to_string(l.ambiente));
        TNFe doc;
        PreencherNFe(doc);
        doc.Ide.modelo = l.modelo;
        doc.Ide.tpAmb = l.ambiente;
        NovoItem(doc, "Café");
        NovoItem(doc, "Pão");
        TNFeW W(doc);
        const std::string xml = GerarVerificado(W);
        // The two items together show the limit of the rule. When it applies, the fixed text
        // appears once and Cafe not at all, while the second item keeps Pao in every row.
        EXPECT_EQ(Contar(xml, fixa), l.substitui ? 1 : 0);
        EXPECT_EQ(Contar(xml, "<xProd>Cafe</xProd>"), l.substitui ? 0 : 1);
        EXPECT_EQ(Contar(xml, "<xProd>Pao</xProd>"), 1);
        // Unlike the barcode, the description is replaced in the output and not in the model,
        // which keeps the original with its accent.
        EXPECT_EQ(doc.Det[0].Prod.xProd, "Café");
    }
}

// A service item has no ICMS and no import tax; the others go in the layout's order (written by their own
// groups).
TEST(NFeWDet, TaxFrameOfServiceAndGoodsItems) {
    // Two things turn an item into a service: its tax situation, or a list item when the layout is
    // above 3.00. The 3.00 row pins that bound, since the same list item leaves the ICMS in place
    // there. In the 4.00 row the situation alone removes ICMS and import tax without an ISSQN
    // group taking their place. The 3.10 row does get that group, with an alert because the
    // municipality was left at zero.
    const CasoItem casos[] = {
        {"goods item", 4.0, [](TNFe&) {}, {"<imposto><vTotTrib>5.25</vTotTrib><ICMS><ICMS00>"}, {}, {}},
        {"service item by its situation at 4.00",
         4.0,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL; },
         {"<imposto><vTotTrib>5.25</vTotTrib>" + ContribuicoesZeradas(4.0) + "</imposto>"},
         {"<ICMS>", "<II>", "<ISSQN>"},
         {}},
        {"service item by its list item above 3.00",
         3.1,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cListServ = "14.01"; },
         {"<imposto><vTotTrib>5.25</vTotTrib><ISSQN><vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN>"
          "<cMunFG>0000000</cMunFG><cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo>"
          "</ISSQN>" +
          ContribuicoesZeradas(3.1) + "</imposto>"},
         {"<ICMS>"},
         {"ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido."}},
        {"the list item alone is no service at 3.00",
         3.0,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cListServ = "14.01"; },
         {"<ICMS><ICMS00>"},
         {},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

}  // namespace pcn_nfe_w_det_test
