/*
 * Exercises TRetInutNFe on the reply to a request that voids a range of NF-e numbers, and on the
 * request itself. Ler loads the text into Leitor.Arquivo and runs LerXml, and the tests compare
 * the fields left in the object. The sample texts come from the shared fixture and are altered by
 * text replacement where a case needs another document, state or date.
 */
#include "fiscal/nfe/pcnRetInutNFe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "InutNFeFixture.h"
#include "NFeFixture.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_ret_inut_nfe_test {
using namespace nfe;
using namespace inut_nfe;

namespace {

bool Ler(TRetInutNFe& Leitura, const std::string& Xml) {
    Leitura.Leitor.Arquivo = Xml;
    return Leitura.LerXml();
}

TEST(TRetInutNFe, ReadsABareAnswerWithoutARequestId) {
    ASSERT_EQ(ErrosDeEsquema(Resposta(), std::string(EsquemasNFe) + "retInutNFe_v4.00.xsd"), "");
    TRetInutNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Resposta()));
    EXPECT_EQ(Leitura.Id, "");
    EXPECT_EQ(Leitura.versao, "4.00");
    EXPECT_EQ(Leitura.tpAmb, taHomologacao);
    EXPECT_EQ(Leitura.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(Leitura.cStat, 102);
    EXPECT_EQ(Leitura.xMotivo, "Inutilização de número homologado");
    EXPECT_EQ(Leitura.cUF, 35);
    EXPECT_EQ(Leitura.ano, 23);
    EXPECT_EQ(Leitura.CNPJ, "12345678000195");
    EXPECT_EQ(Leitura.Modelo, 55);
    EXPECT_EQ(Leitura.Serie, 1);
    EXPECT_EQ(Leitura.nNFIni, 10);
    EXPECT_EQ(Leitura.nNFFin, 20);
    EXPECT_EQ(Leitura.dhRecbto, EncodeDateTime(2023, 3, 11, 10, 0, 0));
    EXPECT_EQ(Leitura.nProt, "135230000000050");
    EXPECT_EQ(Leitura.xJust, "");
}

// The request has no reply fields, so cStat, nProt and dhRecbto stay zero or empty while its own
// Id, range and xJust are read.
TEST(TRetInutNFe, ReadsABareRequestWithStatusZero) {
    TRetInutNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, PedidoEsperado()));
    EXPECT_EQ(Leitura.Id, ID);
    EXPECT_EQ(Leitura.cStat, 0);
    EXPECT_EQ(Leitura.nProt, "");
    EXPECT_EQ(Leitura.dhRecbto, 0);
    EXPECT_EQ(Leitura.versao, "");
    EXPECT_EQ(Leitura.cUF, 35);
    EXPECT_EQ(Leitura.nNFFin, 20);
    EXPECT_EQ(Leitura.xJust, Justificativa);
}

TEST(TRetInutNFe, StateFiftyOneReadsTheCPFWhenThereIsNoCNPJ) {
    struct Caso {
        const char* Nome;
        std::string cUF;
        std::string Documento;
        std::string CNPJ;
    };
    // A CPF lands in the CNPJ field, and only for state 51: the same CPF under state 35 leaves the
    // field empty.
    const Caso Casos[] = {
        {"state 51 with a CPF", "51", "<CPF>12345678909</CPF>", "12345678909"},
        {"state 51 with a CNPJ", "51", "<CNPJ>12345678000195</CNPJ>", "12345678000195"},
        {"another state with a CPF", "35", "<CPF>12345678909</CPF>", ""},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // Both replacements rely on the exact tags in the fixture's reply; if that text changed,
        // the sample would go through unaltered.
        std::string Xml = StringReplace(Resposta(), "<CNPJ>12345678000195</CNPJ>", c.Documento, false);
        Xml = StringReplace(Xml, "<cUF>35</cUF>", "<cUF>" + c.cUF + "</cUF>", false);
        TRetInutNFe Leitura;
        ASSERT_TRUE(Ler(Leitura, Xml));
        EXPECT_EQ(Leitura.CNPJ, c.CNPJ);
    }
}

TEST(TRetInutNFe, ATextWithNeitherAnswerNorRequestOrAnUnreadableValueGivesFalse) {
    // One object serves both reads, and cStat is 0 after the first, so the 102 expected later
    // comes from the second text.
    TRetInutNFe Leitura;
    EXPECT_FALSE(Ler(Leitura, "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"));
    EXPECT_EQ(Leitura.cStat, 0);

    // The date cannot be read, and the empty nProt shows that reading stops there instead of going
    // on to later fields.
    EXPECT_FALSE(Ler(Leitura, StringReplace(Resposta(), "2023-03-11T10:00:00-03:00", "amanhã", false)));
    EXPECT_EQ(Leitura.cStat, 102);  // read before the failing value
    EXPECT_EQ(Leitura.nProt, "");
}

}  // namespace

}  // namespace pcn_ret_inut_nfe_test
