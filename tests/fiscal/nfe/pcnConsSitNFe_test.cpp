/*
 * Checks the query that asks for one NF-e by its key, both the XML text and the alerts. Each test
 * fills a request through the same helper, calls GerarXML and only then reads the text and the
 * alerts from the request's Gerador, since that call is what fills them.
 */
#include "fiscal/nfe/pcnConsSitNFe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "EventoNFeFixture.h"

namespace pcn_cons_sit_nfe_test {
using namespace nfe;

namespace {

// Serves twice: as the start of the expected document and inside the alert text, which quotes the
// opening tag after "TAG:".
const std::string Raiz = "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">";

TConsSitNFe Consulta(const std::string& Chave) {
    TConsSitNFe Consulta;
    Consulta.tpAmb = taHomologacao;
    Consulta.chNFe = Chave;
    Consulta.Versao = "4.00";
    return Consulta;
}

TEST(TConsSitNFe, WritesTheQueryOfAKeyValidAgainstTheSchema) {
    TConsSitNFe Pedido = Consulta(ChaveEvento);
    EXPECT_TRUE(Pedido.GerarXML()) << Pedido.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Pedido.Gerador.ArquivoFormatoXML,
              Raiz + "<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + ChaveEvento + "</chNFe></consSitNFe>");
    EXPECT_EQ(ErrosDeEsquema(Pedido.Gerador.ArquivoFormatoXML, "PL_009k_NT2023_001_v110a/consSitNFe_v4.00.xsd"), "");
    EXPECT_EQ(Pedido.ObterNomeArquivo(), std::string(ChaveEvento) + "-ped-sit.xml");
}

TEST(TConsSitNFe, AKeyThatIsNotFortyFourDigitsIsAlertedAndWrittenAllTheSame) {
    const std::string Chave = ChaveEvento;
    struct Caso {
        const char* Nome;
        std::string Chave;
        std::string Alerta;
    };
    // The letter replaces the character at index 20 and leaves the length at 44, so the content is
    // refused. The second key only loses its last digit, so the length is refused and the alert
    // quotes the short key.
    const Caso Casos[] = {
        {"a letter", Chave.substr(0, 20) + "A" + Chave.substr(21), "Conteúdo inválido"},
        {"43 digits", Chave.substr(0, 43), "Tamanho menor que o mínimo permitido [" + Chave.substr(0, 43) + "]"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TConsSitNFe Pedido = Consulta(c.Chave);
        EXPECT_FALSE(Pedido.GerarXML());
        ASSERT_EQ(Pedido.Gerador.ListaDeAlertas.Count(), 1);
        EXPECT_EQ(Pedido.Gerador.ListaDeAlertas[0], "TAG:" + Raiz + " ID:EP05/chNFe(Chave da NFe) - " + c.Alerta + ".");
        EXPECT_NE(Pedido.Gerador.ArquivoFormatoXML.find("<chNFe>" + c.Chave + "</chNFe></consSitNFe>"),
                  std::string::npos);

        // Corrected, the same request passes: the alerts of the earlier run are gone.
        Pedido.chNFe = Chave;
        EXPECT_TRUE(Pedido.GerarXML()) << Pedido.Gerador.ListaDeAlertas.Text();
    }
}

}  // namespace

}  // namespace pcn_cons_sit_nfe_test
