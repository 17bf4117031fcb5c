/*
 * Checks how an NF-e document and its authorization protocol are joined into one nfeProc text.
 * Input goes into fields before GerarXML is called: either both texts in XML_NFe and XML_prot, or
 * a document path with a protocol that comes from single fields, a receipt reply or a query reply.
 * The outcome is read from the return value, the writer's text and its list of alerts, and is
 * compared with texts built from the constants and helpers at the top. The tests that read files
 * share a fixture that writes the signed document into a temporary folder. Table cases use a new
 * object each, because a call leaves the key, the protocol and alerts behind.
 */
#include "fiscal/nfe/pcnProcNFe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "NFeFixture.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_proc_nfe_test {
using namespace nfe;

namespace {

const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string Chave = ChaveNFeTeste;
const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// Built from NS, which must stay above it: objects at namespace scope in one source file are
// initialized in the order they are written. The same holds for the other constants that use
// earlier ones.
const std::string Raiz = "<nfeProc versao=\"4.00\" " + NS + ">";
const std::string DigVal = "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=";
// This and the next constant are the endings of the alert texts, kept apart so that a test spells
// out only the tag and description in front of them.
const std::string NaoEncontrado = " - Arquivo não encontrado.";
const std::string SemValor = " - Nenhum valor informado.";

// An authorization protocol as the authority returns it.
std::string ProtocoloAutoridade(const std::string& ChaveNFe, const std::string& nProt = "135180000000001") {
    // The Id is the letters ID followed by the number. The group declares no namespace of its own
    // and takes it from the root it is placed under, so the same text fits in nfeProc and in a
    // reply.
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt +
           "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + ChaveNFe +
           "</chNFe><dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>" + DigVal +
           "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

// Returns the alerts as a vector, so that one comparison covers their number, texts and order.
std::vector<std::string> Alertas(const TProcNFe& Proc) { return Proc.Gerador.ListaDeAlertas.Linhas(); }

// Gives the schema errors as text; a result without content means that the file is valid.
std::string ErrosProcNFe(const std::string& Xml) {
    return ErrosDeEsquema(Xml, std::string(EsquemasNFe) + "procNFe_v4.00.xsd");
}

// ---- Document and protocol given (how the web services call it) ----

TEST(ProcNFe, JoinsTheSignedDocumentAndItsProtocolUnderNfeProc) {
    const std::string& Assinada = NFeTesteAssinada();
    // These checks look at the input first, so that a later failure points to the joining and not
    // to the signed document it started from.
    ASSERT_TRUE(StartsStr(Declaracao, Assinada));
    ASSERT_EQ(ErrosDeEsquema(Assinada, std::string(EsquemasNFe) + "nfe_v4.00.xsd"), "");
    const std::string Protocolo = ProtocoloAutoridade(Chave);

    TProcNFe Proc;
    Proc.Versao = "4.00";
    Proc.XML_NFe = Assinada;
    Proc.XML_prot = Protocolo;
    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_TRUE(Alertas(Proc).empty());

    // The NFe element is carried byte for byte without the declaration before it, and the protocol as given.
    const std::string& Saida = Proc.Gerador.ArquivoFormatoXML;
    // Expected as one exact text, because a changed character inside the signed element could
    // break its digest.
    EXPECT_EQ(Saida, Declaracao + Raiz + ElementoNFe(Assinada) + Protocolo + "</nfeProc>");
    EXPECT_EQ(ErrosProcNFe(Saida), "");
    // Checks that the signature is still accepted once the document sits inside another root
    // element.
    EXPECT_TRUE(Xmlsec1AceitaNFe(Saida, PastaTemporariaTeste()));

    // A second call joins the same texts again.
    Proc.Gerador.ArquivoFormatoXML.clear();
    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Declaracao + Raiz + ElementoNFe(Assinada) + Protocolo + "</nfeProc>");
}

// The NFe element is found whatever the order of its attributes, and a commented copy of it is neither taken nor
// carried: the file holds what the signature covers.
TEST(ProcNFe, DocumentElementFoundPastCommentsWhateverItsAttributeOrder) {
    const std::string& Assinada = NFeTesteAssinada();
    const std::string Documento = ElementoNFe(Assinada);
    ASSERT_TRUE(StartsStr("<NFe " + NS + ">", Documento));
    // The opening tag is 5 characters for "<NFe ", then the namespace text, then 1 for ">", so
    // NS.size() + 6 skips exactly that tag. The assertion above makes sure that the document
    // really starts this way before it is cut. The new tag puts another attribute ahead of the
    // namespace.
    const std::string Reordenado = "<NFe versao=\"4.00\" " + NS + ">" + Documento.substr(NS.size() + 6);
    // The commented element comes first and looks complete, so a plain text search for the opening
    // tag would pick the wrong one. Its Id differs from the real key, which would make such a
    // mix-up visible in the output.
    const std::string Entrada = Declaracao + "<!--<NFe " + NS + "><infNFe Id=\"NFe0\"/></NFe>-->" + Reordenado;

    TProcNFe Proc;
    Proc.Versao = "4.00";
    Proc.XML_NFe = Entrada;
    Proc.XML_prot = ProtocoloAutoridade(Chave);
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Declaracao + Raiz + Reordenado + Proc.XML_prot + "</nfeProc>");
}

TEST(ProcNFe, IndentedOutputStillCarriesTheDocumentUnchanged) {
    TProcNFe Proc;
    Proc.Gerador.Opcoes.IdentarXML = true;
    Proc.Versao = "4.00";
    Proc.XML_NFe = NFeTesteAssinada();
    Proc.XML_prot = ProtocoloAutoridade(Chave);
    ASSERT_TRUE(Proc.GerarXML());
    // Line breaks appear only after the declaration, after the opening root tag and at the very
    // end. None is put before, inside or after the NFe element, since white space added within
    // signed content would change its digest.
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML,
              Declaracao + "\r\n" + Raiz + "\r\n" + ElementoNFe(Proc.XML_NFe) + Proc.XML_prot + "</nfeProc>\r\n");
    // The writer must be back at the outermost level, or the next text written with it would start
    // indented.
    EXPECT_EQ(Proc.Gerador.Opcoes.NivelIdentacao, 0);
    EXPECT_EQ(Proc.Gerador.TagNivel, "");
    EXPECT_EQ(ErrosProcNFe(Proc.Gerador.ArquivoFormatoXML), "");
}

TEST(ProcNFe, IncompleteTextsGiveAnAlertAndWriteNothing) {
    const std::string SemNFe = "TAG: ID:XR01/NFE(NFE)" + SemValor;
    const std::string SemProtocolo = "TAG: ID:XR01/PROTOCOLO(PROTOCOLO)" + SemValor;
    const std::string Protocolo = ProtocoloAutoridade(Chave);
    // Each case leaves one of the two texts missing or unusable. The last three give a document
    // text that is not empty but has no usable element: without a namespace declaration, with a
    // prefix, or without a closing tag. They lead to the same alert as a missing document.
    struct {
        const char* Nome;
        std::string NFe;
        std::string Prot;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"document only", NFeTesteAssinada(), "", {SemProtocolo}},
        {"protocol only", "", Protocolo, {SemNFe}},
        {"no NFe element with its namespace", "<NFe><infNFe Id=\"NFe" + Chave + "\"/></NFe>", Protocolo, {SemNFe}},
        {"a prefixed NFe element", "<n:NFe xmlns:n=\"x\"><n:infNFe/></n:NFe>", Protocolo, {SemNFe}},
        {"an NFe element never closed", "<NFe xmlns=\"x\"><infNFe/>", Protocolo, {SemNFe}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcNFe Proc;
        Proc.Versao = "4.00";
        // A text from before the call, which must still be there afterwards: a failed call may not
        // clear or partly overwrite the output.
        Proc.Gerador.ArquivoFormatoXML = "anterior";
        Proc.XML_NFe = c.NFe;
        Proc.XML_prot = c.Prot;
        EXPECT_FALSE(Proc.GerarXML());
        EXPECT_EQ(Alertas(Proc), c.Alertas);
        EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "anterior");
    }
}

TEST(ProcNFe, AssignCopiesTheValuesButNotTheWriter) {
    TProcNFe A;
    A.PathNFe = "a.xml";
    A.PathRetConsReciNFe = "r.xml";
    A.PathRetConsSitNFe = "s.xml";
    // Differs from what a new object starts with: a later test leaves tpAmb unset and gets 1 in
    // the protocol, while this value is written as 2.
    A.tpAmb = taHomologacao;
    A.verAplic = "SP";
    A.chNFe = Chave;
    A.dhRecbto = EncodeDateTime(2018, 12, 15, 10, 0, 0);
    A.nProt = "135180000000001";
    A.digVal = DigVal;
    A.cStat = 100;
    A.xMotivo = "Autorizado o uso da NF-e: ação";
    A.Versao = "4.00";
    A.cMsg = 7;
    A.xMsg = "Mensagem";
    A.XML_NFe = "<NFe/>";
    A.XML_prot = "<protNFe/>";
    A.Gerador.ArquivoFormatoXML = "de A";
    // Puts an alert into the source's list, so that a list copied along with the values would show
    // up in the last check.
    A.Gerador.wAlerta("X", "Y", "Z", "alerta de A");

    TProcNFe B;
    // The target's writer has a text of its own, which has to survive. Assign may neither copy the
    // other writer nor reset this one.
    B.Gerador.ArquivoFormatoXML = "de B";
    B.Assign(A);
    EXPECT_EQ(B.PathNFe, A.PathNFe);
    EXPECT_EQ(B.PathRetConsReciNFe, A.PathRetConsReciNFe);
    EXPECT_EQ(B.PathRetConsSitNFe, A.PathRetConsSitNFe);
    EXPECT_EQ(B.tpAmb, A.tpAmb);
    EXPECT_EQ(B.verAplic, A.verAplic);
    EXPECT_EQ(B.chNFe, A.chNFe);
    EXPECT_EQ(B.dhRecbto, A.dhRecbto);
    EXPECT_EQ(B.nProt, A.nProt);
    EXPECT_EQ(B.digVal, A.digVal);
    EXPECT_EQ(B.cStat, A.cStat);
    EXPECT_EQ(B.xMotivo, A.xMotivo);
    EXPECT_EQ(B.Versao, A.Versao);
    EXPECT_EQ(B.cMsg, A.cMsg);
    EXPECT_EQ(B.xMsg, A.xMsg);
    EXPECT_EQ(B.XML_NFe, A.XML_NFe);
    EXPECT_EQ(B.XML_prot, A.XML_prot);
    EXPECT_EQ(B.Gerador.ArquivoFormatoXML, "de B");
    EXPECT_EQ(B.Gerador.ListaDeAlertas.Count(), 0);
}

// ---- Loading from files ----

class ProcNFeArquivos : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so each test finds a freshly written document
    // and an unused Proc.
    void SetUp() override {
        // The slash is added here because file names are simply appended to Pasta.
        Pasta = PastaTemporariaTeste() + "/";
        Proc.Versao = "4.00";
        // The mode belongs to the options of one writer. Tests that create further objects copy it
        // over with FusoHorario.Assign, or their offsets would not follow these rules.
        Proc.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);  // offsets by state (Brazilian rules)
        Proc.PathNFe = Pasta + "nfe.xml";
        GravarArquivoAtomico(Proc.PathNFe, NFeTesteAssinada());
    }

    // The processed file expected around the document as loaded and the protocol.
    std::string Processado(const std::string& Protocolo) const {
        // Uses the document text that Proc loaded, so it gives the expected result only after
        // Proc.GerarXML has read the file.
        return Declaracao + Raiz + ElementoNFe(Proc.XML_NFe) + Protocolo + "</nfeProc>";
    }

    // Returns the full path so that the call can be assigned straight to a path field. Table cases
    // write the same name again and again, each replacing the reply of the case before.
    std::string Gravar(const std::string& Nome, const std::string& Texto) const {
        GravarArquivoAtomico(Pasta + Nome, Texto);
        return Pasta + Nome;
    }

    std::string Pasta;
    // Some tests run this object itself; the table tests only take its document path and time zone
    // settings for the objects they create.
    TProcNFe Proc;
};

// Takes any number of protocol groups, none included. The head has a status of its own, 104, which
// differs from the 100 inside the groups, so a value read from the wrong level can be noticed.
std::string Recibo(const std::string& Protocolos) {
    return Declaracao + "<retConsReciNFe versao=\"4.00\" " + NS +
           "><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000001</nRec><cStat>104</cStat>"
           "<xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto>" +
           Protocolos + "</retConsReciNFe>";
}

// Keys for groups that belong to other documents. The receipt tests place such groups ahead of the
// document's own, so that simply taking the first group would fail.
const std::string Outra1 = "35181212345678000195550010000001241123456792";
const std::string Outra2 = "35181212345678000195550010000001251123456706";

TEST_F(ProcNFeArquivos, FieldsComposeTheProtocolWithTheOffsetOfTheAuthoritysState) {
    struct {
        const char* verAplic;
        const char* Versao;
        const char* dhRecbto;
    } Casos[] = {
        {"SP_NFE_PL009_V4", "4.00", "2018-12-15T10:00:00-02:00"},  // summer time in São Paulo then
        {"AM4.00", "4.00", "2018-12-15T10:00:00-04:00"},
        // A national authority: the state of the key's code (35).
        {"SVRS202012081150", "4.00", "2018-12-15T10:00:00-02:00"},
        {"SP_NFE_PL009_V4", "3.10", "2018-12-15T10:00:00-02:00"},
        {"SP_NFE_PL009_V4", "2.00", "2018-12-15T10:00:00"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(std::string(c.verAplic) + " " + c.Versao);
        TProcNFe P;
        // P is a new object with default options, so the state-based mode has to be brought over
        // before GerarXML writes the receipt time.
        P.Gerador.Opcoes.FusoHorario.Assign(Proc.Gerador.Opcoes.FusoHorario);
        P.PathNFe = Proc.PathNFe;
        P.Versao = c.Versao;
        P.tpAmb = taHomologacao;
        P.verAplic = c.verAplic;
        P.dhRecbto = EncodeDateTime(2018, 12, 15, 10, 0, 0);
        P.nProt = "135180000000001";
        P.digVal = DigVal;
        P.cStat = 100;
        P.xMotivo = "Autorizado o uso da NF-e";
        ASSERT_TRUE(P.GerarXML());
        EXPECT_TRUE(Alertas(P).empty());
        EXPECT_EQ(P.chNFe, Chave);  // taken from the document
        // Element order is part of the expectation, and the version appears twice in the result:
        // here on the protocol and again on the root, both from P.Versao.
        const std::string Protocolo = "<protNFe versao=\"" + std::string(c.Versao) +
                                      "\"><infProt Id=\"ID135180000000001\"><tpAmb>2</tpAmb><verAplic>" + c.verAplic +
                                      "</verAplic><chNFe>" + Chave + "</chNFe><dhRecbto>" + c.dhRecbto +
                                      "</dhRecbto><nProt>135180000000001</nProt><digVal>" + DigVal +
                                      "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                                      "</infProt></protNFe>";
        EXPECT_EQ(P.XML_prot, Protocolo);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, Declaracao + "<nfeProc versao=\"" + c.Versao + "\" " + NS + ">" +
                                                   ElementoNFe(P.XML_NFe) + Protocolo + "</nfeProc>");
        // The schema file used is the one for version 4.00, so the cases with older versions are
        // compared by text only.
        if (std::string(c.Versao) == "4.00") {
            EXPECT_EQ(ErrosProcNFe(P.Gerador.ArquivoFormatoXML), "");
            EXPECT_TRUE(Xmlsec1AceitaNFe(P.Gerador.ArquivoFormatoXML, Pasta));
        }
    }
}

TEST_F(ProcNFeArquivos, FieldValuesAreEscapedAndOptionalElementsLeftOutWithoutValue) {
    // The expected protocol is put together from fixed parts and three that vary: InfProt opens
    // the group, Meio stands between the receipt time and the status, and Fim runs from the reason
    // to the end of the group. Each row thus shows just what its input changes.
    struct {
        const char* Nome;
        std::string nProt;
        std::string digVal;
        int cMsg;
        std::string xMsg;
        std::string xMotivo;
        std::string InfProt;  // the Id attribute and what follows xMotivo
        std::string Meio;     // nProt and digVal as written
        std::string Fim;
    } Casos[] = {
        {"all values", "135180000000001", DigVal, 200, "Aviso <1> & ação", "A & B",
         "<infProt Id=\"ID135180000000001\">", "<nProt>135180000000001</nProt><digVal>" + DigVal + "</digVal>",
         "<xMotivo>A &amp; B</xMotivo><cMsg>200</cMsg><xMsg>Aviso &lt;1&gt; &amp; ação</xMsg>"},
        // The message pair goes together and only with a message.
        {"a code without a message", "135180000000001", DigVal, 200, "", "Autorizado",
         "<infProt Id=\"ID135180000000001\">", "<nProt>135180000000001</nProt><digVal>" + DigVal + "</digVal>",
         "<xMotivo>Autorizado</xMotivo>"},
        {"a message with code 0", "135180000000001", DigVal, 0, "Aviso", "Autorizado",
         "<infProt Id=\"ID135180000000001\">", "<nProt>135180000000001</nProt><digVal>" + DigVal + "</digVal>",
         "<xMotivo>Autorizado</xMotivo><cMsg>0</cMsg><xMsg>Aviso</xMsg>"},
        // Without a number there is neither nProt nor an Id; without a digest no digVal.
        {"no number, no digest", "", "", 0, "", "Rejeição", "<infProt>", "", "<xMotivo>Rejeição</xMotivo>"},
        // A number that holds the letters ID is the Id as it stands.
        {"a number holding ID", "ID135180000000001", DigVal, 0, "", "Autorizado", "<infProt Id=\"ID135180000000001\">",
         "<nProt>ID135180000000001</nProt><digVal>" + DigVal + "</digVal>", "<xMotivo>Autorizado</xMotivo>"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcNFe P;
        P.Gerador.Opcoes.FusoHorario.Assign(Proc.Gerador.Opcoes.FusoHorario);
        P.PathNFe = Proc.PathNFe;
        // tpAmb is left unset here, which is why the expected text below has 1 in it.
        P.Versao = "4.00";
        P.verAplic = "SP_NFE_PL009_V4";
        P.dhRecbto = EncodeDateTime(2018, 12, 15, 10, 0, 0);
        P.nProt = c.nProt;
        P.digVal = c.digVal;
        P.cStat = 100;
        P.xMotivo = c.xMotivo;
        P.cMsg = c.cMsg;
        P.xMsg = c.xMsg;
        ASSERT_TRUE(P.GerarXML());
        EXPECT_EQ(P.XML_prot, "<protNFe versao=\"4.00\">" + c.InfProt +
                                  "<tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + Chave +
                                  "</chNFe><dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto>" + c.Meio +
                                  "<cStat>100</cStat>" + c.Fim + "</infProt></protNFe>");
        // Reads the reason back from the finished file. "A & B" is written as "A &amp; B" and has
        // to come back as "A & B", so escaping happened exactly once.
        EXPECT_EQ(TextoDoElementoXml(P.Gerador.ArquivoFormatoXML, "xMotivo"), c.xMotivo);
        // A number holding the letters ID is written as given, and the schema refuses it as a protocol number.
        const bool NumeroValido = c.nProt.find("ID") == std::string::npos;
        // The comparison works in both directions: the one row with letters in the number must be
        // refused, and the others must be accepted, including the row that has neither number nor
        // digest.
        EXPECT_EQ(ErrosProcNFe(P.Gerador.ArquivoFormatoXML).empty(), NumeroValido);
    }
}

TEST_F(ProcNFeArquivos, ReceiptReplyGivesTheDocumentsProtocolVerbatim) {
    const std::string Nosso = ProtocoloAutoridade(Chave, "135180000000003");
    // The document's own group is the third of three, so the search has to pass two groups with
    // other keys before it finds a match.
    Proc.PathRetConsReciNFe = Gravar(
        "recibo.xml", Recibo(ProtocoloAutoridade(Outra1) + ProtocoloAutoridade(Outra2, "135180000000002") + Nosso));

    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_TRUE(Alertas(Proc).empty());  // the alerts of the two groups passed over are dropped
    // The number found in the reply is also stored in the object, where callers can read it after
    // the call.
    EXPECT_EQ(Proc.nProt, "135180000000003");
    // The matching group is taken over as the authority wrote it and is not composed again from
    // the values read.
    EXPECT_EQ(Proc.XML_prot, Nosso);
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Processado(Nosso));
    EXPECT_EQ(ErrosProcNFe(Proc.Gerador.ArquivoFormatoXML), "");
    EXPECT_TRUE(Xmlsec1AceitaNFe(Proc.Gerador.ArquivoFormatoXML, Pasta));
}

TEST_F(ProcNFeArquivos, ReceiptReplyNeverGivesAnotherDocumentsProtocol) {
    // One such alert is raised for each group that gives no usable number for this document, so a
    // reply with two groups yields it twice. A reply without groups ends in the more general
    // protocol alert instead.
    const std::string Alerta = "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo)" + SemValor;
    struct {
        const char* Nome;
        std::string nProt;  // preset before the call
        std::string Resposta;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"a preset number and no group of the document",
         "135180000000009",
         Recibo(ProtocoloAutoridade(Outra1) + ProtocoloAutoridade(Outra2)),
         {Alerta, Alerta}},
        {"the document's group has no number",
         "",
         Recibo(ProtocoloAutoridade(Outra1) + ProtocoloAutoridade(Chave, "")),
         {Alerta, Alerta}},
        {"no group at all", "", Recibo(""), {"TAG: ID:XR01/PROTOCOLO(PROTOCOLO)" + SemValor}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcNFe P;
        P.Gerador.Opcoes.FusoHorario.Assign(Proc.Gerador.Opcoes.FusoHorario);
        P.Versao = "4.00";
        P.PathNFe = Proc.PathNFe;
        // A number set beforehand must not be combined with a reply that holds nothing for this
        // document; the call has to fail rather than compose a protocol from it.
        P.nProt = c.nProt;
        P.PathRetConsReciNFe = Gravar("recibo.xml", c.Resposta);
        EXPECT_FALSE(P.GerarXML());
        EXPECT_EQ(Alertas(P), c.Alertas);
        // The rejected groups must not leave a protocol text behind in the object either.
        EXPECT_EQ(P.XML_prot, "");
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, "");
    }
}

TEST_F(ProcNFeArquivos, ProtocolQueryReplyComposesTheProtocolFromItsOwnTags) {
    // Left open before the closing infProt tag, so that the helper below can add a message pair
    // inside the group before closing it.
    const std::string Autorizacao =
        "<protNFe versao=\"4.00\"><infProt Id=\"ID135180000000001\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
        Chave +
        "</chNFe><dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto><nProt>135180000000001"
        "</nProt><digVal>" +
        DigVal + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>";
    auto Resposta = [&](const std::string& Status, const std::string& Motivo, const std::string& Mensagem,
                        const std::string& Resto) {
        // The head repeats tags that also occur in the protocol, with a receipt time one day
        // later. The authorized cases expect the time of December 15, so it has to be read from
        // the protocol group and not from the first match in the reply.
        return Declaracao + "<retConsSitNFe versao=\"4.00\" " + NS + "><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4" +
               "</verAplic><cStat>" + Status + "</cStat><xMotivo>" + Motivo + "</xMotivo><cUF>35</cUF><dhRecbto>" +
               "2018-12-16T08:00:00-02:00</dhRecbto><chNFe>" + Chave + "</chNFe>" + Autorizacao + Mensagem +
               "</infProt></protNFe>" + Resto + "</retConsSitNFe>";
    };
    // Has its own number, ending in 2, and the later receipt time, but no digest. The cancelled
    // case therefore has to combine two sources: number and time from here, the digest from the
    // authorization.
    const std::string Cancelamento =
        "<retCancNFe versao=\"1.00\"><infCanc Id=\"ID135180000000002\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
        "</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><chNFe>" +
        Chave +
        "</chNFe><dhRecbto>2018-12-16T08:00:00-02:00</dhRecbto><nProt>135180000000002</nProt></infCanc>"
        "</retCancNFe>";
    // Stops right after the letters ID, so that each expected text continues with the number that
    // applies to it.
    const std::string Inicio = "<protNFe versao=\"4.00\"><infProt Id=\"ID";
    const std::string Partes = "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + Chave + "</chNFe>";
    struct {
        const char* Nome;
        std::string Resposta;
        std::string Protocolo;
    } Casos[] = {
        {"authorized, without a message", Resposta("100", "Autorizado o uso da NF-e", "", ""),
         Inicio + "135180000000001\">" + Partes + "<dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto><nProt>" +
             "135180000000001</nProt><digVal>" + DigVal +
             "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"},
        // The authority's values, entities included, are copied as written.
        {"authorized, with the authority's message",
         Resposta("100", "Autorizado o uso da NF-e", "<cMsg>200</cMsg><xMsg>Aviso &amp; ação</xMsg>", ""),
         Inicio + "135180000000001\">" + Partes + "<dhRecbto>2018-12-15T10:00:00-02:00</dhRecbto><nProt>" +
             "135180000000001</nProt><digVal>" + DigVal + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da " +
             "NF-e</xMotivo><cMsg>200</cMsg><xMsg>Aviso &amp; ação</xMsg></infProt></protNFe>"},
        // Cancelled: receipt time and number of the cancellation.
        {"cancelled", Resposta("101", "Cancelamento de NF-e homologado", "", Cancelamento),
         Inicio + "135180000000002\">" + Partes + "<dhRecbto>2018-12-16T08:00:00-02:00</dhRecbto><nProt>" +
             "135180000000002</nProt><digVal>" + DigVal +
             "</digVal><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo></infProt></protNFe>"},
    };
    // In the cancelled case the expected status is 101 although the authorization group still says
    // 100, so the status and reason may not be taken from that group.
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcNFe P;
        P.Gerador.Opcoes.FusoHorario.Assign(Proc.Gerador.Opcoes.FusoHorario);
        P.Versao = "4.00";
        P.PathNFe = Proc.PathNFe;
        P.PathRetConsSitNFe = Gravar("situacao.xml", c.Resposta);
        ASSERT_TRUE(P.GerarXML());
        EXPECT_EQ(P.XML_prot, c.Protocolo);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, Declaracao + Raiz + ElementoNFe(P.XML_NFe) + c.Protocolo + "</nfeProc>");
        EXPECT_EQ(ErrosProcNFe(P.Gerador.ArquivoFormatoXML), "");
    }
}

TEST_F(ProcNFeArquivos, MissingFilesAndValuesGiveAlertsAndLeaveTheOutputAlone) {
    const std::string SemChave = "TAG: ID:XR01/ID/NFE(Numero da chave da NFe)" + SemValor;
    const std::string SemResposta = "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO)" + NaoEncontrado;
    // This document has an infNFe element without an Id, so the file is found and read but yields
    // no key.
    const std::string SemId = Gravar("sem-id.xml", "<NFe " + NS + "><infNFe versao=\"4.00\"></infNFe></NFe>");
    // A missing document does not end the checks: the missing key is reported next, and then the
    // missing reply if no number was given either. This is why the first case expects three alerts
    // and the one with a number only two. When a reply path is given but its file is absent, that
    // is the single alert, as the key was found.
    struct {
        const char* Nome;
        std::string PathNFe;
        std::string nProt;
        std::string Recibo;
        std::string Situacao;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"no document file",
         Pasta + "nao-existe.xml",
         "",
         "",
         "",
         {"TAG: ID:XR04/NFE(NFE)" + NaoEncontrado, SemChave, SemResposta}},
        {"a folder is no document file",
         Pasta,
         "",
         "",
         "",
         {"TAG: ID:XR04/NFE(NFE)" + NaoEncontrado, SemChave, SemResposta}},
        {"no document file, a number given",
         Pasta + "nao-existe.xml",
         "135180000000001",
         "",
         "",
         {"TAG: ID:XR04/NFE(NFE)" + NaoEncontrado, SemChave}},
        {"neither key nor number", SemId, "", "", "", {SemChave, SemResposta}},
        {"no receipt reply",
         Proc.PathNFe,
         "",
         Pasta + "nao-existe.xml",
         "",
         {"TAG: ID:XR06/PROTOCOLO(PROTOCOLO)" + NaoEncontrado}},
        {"no protocol-query reply",
         Proc.PathNFe,
         "",
         "",
         Pasta + "nao-existe.xml",
         {"TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO)" + NaoEncontrado}},
        // Two reply paths are one too many: neither is read, and there is no protocol.
        {"both reply paths",
         Proc.PathNFe,
         "",
         Pasta + "a.xml",
         Pasta + "b.xml",
         {"TAG: ID:XR01/PROTOCOLO(PROTOCOLO)" + SemValor}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcNFe P;
        P.Gerador.Opcoes.FusoHorario.Assign(Proc.Gerador.Opcoes.FusoHorario);
        P.Versao = "4.00";
        P.Gerador.ArquivoFormatoXML = "anterior";
        P.PathNFe = c.PathNFe;
        P.nProt = c.nProt;
        P.PathRetConsReciNFe = c.Recibo;
        P.PathRetConsSitNFe = c.Situacao;
        // Whatever the cause, the call reports failure and the earlier output stays. In the case
        // with two reply paths neither file has been written, yet no alert says that one was not
        // found, which shows that they were not looked for.
        EXPECT_FALSE(P.GerarXML());
        EXPECT_EQ(Alertas(P), c.Alertas);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, "anterior");
    }
}

}  // namespace

}  // namespace pcn_proc_nfe_test
