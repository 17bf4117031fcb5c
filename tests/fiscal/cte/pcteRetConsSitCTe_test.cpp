/*
 * Feeds complete status replies to TRetConsSitCTe through Leitor.Arquivo, calls LerXml and checks
 * what it spreads over the reply's own fields, the protocol, the cancellation record and the list
 * of processed events. The replies are put together from constant text blocks, and the same blocks
 * serve as the expected values wherever the reader must keep the original text. Further tests read
 * several times with one object, or read text that is broken or of another kind, to fix what is
 * reset, what is kept and when the result is false.
 */
#include "fiscal/cte/pcteRetConsSitCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcte_ret_cons_sit_cte_test {
using namespace cte;

namespace {

// Has to stay above the blocks below. Constants in one file are initialized in the order they are
// written, and the blocks copy the key while they are being built.
const std::string Chave = "35230312345678000195570010000001231818376100";
const std::string EsquemaResposta = "PL_CTe_300a_NT2022.001/retConsSitCTe_v3.00.xsd";

// Its application version ends in 03 while the reply's header ends in 04, so a value read from the
// wrong level is noticed. It has no namespace of its own, because the reader must return this
// exact text.
const std::string ProtCTe =
    "<protCTe versao=\"3.00\"><infProt Id=\"CTe135230000000001\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2023-03</verAplic>"
    "<chCTe>" +
    Chave +
    "</chCTe><dhRecbto>2023-03-09T14:06:10-03:00</dhRecbto><nProt>135230000000001</nProt>"
    "<digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
    "<cMsg>7</cMsg><xMsg>Mensagem do fisco</xMsg></infProt></protCTe>";

// Number, status, date and Id all differ from those of the protocol, so each value read shows
// which of the two groups it came from.
const std::string RetCancCTe =
    "<retCancCTe versao=\"3.00\"><infCanc Id=\"ID135230000000009\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2023-04</verAplic>"
    "<cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo><cUF>35</cUF><chCTe>" +
    Chave +
    "</chCTe><dhRecbto>2023-03-10T08:30:00-03:00</dhRecbto><nProt>135230000000009</nProt></infCanc></retCancCTe>";

// A processed event: the signed request followed by the authority's registration.
std::string ProcEvento(const std::string& tpEvento, const std::string& detalhe, const std::string& nProt, int minuto) {
    // Pads the minute to two digits, as the date format needs: 5 gives 2023-03-10T09:05:00-03:00
    // and 40 gives 09:40:00. The minute must lie between 0 and 59.
    const std::string hora =
        "2023-03-10T09:" + std::string(minuto < 10 ? "0" : "") + std::to_string(minuto) + ":00-03:00";
    // Request and registration both contain an element named infEvento. Their Ids tell them apart:
    // "ID", event type, key and "01" in the request, "ID" and the protocol number in the
    // registration. Both carry the same time.
    return "<procEventoCTe versao=\"3.00\"><eventoCTe versao=\"3.00\"><infEvento Id=\"ID" + tpEvento + Chave +
           "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + Chave + "</chCTe><dhEvento>" +
           hora + "</dhEvento><tpEvento>" + tpEvento +
           "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\">" + detalhe +
           "</detEvento></infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/>"
           "</Signature></eventoCTe><retEventoCTe versao=\"3.00\"><infEvento Id=\"ID" +
           nProt +
           "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2023-04</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" +
           Chave + "</chCTe><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" + hora +
           "</dhRegEvento><nProt>" + nProt + "</nProt></infEvento></retEventoCTe></procEventoCTe>";
}

// Two protocol numbers are involved: the one inside the detail, ending in 01, is that of the
// authorized document, and the last one, ending in 10, is that of the event itself.
const std::string EventoCancelamento =
    ProcEvento("110111",
               "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>135230000000001</nProt>"
               "<xJust>Erro de digitacao no valor do frete</xJust></evCancCTe>",
               "135230000000010", 5);
const std::string EventoCCe =
    ProcEvento("110110",
               "<evCCeCTe><descEvento>Carta de Correcao</descEvento><infCorrecao><grupoAlterado>ide</grupoAlterado>"
               "<campoAlterado>xMunIni</campoAlterado><valorAlterado>Campinas</valorAlterado></infCorrecao>"
               "<xCondUso>Condicoes</xCondUso></evCCeCTe>",
               "135230000000011", 40);

// The reason and the groups are inserted as they are, without escaping, so callers must pass text
// that is already valid XML. The groups come after cUF.
std::string Resposta(int cStat, const std::string& xMotivo, const std::string& grupos) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-CTe-2023-04</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" + grupos +
           "</retConsSitCTe>";
}

}  // namespace

TEST(TRetConsSitCTe, AuthorizedFillsTheProtocolAndItsText) {
    const std::string texto = Resposta(100, "Autorizado o uso do CT-e", ProtCTe);
    // Makes sure that the sample is a reply the schema allows before the reader is judged by it.
    ASSERT_EQ(ErrosDeEsquema(texto, EsquemaResposta), "");

    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = texto;
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.versao, "3.00");
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2023-04");
    EXPECT_EQ(ret.cStat, 100);
    EXPECT_EQ(ret.xMotivo, "Autorizado o uso do CT-e");
    EXPECT_EQ(ret.cUF, 35);
    // The header of the reply has no key; this one comes from the protocol.
    EXPECT_EQ(ret.chCTe, Chave);
    EXPECT_EQ(ret.XMLprotCTe, ProtCTe);

    const TProcCTe& p = ret.protCTe;
    EXPECT_EQ(p.Id, "CTe135230000000001");
    EXPECT_EQ(p.tpAmb, taHomologacao);
    EXPECT_EQ(p.verAplic, "SP-CTe-2023-03");
    EXPECT_EQ(p.chCTe, Chave);
    // The time is kept as written, 14:06:10, without converting the -03:00 offset.
    EXPECT_EQ(p.dhRecbto, EncodeDateTime(2023, 3, 9, 14, 6, 10));
    EXPECT_EQ(p.nProt, "135230000000001");
    EXPECT_EQ(p.digVal, "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=");
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(p.xMotivo, "Autorizado o uso do CT-e");
    EXPECT_EQ(p.cMsg, 7);
    EXPECT_EQ(p.xMsg, "Mensagem do fisco");

    // With no cancellation and no event in the reply, these parts stay at their empty values.
    EXPECT_EQ(ret.retCancCTe.cStat, 0);
    EXPECT_EQ(ret.retCancCTe.nProt, "");
    EXPECT_EQ(ret.procEventoCTe.Count(), 0);
}

TEST(TRetConsSitCTe, CancelledFillsTheCancellationRecordAndTakesItsKey) {
    // Given to the cancellation only, so that the two groups carry different keys and the source
    // of the reply's key can be seen.
    const std::string outraChave = "35230312345678000195570010000001241818376106";
    std::string cancelamento = RetCancCTe;
    // Both keys have the same length and the first occurrence is the only one in this block. If
    // the key were not found, replace would throw because of the invalid position.
    cancelamento.replace(cancelamento.find(Chave), Chave.size(), outraChave);

    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = Resposta(101, "Cancelamento de CT-e homologado", ProtCTe + cancelamento);
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 101);
    EXPECT_EQ(ret.protCTe.nProt, "135230000000001");
    EXPECT_EQ(ret.XMLprotCTe, ProtCTe);

    const TRetCancCTe& c = ret.retCancCTe;
    EXPECT_EQ(c.Id, "ID135230000000009");
    EXPECT_EQ(c.tpAmb, taHomologacao);
    EXPECT_EQ(c.verAplic, "SP-CTe-2023-04");
    EXPECT_EQ(c.cStat, 101);
    EXPECT_EQ(c.xMotivo, "Cancelamento de CT-e homologado");
    EXPECT_EQ(c.cUF, 35);
    EXPECT_EQ(c.chCTe, outraChave);
    EXPECT_EQ(c.dhRecbto, EncodeDateTime(2023, 3, 10, 8, 30, 0));
    EXPECT_EQ(c.nProt, "135230000000009");
    // The cancellation is read last, so its key is the reply's.
    EXPECT_EQ(ret.chCTe, outraChave);
}

// Every reply in the loop holds both groups, so the status in the header alone decides what is
// read. For 217 and 150 the protocol is ignored although it is there, and the reply's key stays
// empty too.
TEST(TRetConsSitCTe, ProtocolIsReadOnlyForTheStatusesThatCarryOne) {
    struct Caso {
        int cStat;
        bool lido;
    };
    for (const Caso& caso : {Caso{100, true}, Caso{101, true}, Caso{104, true}, Caso{110, true}, Caso{129, true},
                             Caso{301, true}, Caso{217, false}, Caso{150, false}}) {
        TRetConsSitCTe ret;
        ret.Leitor.Arquivo = Resposta(caso.cStat, "Situacao", ProtCTe + RetCancCTe);
        // Leaving a group unread is no failure: the result is true for all these statuses.
        ASSERT_TRUE(ret.LerXml()) << caso.cStat;
        EXPECT_EQ(ret.XMLprotCTe, caso.lido ? ProtCTe : "") << caso.cStat;
        EXPECT_EQ(ret.protCTe.nProt, caso.lido ? "135230000000001" : "") << caso.cStat;
        EXPECT_EQ(ret.chCTe, caso.lido ? Chave : "") << caso.cStat;
        // The cancellation record belongs to status 101 alone.
        EXPECT_EQ(ret.retCancCTe.cStat, caso.cStat == 101 ? 101 : 0) << caso.cStat;
    }
}

// The items follow the order of the reply and not the time of the events: the letter of 09:40
// comes first, the cancellation of 09:05 second.
TEST(TRetConsSitCTe, TwoProcessedEventsGiveTwoItemsEachWithItsText) {
    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = Resposta(101, "Cancelamento de CT-e homologado", ProtCTe + EventoCCe + EventoCancelamento);
    ASSERT_TRUE(ret.LerXml());
    ASSERT_EQ(ret.procEventoCTe.Count(), 2);

    struct Esperado {
        // Points to a constant above that lives as long as the program, so the long text is not
        // copied.
        const std::string* texto;
        TpcnTpEvento tpEvento;
        const char* descEvento;
        const char* nProt;
        int minuto;
    };
    const Esperado esperados[] = {{&EventoCCe, teCCe, "Carta de Correcao", "135230000000011", 40},
                                  {&EventoCancelamento, teCancelamento, "Cancelamento", "135230000000010", 5}};
    for (int i = 0; i < 2; ++i) {
        const Esperado& e = esperados[i];
        // Refers into the list held by ret, so ret must not be read again while ev is in use.
        const TRetEventoCTe& ev = ret.procEventoCTe[i].RetEventoCTe;
        // Each item holds only its own procEventoCTe text, without the rest of the reply, both as
        // its XML and as the input of its own reader.
        EXPECT_EQ(ev.XML, *e.texto) << i;
        EXPECT_EQ(ev.Leitor.Arquivo, *e.texto) << i;
        // For the letter this is "ID110110", the key and "01": the Id of the request, not that of
        // the registration.
        EXPECT_EQ(ev.InfEvento.Id, "ID" + TpEventoToStr(e.tpEvento) + Chave + "01") << i;
        EXPECT_EQ(ev.InfEvento.cOrgao(), 35) << i;
        EXPECT_EQ(ev.InfEvento.CNPJ, "12345678000195") << i;
        EXPECT_EQ(ev.InfEvento.chCTe, Chave) << i;
        EXPECT_EQ(ev.InfEvento.dhEvento, EncodeDateTime(2023, 3, 10, 9, e.minuto, 0)) << i;
        EXPECT_EQ(ev.InfEvento.tpEvento, e.tpEvento) << i;
        EXPECT_EQ(ev.InfEvento.nSeqEvento, 1) << i;
        EXPECT_EQ(ev.InfEvento.versaoEvento, "3.00") << i;
        EXPECT_EQ(ev.InfEvento.detEvento.descEvento, e.descEvento) << i;
        EXPECT_EQ(ev.versao, "3.00") << i;
        // Status and reason come from the registration, since the request contains neither.
        EXPECT_EQ(ev.cStat, 135) << i;
        EXPECT_EQ(ev.xMotivo, "Evento registrado e vinculado a CT-e") << i;
        ASSERT_EQ(ev.retEvento.Count(), 1) << i;
        const TRetInfEvento& r = ev.retEvento[0].RetInfEvento;
        EXPECT_EQ(r.Id, std::string("ID") + e.nProt) << i;
        EXPECT_EQ(r.tpEvento, e.tpEvento) << i;
        EXPECT_EQ(r.nProt, e.nProt) << i;
        EXPECT_EQ(r.dhRegEvento, EncodeDateTime(2023, 3, 10, 9, e.minuto, 0)) << i;
        // rfind with position 0 can match only at the start, so this tests a prefix: the
        // registration's text must begin at its own infEvento and not at the request's.
        EXPECT_EQ(r.XML.rfind("<infEvento Id=\"ID" + std::string(e.nProt) + "\">", 0), 0u) << i;
    }
    // Each item is read whole by the event reader: the correction items of the letter too.
    const TInfCorrecaoCollection& correcoes = ret.procEventoCTe[0].RetEventoCTe.InfEvento.detEvento.infCorrecao;
    ASSERT_EQ(correcoes.Count(), 1);
    EXPECT_EQ(correcoes[0].grupoAlterado, "ide");
    EXPECT_EQ(correcoes[0].campoAlterado, "xMunIni");
    EXPECT_EQ(correcoes[0].valorAlterado, "Campinas");
    // This is the number of the authorization being cancelled, ending in 01; the event's own
    // number was checked in the loop.
    EXPECT_EQ(ret.procEventoCTe[1].RetEventoCTe.InfEvento.detEvento.nProt, "135230000000001");
    EXPECT_EQ(ret.procEventoCTe[1].RetEventoCTe.InfEvento.detEvento.xJust, "Erro de digitacao no valor do frete");
}

// Three reads on one object, with two events, one and none. If the list were added to instead of
// replaced, the second read would give three items.
TEST(TRetConsSitCTe, ASecondReadReplacesTheEventList) {
    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = Resposta(100, "Autorizado o uso do CT-e", ProtCTe + EventoCCe + EventoCancelamento);
    ASSERT_TRUE(ret.LerXml());
    ASSERT_EQ(ret.procEventoCTe.Count(), 2);

    ret.Leitor.Arquivo = Resposta(100, "Autorizado o uso do CT-e", ProtCTe + EventoCancelamento);
    ASSERT_TRUE(ret.LerXml());
    ASSERT_EQ(ret.procEventoCTe.Count(), 1);
    EXPECT_EQ(ret.procEventoCTe[0].RetEventoCTe.XML, EventoCancelamento);
    // The registration list inside the item has to start empty as well, or it would hold more than
    // one entry here.
    EXPECT_EQ(ret.procEventoCTe[0].RetEventoCTe.retEvento.Count(), 1);

    ret.Leitor.Arquivo = Resposta(100, "Autorizado o uso do CT-e", ProtCTe);
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.procEventoCTe.Count(), 0);
}

// Three ways to lack the retConsSitCTe group: no text, the root of another service, and a protocol
// standing alone. The last shows that a protocol is not picked up outside its reply.
TEST(TRetConsSitCTe, TextWithoutTheReplyGroupGivesFalse) {
    for (const std::string& texto : {std::string(), std::string("<retConsStatServCte versao=\"3.00\"/>"), ProtCTe}) {
        TRetConsSitCTe ret;
        ret.Leitor.Arquivo = texto;
        EXPECT_FALSE(ret.LerXml());
        EXPECT_EQ(ret.cStat, 0);
        EXPECT_EQ(ret.XMLprotCTe, "");
    }
}

TEST(TRetConsSitCTe, UnreadableProtocolDateGivesFalseKeepingWhatWasRead) {
    std::string prot = ProtCTe;
    // 25 is the length of the date text being replaced: 10 for the date, 1 for the T, 8 for the
    // time and 6 for the offset.
    prot.replace(prot.find("2023-03-09T14:06:10-03:00"), 25, "09 de marco");
    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = Resposta(100, "Autorizado o uso do CT-e", prot);
    // The fields are read in order and the reading stops at the bad date. Status, protocol text
    // and key come before it and are kept; nProt comes after it and stays empty. A false result
    // therefore does not mean an empty object.
    EXPECT_FALSE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 100);
    EXPECT_EQ(ret.XMLprotCTe, prot);
    EXPECT_EQ(ret.protCTe.chCTe, Chave);
    EXPECT_EQ(ret.protCTe.nProt, "");
}

// Each read starts from status 0, so a failed read never shows the status of the one before.
TEST(TRetConsSitCTe, EveryReadStartsFromStatusZero) {
    TRetConsSitCTe ret;
    // Status 101 with both groups gives all three status fields a value, so each of them has
    // something to be reset.
    ret.Leitor.Arquivo = Resposta(101, "Cancelamento de CT-e homologado", ProtCTe + RetCancCTe);
    ASSERT_TRUE(ret.LerXml());
    ret.Leitor.Arquivo = "<html>erro</html>";
    EXPECT_FALSE(ret.LerXml());
    // All three must return to 0, not only the reply's own: a caller may look at the protocol's or
    // the cancellation's status directly.
    EXPECT_EQ(ret.cStat, 0);
    EXPECT_EQ(ret.protCTe.cStat, 0);
    EXPECT_EQ(ret.retCancCTe.cStat, 0);
}

}  // namespace pcte_ret_cons_sit_cte_test
