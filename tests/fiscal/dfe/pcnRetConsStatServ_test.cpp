/*
 * Checks how TRetConsStatServ turns the text of a service status reply into fields. Each test puts
 * text in Leitor.Arquivo, calls LerXml and then looks at the fields, with a new reader per case so
 * that no value carries over. A readable reply gives true, with absent optional fields at zero or
 * empty; one that cannot be read gives false and no exception.
 */
#include "fiscal/dfe/pcnRetConsStatServ.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/DateTime.h"

namespace pcn_ret_cons_stat_serv_test {

namespace {

// Holds the optional tMed, dhRetorno and xObs as well, and an escaped ampersand. The indented case
// below repeats these values by hand, so a change here has to be made there and in the asserts
// too.
const std::string RespostaCTe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<retConsStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
    "<tpAmb>2</tpAmb><verAplic>SP-CTe-2024-01</verAplic><cStat>107</cStat>"
    "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto>"
    "<tMed>2</tMed><dhRetorno>2024-01-15T11:00:00-03:00</dhRetorno><xObs>Parada &amp; retorno</xObs>"
    "</retConsStatServCte>";

}  // namespace

TEST(TRetConsStatServ, ReadsTheStatusReply) {
    // Validated first, and with ASSERT, so that the field checks never run on a sample the
    // published schema would refuse.
    ASSERT_EQ(ErrosDeEsquema(RespostaCTe, "PL_CTe_300a_NT2022.001/retConsStatServCTe_v3.00.xsd"), "");

    // The envelope case cuts the sample at its root, because an XML declaration may stand only at
    // the start of a document. The indented case has CRLF line ends, no namespace and no offset in
    // its dates, yet has to give the same values.
    struct {
        const char* caso;
        std::string texto;
    } casos[] = {
        {"plain reply", RespostaCTe},
        {"inside the SOAP envelope",
         "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<cteStatusServicoCTResult xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico\">" +
             RespostaCTe.substr(RespostaCTe.find("<retConsStatServCte")) +
             "</cteStatusServicoCTResult></soap:Body></soap:Envelope>"},
        {"indented reply",
         "<retConsStatServCte versao=\"3.00\">\r\n  <tpAmb>2</tpAmb>\r\n"
         "  <verAplic>SP-CTe-2024-01</verAplic>\r\n  <cStat>107</cStat>\r\n"
         "  <xMotivo>Serviço em Operação</xMotivo>\r\n  <cUF>35</cUF>\r\n"
         "  <dhRecbto>2024-01-15T10:20:30</dhRecbto>\r\n  <tMed>2</tMed>\r\n"
         "  <dhRetorno>2024-01-15T11:00:00</dhRetorno>\r\n  <xObs>Parada &amp; retorno</xObs>\r\n"
         "</retConsStatServCte>\r\n"},
    };
    for (const auto& c : casos) {
        TRetConsStatServ ret("Cte");
        ret.Leitor.Arquivo = c.texto;
        ASSERT_TRUE(ret.LerXml()) << c.caso;
        EXPECT_EQ(ret.versao, "3.00") << c.caso;
        EXPECT_EQ(ret.tpAmb, taHomologacao) << c.caso;
        EXPECT_EQ(ret.verAplic, "SP-CTe-2024-01") << c.caso;
        EXPECT_EQ(ret.cStat, 107) << c.caso;
        EXPECT_EQ(ret.xMotivo, "Serviço em Operação") << c.caso;
        EXPECT_EQ(ret.cUF, 35) << c.caso;
        // The offset is not applied: 10:20:30-03:00 in the sample and 10:20:30 in the indented
        // case both give 10:20:30.
        EXPECT_EQ(ret.dhRecbto, EncodeDateTime(2024, 1, 15, 10, 20, 30)) << c.caso;
        EXPECT_EQ(ret.tMed, 2) << c.caso;
        EXPECT_EQ(ret.dhRetorno, EncodeDateTime(2024, 1, 15, 11, 0, 0)) << c.caso;
        EXPECT_EQ(ret.xObs, "Parada & retorno") << c.caso;
    }
}

TEST(TRetConsStatServ, OptionalFieldsReadAsEmpty) {
    TRetConsStatServ ret("");
    // Leaves out tMed, dhRetorno and xObs, and puts versao before xmlns, the other way round from
    // the sample above.
    ret.Leitor.Arquivo =
        "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
        "<verAplic>SVRS</verAplic><cStat>108</cStat><xMotivo>Servico Paralisado Momentaneamente"
        "</xMotivo><cUF>43</cUF><dhRecbto>2024-02-01T08:00:00-03:00</dhRecbto></retConsStatServ>";
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.versao, "4.00");
    EXPECT_EQ(ret.tpAmb, taProducao);
    EXPECT_EQ(ret.cStat, 108);
    EXPECT_EQ(ret.tMed, 0);
    EXPECT_EQ(ret.dhRetorno, 0.0);
    EXPECT_EQ(ret.xObs, "");
}

TEST(TRetConsStatServ, ReplyThatCannotBeReadGivesFalse) {
    // In the size case xObs alone has TamanhoMaximoRetorno characters, so the tags around it put
    // the text over the limit.
    struct {
        const char* caso;
        std::string texto;
        int cStatDepois;  // what the reader left behind (999: nothing changed)
    } casos[] = {
        {"empty text", "", 999},
        {"another root", "<retConsReciCTe versao=\"3.00\"><cStat>104</cStat></retConsReciCTe>", 999},
        {"root of another document suffix", "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>",
         999},
        {"unclosed root", "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat>", 999},
        {"SOAP fault",
         "<soap:Envelope><soap:Body><soap:Fault><soap:Reason>x</soap:Reason></soap:Fault></soap:Body>"
         "</soap:Envelope>",
         999},
        {"over the size limit",
         "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat><xObs>" + std::string(TamanhoMaximoRetorno, 'x') +
             "</xObs></retConsStatServCte>",
         999},
        // fields before the broken date are kept
        {"broken date",
         "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat><dhRecbto>2024-13-45T99:00:00"
         "</dhRecbto></retConsStatServCte>",
         107},
    };
    for (const auto& c : casos) {
        TRetConsStatServ ret("Cte");
        // No case contains 999, so finding it afterwards proves that cStat was not assigned, not
        // even reset to 0.
        ret.cStat = 999;
        ret.Leitor.Arquivo = c.texto;
        // Starts as true so that a throw, which would skip the assignment, also fails the check
        // for false.
        bool lido = true;
        EXPECT_NO_THROW(lido = ret.LerXml()) << c.caso;
        EXPECT_FALSE(lido) << c.caso;
        EXPECT_EQ(ret.cStat, c.cStatDepois) << c.caso;
    }
}

// A reply that declares entities is refused unread: neither the entity's value nor the file it names is read.
TEST(TRetConsStatServ, AReplyWithADocumentTypeIsRefused) {
    TRetConsStatServ ret("Cte");
    ret.Leitor.Arquivo =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"EXPANDIDO\">"
        "<!ENTITY f SYSTEM \"file:///etc/passwd\">]>"
        "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat><xMotivo>&e;</xMotivo>"
        "<xObs>&f;</xObs></retConsStatServCte>";
    EXPECT_FALSE(ret.LerXml());
    // cStat uses no entity, so a reader that merely skipped the entities would give 107 here.
    EXPECT_EQ(ret.cStat, 0);
    EXPECT_EQ(ret.xMotivo, "");
}

}  // namespace pcn_ret_cons_stat_serv_test
