/*
 * Checks how TretEnvCTe turns the reply to a sent CT-e batch into fields. Each test puts a whole
 * XML text in Leitor.Arquivo, calls LerXml and then compares the members, so the text must be set
 * before the call. The cases are a complete reply that also passes its schema, texts that lack the
 * expected root, and a date that can't be parsed.
 */
#include "fiscal/cte/pcteRetEnvCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcte_ret_env_cte_test {
using namespace cte;

namespace {

std::string Resposta(const std::string& raiz, const std::string& dhRecbto) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + raiz +
           " xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
           "<verAplic>SP-CTe-2023-03</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>"
           "<infRec><nRec>351000123456789</nRec><dhRecbto>" +
           dhRecbto + "</dhRecbto><tMed>3</tMed></infRec></" + raiz + ">";
}

}  // namespace

TEST(TretEnvCTe, ReadsReceiptNumberDateAndMeanTime) {
    const std::string texto = Resposta("retEnviCte", "2023-03-09T14:06:10-03:00");
    ASSERT_EQ(ErrosDeEsquema(texto, "PL_CTe_300a_NT2022.001/retEnviCTe_v3.00.xsd"), "");

    TretEnvCTe ret;
    ret.Leitor.Arquivo = texto;
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.versao, "3.00");
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2023-03");
    EXPECT_EQ(ret.cStat, 103);
    EXPECT_EQ(ret.xMotivo, "Lote recebido com sucesso");
    EXPECT_EQ(ret.infRec.nRec, "351000123456789");
    // The offset -03:00 is dropped, not applied: 14:06:10 in the text stays 14:06:10 in dhRecbto.
    EXPECT_EQ(ret.infRec.dhRecbto, EncodeDateTime(2023, 3, 9, 14, 6, 10));
    EXPECT_EQ(ret.infRec.tMed, 3);
}

TEST(TretEnvCTe, TextWithoutTheGroupGivesFalseAndChangesNothing) {
    // The root is matched exactly as the layout spells it: retEnviCTe (upper-case "TE") is another element.
    for (const std::string& texto :
         {std::string(), std::string("<retConsStatServCte/>"), Resposta("retEnviCTe", "2023-03-09T14:06:10-03:00")}) {
        TretEnvCTe ret;
        ret.Leitor.Arquivo = texto;
        EXPECT_FALSE(ret.LerXml()) << texto;
        EXPECT_EQ(ret.cStat, 0);
        EXPECT_EQ(ret.infRec.nRec, "");
    }
}

TEST(TretEnvCTe, UnreadableDateGivesFalseKeepingWhatWasRead) {
    TretEnvCTe ret;
    ret.Leitor.Arquivo = Resposta("retEnviCte", "ontem");
    EXPECT_FALSE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 103);
    EXPECT_EQ(ret.infRec.nRec, "351000123456789");
    // Reading ends at the bad date. cStat and nRec come before it in the text and stay filled,
    // while tMed, 3 in the text, comes after it and remains 0.
    EXPECT_EQ(ret.infRec.dhRecbto, 0);
    EXPECT_EQ(ret.infRec.tMed, 0);
}

}  // namespace pcte_ret_env_cte_test
