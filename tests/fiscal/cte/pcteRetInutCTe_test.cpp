/*
 * Checks how TRetInutCTe reads the reply to a request that voids a range of CT-e numbers, the
 * request itself, and the processed form that holds both. The texts come from the shared fixture,
 * go into Leitor.Arquivo and are read by LerXml. Id and xJust are taken from the request, while
 * status and protocol come from the reply, so which members are filled depends on the parts
 * present.
 */
#include "fiscal/cte/pcteRetInutCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "InutCTeFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcte_ret_inut_cte_test {
using namespace cte;
using namespace inut_teste;

TEST(TRetInutCTe, InutilizedReplyGivesTheRangeAndItsProtocol) {
    const std::string texto = RespostaAvulsa();
    ASSERT_EQ(ErrosDeEsquema(texto, "PL_CTe_300a_NT2022.001/retInutCTe_v3.00.xsd"), "");

    TRetInutCTe ret;
    ret.Leitor.Arquivo = texto;
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.versao, "3.00");
    EXPECT_EQ(ret.Id, "");  // only a request carries the Id kept here
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2023-04");
    EXPECT_EQ(ret.cStat, 102);
    EXPECT_EQ(ret.xMotivo, "Inutilizacao de numero homologado");
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_EQ(ret.ano, 23);
    EXPECT_EQ(ret.CNPJ, "12345678000195");
    EXPECT_EQ(ret.Modelo, 57);
    EXPECT_EQ(ret.Serie, 1);
    EXPECT_EQ(ret.nCTIni, 10);
    EXPECT_EQ(ret.nCTFin, 20);
    EXPECT_EQ(ret.dhRecbto, EncodeDateTime(2023, 3, 11, 10, 0, 0));
    EXPECT_EQ(ret.nProt, "135230000000050");
    EXPECT_EQ(ret.xJust, "");
}

TEST(TRetInutCTe, RefusedReplyLeavesTheRangeUnread) {
    TRetInutCTe ret;
    ret.Leitor.Arquivo = RespostaAvulsa(241);
    // True means that the text was read, not that the request was accepted: the caller has to look
    // at cStat. With 241 the range and protocol keep their starting values.
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 241);
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_EQ(ret.ano, 0);
    EXPECT_EQ(ret.CNPJ, "");
    EXPECT_EQ(ret.nCTFin, 0);
    EXPECT_EQ(ret.dhRecbto, 0);
    EXPECT_EQ(ret.nProt, "");
}

TEST(TRetInutCTe, ProcessedInutilizationTakesIdAndJustificationFromTheRequest) {
    TRetInutCTe ret;
    // PedidoSemFechar leaves the request's root open, so the closing tag is added here, before the
    // reply.
    ret.Leitor.Arquivo =
        "<procInutCTe versao=\"3.00\">" + PedidoSemFechar() + "</inutCTe>" + Resposta() + "</procInutCTe>";
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.Id, ID);
    EXPECT_EQ(ret.xJust, Justificativa);
    EXPECT_EQ(ret.cStat, 102);
    EXPECT_EQ(ret.versao, "3.00");
    EXPECT_EQ(ret.nProt, "135230000000050");
}

TEST(TRetInutCTe, RequestAloneIsReadFromItsInfInut) {
    TRetInutCTe ret;
    ret.Leitor.Arquivo = PedidoSemFechar() + "</inutCTe>";
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.Id, ID);
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    // With no reply, cStat stays 0, which tells a lone request from an answered one.
    EXPECT_EQ(ret.cStat, 0);
    EXPECT_EQ(ret.cUF, 35);
    EXPECT_EQ(ret.nProt, "");
    EXPECT_EQ(ret.ano, 0);
    EXPECT_EQ(ret.xJust, Justificativa);
}

TEST(TRetInutCTe, TextWithNeitherGroupGivesFalse) {
    for (const std::string& texto : {std::string(), std::string("<retConsSitCTe versao=\"3.00\"/>")}) {
        TRetInutCTe ret;
        ret.Leitor.Arquivo = texto;
        EXPECT_FALSE(ret.LerXml());
        EXPECT_EQ(ret.cStat, 0);
    }
}

TEST(TRetInutCTe, UnreadableDateGivesFalseKeepingWhatWasRead) {
    std::string texto = RespostaAvulsa();
    // The 25 characters are the full length of the date with its offset. If the fixture's date
    // changes, find gives npos and replace throws.
    texto.replace(texto.find("2023-03-11T10:00:00-03:00"), 25, "11/13/2023 10:00");
    TRetInutCTe ret;
    ret.Leitor.Arquivo = texto;
    EXPECT_FALSE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 102);
    EXPECT_EQ(ret.nCTFin, 20);
    // The protocol is read after the date, so it stays empty, while the range, read before it, is
    // kept.
    EXPECT_EQ(ret.nProt, "");
}

}  // namespace pcte_ret_inut_cte_test
