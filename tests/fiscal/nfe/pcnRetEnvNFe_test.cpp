/*
 * Checks how TretEnvNFe turns the reply to a sent NF-e batch into fields. Resposta builds the
 * reply text with or without a receipt; the first test validates it against the retEnviNFe schema,
 * puts it in Leitor.Arquivo and compares what LerXml stored. The second test feeds texts that lack
 * the reply.
 */
#include "fiscal/nfe/pcnRetEnvNFe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "NFeFixture.h"

namespace pcn_ret_env_nfe_test {
using namespace nfe;

namespace {

// Recibo goes in as raw XML after dhRecbto, so an empty string gives a reply with no infRec group
// at all.
std::string Resposta(int cStat, const std::string& xMotivo, const std::string& Recibo) {
    return "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
           "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-10T10:00:03-03:00</dhRecbto>" + Recibo + "</retEnviNFe>";
}

TEST(TretEnvNFe, ReadsTheReceiptOrItsAbsence) {
    struct Caso {
        const char* Nome;
        std::string Xml;
        int cStat;
        std::string xMotivo;
        std::string nRec;
        int tMed;
    };
    const Caso Casos[] = {
        {"batch received",
         Resposta(103, "Lote recebido com sucesso", "<infRec><nRec>351000000000123</nRec><tMed>1</tMed></infRec>"), 103,
         "Lote recebido com sucesso", "351000000000123", 1},
        {"batch rejected", Resposta(225, "Rejeição: Falha no Schema XML do lote de NFe", ""), 225,
         "Rejeição: Falha no Schema XML do lote de NFe", "", 0},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // An empty error text means the schema accepts the sample; asserting it first keeps a
        // malformed sample from being taken for a reader failure.
        ASSERT_EQ(ErrosDeEsquema(c.Xml, std::string(EsquemasNFe) + "retEnviNFe_v4.00.xsd"), "");
        TretEnvNFe Leitura;
        Leitura.Leitor.Arquivo = c.Xml;
        ASSERT_TRUE(Leitura.LerXml());
        EXPECT_EQ(Leitura.versao, "4.00");
        EXPECT_EQ(Leitura.tpAmb, taHomologacao);
        EXPECT_EQ(Leitura.verAplic, "SP_NFE_PL009_V4");
        EXPECT_EQ(Leitura.cStat, c.cStat);
        EXPECT_EQ(Leitura.xMotivo, c.xMotivo);
        EXPECT_EQ(Leitura.cUF, 35);
        EXPECT_EQ(Leitura.infRec.nRec, c.nRec);
        EXPECT_EQ(Leitura.infRec.tMed, c.tMed);
        // Expected in both cases, so the date must be filled even when infRec is missing; 10:00:03
        // is the time as written, not shifted by the -03:00.
        EXPECT_EQ(Leitura.infRec.dhRecbto, EncodeDateTime(2024, 3, 10, 10, 0, 3));  // the reply's
    }
}

TEST(TretEnvNFe, ATextWithoutTheReplyGivesFalse) {
    // The second text has a cStat of 104 under another root, so a 0 afterwards shows that it was
    // not picked up.
    for (const std::string& Texto : {std::string(), std::string("<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>"
                                                                "</retConsReciNFe>")}) {
        SCOPED_TRACE(Texto);
        TretEnvNFe Leitura;
        Leitura.Leitor.Arquivo = Texto;
        EXPECT_FALSE(Leitura.LerXml());
        EXPECT_EQ(Leitura.cStat, 0);
    }
}

}  // namespace

}  // namespace pcn_ret_env_nfe_test
