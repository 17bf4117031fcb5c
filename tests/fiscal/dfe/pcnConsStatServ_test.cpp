/*
 * Checks the service status query of TConsStatServ for three document kinds, and its file name.
 * Version, namespace, tag and the gerarcUF switch go to the constructor, the environment and state
 * code are set afterwards, and GerarXML then writes the text into Gerador. The file name depends
 * on a clock shared with other tests, so the test that replaces it also has to put it back.
 */
#include "fiscal/dfe/pcnConsStatServ.h"

#include <gtest/gtest.h>

#include "EsquemaFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcn_cons_stat_serv_test {

TEST(TConsStatServ, BuildsTheStatusRequestOfEachDocumentKind) {
    struct {
        const char* caso;
        const char* versao;
        const char* nameSpace;
        const char* tag;
        bool gerarcUF;
        TpcnTipoAmbiente tpAmb;
        // Written only when gerarcUF is true. The CT-e row sets 35 with the switch off to show
        // that the code then stays out of the text.
        int cUF;
        const char* esperado;
        const char* esquema;
    } casos[] = {
        {"CT-e without state code", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "Cte", false, taHomologacao,
         35,
         "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServCte>",
         "PL_CTe_300a_NT2022.001/consStatServCTe_v3.00.xsd"},
        {"MDF-e in production", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"", "MDFe", false, taProducao, 0,
         "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
         "<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServMDFe>",
         "PL_MDFe_300b/consStatServMDFe_v3.00.xsd"},
        {"NF-e with state code", "4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "", true, taHomologacao, 35,
         "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
         "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>",
         "PL_009k_NT2023_001_v110a/consStatServ_v4.00.xsd"},
    };
    for (const auto& c : casos) {
        TConsStatServ cons(c.versao, c.nameSpace, c.tag, c.gerarcUF);
        cons.tpAmb = c.tpAmb;
        cons.cUF = c.cUF;
        EXPECT_TRUE(cons.GerarXML()) << c.caso << ": " << cons.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, c.esperado) << c.caso;
        EXPECT_EQ(ErrosDeEsquema(cons.Gerador.ArquivoFormatoXML, c.esquema), "") << c.caso;

        // A second generation starts again from an empty text.
        EXPECT_TRUE(cons.GerarXML()) << c.caso;
        EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, c.esperado) << c.caso;
    }
}

TEST(TConsStatServ, OverLongStateCodeIsAnAlert) {
    TConsStatServ cons("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "", true);
    // Three digits, where a state code such as 35 has two, so the size check must report it.
    cons.cUF = 123;
    EXPECT_FALSE(cons.GerarXML());
    ASSERT_EQ(cons.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_NE(cons.Gerador.ListaDeAlertas[0].find("FP04/cUF(Código do UF (Unidade da Federação)) - Tamanho maior"),
              std::string::npos)
        << cons.Gerador.ListaDeAlertas[0];
    // The refused code is neither cut nor left out; the alert and the false result are the only
    // signs of it.
    EXPECT_NE(cons.Gerador.ArquivoFormatoXML.find("<cUF>123</cUF>"), std::string::npos);
}

TEST(TConsStatServ, FileNameCarriesTheCurrentTime) {
    // A fixed time makes the name predictable. Each part is zero-filled: 5 January 2024, 9:03:07
    // becomes 20240105090307.
    DefinirRelogio([] { return EncodeDateTime(2024, 1, 5, 9, 3, 7); });
    TConsStatServ cons("3.00", "", "Cte", false);
    EXPECT_EQ(cons.ObterNomeArquivo(), "20240105090307-ped-sta.xml");
    // Takes the fixed clock away again for the tests that follow. The check above is an EXPECT,
    // which does not leave the test on failure, so this line is still reached.
    DefinirRelogio({});
}

}  // namespace pcn_cons_stat_serv_test
