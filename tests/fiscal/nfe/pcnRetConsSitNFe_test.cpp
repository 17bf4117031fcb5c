/*
 * Checks how TRetConsSitNFe reads the reply to a query about one invoice: the header, the
 * authorization protocol, the older cancellation record and the list of processed events. Small
 * builders write those parts, Resposta joins them after a header, and Ler loads the text into the
 * reader and parses it. The header status decides whether the protocol and the cancellation are
 * read at all. Several tests read twice with the same object, because a valid reply must replace
 * what the earlier one left, while a text without the expected root must leave it alone.
 */
#include "fiscal/nfe/pcnRetConsSitNFe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "EventoNFeFixture.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_ret_cons_sit_nfe_test {
using namespace nfe;

namespace {

// This has to be the fixture's key: EventoCCe receives no key from here, yet the events it writes
// are compared with Chave too.
const std::string Chave = ChaveEvento;
const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// The time here, 08:30:00 on 11 March, differs on purpose from the 10:00:10 on 10 March in
// Protocolo, so a reader that took the wrong dhRecbto would be noticed.
std::string Cabecalho(int cStat, const std::string& xMotivo) {
    return "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
           xMotivo +
           "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-11T08:30:00-03:00</dhRecbto>"
           "<chNFe>" +
           Chave + "</chNFe>";
}

std::string Protocolo(int cStat = 100, const std::string& xMotivo = "Autorizado o uso da NF-e") {
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
           "</verAplic><chNFe>" +
           Chave +
           "</chNFe><dhRecbto>2024-03-10T10:00:10-03:00</dhRecbto><nProt>"
           "135240000000001</nProt><digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

// The cancellation record of the older layouts.
std::string Cancelamento() {
    return "<retCancNFe versao=\"2.00\"><infCanc Id=\"ID135240000000099\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_006"
           "</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" +
           Chave +
           "</chNFe><dhRecbto>2024-03-10T11:00:00</dhRecbto><nProt>135240000000099</nProt></infCanc>"
           "</retCancNFe>";
}

std::string Resposta(int cStat, const std::string& xMotivo, const std::string& Resto = "") {
    return "<retConsSitNFe " + NS + " versao=\"4.00\">" + Cabecalho(cStat, xMotivo) + Resto + "</retConsSitNFe>";
}

// Builds the event first and its result second, inside one procEventoNFe. The true argument asks
// for the signed form of the event, which the signature checks below depend on.
std::string ProcEvento(const std::string& xCorrecao, const std::string& nProt) {
    return "<procEventoNFe versao=\"1.00\">" + EventoCCe(true, xCorrecao) +
           RetEvento(nProt, 135, "Evento registrado e vinculado a NF-e") + "</procEventoNFe>";
}

bool Ler(TRetConsSitNFe& Leitura, const std::string& Xml) {
    Leitura.Leitor.Arquivo = Xml;
    return Leitura.LerXml();
}

TEST(TRetConsSitNFe, TheAuthorityRepliesUsedHereAreValid) {
    const std::string Esquema = "PL_009k_NT2023_001_v110a/retConsSitNFe_v4.00.xsd";
    // The expected value is an empty error text, so a failure prints what the schema objected to.
    // The two replies cover the form with a protocol and the form without one; the replies with a
    // cancellation or with events are not validated here.
    EXPECT_EQ(ErrosDeEsquema(Resposta(100, "Autorizado o uso da NF-e", Protocolo()), Esquema), "");
    EXPECT_EQ(ErrosDeEsquema(Resposta(217, "Rejeição: NF-e não consta na base de dados da SEFAZ"), Esquema), "");
}

TEST(TRetConsSitNFe, ReadsTheHeaderAndThePartsItsStatusCarries) {
    struct Caso {
        const char* Nome;
        std::string Xml;
        int cStat;
        std::string nProt;       // of the protocol read, empty when none is
        std::string XMLprotNFe;  // the element as received
        int cStatCancelamento;   // 0 when no record is read
        std::string nRec;
    };
    // A synchronous submission reply with its root renamed, opening and closing tag alike, so that
    // this reader accepts it. It differs from a query reply in having nRec and in having no chNFe
    // in the header.
    const std::string Renomeada =
        StringReplace(StringReplace("<retEnviNFe " + NS +
                                        " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
                                        "</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                                        "<dhRecbto>2024-03-10T10:00:10-03:00</dhRecbto><nRec>351000000000123</nRec>" +
                                        Protocolo() + "</retEnviNFe>",
                                    "<retEnviNFe ", "<retConsSitNFe ", false),
                      "</retEnviNFe>", "</retConsSitNFe>", false);
    // The 217 reply contains both a protocol and a cancellation, yet neither is expected back: the
    // status governs, not the presence of the elements. With 100 and 104 the protocol is read, and
    // with 101 both parts are.
    const Caso Casos[] = {
        {"authorized", Resposta(100, "Autorizado o uso da NF-e", Protocolo()), 100, "135240000000001", Protocolo(), 0,
         ""},
        {"cancelled in the older layout",
         Resposta(101, "Cancelamento de NF-e homologado", Protocolo() + Cancelamento()), 101, "135240000000001",
         Protocolo(), 101, ""},
        {"a status outside both lists", Resposta(217, "Rejeição: NF-e não consta", Protocolo() + Cancelamento()), 217,
         "", "", 0, ""},
        {"renamed synchronous submission reply", Renomeada, 104, "135240000000001", Protocolo(), 0, "351000000000123"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TRetConsSitNFe Leitura;
        ASSERT_TRUE(Ler(Leitura, c.Xml));
        EXPECT_EQ(Leitura.versao, "4.00");
        EXPECT_EQ(Leitura.tpAmb, taHomologacao);
        EXPECT_EQ(Leitura.verAplic, "SP_NFE_PL009_V4");
        EXPECT_EQ(Leitura.cStat, c.cStat);
        EXPECT_EQ(Leitura.cUF, 35);
        // In the renamed reply the key stands only inside protNFe, so there chNfe is filled from
        // the protocol.
        EXPECT_EQ(Leitura.chNfe, Chave);
        EXPECT_EQ(Leitura.nRec, c.nRec);
        EXPECT_EQ(Leitura.procEventoNFe.Count(), 0);

        EXPECT_EQ(Leitura.protNFe.nProt, c.nProt);
        // Compared character for character with the element as sent, so the reader has to keep the
        // received text; writing it again from the parsed fields could change it.
        EXPECT_EQ(Leitura.XMLprotNFe, c.XMLprotNFe);
        if (!c.nProt.empty()) {
            EXPECT_EQ(Leitura.protNFe.cStat, 100);
            EXPECT_EQ(Leitura.protNFe.xMotivo, "Autorizado o uso da NF-e");
            EXPECT_EQ(Leitura.protNFe.digVal, "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=");
            EXPECT_EQ(Leitura.protNFe.chNFe, Chave);
            // The offset is dropped, not applied: 10:00:10-03:00 stays 10:00:10.
            EXPECT_EQ(Leitura.protNFe.dhRecbto, EncodeDateTime(2024, 3, 10, 10, 0, 10));
        } else {
            EXPECT_EQ(Leitura.protNFe.cStat, 0);
        }

        EXPECT_EQ(Leitura.retCancNFe.cStat, c.cStatCancelamento);
        if (c.cStatCancelamento) {
            EXPECT_EQ(Leitura.retCancNFe.nProt, "135240000000099");
            EXPECT_EQ(Leitura.retCancNFe.chNFE, Chave);
            EXPECT_EQ(Leitura.retCancNFe.xMotivo, "Cancelamento de NF-e homologado");
            EXPECT_EQ(Leitura.retCancNFe.verAplic, "SP_NFE_PL_006");
            EXPECT_EQ(Leitura.retCancNFe.dhRecbto, EncodeDateTime(2024, 3, 10, 11, 0, 0));
            // The record was sent with versao 2.00 on its outer element, but that attribute is not
            // carried into the field.
            EXPECT_EQ(Leitura.retCancNFe.versao, "");
        }
    }
}

TEST(TRetConsSitNFe, ReadsTheHeaderTimeWithoutItsOffset) {
    TRetConsSitNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Resposta(100, "Autorizado o uso da NF-e", Protocolo())));
    // Conversion to UTC would give 11:30:00 instead of 08:30:00. Code that compares this value
    // with a clock has to know it is the local time written by the authority.
    EXPECT_EQ(Leitura.dhRecbto, EncodeDateTime(2024, 3, 11, 8, 30, 0));
    EXPECT_EQ(Leitura.xMotivo, "Autorizado o uso da NF-e");
}

TEST(TRetConsSitNFe, ReadsEachProcessedEventInOrderWithItsEventSignatureAndResult) {
    const std::string Correcoes[] = {"Correção do endereço de entrega", "Correção da transportadora",
                                     "Correção do peso bruto"};
    const std::string Protocolos[] = {"135240000000011", "135240000000012", "135240000000013"};
    std::string Eventos;
    for (int i = 0; i < 3; ++i) Eventos += ProcEvento(Correcoes[i], Protocolos[i]);

    TRetConsSitNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Resposta(100, "Autorizado o uso da NF-e", Protocolo() + Eventos)));
    ASSERT_EQ(Leitura.procEventoNFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRetEventoNFe& Evento = Leitura.procEventoNFe[i].RetEventoNFe;
        // The stored text is the whole procEventoNFe element, event and result together, exactly
        // as received.
        EXPECT_EQ(Evento.XML, ProcEvento(Correcoes[i], Protocolos[i]));
        EXPECT_EQ(Evento.InfEvento.tpEvento, teCCe);
        EXPECT_EQ(Evento.InfEvento.chNFe, Chave);
        EXPECT_EQ(Evento.InfEvento.detEvento.xCorrecao, Correcoes[i]);
        EXPECT_EQ(Evento.signature.URI, "#ID110110" + Chave + "01");
        EXPECT_EQ(Evento.signature.DigestValue, "ZGlnZXN0");
        // Each processed event has a list of results of its own, holding one entry. Stops the test
        // here if it is empty, since the next lines index it.
        ASSERT_EQ(Evento.retEvento.Count(), 1);
        EXPECT_EQ(Evento.retEvento[0].RetInfEvento.nProt, Protocolos[i]);
        EXPECT_EQ(Evento.retEvento[0].RetInfEvento.cStat, 135);
    }
    // The events carry nProt values too, ending in 11, 12 and 13. The invoice's own protocol must
    // still be the one from protNFe, ending in 01.
    EXPECT_EQ(Leitura.protNFe.nProt, "135240000000001");

    // A second reading replaces the list.
    ASSERT_TRUE(Ler(Leitura, Resposta(100, "Autorizado o uso da NF-e", Protocolo() + ProcEvento(Correcoes[0], "1"))));
    // Three events were held before this reading, so appending would give 4.
    EXPECT_EQ(Leitura.procEventoNFe.Count(), 1);
}

TEST(TRetConsSitNFe, AReplyWithoutProtocolLeavesNoneOfTheEarlierReply) {
    TRetConsSitNFe Leitura;
    // Fills both optional parts first; otherwise the empty values expected after the second reply
    // would prove nothing about clearing.
    ASSERT_TRUE(Ler(Leitura, Resposta(101, "Cancelamento de NF-e homologado", Protocolo() + Cancelamento())));
    ASSERT_EQ(Leitura.protNFe.nProt, "135240000000001");
    ASSERT_EQ(Leitura.retCancNFe.nProt, "135240000000099");

    // A reply that was read successfully but has no protocol resets the protocol, its stored text
    // and the cancellation. Without that, a rejected query would seem to carry the authorization
    // of the previous invoice.
    ASSERT_TRUE(Ler(Leitura, Resposta(217, "Rejeição: NF-e não consta na base de dados da SEFAZ")));
    EXPECT_EQ(Leitura.cStat, 217);
    EXPECT_EQ(Leitura.xMotivo, "Rejeição: NF-e não consta na base de dados da SEFAZ");
    EXPECT_EQ(Leitura.protNFe.nProt, "");
    EXPECT_EQ(Leitura.protNFe.digVal, "");
    EXPECT_EQ(Leitura.protNFe.cStat, 0);
    EXPECT_EQ(Leitura.XMLprotNFe, "");
    EXPECT_EQ(Leitura.retCancNFe.cStat, 0);
    EXPECT_EQ(Leitura.retCancNFe.nProt, "");
}

TEST(TRetConsSitNFe, ATextWithoutTheReplyGivesFalseAndChangesNothing) {
    TRetConsSitNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Resposta(100, "Autorizado o uso da NF-e", Protocolo() + ProcEvento("Correção", "1"))));
    // An empty text and a well-formed reply of another service are both turned down before a field
    // is touched. The second contains cStat 107, yet the status stays 100, and the protocol and
    // the event read earlier survive.
    for (const std::string& Texto : {std::string(), "<retConsStatServ " + NS +
                                                        " versao=\"4.00\"><cStat>107</cStat>"
                                                        "</retConsStatServ>"}) {
        SCOPED_TRACE(Texto);
        EXPECT_FALSE(Ler(Leitura, Texto));
        EXPECT_EQ(Leitura.cStat, 100);
        EXPECT_EQ(Leitura.protNFe.nProt, "135240000000001");
        EXPECT_EQ(Leitura.XMLprotNFe, Protocolo());
        EXPECT_EQ(Leitura.procEventoNFe.Count(), 1);
    }
}

TEST(TRetConsSitNFe, AValueThatCannotBeReadGivesFalseKeepingWhatWasRead) {
    TRetConsSitNFe Leitura;
    // The word put in place of the header time cannot be parsed as a date. In the text cStat and
    // cUF come before dhRecbto and are kept, while the protocol comes after it and is never
    // reached. A false result can therefore leave a partly filled object, unlike the one for a
    // missing root.
    EXPECT_FALSE(Ler(Leitura, StringReplace(Resposta(100, "Autorizado o uso da NF-e", Protocolo()),
                                            "2024-03-11T08:30:00-03:00", "ontem", false)));
    EXPECT_EQ(Leitura.cStat, 100);
    EXPECT_EQ(Leitura.cUF, 35);
    EXPECT_EQ(Leitura.protNFe.nProt, "");
}

}  // namespace

}  // namespace pcn_ret_cons_sit_nfe_test
