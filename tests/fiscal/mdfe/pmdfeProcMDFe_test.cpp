/*
 * Checks how TProcMDFe joins a signed manifest and its authorization protocol under one mdfeProc
 * root. The two parts arrive either as texts in XML_MDFe and XML_Prot or through file paths; with
 * paths, the protocol comes from a receipt reply, a consult reply or the object's own fields.
 * GerarXML puts the result in Gerador.ArquivoFormatoXML, or returns false, records alerts and
 * keeps the earlier output. Expected results reuse the signed element as an exact slice, because
 * any change inside the signed part would break its signature.
 */
#include "fiscal/mdfe/pmdfeProcMDFe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssinadorTeste.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pmdfe_proc_mdfe_test {
using namespace mdfe;

namespace {

const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Must be the key of the manifest in mdfe-rodo.xml: the file tests never assign chMDFe, yet expect
// this value after GerarXML. Changing the test data means changing it here too.
const std::string Chave = "31240312345678000195580010000001231876543214";
const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";
// Built from NS, which must stay defined above it, since these globals are initialized in the
// order they appear. The version must equal the one the tests put in Versao.
const std::string Raiz = "<mdfeProc versao=\"3.00\" " + NS + ">";
// Alerts are compared byte for byte, so the accents and the leading space count.
const std::string NaoEncontrado = " - Arquivo não encontrado.";
const std::string SemValor = " - Nenhum valor informado.";

// An authorization protocol as the authority returns it.
std::string ProtocoloAutoridade(const std::string& ChaveMDFe, const std::string& nProt = "931240000000123") {
    // nProt feeds both the Id attribute and the nProt tag. An empty one gives a protocol that has
    // the right key but no number, a case used further down.
    return "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe" + nProt +
           "\"><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic>"
           "<chMDFe>" +
           ChaveMDFe + "</chMDFe><dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
}

// The road manifest of the test data, with its declaration, signed over infMDFe by the test certificate.
const std::string& MDFeAssinado() {
    // Signed once, on the first call, and then shared by the tests in this process; the returned
    // reference stays valid because the string is static.
    static const std::string Assinado =
        AssinadorTeste().Assinar(LerArquivoBytes(ArquivoDadosTeste("mdfe/mdfe-rodo.xml")), "MDFe", "infMDFe");
    return Assinado;
}

// Cuts from the MDFe start tag to its end tag, both included, which drops the XML declaration. The
// start mark requires xmlns to be the first attribute.
std::string ElementoMDFe(const std::string& Texto) { return TextoEntreMarcas(Texto, "<MDFe xmlns", "</MDFe>", true); }

std::vector<std::string> Alertas(const TProcMDFe& Proc) { return Proc.Gerador.ListaDeAlertas.Linhas(); }

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
int Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    int n = 0;
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + 1)) ++n;
    return n;
}

}  // namespace

// ---- Document and protocol given (how the web services call it) ----

TEST(ProcMDFe, JoinsTheSignedDocumentAndItsProtocolUnderMdfeProc) {
    const std::string& Assinado = MDFeAssinado();
    // Without a declaration in the input, finding exactly one in the output would not show that
    // the document's own was removed.
    ASSERT_TRUE(StartsStr(Declaracao, Assinado));
    const std::string Protocolo = ProtocoloAutoridade(Chave);

    TProcMDFe Proc;
    Proc.Versao = "3.00";
    Proc.XML_MDFe = Assinado;
    Proc.XML_Prot = Protocolo;
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();

    const std::string& Saida = Proc.Gerador.ArquivoFormatoXML;
    // Fixes the start of the output without using ElementoMDFe, the helper that builds the
    // expected text of the next check.
    EXPECT_TRUE(StartsStr(Declaracao + Raiz + "<MDFe xmlns=", Saida));
    EXPECT_EQ(Saida, Declaracao + Raiz + ElementoMDFe(Assinado) + Protocolo + "</mdfeProc>");
    EXPECT_EQ(Ocorrencias(Saida, "<?xml"), 1);
    EXPECT_EQ(Ocorrencias(Saida, "<MDFe "), 1);
    // Comparing text cannot tell whether the signature still verifies once the signed element sits
    // below a new root, so xmlsec1 is asked.
    EXPECT_TRUE(Xmlsec1Aceita(Saida, PastaTemporariaTeste(), InfMDFeXmlsec1));
}

// The MDFe element is found whatever the order of its attributes, and a commented copy is neither taken nor kept.
TEST(ProcMDFe, DocumentElementFoundPastCommentsWhateverItsAttributeOrder) {
    const std::string Documento = ElementoMDFe(MDFeAssinado());
    // Guards the substr below, which skips the 6 characters of the tag opening, then NS, then the
    // closing bracket: NS.size() + 7 in total. With another start tag the cut would fall in the
    // wrong place.
    ASSERT_TRUE(StartsStr("<MDFe " + NS + ">", Documento));
    const std::string Reordenado = "<MDFe xmlns:x=\"urn:x\" " + NS + ">" + Documento.substr(NS.size() + 7);
    TProcMDFe Proc;
    Proc.Versao = "3.00";
    // The commented copy comes first and carries the same namespace, so a plain search for the
    // first MDFe tag would pick it. The expected output contains only the reordered element.
    Proc.XML_MDFe = Declaracao + "<!--<MDFe " + NS + "><infMDFe Id=\"MDFe0\"/></MDFe>-->" + Reordenado;
    Proc.XML_Prot = ProtocoloAutoridade(Chave);
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Declaracao + Raiz + Reordenado + Proc.XML_Prot + "</mdfeProc>");
}

// Either text alone would store a manifest without its document or its protocol: nothing is written.
TEST(ProcMDFe, IncompleteTextsGiveAnAlertAndWriteNothing) {
    const std::string SemMDFe = "TAG: ID:XR01/MDFe(MDFe)" + SemValor;
    const std::string SemProtocolo = "TAG: ID:XR01/PROTOCOLO(PROTOCOLO)" + SemValor;
    const std::string Protocolo = ProtocoloAutoridade(Chave);
    // A text without a usable element is reported just like an empty one: both the tag without its
    // namespace and the element never closed give the "no value" alert. Each case expects a single
    // line, so one missing part must not raise an alert about the other.
    struct {
        const char* Nome;
        std::string MDFe;
        std::string Prot;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"document only", MDFeAssinado(), "", {SemProtocolo}},
        {"protocol only", "", Protocolo, {SemMDFe}},
        {"no MDFe element with its namespace",
         "<MDFe><infMDFe Id=\"MDFe" + Chave + "\"/></MDFe>",
         Protocolo,
         {SemMDFe}},
        {"an MDFe element never closed", "<MDFe " + NS + "><infMDFe/>", Protocolo, {SemMDFe}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcMDFe Proc;
        Proc.Versao = "3.00";
        // Stands for the result of an earlier run. Finding it unchanged shows that a failed call
        // does not even clear the output.
        Proc.Gerador.ArquivoFormatoXML = "anterior";
        Proc.XML_MDFe = c.MDFe;
        Proc.XML_Prot = c.Prot;
        EXPECT_FALSE(Proc.GerarXML());
        EXPECT_EQ(Alertas(Proc), c.Alertas);
        EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "anterior");
    }
}

// ---- Files: the document and a saved reply ----

class ProcMDFeArquivos : public ::testing::Test {
protected:
    // Runs before each test on a new fixture. The tests that loop over cases create their own
    // TProcMDFe and take only the document path from Proc.
    void SetUp() override {
        Pasta = PastaTemporariaTeste() + "/";
        Proc.Versao = "3.00";
        Proc.PathMDFe = Gravar("mdfe.xml", MDFeAssinado());
    }

    // Call it only after GerarXML: the fixture sets just the path, and XML_MDFe is filled while
    // that file is processed.
    std::string Processado(const std::string& Protocolo) const {
        return Declaracao + Raiz + ElementoMDFe(Proc.XML_MDFe) + Protocolo + "</mdfeProc>";
    }

    // Returns the full path, so that a call can be assigned directly to a path property.
    std::string Gravar(const std::string& Nome, const std::string& Texto) const {
        GravarArquivoAtomico(Pasta + Nome, Texto);
        return Pasta + Nome;
    }

    std::string Pasta;
    TProcMDFe Proc;
};

std::string Recibo(const std::string& Protocolos) {
    return Declaracao + "<retConsReciMDFe versao=\"3.00\" " + NS +
           "><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic><nRec>311000000012345</nRec><cStat>104</cStat>"
           "<xMotivo>Lote processado</xMotivo><cUF>31</cUF>" +
           Protocolos + "</retConsReciMDFe>";
}

TEST_F(ProcMDFeArquivos, ReceiptReplyGivesTheMatchingProtocolVerbatim) {
    // Shares its long beginning with Chave and differs only near the end, so matching on part of
    // the key would not be enough.
    const std::string Outra = "31240312345678000195580010000001241876543210";
    // Placed between two protocols of the other key, so taking the first or the last one fails.
    // Its number ends in 124 while the helper's default ends in 123, which shows which group was
    // read.
    const std::string Nosso = ProtocoloAutoridade(Chave, "931240000000124");
    Proc.PathRetConsReciMDFe =
        Gravar("recibo.xml", Recibo(ProtocoloAutoridade(Outra) + Nosso + ProtocoloAutoridade(Outra, "9")));
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Proc.chMDFe, Chave);
    EXPECT_EQ(Proc.nProt, "931240000000124");
    // Here the protocol is copied as it stands, Id attribute included, whereas a consult reply has
    // it rebuilt from separate tags.
    EXPECT_EQ(Proc.XML_Prot, Nosso);
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Processado(Nosso));
    EXPECT_TRUE(Xmlsec1Aceita(Proc.Gerador.ArquivoFormatoXML, Pasta, InfMDFeXmlsec1));
}

TEST_F(ProcMDFeArquivos, MissingFilesAndProtocolsGiveAlertsAndLeaveTheOutputAlone) {
    const std::string Outra = "31240312345678000195580010000001241876543210";
    const std::string PassouPor = "TAG: ID:XR01/PROTOCOLO/MDFe(Numero do protocolo)" + SemValor;
    const std::string SemArquivo = "TAG: ID:XR04/MDFe(MDFe)" + NaoEncontrado;
    const std::string SemChave = "TAG: ID:XR01/ID/MDFe(Numero da chave do MDFe)" + SemValor;
    const std::string SemResposta = "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO)" + NaoEncontrado;
    // In the first case each of the three groups adds its own alert: two have another key, and the
    // third has the right key but an empty number. Without a document file no key can be read, and
    // with no reply or fields either, three different alerts follow. In the last case the document
    // is fine and only the named reply file is absent, so a single alert is expected.
    struct {
        const char* Nome;
        std::string PathMDFe;
        std::string Recibo;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"no group of the document",
         Proc.PathMDFe,
         Gravar("recibo.xml",
                Recibo(ProtocoloAutoridade(Outra) + ProtocoloAutoridade(Outra) + ProtocoloAutoridade(Chave, ""))),
         {PassouPor, PassouPor, PassouPor}},
        {"no document file", Pasta + "nao-existe.xml", "", {SemArquivo, SemChave, SemResposta}},
        {"no receipt reply",
         Proc.PathMDFe,
         Pasta + "nao-existe.xml",
         {"TAG: ID:XR06/PROTOCOLO(PROTOCOLO)" + NaoEncontrado}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcMDFe P;
        P.Versao = "3.00";
        P.Gerador.ArquivoFormatoXML = "anterior";
        P.PathMDFe = c.PathMDFe;
        P.PathRetConsReciMDFe = c.Recibo;
        EXPECT_FALSE(P.GerarXML());
        // Compares whole vectors, so the order and the number of alerts matter, repeated lines
        // included.
        EXPECT_EQ(Alertas(P), c.Alertas);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, "anterior");
    }
}

TEST_F(ProcMDFeArquivos, ConsultReplyComposesTheProtocolFromItsOwnTags) {
    const std::string Inicio = "<tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic>";
    // The reply and its inner protocol give different reasons, "Autorizado o uso do MDF-e" outside
    // and "Autorizado" inside. The expected protocol carries the outer one.
    const std::string Autorizado =
        "<retConsSitMDFe versao=\"3.00\" " + NS + ">" + Inicio +
        "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo><cUF>31</cUF><protMDFe versao=\"3.00\">"
        "<infProt><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic><chMDFe>" +
        Chave +
        "</chMDFe><dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto><nProt>931240000000123</nProt>"
        "<digVal>ABC=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protMDFe></retConsSitMDFe>";
    // The inner protocol has no tpAmb, verAplic, cStat or xMotivo, so these must come from the
    // head of the reply, with status 101. The key and digVal still come from infProt, while
    // infCanc replaces the number ending in 123 with the one ending in 999 and the time of 9 March
    // with that of 10 March. Its message moves to infFisco, after infProt.
    const std::string Cancelado =
        "<retConsSitMDFe versao=\"3.00\" " + NS + ">" + Inicio +
        "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cUF>31</cUF><protMDFe versao=\"3.00\">"
        "<infProt><chMDFe>" +
        Chave +
        "</chMDFe><dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto><nProt>931240000000123</nProt>"
        "<digVal>ABC=</digVal></infProt></protMDFe><infCanc><dhRecbto>2024-03-10T08:00:00-03:00</dhRecbto>"
        "<nProt>931240000000999</nProt><cMsg>12</cMsg><xMsg>Aviso</xMsg></infCanc></retConsSitMDFe>";
    struct {
        const char* Nome;
        std::string Resposta;
        std::string Protocolo;
    } Casos[] = {
        {"authorized", Autorizado,
         "<protMDFe versao=\"3.00\"><infProt>" + Inicio + "<chMDFe>" + Chave +
             "</chMDFe><dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto><nProt>931240000000123</nProt>"
             "<digVal>ABC=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
             "</protMDFe>"},
        {"cancelled: the receipt time and number of infCanc, the message group", Cancelado,
         "<protMDFe versao=\"3.00\"><infProt>" + Inicio + "<chMDFe>" + Chave +
             "</chMDFe><dhRecbto>2024-03-10T08:00:00-03:00</dhRecbto><nProt>931240000000999</nProt>"
             "<digVal>ABC=</digVal><cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo></infProt>"
             "<infFisco><cMsg>12</cMsg><xMsg>Aviso</xMsg></infFisco></protMDFe>"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // A new object for each case keeps values read from the authorized reply out of the
        // cancelled one.
        TProcMDFe P;
        P.Versao = "3.00";
        P.PathMDFe = Proc.PathMDFe;
        P.PathRetConsSitMDFe = Gravar("situacao.xml", c.Resposta);
        ASSERT_TRUE(P.GerarXML()) << P.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(P.XML_Prot, c.Protocolo);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML,
                  Declaracao + Raiz + ElementoMDFe(P.XML_MDFe) + c.Protocolo + "</mdfeProc>");
    }
}

TEST_F(ProcMDFeArquivos, WithoutReplyTheProtocolComesFromTheFieldsEscaped) {
    // Fim holds only the end of the protocol, from xMotivo on, because everything before it is the
    // same in all cases. A cMsg of 0 leaves out infFisco; 7 adds it after infProt. Markup
    // characters in the reason and in the message must come out as entities.
    struct {
        const char* Nome;
        int32_t cMsg;
        std::string xMsg;
        std::string xMotivo;
        std::string Fim;
    } Casos[] = {
        {"no message", 0, "", "Autorizado", "<xMotivo>Autorizado</xMotivo></infProt></protMDFe>"},
        {"a reason with markup", 0, "", "A & B", "<xMotivo>A &amp; B</xMotivo></infProt></protMDFe>"},
        {"a message", 7, "<Aviso>", "Autorizado",
         "<xMotivo>Autorizado</xMotivo></infProt><infFisco><cMsg>7</cMsg><xMsg>&lt;Aviso&gt;</xMsg></infFisco>"
         "</protMDFe>"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcMDFe P;
        P.Versao = "3.00";
        P.PathMDFe = Proc.PathMDFe;
        // No reply path is set, so these fields are the only source of the protocol. taHomologacao
        // is written as 2.
        P.tpAmb = taHomologacao;
        P.verAplic = "MG-3.00";
        // Written as 2024-03-09T14:10:00 without an offset, unlike the times copied from replies,
        // which keep their -03:00.
        P.dhRecbto = EncodeDateTime(2024, 3, 9, 14, 10, 0);
        P.nProt = "931240000000123";
        P.digVal = "ABC=";
        P.cStat = 100;
        P.xMotivo = c.xMotivo;
        P.cMsg = c.cMsg;
        P.xMsg = c.xMsg;
        ASSERT_TRUE(P.GerarXML()) << P.Gerador.ListaDeAlertas.Text();
        // chMDFe was not assigned above, so the key has to come from the document file.
        EXPECT_EQ(P.chMDFe, Chave);
        EXPECT_EQ(P.XML_Prot,
                  "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic><chMDFe>" + Chave +
                      "</chMDFe><dhRecbto>2024-03-09T14:10:00</dhRecbto><nProt>931240000000123</nProt>"
                      "<digVal>ABC=</digVal><cStat>100</cStat>" +
                      c.Fim);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML,
                  Declaracao + Raiz + ElementoMDFe(P.XML_MDFe) + P.XML_Prot + "</mdfeProc>");
    }
}

}  // namespace pmdfe_proc_mdfe_test
