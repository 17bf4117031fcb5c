/*
 * Checks the text and the verdict that TConsCad.GerarXML gives for a registry query by state.
 * Pedido builds the expected document around one identifier element, and a table of IE, CNPJ and
 * CPF combinations is compared with it character by character. Cases without an alert must also
 * satisfy the schema named by Esquema. Cases with one must still produce the whole text, return
 * false and list the alert first.
 */
#include "fiscal/dfe/pcnConsCad.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"

namespace pcn_cons_cad_test {

namespace {

const std::string Esquema = "PL_009k_NT2023_001_v110a/consCad_v2.00.xsd";

// identificador is a complete element or nothing at all, and it goes in unescaped right after UF.
// Pedido("MG", "") therefore ends in <UF>MG</UF></infCons></ConsCad>.
std::string Pedido(const std::string& uf, const std::string& identificador) {
    return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ>"
           "<UF>" +
           uf + "</UF>" + identificador + "</infCons></ConsCad>";
}

}  // namespace

TEST(TConsCad, SendsExactlyOneIdentifier) {
    struct {
        const char* caso;
        const char* IE;
        const char* CNPJ;
        const char* CPF;
        const char* identificador;
        const char* alerta;  // part of the first alert expected, "" for none
    } casos[] = {
        // precedence IE, CNPJ, CPF
        {"all three set", "110042490114", "11222333000181", "11144477735", "<IE>110042490114</IE>", ""},
        {"CNPJ and CPF", "", "11222333000181", "11144477735", "<CNPJ>11222333000181</CNPJ>", ""},
        {"CPF only", "", "", "11144477735", "<CPF>11144477735</CPF>", ""},
        {"exempt registration", "ISENTO", "", "", "<IE>ISENTO</IE>", ""},
        // the element follows the number of digits, not the field it came from
        {"11-digit CNPJ goes as CPF", "", "11144477735", "", "<CPF>11144477735</CPF>", ""},
        {"14-digit CPF goes as CNPJ", "", "", "11222333000181", "<CNPJ>11222333000181</CNPJ>", ""},
        {"masked CNPJ", "", "11.222.333/0001-81", "", "<CNPJ>11222333000181</CNPJ>", ""},
        {"short CPF zero-filled", "", "", "1234567890", "<CPF>01234567890</CPF>", ""},
        {"invalid CNPJ written all the same", "", "11222333000180", "", "<CNPJ>11222333000180</CNPJ>",
         "ID:GP07/CNPJ(CNPJ) - Conteúdo inválido"},
        {"invalid CPF written all the same", "", "", "11144477736", "<CPF>11144477736</CPF>",
         "ID:GP08/CPF(CPF) - Conteúdo inválido"},
        {"registration of one character", "1", "", "", "<IE>1</IE>",
         "ID:GP06/IE(Inscrição Estadual) - Tamanho menor que o mínimo permitido [1]"},
    };
    for (const auto& c : casos) {
        TConsCad cons;
        cons.Versao = "2.00";
        cons.UF = "SP";
        cons.IE = c.IE;
        cons.CNPJ = c.CNPJ;
        cons.CPF = c.CPF;
        const bool ok = cons.GerarXML();
        // Compared before the branch on alerta, so a refused value must be written too:
        // 11222333000180 has a wrong last check digit and still appears unchanged in its CNPJ
        // element.
        EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Pedido("SP", c.identificador)) << c.caso;
        // An empty alerta starts with the null character, which sends the case to the branch that
        // demands success and a valid schema.
        if (*c.alerta) {
            EXPECT_FALSE(ok) << c.caso;
            // Stops the test before index 0 of an empty list is read. More alerts may follow; only
            // the text of the first is fixed.
            ASSERT_GE(cons.Gerador.ListaDeAlertas.Count(), 1) << c.caso;
            EXPECT_NE(cons.Gerador.ListaDeAlertas[0].find(c.alerta), std::string::npos)
                << c.caso << ": " << cons.Gerador.ListaDeAlertas.Text();
        } else {
            EXPECT_TRUE(ok) << c.caso << ": " << cons.Gerador.ListaDeAlertas.Text();
            EXPECT_EQ(ErrosDeEsquema(cons.Gerador.ArquivoFormatoXML, Esquema), "") << c.caso;
        }
    }
}

TEST(TConsCad, WithoutIdentifierSendsNone) {
    TConsCad cons;
    cons.Versao = "2.00";
    cons.UF = "MG";
    EXPECT_TRUE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Pedido("MG", ""));
}

TEST(TConsCad, MissingStateIsAnAlert) {
    TConsCad cons;
    cons.Versao = "2.00";
    cons.CNPJ = "11222333000181";
    EXPECT_FALSE(cons.GerarXML());
    // Exactly one alert: the missing state is reported and the sound CNPJ adds nothing.
    ASSERT_EQ(cons.Gerador.ListaDeAlertas.Count(), 1);
    EXPECT_NE(cons.Gerador.ListaDeAlertas[0].find("ID:GP05/UF(Sigla da UF) - Nenhum valor informado"),
              std::string::npos)
        << cons.Gerador.ListaDeAlertas[0];

    // Filling it in and generating again reports no stale alert.
    cons.UF = "SP";
    EXPECT_TRUE(cons.GerarXML());
    EXPECT_EQ(cons.Gerador.ArquivoFormatoXML, Pedido("SP", "<CNPJ>11222333000181</CNPJ>"));
}

}  // namespace pcn_cons_cad_test
