/*
 * Checks the receipt query that TConsReciDFe builds for CT-e, MDF-e and NF-e, and the file name it
 * derives from the receipt number. Each table row sets up one object from version, namespace and
 * tag, then compares the return value, the full text, the first alert and the schema's own
 * judgement. The return value and the schema must agree in each row, so a receipt refused by one
 * is refused by the other.
 */
#include "fiscal/dfe/pcnConsReciDFe.h"

#include <gtest/gtest.h>

#include "EsquemaFixture.h"

namespace pcn_cons_reci_dfe_test {

TEST(TConsReciDFe, BuildsTheReceiptRequest) {
    struct {
        const char* caso;
        const char* versao;
        const char* nameSpace;
        const char* tag;
        // A sound receipt has 15 digits. The failing rows cover 14 digits (too short), 15
        // characters ending in X (invalid content) and an empty value, which is written as
        // <nRec/>.
        const char* nRec;
        const char* esperado;
        const char* alerta;  // part of the one alert expected, "" for none
        const char* esquema;
    } casos[] = {
        {"CT-e", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", "351000000012345",
         "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><nRec>351000000012345</nRec></consReciCTe>",
         "", "PL_CTe_300a_NT2022.001/consReciCTe_v3.00.xsd"},
        {"MDF-e", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"", "MDFe", "351000000054321",
         "<consReciMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><nRec>351000000054321</nRec></consReciMDFe>",
         "", "PL_MDFe_300b/consReciMDFe_v3.00.xsd"},
        {"NF-e", "4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "NFe", "351000000099999",
         "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
         "<tpAmb>2</tpAmb><nRec>351000000099999</nRec></consReciNFe>",
         "", "PL_009k_NT2023_001_v110a/consReciNFe_v4.00.xsd"},
        // the request is still produced, so that it can be logged, but reported
        {"receipt of 14 digits", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", "35100000001234",
         "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><nRec>35100000001234</nRec></consReciCTe>",
         "ID:BP04/nRec(Numero do recibo) - Tamanho menor que o mínimo permitido [35100000001234]",
         "PL_CTe_300a_NT2022.001/consReciCTe_v3.00.xsd"},
        {"receipt with a letter", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", "35100000001234X",
         "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><nRec>35100000001234X</nRec></consReciCTe>",
         "ID:BP04/nRec(Numero do recibo) - Conteúdo inválido", "PL_CTe_300a_NT2022.001/consReciCTe_v3.00.xsd"},
        {"no receipt", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe", "",
         "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
         "<tpAmb>2</tpAmb><nRec/></consReciCTe>",
         "ID:BP04/nRec(Numero do recibo) - Conteúdo inválido", "PL_CTe_300a_NT2022.001/consReciCTe_v3.00.xsd"},
    };
    for (const auto& c : casos) {
        // The tag completes the root's name, so "CTe" gives consReciCTe, and nameSpace is passed
        // as a finished xmlns attribute, not as a bare address.
        TConsReciDFe cons(c.versao, c.nameSpace, c.tag);
        cons.tpAmb = taHomologacao;
        cons.nRec = c.nRec;
        // The comparison with 0 is true for an empty alerta, so GerarXML must return true exactly
        // in the rows that expect no alert.
        EXPECT_EQ(cons.GerarXML(), *c.alerta == 0) << c.caso;
        EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, c.esperado) << c.caso;
        if (*c.alerta) {
            // Guards the index below; the row's alert has to be the first one in the list.
            ASSERT_GE(cons.Gerador.ListaDeAlertas.Count(), 1) << c.caso;
            EXPECT_NE(cons.Gerador.ListaDeAlertas[0].find(c.alerta), std::string::npos)
                << c.caso << ": " << cons.Gerador.ListaDeAlertas.Text();
        }
        // What the writer reports is what the authority's schema refuses.
        EXPECT_EQ(ErrosDeEsquema(cons.Gerador.ArquivoFormatoXML, c.esquema).empty(), *c.alerta == 0) << c.caso;
    }
}

TEST(TConsReciDFe, FileNameKeepsOnlyTheReceiptDigits) {
    struct {
        const char* nRec;
        const char* esperado;
    } casos[] = {
        {"351000000012345", "351000000012345-ped-rec.xml"},
        {" 351.000.000-012345 ", "351000000012345-ped-rec.xml"},
        {"../../etc/35", "35-ped-rec.xml"},  // a name from outside data cannot leave its folder
    };
    for (const auto& c : casos) {
        TConsReciDFe cons("3.00", "", "CTe");
        cons.nRec = c.nRec;
        // Dots, hyphens, blanks, slashes and letters are dropped before the suffix is added:
        // "../../etc/35" leaves 35 and gives 35-ped-rec.xml. A number short of 15 digits is not
        // refused here, unlike in GerarXML.
        EXPECT_EQ(cons.ObterNomeArquivo(), c.esperado) << c.nRec;
    }
}

}  // namespace pcn_cons_reci_dfe_test
