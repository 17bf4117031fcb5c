/*
 * Checks the XML that TConsSitCTe writes for a CT-e status query, and the alerts it raises about
 * the key. Each test sets the fields, calls GerarXML and compares Gerador.ArquivoFormatoXML with
 * the text that Consulta builds. A problem in the key does not stop the writing: the key still
 * goes into the XML, while the False result and ListaDeAlertas report it.
 */
#include "fiscal/cte/pcteConsSitCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"

namespace pcte_cons_sit_cte_test {
using namespace cte;

namespace {

const std::string Chave = "35230312345678000195570010000001231818376100";
// The same key with its last (check) digit changed.
const std::string ChaveDigitoErrado = "35230312345678000195570010000001231818376101";

// The alert text of the key check; the path names the open group as written.
const std::string AlertaChave =
    "TAG:<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"> ID:EP05/chCTe() - Chave do CTe "
    "inválida.";

// Both arguments go in as given, so a test can expect a rejected key too. Tests that leave tpAmb
// unset expect "1" here; taHomologacao is written as "2".
std::string Consulta(const std::string& tpAmb, const std::string& chave) {
    return "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>" + tpAmb +
           "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" + chave + "</chCTe></consSitCTe>";
}

}  // namespace

TEST(TConsSitCTe, WritesTheQueryThatTheSchemaAccepts) {
    TConsSitCTe cons;
    cons.tpAmb = taHomologacao;
    cons.chCTe = Chave;
    cons.Versao = "3.00";
    EXPECT_TRUE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Consulta("2", Chave));
    EXPECT_EQ(cons.Gerador.ListaDeAlertas.Count(), 0);
    EXPECT_EQ(ErrosDeEsquema(cons.Gerador.ArquivoFormatoXML, "PL_CTe_300a_NT2022.001/consSitCTe_v3.00.xsd"), "");
}

// The "CTe" prefix and the spaces between the groups of four are dropped, which leaves the 44
// digits of Chave.
TEST(TConsSitCTe, KeyGivenWithPrefixAndSeparatorsIsWrittenAsItsDigits) {
    TConsSitCTe cons;
    cons.chCTe = "CTe3523 0312 3456 7800 0195 5700 1000 0001 2318 1837 6100";
    cons.Versao = "3.00";
    EXPECT_TRUE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Consulta("1", Chave));
}

TEST(TConsSitCTe, BadCheckDigitStillWritesTheKeyAndGivesFalse) {
    TConsSitCTe cons;
    cons.tpAmb = taHomologacao;
    cons.chCTe = ChaveDigitoErrado;
    cons.Versao = "3.00";
    EXPECT_FALSE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Consulta("2", ChaveDigitoErrado));
    ASSERT_EQ(cons.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_EQ(cons.Gerador.ListaDeAlertas[0], AlertaChave);
}

// One short key raises two alerts, in this order: first the size of the field, then the key check.
// A wrong check digit on a full-length key raises only the second.
TEST(TConsSitCTe, ShortKeyGivesSizeAndKeyAlerts) {
    TConsSitCTe cons;
    cons.chCTe = "3523";
    cons.Versao = "3.00";
    EXPECT_FALSE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Consulta("1", "3523"));
    ASSERT_EQ(cons.Gerador.ListaDeAlertas.Count(), 2);
    EXPECT_NE(cons.Gerador.ListaDeAlertas[0].find("EP05/chCTe(Chave do CTe)"), std::string::npos);
    EXPECT_EQ(cons.Gerador.ListaDeAlertas[1], AlertaChave);
}

// Each generation reports only its own alerts: a good key after a bad one gives True and a clean list.
TEST(TConsSitCTe, EveryGenerationStartsWithAnEmptyAlertList) {
    TConsSitCTe cons;
    cons.Versao = "3.00";
    cons.chCTe = ChaveDigitoErrado;
    EXPECT_FALSE(cons.GerarXML());
    cons.chCTe = Chave;
    EXPECT_TRUE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ListaDeAlertas.Count(), 0);
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Consulta("1", Chave));
}

}  // namespace pcte_cons_sit_cte_test
