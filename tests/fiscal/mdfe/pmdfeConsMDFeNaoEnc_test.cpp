// The query of the manifests not closed: the issuer as CNPJ or CPF, and its reply.
#include "fiscal/mdfe/pmdfeConsMDFeNaoEnc.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/xml/XmlTags.h"

namespace pmdfe_cons_mdfe_nao_enc_test {
using namespace mdfe;

// Punctuation is dropped and the digits left choose the tag: 14 digits give CNPJ, 11 give CPF. An
// empty issuer is written as fourteen zeros under CNPJ. "12345678000100" has the right length but
// wrong check digits (95 would fit), so it is written and reported.
TEST(ConsMDFeNaoEnc, TheIssuerGoesAsCNPJOrCPF) {
    const struct {
        const char* CNPJCPF;
        std::string grupo;
        bool semAlerta;
    } casos[] = {
        {"12.345.678/0001-95", "<CNPJ>12345678000195</CNPJ>", true},
        {"123.456.789-09", "<CPF>12345678909</CPF>", true},
        {"", "<CNPJ>00000000000000</CNPJ>", false},
        {"12345678000100", "<CNPJ>12345678000100</CNPJ>", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.CNPJCPF);
        TConsMDFeNaoEnc pedido;
        pedido.tpAmb = taHomologacao;
        pedido.Versao = "3.00";
        pedido.CNPJCPF = c.CNPJCPF;
        // A false result does not mean an empty text: the complete message is compared below in
        // the two alert cases as well.
        EXPECT_EQ(pedido.GerarXML(), c.semAlerta) << pedido.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
                  "<consMDFeNaoEnc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                  "<xServ>CONSULTAR NÃO ENCERRADOS</xServ>" +
                      c.grupo + "</consMDFeNaoEnc>");
    }
}

TEST(RetConsMDFeNaoEnc, ItemsInReplyOrderAndReadAnew) {
    // One object reads all three texts, so whatever a reading fails to reset shows up in the next.
    TRetConsMDFeNaoEnc retorno;
    retorno.Leitor.Arquivo =
        "<retConsMDFeNaoEnc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2</tpAmb>"
        "<verAplic>SVRS-1</verAplic><cStat>111</cStat><xMotivo>Localizou</xMotivo><cUF>35</cUF>"
        "<infMDFe><chMDFe>A</chMDFe><nProt>1</nProt></infMDFe><infMDFe><chMDFe>B</chMDFe><nProt>2</nProt></infMDFe>"
        "</retConsMDFeNaoEnc>";
    ASSERT_TRUE(retorno.LerXml());
    EXPECT_EQ(retorno.cStat, 111);
    EXPECT_EQ(retorno.tpAmb, taHomologacao);
    ASSERT_EQ(retorno.InfMDFe.Count(), 2);
    EXPECT_EQ(retorno.InfMDFe.Items(1).chMDFe, "B");
    EXPECT_EQ(retorno.InfMDFe.Items(1).nProt, "2");

    // This reply has no infMDFe, no verAplic and no xmlns. It must still be read, and the two
    // items of the first reply must be gone.
    retorno.Leitor.Arquivo =
        "<retConsMDFeNaoEnc versao=\"3.00\"><tpAmb>2</tpAmb><cStat>112</cStat><cUF>35</cUF></retConsMDFeNaoEnc>";
    ASSERT_TRUE(retorno.LerXml());
    EXPECT_EQ(retorno.cStat, 112);
    EXPECT_TRUE(retorno.InfMDFe.Empty());
    // A text without the expected root is refused through the return value, without an exception.
    retorno.Leitor.Arquivo = "texto qualquer";
    EXPECT_FALSE(retorno.LerXml());
}

}  // namespace pmdfe_cons_mdfe_nao_enc_test
