// Filling a batch from its INI form and from stored events.

#include <gtest/gtest.h>

#include <string>

#include "EventoNFeFixture.h"
#include "TestPaths.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_env_evento_nfe_ini_test {
using namespace nfe;

namespace {

// Held as a std::string so that it can be joined to literals with + throughout the tests.
const std::string Chave = ChaveEvento;

// The number is padded to three characters, the width the reader expects in the section name. The
// body must end with its own line break, because the sections are simply joined one after another.
std::string SecaoEvento(int n, const std::string& Corpo) {
    return "[EVENTO" + PadLeft(std::to_string(n), 3) + "]\n" + Corpo;
}

// Sections are read in number order until one has no key or has FIM as its key. What follows is
// ignored even when it is complete: in the second case section 3 has a key, yet only one event is
// read.
TEST(TEventoNFeIni, ReadsTheEventsUpToTheFirstWithoutKey) {
    const struct {
        const char* Nome;
        std::string Ini;
        int Eventos;
    } Casos[] = {
        {"two sections",
         SecaoEvento(1, "chNFe=" + Chave + "\ntpEvento=110111\n") + SecaoEvento(2, "chNFe=" + Chave + "\n"), 2},
        {"the second without key stops the list",
         SecaoEvento(1, "chNFe=" + Chave + "\n") + SecaoEvento(2, "cOrgao=35\n") +
             SecaoEvento(3, "chNFe=" + Chave + "\n"),
         1},
        {"FIM ends the list", SecaoEvento(1, "chNFe=FIM\n") + SecaoEvento(2, "chNFe=" + Chave + "\n"), 0},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TEventoNFe Lote;
        Lote.Evento.New();  // replaced, not kept
        // The result is true even when no event was read, as in the FIM case, so a caller has to
        // check the count to know whether the batch is empty.
        EXPECT_TRUE(Lote.LerFromIni(Caso.Ini));
        EXPECT_EQ(Lote.Evento.Count(), Caso.Eventos);
    }
}

TEST(TEventoNFeIni, DefaultsAndValueForms) {
    TEventoNFe Lote;
    Lote.LerFromIni("[CCE]\nidLote=7\n" +
                    SecaoEvento(1, "chNFe=" + Chave +
                                       "\ncOrgao=91\nCNPJ=12345678000195\n"
                                       "dhEvento=10/03/2024 10:00:00\ntpEvento=110110\nxCorrecao=Ação corrigida\n"));
    EXPECT_EQ(Lote.idLote, 7);
    const TInfEvento& Ev = Lote.Evento[0].InfEvento;
    EXPECT_EQ(Ev.cOrgao(), 91);
    EXPECT_EQ(Ev.CNPJ, "12345678000195");
    EXPECT_EQ(Ev.dhEvento, DataEvento());
    EXPECT_EQ(Ev.tpEvento, teCCe);
    // From here on the checks are on keys the INI leaves out, apart from xCorrecao: the sequence
    // falls back to 1, the event version to "1.00", the application version to "1.0" and the
    // conditions of use to the fixed text.
    EXPECT_EQ(Ev.nSeqEvento, 1);
    EXPECT_EQ(Ev.versaoEvento, "1.00");
    EXPECT_EQ(Ev.detEvento.verAplic, "1.0");
    EXPECT_EQ(Ev.detEvento.xCorrecao, "Ação corrigida");
    EXPECT_EQ(Ev.detEvento.xCondUso(), XCONDUSO_CCE_NFE);

    // The batch number in [EVENTO] wins over the one in [CCE], which counts only when the first is
    // absent. With neither, the number returns to 0 and the 9 of the previous reading is not kept,
    // although the batch object is the same.
    Lote.LerFromIni("[EVENTO]\nidLote=9\n[CCE]\nidLote=7\n" + SecaoEvento(1, "chNFe=" + Chave + "\n"));
    EXPECT_EQ(Lote.idLote, 9);
    Lote.LerFromIni(SecaoEvento(1, "chNFe=" + Chave + "\n"));
    EXPECT_EQ(Lote.idLote, 0);
}

TEST(TEventoNFeIni, CorrectionLetterSwitchOverridesEveryKind) {
    TEventoNFe Lote;
    // With the second argument true, the tpEvento of each section is overridden: 110111 and 110140
    // both end as teCCe.
    Lote.LerFromIni(SecaoEvento(1, "chNFe=" + Chave + "\ntpEvento=110111\n") +
                        SecaoEvento(2, "chNFe=" + Chave + "\ntpEvento=110140\n"),
                    true);
    ASSERT_EQ(Lote.Evento.Count(), 2);
    EXPECT_EQ(Lote.Evento[0].InfEvento.tpEvento, teCCe);
    EXPECT_EQ(Lote.Evento[1].InfEvento.tpEvento, teCCe);
}

TEST(TEventoNFeIni, EveryEPECTakesTheOneRecipient) {
    // Amounts take the Brazilian form, so "1.234,56" is 1234.56. Text that is no number, such as
    // "abc", becomes 0 without an error, unlike an unreadable date, which raises. The date is
    // given year first here, a form accepted beside day/month/year.
    const std::string Epec = "chNFe=" + Chave +
                             "\ntpEvento=110140\ndhEmi=2024-03-09 08:30:00\nIE=111222333444\n"
                             "vNF=1.234,56\nvICMS=abc\nvST=0,5\n";
    TEventoNFe Lote;
    // [DEST] has no number and appears once; its recipient is copied into both events.
    Lote.LerFromIni(SecaoEvento(1, Epec) + SecaoEvento(2, Epec) +
                    "[DEST]\nDestUF=RJ\nDestCNPJCPF=11222333000181\nDestIE=ISENTO\n");
    ASSERT_EQ(Lote.Evento.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TDetEvento& Det = Lote.Evento[i].InfEvento.detEvento;
        EXPECT_EQ(Det.dest.UF, "RJ");
        EXPECT_EQ(Det.dest.CNPJCPF, "11222333000181");
        EXPECT_EQ(Det.dest.IE, "ISENTO");
        EXPECT_DOUBLE_EQ(Det.vNF, 1234.56);
        EXPECT_DOUBLE_EQ(Det.vICMS, 0);
        EXPECT_DOUBLE_EQ(Det.vST, 0.5);
        EXPECT_EQ(Det.tpAutor, taEmpresaEmitente);  // code "1"
        EXPECT_EQ(Det.tpNF, tnSaida);
        EXPECT_EQ(Det.verAplic, "1.0");
        EXPECT_EQ(Det.dhEmi, EncodeDateTime(2024, 3, 9, 8, 30, 0));
        EXPECT_EQ(Det.xCondUso(), "");  // the correction-letter keys are not read for an EPEC
    }
}

TEST(TEventoNFeIni, InterestedPartiesKeepOnlyDigitsUpToTheFirstGap) {
    TEventoNFe Lote;
    // Each entry loses its punctuation, so "11.222.333/0001-81" is kept as 11222333000181. Section
    // 02 is missing, which ends the list there, and the party in section 03 is never read.
    Lote.LerFromIni(SecaoEvento(1, "chNFe=" + Chave + "\ntpEvento=110150\ntpAutorizacao=1\n") +
                    "[autXML01]\nCNPJCPF=11.222.333/0001-81\n[autXML03]\nCNPJCPF=12345678909\n");
    const TDetEvento& Det = Lote.Evento[0].InfEvento.detEvento;
    ASSERT_EQ(Det.autXML.Count(), 1);
    EXPECT_EQ(Det.autXML[0].CNPJCPF, "11222333000181");
    EXPECT_EQ(Det.tpAutorizacao, taPermite);
}

TEST(TEventoNFeIni, DeliveryProofKeys) {
    TEventoNFe Lote;
    // Mixes the accepted forms on purpose: one coordinate has a decimal comma and the other a
    // point, and the dates use slashes or dots and leave out the seconds. Both dates must still
    // equal DataEvento().
    Lote.LerFromIni(SecaoEvento(1, "chNFe=" + Chave +
                                       "\ntpEvento=110130\ncOrgaoAutor=35\ntpAutor=1\ndhEntrega=10/03/2024 10:00\n"
                                       "nDoc=12345678909\nxNome=João da Silva\nlatGPS=-23,5505\nlongGPS=-46.6333\n"
                                       "hashComprovante=aGFzaA==\ndhHashComprovante=10.03.2024 10:00\n"));
    const TDetEvento& Det = Lote.Evento[0].InfEvento.detEvento;
    EXPECT_EQ(Det.cOrgaoAutor, 35);
    EXPECT_EQ(Det.dhEntrega, DataEvento());
    EXPECT_EQ(Det.xNome, "João da Silva");
    EXPECT_DOUBLE_EQ(Det.latGPS, -23.5505);
    EXPECT_DOUBLE_EQ(Det.longGPS, -46.6333);
    EXPECT_EQ(Det.hashComprovante, "aGFzaA==");
    EXPECT_EQ(Det.dhHashComprovante, DataEvento());
}

// A short text without INI content is taken for a file name and reported as a file not found,
// while the 300 letters are taken for INI content and refused as invalid.
TEST(TEventoNFeIni, SourcesThatAreNoIni) {
    const std::string Longo(300, 'a');
    const struct {
        std::string Fonte;
        std::string Mensagem;
    } Casos[] = {
        {"abc", "Arquivo: abc não encontrado."},
        {"/nao/existe/eventos.ini", "Arquivo: /nao/existe/eventos.ini não encontrado."},
        {Longo, "String INI informada não é válida."},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Mensagem);
        TEventoNFe Lote;
        try {
            Lote.LerFromIni(Caso.Fonte);
            // Without this line a source that raised nothing would pass unnoticed. The try block
            // is used because the message is compared, not only the exception type.
            ADD_FAILURE() << "sem exceção";
        } catch (const EROZuException& e) {
            EXPECT_EQ(std::string(e.what()), Caso.Mensagem);
        }
    }
}

TEST(TEventoNFeIni, ReadsAnIniFileAndStopsAtAnUnreadableDate) {
    const std::string Arquivo = PastaTemporariaTeste() + "/eventos.ini";
    GravarArquivoAtomico(Arquivo, SecaoEvento(1, "chNFe=" + Chave + "\n") +
                                      SecaoEvento(2, "chNFe=" + Chave + "\ndhEvento=31/02/2024\n"));
    TEventoNFe Lote;
    // February 31 does not exist, so the conversion raises. The second event had already been
    // added when its date was read, so the batch keeps both events; a caller that catches the
    // exception holds a partly filled batch.
    EXPECT_THROW(Lote.LerFromIni(Arquivo), EConvertError);
    EXPECT_EQ(Lote.Evento.Count(), 2);
}

// A processed correction letter as the authority keeps it.
std::string ProcCCe(const std::string& Extra = "") {
    TEventoNFe Lote = LoteComUmEvento(teCCe);
    TInfEventoCollectionItem& Item = Lote.Evento[0];
    Item.InfEvento.detEvento.xCorrecao = "Correcao do endereco";
    Item.InfEvento.detEvento.SetxCondUso("");
    // The reference is built as "#ID", the event code, the key and the sequence number in two
    // digits.
    Item.signature.URI = "#ID110110" + Chave + "01";
    Item.signature.DigestValue = "ZGlnZXN0";
    Item.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
    Item.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    Lote.GerarXML();
    // The evento is cut out of the batch the writer has just produced and joined to a hand-written
    // answer. Extra is placed inside the answer's infEvento, just before nProt, so a test can add
    // elements there.
    return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" +
           TextoEntreMarcas(Lote.Gerador.ArquivoFormatoXML, "<evento ", "</evento>", true) +
           "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>"
           "Evento registrado</xMotivo><chNFe>" +
           Chave +
           "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1"
           "</nSeqEvento>" +
           Extra + "<nProt>135240000000011</nProt></infEvento></retEvento></procEventoNFe>";
}

TEST(TEventoNFeXml, AppendsOneEventPerStoredEvent) {
    TEventoNFe Lote;
    const std::string Xml = ProcCCe("<chNFePend>" + Chave + "</chNFePend>");
    ASSERT_TRUE(Lote.LerXMLFromString(Xml));
    ASSERT_EQ(Lote.Evento.Count(), 1);
    const TInfEventoCollectionItem& Item = Lote.Evento[0];
    EXPECT_EQ(Item.XML, Xml);
    EXPECT_EQ(Item.InfEvento.chNFe, Chave);
    EXPECT_EQ(Item.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(Item.InfEvento.nSeqEvento, 1);
    EXPECT_EQ(Item.InfEvento.detEvento.xCorrecao, "Correcao do endereco");
    EXPECT_EQ(Item.signature.DigestValue, "ZGlnZXN0");
    EXPECT_EQ(Item.signature.X509Certificate, "Y2VydGlmaWNhZG8=");
    EXPECT_EQ(Item.RetInfEvento.cStat, 135);
    EXPECT_EQ(Item.RetInfEvento.nProt, "135240000000011");
    // The answer does carry a chNFePend, but the reader does not collect it into the list.
    EXPECT_EQ(Item.RetInfEvento.chNFePend.Count(), 0);

    // Reading XML appends, so the same text read twice gives two events. This is the opposite of
    // LerFromIni, which replaces the list.
    EXPECT_TRUE(Lote.LerXMLFromString(Xml));
    EXPECT_EQ(Lote.Evento.Count(), 2);
}

TEST(TEventoNFeXml, AnInterestedPartyEventKeepsItsFirstParty) {
    TEventoNFe Escrito = LoteComUmEvento(teAtorInteressadoNFe);
    Escrito.Evento[0].InfEvento.detEvento.autXML.New().CNPJCPF = "11222333000181";
    Escrito.Evento[0].InfEvento.detEvento.autXML.New().CNPJCPF = "12345678909";
    Escrito.GerarXML();

    TEventoNFe Lote;
    // Two parties were written, but only the first comes back, so an event with several parties
    // does not survive being written and read again.
    EXPECT_TRUE(Lote.LerXMLFromString(Escrito.Gerador.ArquivoFormatoXML));
    const TDetEvento& Det = Lote.Evento[0].InfEvento.detEvento;
    ASSERT_EQ(Det.autXML.Count(), 1);
    EXPECT_EQ(Det.autXML[0].CNPJCPF, "11222333000181");
}

TEST(TEventoNFeXml, TextThatIsNoEventStillAppendsAnEmptyEvent) {
    TEventoNFe Lote;
    // A false result does not leave the batch untouched: an event is added that holds the raw text
    // and an empty key. A caller that goes on after a failure has to drop it.
    EXPECT_FALSE(Lote.LerXMLFromString("nada"));
    ASSERT_EQ(Lote.Evento.Count(), 1);
    EXPECT_EQ(Lote.Evento[0].XML, "nada");
    EXPECT_EQ(Lote.Evento[0].InfEvento.chNFe, "");
    EXPECT_EQ(Lote.Evento[0].InfEvento.detEvento.xCondUso(), XCONDUSO_CCE_NFE);
}

TEST(TEventoNFeXml, ReadsAFile) {
    const std::string Arquivo = PastaTemporariaTeste() + "/evento.xml";
    GravarArquivoAtomico(Arquivo, ProcCCe());
    TEventoNFe Lote;
    EXPECT_TRUE(Lote.LerXML(Arquivo));
    EXPECT_EQ(Lote.Evento[0].InfEvento.chNFe, Chave);
    // A missing file raises instead of returning false, so the result alone does not cover every
    // failure.
    EXPECT_ANY_THROW(Lote.LerXML(PastaTemporariaTeste() + "/ausente.xml"));
}

}  // namespace

}  // namespace pcn_env_evento_nfe_ini_test
