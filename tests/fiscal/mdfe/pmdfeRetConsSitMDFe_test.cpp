// The consult reply of the MDF-e: protocol and events read, and nothing of an earlier reply left behind.
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"

#include <gtest/gtest.h>

#include <string>

#include "MDFeFixture.h"
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"

namespace pmdfe_ret_cons_sit_mdfe_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// Feeds hand-built replies to the consult reader and checks what it keeps, then checks the writer
// of the consult request. Resposta puts a status and any content inside the reply's root element;
// Protocolo and Encerramento are the pieces placed there, both carrying the same key. A reading
// test sets Leitor.Arquivo and then calls LerXml, which fills the fields of that same object, so
// results are read only after the call. The last test uses TConsSitMDFe alone and shares only the
// key with the others.
const std::string Chave = ChaveMDFeTeste;

std::string Resposta(int cStat, const std::string& Conteudo) {
    return "<retConsSitMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SVRS-1</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>Motivo</xMotivo><cUF>31</cUF>" + Conteudo + "</retConsSitMDFe>";
}

// Concatenates Chave while namespace-scope objects are being built, which happens from top to
// bottom in a source file, so it has to stay below Chave.
const std::string Protocolo =
    "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS-1</verAplic><chMDFe>" + Chave +
    "</chMDFe><dhRecbto>2024-03-09T14:05:00-03:00</dhRecbto><nProt>931240000000001</nProt>"
    "<digVal>q1Fv0Hn2rMmZxJ8tN3l1vE2nC2o=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"
    "</infProt></protMDFe>";

// Its nProt ends in 2 and the protocol's in 1, so a reader that took one for the other would fail
// the comparisons.
const std::string Encerramento =
    "<procEventoMDFe versao=\"3.00\"><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat>"
    "<xMotivo>Evento registrado</xMotivo><chMDFe>" +
    Chave +
    "</chMDFe><tpEvento>110112</tpEvento><dhRegEvento>2024-03-10T10:00:05-03:00</dhRegEvento>"
    "<nProt>931240000000002</nProt></infEvento></retEventoMDFe></procEventoMDFe>";

}  // namespace

TEST(RetConsSitMDFe, ProtocolAndEventsOfTheStatusesThatCarryThem) {
    const struct {
        const char* caso;
        int cStat;
        bool protocolo;  // read
    } casos[] = {{"authorized", 100, true},
                 {"cancelled", 101, true},
                 {"closed", 132, true},
                 {"batch processed", 104, true},
                 {"denied", 110, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TRetConsSitMDFe retorno;
        // The content is the same in each row, protocol included, so cStat alone decides whether
        // the protocol is kept: with 110 it is present in the text and still left unread, while
        // both events are read.
        retorno.Leitor.Arquivo = Resposta(c.cStat, Protocolo + Encerramento + Encerramento);
        ASSERT_TRUE(retorno.LerXml());
        EXPECT_EQ(retorno.versao, "3.00");
        EXPECT_EQ(retorno.cStat, c.cStat);
        EXPECT_EQ(retorno.cUF, 31);
        EXPECT_EQ(retorno.XMLprotMDFe.empty(), !c.protocolo);
        EXPECT_EQ(retorno.protMDFe.nProt, c.protocolo ? "931240000000001" : "");
        EXPECT_EQ(retorno.chMDFe, c.protocolo ? Chave : "");
        ASSERT_EQ(retorno.procEventoMDFe.Count(), 2);
        // The second event is checked by its parsed fields and the first, below, by its raw text,
        // which must match the input character for character.
        const TRetInfEvento& registro = retorno.procEventoMDFe.Items(1).RetEventoMDFe.retEvento.Items(0).RetInfEvento;
        EXPECT_EQ(registro.tpEvento, teEncerramento);
        EXPECT_EQ(registro.nProt, "931240000000002");
        EXPECT_EQ(retorno.procEventoMDFe.Items(0).RetEventoMDFe.XML, Encerramento);
    }
}

// One reader serves several consults: a reply without protocol or events leaves none of the previous reply's.
TEST(RetConsSitMDFe, AReplyWithoutProtocolKeepsNothingOfThePreviousOne) {
    TRetConsSitMDFe retorno;
    retorno.Leitor.Arquivo = Resposta(100, Protocolo + Encerramento);
    ASSERT_TRUE(retorno.LerXml());
    ASSERT_FALSE(retorno.XMLprotMDFe.empty());

    // The same object reads again without being reset by the test, so LerXml itself has to empty
    // the protocol, the key and the event list.
    retorno.Leitor.Arquivo = Resposta(217, "");
    ASSERT_TRUE(retorno.LerXml());
    EXPECT_EQ(retorno.cStat, 217);
    EXPECT_EQ(retorno.XMLprotMDFe, "");
    EXPECT_EQ(retorno.protMDFe.nProt, "");
    EXPECT_EQ(retorno.chMDFe, "");
    EXPECT_TRUE(retorno.procEventoMDFe.Empty());

    // With a root element that is not the reply's, LerXml returns false and cStat still holds 217
    // from the reply before. A caller must look at the return value before trusting the fields.
    retorno.Leitor.Arquivo = "<outraResposta/>";
    EXPECT_FALSE(retorno.LerXml());
    EXPECT_EQ(retorno.cStat, 217);
}

TEST(ConsSitMDFe, AKeyThatFailsItsCheckIsWrittenWithAnAlert) {
    TConsSitMDFe pedido;
    pedido.tpAmb = taHomologacao;
    pedido.Versao = "3.00";
    pedido.chMDFe = Chave;
    EXPECT_TRUE(pedido.GerarXML());
    EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
              "<consSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
              "<xServ>CONSULTAR</xServ><chMDFe>" +
                  Chave + "</chMDFe></consSitMDFe>");

    std::string errada = Chave;
    // Only the last digit changes, 0 to 1 or any other to 0, so the key keeps its length and fails
    // on its check digit alone.
    errada.back() = errada.back() == '0' ? '1' : '0';
    pedido.chMDFe = errada;
    // False here does not mean an empty text: the request is still written with the wrong key, and
    // the reason is in the alert list.
    EXPECT_FALSE(pedido.GerarXML());
    EXPECT_NE(pedido.Gerador.ArquivoFormatoXML.find("<chMDFe>" + errada + "</chMDFe>"), std::string::npos);
    EXPECT_NE(pedido.Gerador.ListaDeAlertas.Text().find("Chave do MDFe inválida"), std::string::npos)
        << pedido.Gerador.ListaDeAlertas.Text();
}

}  // namespace pmdfe_ret_cons_sit_mdfe_test
