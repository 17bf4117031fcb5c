/*
 * Checks how TRetConsReciDFe reads the reply to a batch receipt query. The Protocolos table is the
 * common source: ProtCTe turns an entry into XML, Resposta puts the entries into a reply, and the
 * tests compare the items in ProtDFe with the same table. Protocols are taken only when the
 * reply's cStat is 104. Further tests cover incomplete protocols, repeated reads, copies of the
 * list and replies that cannot be read, for which LerXML returns false.
 */
#include "fiscal/dfe/pcnRetConsReciDFe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcn_ret_cons_reci_dfe_test {

namespace {

// Expected values and sample input in one: a change here alters both the XML and what the items
// are compared with.
struct Protocolo {
    std::string Id, chave, nProt, digVal, xMotivo;
    int cStat;
    // Must have two digits, since ProtCTe inserts it without padding and 5 would give the
    // malformed time 10:20:5.
    int segundo;
};

// Two authorised documents and one refused. The refused one has no Id, nProt or digVal, and the
// seconds 30 to 32 tell the entries apart and reveal a changed order.
const std::vector<Protocolo> Protocolos = {
    {"CTe135240000000001", "35240111222333000181570010000000011000000010", "135240000000001",
     "9zXh2q0cH2m6B8bUQz3Z5mH0t9E=", "Autorizado o uso do CT-e", 100, 30},
    {"CTe135240000000002", "35240111222333000181570010000000021000000025", "135240000000002",
     "Qm9hIGFzc2luYXR1cmEgZGUgdGU=", "Autorizado o uso do CT-e", 100, 31},
    {"", "35240111222333000181570010000000031000000030", "", "", "Rejeição: CFOP inválido para operação", 206, 32},
};

std::string ProtCTe(const Protocolo& p) {
    // An empty Id drops the whole attribute instead of writing Id="", so the reader meets a
    // protocol that really lacks it.
    std::string s = "<protCTe versao=\"3.00\"><infProt" + (p.Id.empty() ? "" : " Id=\"" + p.Id + "\"") +
                    "><tpAmb>2</tpAmb><verAplic>SP-CTe-2024-01</verAplic><chCTe>" + p.chave +
                    "</chCTe><dhRecbto>2024-01-15T10:20:" + std::to_string(p.segundo) + "-03:00</dhRecbto>";
    // The same holds for nProt and digVal: empty means that no element is written.
    if (!p.nProt.empty()) s += "<nProt>" + p.nProt + "</nProt>";
    if (!p.digVal.empty()) s += "<digVal>" + p.digVal + "</digVal>";
    return s + "<cStat>" + std::to_string(p.cStat) + "</cStat><xMotivo>" + p.xMotivo + "</xMotivo></infProt></protCTe>";
}

// protocolos is inserted as raw XML and may be empty. The receipt number, state and environment
// are fixed, and the first test expects exactly these values.
std::string Resposta(int cStat, const std::string& xMotivo, const std::string& protocolos) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<retConsReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-CTe-2024-01</verAplic><nRec>351000000012345</nRec><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" + protocolos +
           "</retConsReciCTe>";
}

std::string TodosOsProtocolos() {
    std::string s;
    for (const auto& p : Protocolos) s += ProtCTe(p);
    return s;
}

}  // namespace

TEST(TRetConsReciDFe, ProcessedBatchGivesOneItemPerProtocolInOrder) {
    const std::string texto = Resposta(104, "Lote processado", TodosOsProtocolos());
    // Makes sure the sample is a valid reply before the reader is judged by it.
    ASSERT_EQ(ErrosDeEsquema(texto, "PL_CTe_300a_NT2022.001/retConsReciCTe_v3.00.xsd"), "");

    TRetConsReciDFe ret("CTe");
    ret.Leitor.Arquivo = texto;
    ASSERT_TRUE(ret.LerXML());
    EXPECT_EQ(ret.versao, "3.00");
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2024-01");
    EXPECT_EQ(ret.nRec, "351000000012345");
    EXPECT_EQ(ret.cStat, 104);
    EXPECT_EQ(ret.xMotivo, "Lote processado");
    EXPECT_EQ(ret.cUF, 35);

    ASSERT_EQ(ret.ProtDFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Protocolo& p = Protocolos[static_cast<size_t>(i)];
        const TProtDFeCollectionItem& item = ret.ProtDFe[i];
        // The item keeps the protocol's source text character for character, attributes included,
        // so it can be compared with a fresh ProtCTe of the same entry.
        EXPECT_EQ(item.XMLprotDFe, ProtCTe(p)) << i;
        EXPECT_EQ(item.Id, p.Id) << i;
        EXPECT_EQ(item.tpAmb, taHomologacao) << i;
        EXPECT_EQ(item.verAplic, "SP-CTe-2024-01") << i;
        EXPECT_EQ(item.chDFe, p.chave) << i;
        // As with other dates, the offset is not applied; only the seconds differ between items.
        EXPECT_EQ(item.dhRecbto, EncodeDateTime(2024, 1, 15, 10, 20, p.segundo)) << i;
        EXPECT_EQ(item.nProt, p.nProt) << i;
        EXPECT_EQ(item.digVal, p.digVal) << i;
        EXPECT_EQ(item.cStat, p.cStat) << i;
        EXPECT_EQ(item.xMotivo, p.xMotivo) << i;
        // CT-e samples carry no fiscal message, so the number stays 0 and the text empty.
        EXPECT_EQ(item.cMSg, 0) << i;
        EXPECT_EQ(item.xMsg, "") << i;
    }
}

TEST(TRetConsReciDFe, ProtocolsAreTakenOnlyFromAProcessedBatch) {
    struct {
        const char* caso;
        int cStat;
        std::string protocolos;
        int itens;
    } casos[] = {
        {"in process, even with prot groups present", 105, TodosOsProtocolos(), 0},
        {"in process", 105, "", 0},
        {"refused receipt", 248, TodosOsProtocolos(), 0},
        {"processed, no protocol", 104, "", 0},
        {"processed, one protocol", 104, ProtCTe(Protocolos[0]), 1},
    };
    for (const auto& c : casos) {
        TRetConsReciDFe ret("CTe");
        ret.Leitor.Arquivo = Resposta(c.cStat, "Motivo", c.protocolos);
        // Batches in process and refused receipts are read successfully. A true result says that
        // the reply was understood, not that there are protocols.
        ASSERT_TRUE(ret.LerXML()) << c.caso;
        EXPECT_EQ(ret.cStat, c.cStat) << c.caso;
        // With 105 or 248 the three protocols present in the text are ignored; with 104 and none
        // present the list is empty, without a placeholder item.
        EXPECT_EQ(ret.ProtDFe.Count(), c.itens) << c.caso;
    }
}

TEST(TRetConsReciDFe, ProtocolWithoutInfProtKeepsOnlyItsText) {
    const std::string semInfProt = "<protCTe versao=\"3.00\"><outro>1</outro></protCTe>";
    TRetConsReciDFe ret("CTe");
    ret.Leitor.Arquivo = Resposta(104, "Lote processado", semInfProt + ProtCTe(Protocolos[1]));
    ASSERT_TRUE(ret.LerXML());
    ASSERT_EQ(ret.ProtDFe.Count(), 2);
    // The incomplete protocol still takes its place in the list, so the position of the next one,
    // at index 1, matches the reply.
    EXPECT_EQ(ret.ProtDFe[0].XMLprotDFe, semInfProt);
    EXPECT_EQ(ret.ProtDFe[0].chDFe, "");
    EXPECT_EQ(ret.ProtDFe[0].cStat, 0);
    EXPECT_EQ(ret.ProtDFe[1].chDFe, Protocolos[1].chave);
}

TEST(TRetConsReciDFe, NFeProtocolCarriesItsFiscalMessage) {
    TRetConsReciDFe ret("NFe");
    ret.Leitor.Arquivo =
        "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
        "<verAplic>SVRS</verAplic><nRec>431000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo>"
        "<cUF>43</cUF><dhRecbto>2024-03-01T12:00:00-03:00</dhRecbto><cMsg>7</cMsg><xMsg>Aviso</xMsg>"
        "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SVRS</verAplic>"
        "<chNFe>43240311222333000181550010000000011000000016</chNFe><dhRecbto>2024-03-01T12:00:01-03:00</dhRecbto>"
        "<nProt>143240000000001</nProt><digVal>abc=</digVal><cStat>100</cStat>"
        "<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>9</cMsg><xMsg>Mensagem do fisco</xMsg></infProt></protNFe>"
        "</retConsReciNFe>";
    ASSERT_TRUE(ret.LerXML());
    // The message occurs at two levels under the same element names. The values 7 and 9 differ so
    // that a mix-up would show.
    EXPECT_EQ(ret.cMsg, 7);
    EXPECT_EQ(ret.xMsg, "Aviso");
    ASSERT_EQ(ret.ProtDFe.Count(), 1);
    EXPECT_EQ(ret.ProtDFe[0].Id, "");
    EXPECT_EQ(ret.ProtDFe[0].tpAmb, taProducao);
    EXPECT_EQ(ret.ProtDFe[0].chDFe, "43240311222333000181550010000000011000000016");
    // The item's member is spelled cMSg, the reply's cMsg; both are filled from an element named
    // cMsg.
    EXPECT_EQ(ret.ProtDFe[0].cMSg, 9);
    EXPECT_EQ(ret.ProtDFe[0].xMsg, "Mensagem do fisco");
}

TEST(TRetConsReciDFe, AReadReplacesTheProtocolsOfTheLastOne) {
    TRetConsReciDFe ret("CTe");
    ret.Leitor.Arquivo = Resposta(104, "Lote processado", TodosOsProtocolos());
    ASSERT_TRUE(ret.LerXML());
    // The second call reads the same text again. Reading does not use up Leitor.Arquivo, and the
    // count stays at 3 instead of growing to 6.
    ASSERT_TRUE(ret.LerXML());
    EXPECT_EQ(ret.ProtDFe.Count(), 3);

    ret.Leitor.Arquivo = Resposta(105, "Lote em processamento", "");
    ASSERT_TRUE(ret.LerXML());
    // A reply without protocols empties the list as well, so results of an earlier batch cannot be
    // taken for the current one.
    EXPECT_EQ(ret.ProtDFe.Count(), 0);

    // A copy of the list is a deep copy.
    ret.Leitor.Arquivo = Resposta(104, "Lote processado", TodosOsProtocolos());
    ASSERT_TRUE(ret.LerXML());
    TProtDFeCollection copia = ret.ProtDFe;
    // Changes the source after copying; if both lists shared their items, the copy would show
    // "alterado" too.
    ret.ProtDFe[0].nProt = "alterado";
    EXPECT_EQ(copia[0].nProt, Protocolos[0].nProt);
}

TEST(TRetConsReciDFe, ReplyThatCannotBeReadGivesFalse) {
    struct {
        const char* caso;
        std::string texto;
        int cStatDepois;          // 999: nothing changed
        const char* nProtDepois;  // of the one item left: "anterior" when nothing changed
    } casos[] = {
        {"empty text", "", 999, "anterior"},
        {"text without the root", "<html><body>Service Unavailable</body></html>", 999, "anterior"},
        {"status reply instead", "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat></retConsStatServCte>", 999,
         "anterior"},
        {"broken date in a protocol",
         Resposta(104, "Lote processado",
                  "<protCTe><infProt><cStat>100</cStat><dhRecbto>ontem</dhRecbto></infProt></protCTe>"),
         104, ""},
    };
    for (const auto& c : casos) {
        TRetConsReciDFe ret("CTe");
        ret.cStat = 999;
        // An item from an imagined earlier read. Its number shows whether the list was left alone
        // or rebuilt, which the count alone cannot tell, as it is 1 either way.
        ret.ProtDFe.New().nProt = "anterior";
        ret.Leitor.Arquivo = c.texto;
        bool lido = true;
        EXPECT_NO_THROW(lido = ret.LerXML()) << c.caso;
        EXPECT_FALSE(lido) << c.caso;
        // Without the expected root nothing is assigned and 999 remains. In the broken date row
        // the header has been read by then, which leaves 104.
        EXPECT_EQ(ret.cStat, c.cStatDepois) << c.caso;
        ASSERT_EQ(ret.ProtDFe.Count(), 1) << c.caso;
        // The broken date strikes after the old list was cleared and a new item added, so one item
        // with an empty nProt is left. After a false result the list must not be read as a
        // finished batch.
        EXPECT_EQ(ret.ProtDFe[0].nProt, c.nProtDepois) << c.caso;
    }
}

}  // namespace pcn_ret_cons_reci_dfe_test
