// The fuel group of an NF-e product by layout version: LPG blend, CIDE, pump meter and the legacy fuel ICMS.
#include <gtest/gtest.h>

#include <string>

#include "NFeWFixtureItens.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/DateTime.h"

namespace pcn_nfe_w_comb_test {
using namespace nfe;
using namespace nfe_teste;

// One table drives the test: each row changes the product through its lambda, then gives the texts
// the written item must hold, the texts it must not hold, and the alerts expected. An empty last
// list stands for a document without alerts.
TEST(NFeWComb, ByLayoutVersion) {
    // Sets up an LPG product and hands back a reference to its fuel group, so a row can add its
    // own value in the same expression. The rows capture this lambda by reference, which is valid
    // because they run inside this test.
    const auto glp = [](TNFe& n) -> TComb& {
        TComb& c = Produto(n).comb;
        c.cProdANP = 210203001;
        c.descANP = "GLP";
        c.vPart = 10;
        c.UFcons = "SP";
        return c;
    };
    const CasoItem casos[] = {
        {"LPG of petroleum only",
         4.0,
         [&](TNFe& n) { glp(n).pGLP = 100; },
         {"<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>0.0000</pGNn>"
          "<pGNi>0.0000</pGNi><vPart>10.00</vPart><UFCons>SP</UFCons></comb>"},
         {},
         {}},
        {"LPG of natural gas only",
         4.0,
         [&](TNFe& n) { glp(n).pGNn = 100; },
         {"<pGLP>0.0000</pGLP><pGNn>100.00</pGNn><pGNi>0.0000</pGNi>"},
         {},
         {}},
        {"other fuel of 4.00 with CIDE, temperature and code",
         4.0,
         [](TNFe& n) {
             // This product code gets no LPG percentages, while the LPG rows write all three, with
             // 0.0000 for those left unset. Setting vCIDE alone is enough to open the CIDE group,
             // whose base and rate then go out as zeros.
             TComb& c = Produto(n).comb;
             c.cProdANP = 320102001;
             c.descANP = "GASOLINA COMUM";
             c.CODIF = "123456";
             c.qTemp = 2.5;
             c.UFcons = "MG";
             c.CIDE.vCIDE = 0.2;
         },
         {"<cProdANP>320102001</cProdANP><descANP>GASOLINA COMUM</descANP><CODIF>123456</CODIF>"
          "<qTemp>2.5000</qTemp><UFCons>MG</UFCons><CIDE><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
          "<vCIDE>0.20</vCIDE></CIDE></comb>"},
         {"<pGLP>", "<encerrante>"},
         {}},
        {"pump meter",
         4.0,
         [&](TNFe& n) {
             // The second value is 0 and leaves no element: nTanque follows nBico directly. The
             // readings are written with three decimals, 1000.5 as 1000.500.
             glp(n).encerrante = {1, 0, 3, 1000.5, 1002.5};
         },
         {"<UFCons>SP</UFCons><encerrante><nBico>1</nBico><nTanque>3</nTanque><vEncIni>1000.500</vEncIni>"
          "<vEncFin>1002.500</vEncFin></encerrante></comb>"},
         {"<CIDE>"},
         {}},
        {"no fuel group without a product code",
         4.0,
         [&](TNFe& n) {
             // The code is cleared after glp has set it, so description, share and state are still
             // filled. A CIDE amount is added too, which shows that the product code decides on
             // the whole group.
             glp(n).cProdANP = 0;
             Produto(n).comb.CIDE.vCIDE = 1;
         },
         {},
         {"<comb>", "<CIDE>"},
         {}},
        {"fuel of 3.10 with its mix",
         3.1,
         [](TNFe& n) {
             // The unknown state XX raises an alert but is still written, so a bad value stays
             // visible in the document. The missing description raises no alert at 3.10.
             Produto(n).comb.cProdANP = 320102001;
             Produto(n).comb.pMixGN = 12.5;
             Produto(n).comb.UFcons = "XX";
         },
         {"<comb><cProdANP>320102001</cProdANP><pMixGN>12.5000</pMixGN><UFCons>XX</UFCons></comb>"},
         {"<descANP>"},
         {"ID:L120/UFcons(Sigla da UF de consumo) - Conteúdo inválido."}},
        {"legacy fuel ICMS below 2.00",
         1.1,
         [](TNFe& n) {
             // With legacy amounts present, the state goes out inside ICMSCons as RJ and the plain
             // UFCons with SP is left out. The meter is filled to show that this layout ignores
             // it, and ICMSInter stays out because nothing in it is set.
             Produto(n).comb.cProdANP = 320102001;
             Produto(n).comb.UFcons = "SP";
             Produto(n).comb.ICMS.vICMS = 1;
             Produto(n).comb.ICMSCons.UFcons = "RJ";
             Produto(n).comb.encerrante.nBico = 1;
         },
         {"<cProdANP>320102001</cProdANP><ICMSComb><vBCICMS>0.00</vBCICMS><vICMS>1.00</vICMS>"
          "<vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSCons><vBCICMSSTCons>0.00"
          "</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>"},
         {"<UFCons>SP</UFCons>", "<encerrante>", "<ICMSInter>"},
         {}},
        {"below 2.00 without legacy amounts",
         1.1,
         [](TNFe& n) {
             // The same product and state as the row above, minus the ICMS amounts: now the plain
             // UFCons is written. The amounts, not the layout alone, choose between the two forms.
             Produto(n).comb.cProdANP = 320102001;
             Produto(n).comb.UFcons = "SP";
         },
         {"<comb><cProdANP>320102001</cProdANP><UFCons>SP</UFCons></comb>"},
         {"<ICMSComb>"},
         {}},
    };
    for (const CasoItem& c : casos) VerificarItem(c);
}

}  // namespace pcn_nfe_w_comb_test
