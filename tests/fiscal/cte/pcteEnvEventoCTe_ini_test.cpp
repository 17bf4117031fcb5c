// Events from the INI exchange form, and event files read back into the request.

#include <gtest/gtest.h>

#include <string>

#include "EventoFixture.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace pcte_env_evento_cte_ini_test {
using namespace cte;

// The sections are numbered from 001 and read until one is absent. There is no EVENTO003, so
// EVENTO004 is never reached even though it holds a key. The corrections follow the same rule in
// DETEVENTO sections, which carry only their own number and not that of the event.
TEST(TEventoCTeIni, TwoEventsUntilTheFirstMissingNumber) {
    const std::string chave = ChaveCTe(35);
    const std::string ini =
        "[EVENTO]\nidLote=42\n"
        "[EVENTO001]\nchCTe=" +
        chave +
        "\ncOrgao=35\nCNPJ=12345678000195\ndhEvento=10/03/2024 10:00:00\n"
        "tpEvento=110111\nnSeqEvento=2\nxJust=Servico nao foi prestado\nnProt=135240000000001\n"
        "[EVENTO002]\nchCTe=" +
        chave +
        "\nCNPJ=12345678000195\ndhEvento=2024-03-11\ntpEvento=110110\n"
        "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=Ação\n"
        "[DETEVENTO002]\ngrupoAlterado=infCarga\ncampoAlterado=proPred\nvalorAlterado=x\nnroItemAlterado=3\n"
        "[DETEVENTO003]\ngrupoAlterado=FIM\n"
        "[DETEVENTO004]\ngrupoAlterado=nunca lido\n"
        "[EVENTO004]\nchCTe=" +
        chave + "\n";

    TEventoCTe e;
    // This item has to be gone afterwards: reading an INI replaces the list, so the count is 2 and
    // not 3. Reading XML appends instead.
    e.Evento.New().InfEvento.chCTe = "anterior";
    EXPECT_TRUE(e.LerFromIni(ini));
    EXPECT_EQ(e.idLote, 42);
    ASSERT_EQ(e.Evento.Count(), 2);

    const TInfEvento& canc = e.Evento[0].InfEvento;
    EXPECT_EQ(canc.chCTe, chave);
    EXPECT_EQ(canc.cOrgao(), 35);
    EXPECT_EQ(canc.CNPJ, "12345678000195");
    EXPECT_EQ(canc.dhEvento, EncodeDateTime(2024, 3, 10, 10, 0, 0));
    EXPECT_EQ(canc.tpEvento, teCancelamento);
    EXPECT_EQ(canc.nSeqEvento, 2);
    EXPECT_EQ(canc.detEvento.xJust, "Servico nao foi prestado");
    EXPECT_EQ(canc.detEvento.nProt, "135240000000001");
    EXPECT_EQ(canc.detEvento.xCondUso(), XCONDUSO_CCE);
    // The DETEVENTO sections exist in the same text, but a cancellation does not take them. Only
    // the correction letter in the second event does.
    EXPECT_EQ(canc.detEvento.infCorrecao.Count(), 0);

    const TInfEvento& cce = e.Evento[1].InfEvento;
    EXPECT_EQ(cce.tpEvento, teCCe);
    // The second event gives no nSeqEvento, so it gets 1. Its date is in the year-first form
    // without a time and is read as midnight.
    EXPECT_EQ(cce.nSeqEvento, 1);
    EXPECT_EQ(cce.dhEvento, EncodeDate(2024, 3, 11));
    ASSERT_EQ(cce.detEvento.infCorrecao.Count(), 2);
    EXPECT_EQ(cce.detEvento.infCorrecao[0].valorAlterado, "Ação");
    // The first correction has no nroItemAlterado, which is read as 0.
    EXPECT_EQ(cce.detEvento.infCorrecao[0].nroItemAlterado, 0);
    EXPECT_EQ(cce.detEvento.infCorrecao[1].campoAlterado, "proPred");
    EXPECT_EQ(cce.detEvento.infCorrecao[1].nroItemAlterado, 3);

    // A marker "FIM" ends the list just as a missing section does.
    EXPECT_TRUE(e.LerFromIni("[EVENTO001]\nchCTe=" + chave + "\n[EVENTO002]\nchCTe=FIM\n[EVENTO003]\nchCTe=" + chave));
    EXPECT_EQ(e.Evento.Count(), 1);
    // The batch number of the previous reading is not kept: without an [EVENTO] section it goes
    // back to 0 from 42.
    EXPECT_EQ(e.idLote, 0);
}

// Each event type takes its own keys from its section. The payer of the EPEC stands in [TOMADOR],
// without an event number, and the deliveries use a four-digit number, infEntrega0001, where the
// events use three.
TEST(TEventoCTeIni, KindsReadTheirOwnKeys) {
    const std::string chave = ChaveCTe(35);
    const std::string ini =
        "[EVENTO001]\nchCTe=" + chave +
        "\ntpEvento=110113\nxJust=Falha de comunicacao\nvICMS=12,50\n"
        "vICMSST=abc\nvTPrest=100.5\nvCarga=1.234,56\nUFIni=SP\nUFFim=MG\ndhEmi=10.03.2024 09:30:00\n"
        "[TOMADOR]\ntoma=3\nUF=SP\nCNPJCPF=11222333000181\nIE=ISENTO\n"
        "[EVENTO002]\nchCTe=" +
        chave +
        "\ntpEvento=110160\nxRegistro=Registro 001\nnDoc=123\n"
        "[EVENTO003]\nchCTe=" +
        chave +
        "\ntpEvento=610110\nxObs=Em desacordo\n"
        "[EVENTO004]\nchCTe=" +
        chave +
        "\ntpEvento=110180\nnProt=135240000000001\nUF=MT\n"
        "dhEntrega=10/03/2024 08:00:00\nnDoc=123\nxNome=Recebedor\nlatitude=-15.601411\nlongitude=-56,097892\n"
        "hashEntrega=abc=\ndhHashEntrega=0\n"
        "[infEntrega0001]\nchNFe=35240311222333000181550010000000011000000012\n"
        "[infEntrega0002]\nchNFe=35240311222333000181550010000000021000000027\n"
        "[EVENTO005]\nchCTe=" +
        chave + "\ntpEvento=110181\nnProt=135240000000001\nnProtCE=135240000000002\n";

    TEventoCTe e;
    ASSERT_TRUE(e.LerFromIni(ini));
    ASSERT_EQ(e.Evento.Count(), 5);

    const TDetEvento& epec = e.Evento[0].InfEvento.detEvento;
    EXPECT_EQ(e.Evento[0].InfEvento.tpEvento, teEPEC);
    // Amounts are accepted with a decimal comma or a point, and a point before a comma separates
    // thousands: "12,50" is 12.5, "100.5" stays 100.5 and "1.234,56" is 1234.56. A text that is no
    // number, such as "abc", gives 0 without an error.
    EXPECT_DOUBLE_EQ(epec.vICMS, 12.5);
    EXPECT_DOUBLE_EQ(epec.vICMSST, 0);
    EXPECT_DOUBLE_EQ(epec.vTPrest, 100.5);
    EXPECT_DOUBLE_EQ(epec.vCarga, 1234.56);
    // The INI has no modal key, so this is the default.
    EXPECT_EQ(epec.modal, mdRodoviario);
    EXPECT_EQ(epec.UFIni, "SP");
    EXPECT_EQ(epec.UFFim, "MG");
    EXPECT_EQ(epec.dhEmi, EncodeDateTime(2024, 3, 10, 9, 30, 0));
    EXPECT_EQ(epec.toma, tmDestinatario);
    EXPECT_EQ(epec.UF, "SP");
    EXPECT_EQ(epec.CNPJCPF, "11222333000181");
    EXPECT_EQ(epec.IE, "ISENTO");

    EXPECT_EQ(e.Evento[1].InfEvento.detEvento.xRegistro, "Registro 001");
    EXPECT_EQ(e.Evento[1].InfEvento.detEvento.nDoc, "123");
    EXPECT_EQ(e.Evento[2].InfEvento.detEvento.xOBS, "Em desacordo");

    const TDetEvento& ce = e.Evento[3].InfEvento.detEvento;
    EXPECT_EQ(ce.UF, "MT");
    EXPECT_EQ(ce.dhEntrega, EncodeDateTime(2024, 3, 10, 8, 0, 0));
    EXPECT_EQ(ce.xNome, "Recebedor");
    EXPECT_DOUBLE_EQ(ce.latitude, -15.601411);
    EXPECT_DOUBLE_EQ(ce.longitude, -56.097892);
    // Only the first equals sign divides key and value, so the one that ends the hash is kept.
    EXPECT_EQ(ce.hashEntrega, "abc=");
    EXPECT_EQ(ce.dhHashEntrega, 0);
    ASSERT_EQ(ce.infEntrega.Count(), 2);
    EXPECT_EQ(ce.infEntrega[1].chNFe, "35240311222333000181550010000000021000000027");

    EXPECT_EQ(e.Evento[4].InfEvento.detEvento.nProtCE, "135240000000002");

    // Defaults: payer "1" (the shipper), modal "01".
    ASSERT_TRUE(e.LerFromIni("[EVENTO001]\nchCTe=" + chave + "\ntpEvento=110113\nmodal=\n"));
    EXPECT_EQ(e.Evento[0].InfEvento.detEvento.toma, tmExpedidor);
}

// The species sections carry two numbers of three digits: infEspecie002001 is the first species of
// the second GTV. Sender and recipient carry only the number of their GTV, as in rem001 and
// dest001.
TEST(TEventoCTeIni, GTVWithItsSpeciesAndParties) {
    const std::string chave = ChaveCTe(35);
    const std::string ini = "[EVENTO001]\nchCTe=" + chave +
                            "\ntpEvento=110170\ndhEvento=10/03/2024\n"
                            "[infGTV001]\nnDoc=00000000000000000123\nid=GTV00000000000000001\nserie=001\nsubserie=002\n"
                            "dEmi=09/03/2024\nnDV=7\nqCarga=3,5\nplaca=ABC1D23\nUF=SP\nRNTRC=12345678\n"
                            "[infEspecie001001]\ntpEspecie=2\nvEspecie=1500,00\n"
                            "[rem001]\nCNPJCPF=11222333000181\nIE=ISENTO\nUF=SP\nxNome=Banco Remetente\n"
                            "[dest001]\nCNPJCPF=12345678909\nUF=RJ\nxNome=Destinatario Pessoa\n"
                            "[infGTV002]\nnDoc=00000000000000000124\n"
                            "[infEspecie002001]\ntpEspecie=1\n[infEspecie002002]\ntpEspecie=4\nvEspecie=2\n"
                            "[infGTV003]\nnDoc=nunca lido\n[rem003]\nCNPJCPF=1\n[dest003]\nCNPJCPF=1\n";

    TEventoCTe e;
    ASSERT_TRUE(e.LerFromIni(ini));
    ASSERT_EQ(e.Evento.Count(), 1);
    const TDetEvento& det = e.Evento[0].InfEvento.detEvento;
    // The second GTV has no sender, so it is the last one read (what was read of it stays).
    ASSERT_EQ(det.infGTV.Count(), 2);

    const TInfGTVCollectionItem& g = det.infGTV[0];
    EXPECT_EQ(g.nDoc, "00000000000000000123");
    EXPECT_EQ(g.id, "GTV00000000000000001");
    EXPECT_EQ(g.serie, "001");
    EXPECT_EQ(g.subserie, "002");
    EXPECT_EQ(g.dEmi, EncodeDate(2024, 3, 9));
    EXPECT_EQ(g.nDV, 7);
    EXPECT_DOUBLE_EQ(g.qCarga, 3.5);
    EXPECT_EQ(g.placa, "ABC1D23");
    EXPECT_EQ(g.UF, "SP");
    EXPECT_EQ(g.RNTRC, "12345678");
    ASSERT_EQ(g.infEspecie.Count(), 1);
    EXPECT_EQ(g.infEspecie[0].tpEspecie, teCheque);
    EXPECT_DOUBLE_EQ(g.infEspecie[0].vEspecie, 1500);
    EXPECT_EQ(g.rem.CNPJCPF, "11222333000181");
    EXPECT_EQ(g.rem.IE, "ISENTO");
    EXPECT_EQ(g.rem.UF, "SP");
    EXPECT_EQ(g.rem.xNome, "Banco Remetente");
    EXPECT_EQ(g.dest.CNPJCPF, "12345678909");
    EXPECT_EQ(g.dest.IE, "");
    EXPECT_EQ(g.dest.UF, "RJ");
    EXPECT_EQ(g.dest.xNome, "Destinatario Pessoa");

    const TInfGTVCollectionItem& g2 = det.infGTV[1];
    // The species of the second GTV are read before the missing sender ends the list, so both are
    // there while its rem stays empty. infGTV003 has both parties but is never reached.
    ASSERT_EQ(g2.infEspecie.Count(), 2);
    EXPECT_EQ(g2.infEspecie[0].tpEspecie, teNumerario);
    EXPECT_EQ(g2.infEspecie[1].tpEspecie, teOutros);
    EXPECT_EQ(g2.rem.CNPJCPF, "");
}

// The argument can be INI text or the name of a file. A name ending in .ini that doesn't exist is
// reported as a missing file, while other unusable texts are reported as invalid INI. Brackets
// inside XML do not make it an INI.
TEST(TEventoCTeIni, TextsThatAreNoINIAndFiles) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/evento.ini";
    GravarArquivoTexto(arquivo, "[EVENTO001]\r\nchCTe=" + ChaveCTe(35) + "\r\ntpEvento=110111\r\n");

    TEventoCTe e;
    ASSERT_TRUE(e.LerFromIni(arquivo));
    ASSERT_EQ(e.Evento.Count(), 1);
    EXPECT_EQ(e.Evento[0].InfEvento.tpEvento, teCancelamento);

    struct {
        std::string entrada;
        std::string mensagem;
    } erros[] = {
        {"abc", "String INI informada não é válida."},
        {"", "String INI informada não é válida."},
        {"<eventoCTe>[x]</eventoCTe>", "String INI informada não é válida."},
        {pasta + "/falta.ini", "Arquivo: " + pasta + "/falta.ini não encontrado."},
        {"falta.ini", "Arquivo: falta.ini não encontrado."},
    };
    for (const auto& c : erros) {
        e.Evento.New();
        EXPECT_EQ(MensagemDe([&] { e.LerFromIni(c.entrada); }), c.mensagem) << c.entrada;
    }
    // The loop above compares only the messages; this checks the exception type.
    EXPECT_THROW(e.LerFromIni("abc"), EROZuException);

    // A date that cannot be read stops the reading.
    EXPECT_THROW(e.LerFromIni("[EVENTO001]\nchCTe=1\ndhEvento=31/02/2024\n"), EConvertError);
    EXPECT_THROW(e.LerFromIni("[EVENTO001]\nchCTe=1\ndhEvento=ontem\n"), EConvertError);
}

class TEventoCTeLeitura : public ::testing::Test {};

TEST_F(TEventoCTeLeitura, EventFilesAreAppendedAndOnlyTheFirstIsWritten) {
    TEventoCTe origem;
    origem.Versao = "3.00";
    // ev refers to the item inside origem, so the changes made further down go straight into the
    // next GerarXML without adding a second event.
    TInfEvento& ev = origem.Evento.New().InfEvento;
    ev.tpEvento = teCCe;
    ev.tpAmb = taHomologacao;
    ev.CNPJ = CNPJEmitente;
    ev.chCTe = ChaveCTe(31);
    ev.dhEvento = DataEvento();
    ev.nSeqEvento = 2;
    auto& c = ev.detEvento.infCorrecao.New();
    c.grupoAlterado = "ide";
    c.campoAlterado = "natOp";
    c.valorAlterado = "Servico";
    c.nroItemAlterado = 12;
    ev.detEvento.SetxCondUso("");
    ASSERT_TRUE(origem.GerarXML()) << origem.Gerador.ListaDeAlertas.Text();
    // The test signature is filled from the XML just written, so the first GerarXML has to come
    // before it. The second one is needed to get the signature into the text kept as xml1.
    PreencherAssinaturaDeTeste(origem.Evento[0], origem.Gerador.ArquivoFormatoXML);
    ASSERT_TRUE(origem.GerarXML());
    const std::string xml1 = origem.Gerador.ArquivoFormatoXML;

    ev.chCTe = ChaveCTe(35);
    ev.nSeqEvento = 3;
    ASSERT_TRUE(origem.GerarXML());
    const std::string xml2 = origem.Gerador.ArquivoFormatoXML;

    TEventoCTe e;
    e.Versao = "3.00";
    EXPECT_TRUE(e.LerXMLFromString(xml1));
    const std::string arquivo = PastaTemporariaTeste() + "/evento.xml";
    GravarArquivoTexto(arquivo, xml2);
    EXPECT_TRUE(e.LerXML(arquivo));
    EXPECT_EQ(e.XML, xml2);
    ASSERT_EQ(e.Evento.Count(), 2);

    const TInfEventoCollectionItem& lido = e.Evento[0];
    EXPECT_EQ(lido.InfEvento.chCTe, ChaveCTe(31));
    // The test never sets this field; 31 is the state code passed to ChaveCTe.
    EXPECT_EQ(lido.InfEvento.cOrgao(), 31);
    EXPECT_EQ(lido.InfEvento.versaoEvento, "3.00");
    EXPECT_EQ(lido.InfEvento.detEvento.xCondUso(), XCONDUSO_CCE);
    EXPECT_EQ(lido.signature.URI, origem.Evento[0].signature.URI);
    EXPECT_EQ(lido.signature.X509Certificate, origem.Evento[0].signature.X509Certificate);
    EXPECT_EQ(e.Evento[1].InfEvento.nSeqEvento, 3);

    // Written again, the first event gives the same bytes.
    ASSERT_TRUE(e.GerarXML()) << e.Gerador.ListaDeAlertas.Text();
    // Two events are loaded, but the output equals xml1 alone, so the second one is left out of
    // the request.
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML, xml1);

    // A text with neither event nor reply is False, and still appends an (empty) item.
    EXPECT_FALSE(e.LerXMLFromString("<outro/>"));
    EXPECT_EQ(e.Evento.Count(), 3);
    EXPECT_EQ(e.Evento[2].InfEvento.chCTe, "");
}

}  // namespace pcte_env_evento_cte_ini_test
