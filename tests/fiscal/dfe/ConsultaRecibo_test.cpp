/*
 * Checks which receipt texts ReciboDaAutoridade accepts and what TextoLogRecibo writes for a
 * reply. The log test parses an NF-e reply with TRetConsReciDFe first, since the log text is made
 * from the fields that reading fills.
 */
#include "fiscal/dfe/ConsultaRecibo.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/dfe/pcnRetConsReciDFe.h"

namespace consulta_recibo_test {

namespace {

TEST(ConsultaRecibo, OnlyTheAuthoritysFifteenDigitsNameFiles) {
    const struct {
        const char* recibo;
        bool daAutoridade;
    } casos[] = {
        {"351000000000123", true},
        {"35100000000012", false},
        {"3510000000001234", false},
        {"35100000000012a", false},
        {"", false},
        {" 35100000000012", false},
    };
    for (const auto& c : casos) EXPECT_EQ(ReciboDaAutoridade(c.recibo), c.daAutoridade) << '"' << c.recibo << '"';
}

TEST(ConsultaRecibo, LogLinesOfAReceiptReply) {
    TRetConsReciDFe retorno("NFe");
    retorno.Leitor.Arquivo =
        "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000123</nRec><cStat>105</cStat>"
        "<xMotivo>Lote em processamento</xMotivo><cUF>35</cUF><dhRecbto>2024-03-10T10:00:05-03:00</dhRecbto>"
        "<cMsg>12</cMsg><xMsg>Atenção</xMsg></retConsReciNFe>";
    ASSERT_TRUE(retorno.LerXML());
    // Both expected texts share this start, and the flag adds just the cMsg and xMsg lines after
    // it. The reply's cUF of 35 is expected as the letters SP, and dhRecbto appears in neither
    // text.
    const std::string inicio =
        "Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\nRecibo: 351000000000123 \r\n"
        "Status Código: 105 \r\nStatus Descrição: Lote em processamento \r\nUF: SP \r\n";
    EXPECT_EQ(TextoLogRecibo(retorno, false), inicio);
    EXPECT_EQ(TextoLogRecibo(retorno, true), inicio + "cMsg: 12 \r\nxMsg: Atenção \r\n");
}

}  // namespace

}  // namespace consulta_recibo_test
