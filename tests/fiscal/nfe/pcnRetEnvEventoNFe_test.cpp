/*
 * Checks how TRetEventoNFe reads several kinds of text with one LerXml: the reply to a batch of
 * events, a processed event with its result, an event alone and a batch written by TEventoNFe.
 * Event data lands in InfEvento and signature, and results land in the retEvento list. Some inputs
 * come from the fixture's builders; others are generated by TEventoNFe and read back, which ties
 * the writer and the reader together. The last tests fix what remains after a failed reading.
 */
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"

#include <gtest/gtest.h>

#include <string>

#include "EventoNFeFixture.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_ret_env_evento_nfe_test {
using namespace nfe;

namespace {

const std::string Chave = ChaveEvento;
const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// Serves twice: as the start expected in the stored text of a result, and as a real prolog in
// front of the processed event.
const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool Ler(TRetEventoNFe& Leitura, const std::string& Xml) {
    Leitura.Leitor.Arquivo = Xml;
    return Leitura.LerXml();
}

TEST(TRetEventoNFe, ReadsABatchReplyWithTwoResultsInOrder) {
    // Only the second result gets pending keys. The count of 0 on the first then shows that the
    // keys stay with their own result.
    const std::string Pendentes = "<chNFePend>" + ChaveNFe(35, 55, 2) + "</chNFePend><chNFePend>" +
                                  ChaveNFe(35, 55, 3) + "</chNFePend><chNFePend>" + ChaveNFe(35, 55, 4) +
                                  "</chNFePend>";
    const std::string Xml = "<retEnvEvento " + NS +
                            " versao=\"1.00\"><idLote>12</idLote><tpAmb>2</tpAmb>"
                            "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                            "<xMotivo>Lote de Evento Processado</xMotivo>" +
                            RetEvento("135240000000011", 135, "Evento registrado e vinculado a NF-e",
                                      "<CPFDest>12345678909</CPFDest><emailDest>compras@cliente.com.br</emailDest>") +
                            RetEvento("135240000000012", 573, "Rejeição: Duplicidade de Evento", Pendentes) +
                            "</retEnvEvento>";
    TRetEventoNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Xml));
    EXPECT_EQ(Leitura.versao, "1.00");
    EXPECT_EQ(Leitura.idLote, 12);
    EXPECT_EQ(Leitura.cStat, 128);
    EXPECT_EQ(Leitura.xMotivo, "Lote de Evento Processado");
    EXPECT_EQ(Leitura.tpAmb, taHomologacao);
    EXPECT_EQ(Leitura.cOrgao, 35);
    ASSERT_EQ(Leitura.retEvento.Count(), 2);

    const TRetInfEvento& Primeiro = Leitura.retEvento[0].RetInfEvento;
    EXPECT_EQ(Primeiro.Id, "ID135240000000011");
    EXPECT_EQ(Primeiro.cStat, 135);
    EXPECT_EQ(Primeiro.tpEvento, teCCe);
    EXPECT_EQ(Primeiro.xEvento, "Carta de Correção registrada");
    // The recipient was sent as CPFDest. CNPJDest holds whichever of the two documents arrives, so
    // its length may be 11 digits.
    EXPECT_EQ(Primeiro.CNPJDest, "12345678909");
    EXPECT_EQ(Primeiro.emailDest, "compras@cliente.com.br");
    EXPECT_EQ(Primeiro.dhRegEvento, EncodeDateTime(2024, 3, 10, 10, 0, 5));  // the offset is not applied
    EXPECT_EQ(Primeiro.nProt, "135240000000011");
    // The input has no declaration before infEvento, so the reader adds it when it stores this
    // part of the text. The Id in the prefix shows that the stored part belongs to this result and
    // not to its neighbour.
    EXPECT_TRUE(StartsStr(Declaracao + "<infEvento Id=\"ID135240000000011\">", Primeiro.XML)) << Primeiro.XML;
    EXPECT_EQ(Primeiro.chNFePend.Count(), 0);

    const TRetInfEvento& Segundo = Leitura.retEvento[1].RetInfEvento;
    EXPECT_EQ(Segundo.cStat, 573);
    EXPECT_EQ(Segundo.xMotivo, "Rejeição: Duplicidade de Evento");
    EXPECT_TRUE(StartsStr(Declaracao + "<infEvento Id=\"ID135240000000012\">", Segundo.XML));
    ASSERT_EQ(Segundo.chNFePend.Count(), 3);
    EXPECT_EQ(Segundo.chNFePend[0].ChavePend, ChaveNFe(35, 55, 2));
    EXPECT_EQ(Segundo.chNFePend[1].ChavePend, ChaveNFe(35, 55, 3));
    EXPECT_EQ(Segundo.chNFePend[2].ChavePend, ChaveNFe(35, 55, 4));
}

TEST(TRetEventoNFe, ReadsAProcessedEvent) {
    // The event comes first and its result second, behind an XML declaration that the reader has
    // to pass over.
    const std::string Xml = Declaracao + "<procEventoNFe " + NS + " versao=\"1.00\">" + EventoCCe(true) +
                            RetEvento("135240000000011", 135, "Evento registrado e vinculado a NF-e") +
                            "</procEventoNFe>";
    TRetEventoNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Xml));

    const TInfEvento& Ev = Leitura.InfEvento;
    EXPECT_EQ(Ev.id, "ID110110" + Chave + "01");
    EXPECT_EQ(Ev.cOrgao(), 35);
    EXPECT_EQ(Ev.tpAmb, taHomologacao);
    EXPECT_EQ(Ev.CNPJ, CNPJAutor);
    EXPECT_EQ(Ev.chNFe, Chave);
    EXPECT_EQ(Ev.dhEvento, DataEvento());
    EXPECT_EQ(Ev.tpEvento, teCCe);
    EXPECT_EQ(Ev.nSeqEvento, 1);
    EXPECT_EQ(Ev.versaoEvento, "1");
    EXPECT_EQ(Ev.detEvento.descEvento, "Carta de Correcao");
    EXPECT_EQ(Ev.detEvento.xCorrecao, "Correção do endereço de entrega");
    EXPECT_EQ(Ev.detEvento.xCondUso(), XCONDUSO_CCE_NFE);

    // The reference is the event's Id with # in front, the same Id checked above without it.
    EXPECT_EQ(Leitura.signature.URI, "#ID110110" + Chave + "01");
    EXPECT_EQ(Leitura.signature.DigestValue, "ZGlnZXN0");
    EXPECT_EQ(Leitura.signature.SignatureValue, "YXNzaW5hdHVyYQ==");
    EXPECT_EQ(Leitura.signature.X509Certificate, "Y2VydGlmaWNhZG8=");

    ASSERT_EQ(Leitura.retEvento.Count(), 1);
    EXPECT_EQ(Leitura.retEvento[0].RetInfEvento.nProt, "135240000000011");
    EXPECT_EQ(Leitura.idLote, 0);
    // procEventoNFe has no status of its own, so the status and the reason are those of its single
    // result. In the batch reply above the outer 128 is kept instead, although its results say 135
    // and 573. The idLote stays 0 because this form carries none.
    EXPECT_EQ(Leitura.cStat, 135);
    EXPECT_EQ(Leitura.xMotivo, "Evento registrado e vinculado a NF-e");
}

TEST(TRetEventoNFe, ABareEventGivesNoResults) {
    TRetEventoNFe Leitura;
    // The false argument leaves the signature out, and no result follows the event. Neither is
    // required for the reading to succeed.
    ASSERT_TRUE(Ler(Leitura, EventoCCe(false)));
    EXPECT_EQ(Leitura.InfEvento.chNFe, Chave);
    EXPECT_EQ(Leitura.retEvento.Count(), 0);
    EXPECT_EQ(Leitura.signature.URI, "");
}

TEST(TRetEventoNFe, TheAuthorIsTheDocumentOutsideTheDetails) {
    // An EPEC authored by a CPF whose recipient has a CNPJ.
    TEventoNFe Lote = LoteComUmEvento(teEPECNFe, ChaveNFe(35, 55, 920, "00012345678909"));
    TInfEvento& Ev = Lote.Evento[0].InfEvento;
    Ev.CNPJ = "12345678909";
    Ev.detEvento.cOrgaoAutor = 35;
    Ev.detEvento.dest.UF = "RJ";
    // This CNPJ is the trap: it is written inside the event details. A reader that looked for a
    // CNPJ anywhere in the event would report the recipient as the author.
    Ev.detEvento.dest.CNPJCPF = "11222333000181";
    Ev.detEvento.vNF = 1234.56;
    // Has to run after the fields are set, since it writes the text that is read back below.
    Lote.GerarXML();

    TRetEventoNFe Leitura;
    ASSERT_TRUE(Ler(Leitura, Lote.Gerador.ArquivoFormatoXML));
    EXPECT_EQ(Leitura.InfEvento.CNPJ, "12345678909");
    EXPECT_EQ(Leitura.InfEvento.detEvento.dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(Leitura.InfEvento.detEvento.dest.UF, "RJ");
    EXPECT_DOUBLE_EQ(Leitura.InfEvento.detEvento.vNF, 1234.56);
    // The test never gave an issue date, and it comes back as 0.
    EXPECT_EQ(Leitura.InfEvento.detEvento.dhEmi, 0);
}

TEST(TRetEventoNFe, AnInterestedPartyEventKeepsEveryPartyAndItsSignature) {
    TEventoNFe Lote = LoteComUmEvento(teAtorInteressadoNFe);
    TInfEventoCollectionItem& Item = Lote.Evento[0];
    Item.InfEvento.detEvento.autXML.New().CNPJCPF = "11222333000181";
    Item.InfEvento.detEvento.autXML.New().CNPJCPF = "12345678909";
    Item.InfEvento.detEvento.tpAutorizacao = taPermite;
    // Set by hand: the value has to survive writing and reading, and no real signature is
    // involved.
    Item.signature.URI = "#ID110150" + Chave + "01";
    Lote.GerarXML();

    TRetEventoNFe Leitura;
    // Cuts the evento element out of the generated batch, so the reader gets one event on its own;
    // the EPEC test above passes the whole batch.
    ASSERT_TRUE(Ler(Leitura, TextoEntreMarcas(Lote.Gerador.ArquivoFormatoXML, "<evento ", "</evento>", true)));
    ASSERT_EQ(Leitura.InfEvento.detEvento.autXML.Count(), 2);
    EXPECT_EQ(Leitura.InfEvento.detEvento.autXML[0].CNPJCPF, "11222333000181");
    EXPECT_EQ(Leitura.InfEvento.detEvento.autXML[1].CNPJCPF, "12345678909");
    EXPECT_EQ(Leitura.InfEvento.detEvento.tpAutorizacao, taPermite);
    EXPECT_EQ(Leitura.signature.URI, "#ID110150" + Chave + "01");
}

TEST(TRetEventoNFe, TextThatIsNoEventNorReplyReadsNothing) {
    // Three ways to miss: no markup, well-formed XML with a foreign root, and nothing at all. A
    // new reader for each text keeps the cases independent.
    for (const std::string& Texto : {std::string("isto não é XML"), std::string("<retConsStatServ/>"), std::string()}) {
        SCOPED_TRACE(Texto);
        TRetEventoNFe Leitura;
        EXPECT_FALSE(Ler(Leitura, Texto));
        EXPECT_EQ(Leitura.InfEvento.chNFe, "");
        EXPECT_EQ(Leitura.InfEvento.detEvento.xCondUso(), "");
        EXPECT_EQ(Leitura.retEvento.Count(), 0);
        EXPECT_EQ(Leitura.cStat, 0);
    }
}

TEST(TRetEventoNFe, AnUnreadableDateEndsTheReadingKeepingWhatWasRead) {
    TRetEventoNFe Leitura;
    // Month 13 and day 45 make the registration time of the only result impossible. The batch
    // status stands before that result and is kept.
    const std::string Xml =
        "<retEnvEvento versao=\"1.00\"><cStat>128</cStat>" +
        StringReplace(RetEvento("135240000000011", 135, "Registrado"), "2024-03-10T10:00:05", "2024-13-45T10:00:05") +
        "</retEnvEvento>";
    EXPECT_FALSE(Ler(Leitura, Xml));
    EXPECT_EQ(Leitura.cStat, 128);
    // The entry was already in the list when its date failed, with nSeqEvento filled. After a
    // false result the list may hold an incomplete entry, so its count says nothing about success.
    ASSERT_EQ(Leitura.retEvento.Count(), 1);
    EXPECT_EQ(Leitura.retEvento[0].RetInfEvento.nSeqEvento, 1);
}

}  // namespace

}  // namespace pcn_ret_env_evento_nfe_test
