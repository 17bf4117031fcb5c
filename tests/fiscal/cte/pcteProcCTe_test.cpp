/*
 * Drives TProcCTe from its inputs to the text it leaves in Gerador.ArquivoFormatoXML, where a
 * transport document and its authorization protocol stand under one root. The first tests hand
 * over both as texts; the fixture's tests hand over a document path, so the call must also load
 * the file, take the key from it and find or compose the protocol. Each outcome is read from the
 * return value, the alert list, XML_prot and the output text, since a true result alone does not
 * mean that something was written. Expected outputs are built from the input's own bytes, so any
 * reformatting of the signed document shows up as a difference.
 */
#include "fiscal/cte/pcteProcCTe.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pcte_proc_cte_test {
using namespace cte;

namespace {

// Every output starts with this text; without indentation the root follows it directly, with no
// line break.
const std::string Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Characters 21 and 22 of an access key are the document model, after 2 digits of state, 4 of year
// and month and 14 of CNPJ: 35 2303 12345678000195 57. The three keys differ there (57, 67, 64),
// and that is what selects the wrapper.
const std::string Chave57 = "35230312345678000195570010000001231818376100";
const std::string Chave67 = "35230312345678000195670010000001241818376100";
const std::string Chave64 = "35230312345678000195640010000001251818376106";

// Opened in binary so that line ends reach the comparison unchanged. A file that cannot be opened
// gives an empty string, not an error, so a caller has to notice that itself.
std::string LerArquivoTeste(const std::string& Nome) {
    std::ifstream f(ArquivoDadosTeste("cte/" + Nome), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces any earlier content, so a loop can reuse one file name. The stream closes on return,
// which puts the text on disk before the tested code opens the file.
void Gravar(const std::string& Caminho, const std::string& Texto) {
    std::ofstream f(Caminho, std::ios::binary);
    f << Texto;
}

// The document element as it stands in the file: what the processed file must carry byte for byte.
std::string ElementoDocumento(const std::string& Texto, const std::string& Nome) {
    // The opening mark includes " xmlns", so "<CTe xmlns" cannot match "<CTeOS xmlns", but it also
    // needs xmlns to be the first attribute. A root written in another order has to be cut out
    // with a different mark.
    return TextoEntreMarcas(Texto, "<" + Nome + " xmlns", "</" + Nome + ">", true);
}

// An authorization protocol as the authority returns it.
std::string ProtocoloAutoridade(const std::string& Chave, const std::string& nProt = "135230000000001",
                                const std::string& Id = "CTe135230000000001") {
    // The element has no xmlns of its own and takes the namespace of the wrapper it is put into.
    // An empty nProt still writes the tag, as <nProt></nProt>, which is how a protocol without a
    // number is made.
    return "<protCTe versao=\"3.00\"><infProt Id=\"" + Id +
           "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2023</verAplic><chCTe>" + Chave +
           "</chCTe><dhRecbto>2023-03-09T14:06:10-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// Returns a copy, so the list can be compared whole, order and repeated alerts included.
std::vector<std::string> Alertas(const TProcCTe& Proc) { return Proc.Gerador.ListaDeAlertas.Linhas(); }

// ---- Document and protocol given (how the web services call it) ----

TEST(ProcCTe, JoinsEachModelUnderItsOwnRootAndValidates) {
    // Each row ties a sample file to the root it must get and to two schemas: its own, and one of
    // another model.
    struct {
        const char* Arquivo;
        const char* Documento;
        std::string Chave;
        const char* Raiz;
        const char* Schema;
        const char* OutroSchema;  // the checker must refuse the file there
    } Casos[] = {
        {"cte57.xml", "CTe", Chave57, "cteProc", "procCTe_v3.00.xsd", "procCTeOS_v3.00.xsd"},
        {"cteos67.xml", "CTeOS", Chave67, "cteOSProc", "procCTeOS_v3.00.xsd", "procGTVe_v3.00.xsd"},
        {"gtve64.xml", "GTVe", Chave64, "GTVeProc", "procGTVe_v3.00.xsd", "procCTe_v3.00.xsd"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Arquivo);
        const std::string Entrada = LerArquivoTeste(c.Arquivo);
        const std::string Documento = ElementoDocumento(Entrada, c.Documento);
        // Stops the test when the sample is missing or its root does not begin with xmlns. With an
        // empty Documento the later failures would point at the output instead of at the sample.
        ASSERT_FALSE(Documento.empty());
        const std::string Protocolo = ProtocoloAutoridade(c.Chave);

        TProcCTe Proc;
        // The version is the caller's to give: it becomes the versao attribute of the wrapper.
        Proc.Versao = "3.00";
        Proc.XML_CTe = Entrada;
        Proc.XML_prot = Protocolo;
        ASSERT_TRUE(Proc.GerarXML());
        EXPECT_TRUE(Alertas(Proc).empty());
        // The key was never assigned here; GerarXML takes it from the document text.
        EXPECT_EQ(Proc.chCTe, c.Chave);

        // The signed document is carried byte for byte (the signature check itself is not available yet, so the
        // bytes it covers are compared), whatever surrounded it in the input, and so is the protocol.
        const std::string Saida = Proc.Gerador.ArquivoFormatoXML;
        // Comparing the whole text also fixes what lies between the parts: the versao attribute
        // before xmlns, the document before the protocol, and no white space anywhere.
        EXPECT_EQ(Saida, Declaracao + "<" + c.Raiz + " versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" +
                             Documento + Protocolo + "</" + c.Raiz + ">");
        EXPECT_EQ(ElementoDocumento(Saida, c.Documento), Documento);
        // The checker returns the errors as text, so an empty string means valid.
        EXPECT_EQ(ErrosDeEsquema(Saida, std::string("PL_CTe_300a_NT2022.001/") + c.Schema), "");
        // Shows that the empty result above means something: a checker that accepted any file
        // would pass the line before and fail here.
        EXPECT_NE(ErrosDeEsquema(Saida, std::string("PL_CTe_300a_NT2022.001/") + c.OutroSchema), "");
    }
}

// The model is read from the key, not from the name of the document element. Model 57 looks for
// CTe, 64 for GTVe and any other number for CTeOS; if that element is absent, an alert is raised
// and nothing is written.
TEST(ProcCTe, KeyModelChoosesTheWrapper) {
    struct {
        // Just enough text to hold a root and an infCte Id. The Id is "CTe" followed by the key,
        // so "CTe35230312345678000195990" gives the key 35230312345678000195990, whose model is
        // 99.
        std::string Texto;
        std::string Chave;   // the protocol's key: the document's own
        std::string Raiz;    // root written, or empty when nothing may be written
        std::string Alerta;  // the one alert expected, or empty
    } Casos[] = {
        // A model that is no number is read as 57.
        {"<CTe xmlns=\"x\"><infCte Id=\"CTe35230312345678000195XX\"/></CTe>", "35230312345678000195XX", "cteProc", ""},
        // Any other number than 57 and 64 wraps a CT-e OS.
        {"<CTeOS xmlns=\"x\"><infCte Id=\"CTe35230312345678000195990\"/></CTeOS>", "35230312345678000195990",
         "cteOSProc", ""},
        // A text without the infCte Id has an empty key, read as model 57: no protocol is of that document.
        {"<CTe xmlns=\"x\"><infCte versao=\"3.00\"></infCte></CTe>", "", "",
         "TAG: ID:/Id(Chave de acesso) - O Id  do CT-e não é a chave do protocolo de autorização (chCTe \"\"): o "
         "protocolo é de outro documento."},
        // The key and the document element disagree: there is nothing to wrap.
        {"<CTe xmlns=\"x\"><infCte Id=\"CTe" + Chave67 + "\"/></CTe>", Chave67, "",
         "TAG: ID:XR01/CTeOS(CTeOS) - Nenhum valor informado."},
        {"<CTeOS xmlns=\"x\"><infCte Id=\"CTe" + Chave64 + "\"/></CTeOS>", Chave64, "",
         "TAG: ID:XR01/GTVe(GTVe) - Nenhum valor informado."},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Texto);
        TProcCTe Proc;
        Proc.Versao = "3.00";
        Proc.XML_CTe = c.Texto;
        // The protocol carries the same key as the document, so a refusal in the last two rows
        // comes from the wrapper choice and not from a protocol of another document. In the row
        // with no Id both keys are empty, and equal empty keys are still refused.
        Proc.XML_prot = ProtocoloAutoridade(c.Chave);
        // The result is false exactly in the rows that expect an alert.
        EXPECT_EQ(Proc.GerarXML(), c.Alerta.empty());
        if (c.Alerta.empty()) {
            EXPECT_TRUE(Alertas(Proc).empty());
            EXPECT_TRUE(StartsText(Declaracao + "<" + c.Raiz + " versao=", Proc.Gerador.ArquivoFormatoXML))
                << Proc.Gerador.ArquivoFormatoXML;
        } else {
            // The whole list is compared, so a second alert caused by the first would fail the
            // case as well.
            EXPECT_EQ(Alertas(Proc), std::vector<std::string>{c.Alerta});
            EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");
        }
    }
}

// The document element is found whatever the order of its attributes, and comments around or inside the
// document are not carried: the wrapper holds what the signature covers.
TEST(ProcCTe, DocumentElementFoundWhateverItsAttributeOrder) {
    const std::string Original = LerArquivoTeste("cteos67.xml");
    const std::string RaizOriginal = "<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">";
    const std::string RaizInvertida = "<CTeOS versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">";
    // Without this check a changed sample would make the replacement below do nothing, and the
    // test would pass without ever trying the other attribute order.
    ASSERT_NE(Original.find(RaizOriginal), std::string::npos);
    std::string Invertido = StringReplace(Original, RaizOriginal, RaizInvertida);
    // Taken before the comment is inserted, so it is the document as the output must show it. The
    // mark "<CTeOS " is used because xmlns is no longer the first attribute.
    const std::string Documento = TextoEntreMarcas(Invertido, "<CTeOS ", "</CTeOS>", true);
    // The inserted comment holds both an opening and a closing CTeOS tag. A plain search for
    // "</CTeOS>" that did not skip comments would end the document there, before infCte.
    Invertido = StringReplace(Invertido, "<infCte ", "<!--<CTeOS versao=\"1\"></CTeOS>--><infCte ");

    TProcCTe Proc;
    Proc.Versao = "3.00";
    Proc.XML_CTe = Invertido;
    Proc.XML_prot = ProtocoloAutoridade(Chave67);
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML,
              Declaracao + "<cteOSProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" + Documento +
                  Proc.XML_prot + "</cteOSProc>");
    // Attribute order has no meaning in XML, so the swapped root must still be valid.
    EXPECT_EQ(ErrosDeEsquema(Proc.Gerador.ArquivoFormatoXML, "PL_CTe_300a_NT2022.001/procCTeOS_v3.00.xsd"), "");
}

TEST(ProcCTe, OnlyOneInputGivenWritesNothing) {
    // One pass gives only the document text, the other only the protocol; all the rest stays
    // empty. The result is true in both, so a caller has to look at the output text to learn
    // whether a file was made.
    for (bool SoDocumento : {true, false}) {
        TProcCTe Proc;
        (SoDocumento ? Proc.XML_CTe : Proc.XML_prot) = "<x/>";
        EXPECT_TRUE(Proc.GerarXML());
        EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");
    }
}

TEST(ProcCTe, IndentedOutputStillCarriesTheDocumentUnchanged) {
    const std::string Entrada = LerArquivoTeste("cte57.xml");
    TProcCTe Proc;
    // Indentation may add line breaks only around the wrapper: after the declaration, after the
    // opening root tag and after the closing one. A break inside the document would change the
    // bytes its signature covers, so document and protocol follow each other with nothing between
    // them.
    Proc.Gerador.Opcoes.IdentarXML = true;
    Proc.Versao = "3.00";
    Proc.XML_CTe = Entrada;
    Proc.XML_prot = ProtocoloAutoridade(Chave57);
    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML,
              Declaracao + "\r\n<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">\r\n" +
                  ElementoDocumento(Entrada, "CTe") + Proc.XML_prot + "</cteProc>\r\n");
    // The indentation level and prefix must be back at their starting values after the call, or
    // the next text from the same generator would begin indented.
    EXPECT_EQ(Proc.Gerador.Opcoes.NivelIdentacao, 0);
    EXPECT_EQ(Proc.Gerador.TagNivel, "");
    EXPECT_EQ(
        ErrosDeEsquema(Proc.Gerador.ArquivoFormatoXML, std::string("PL_CTe_300a_NT2022.001/") + "procCTe_v3.00.xsd"),
        "");
}

// ---- Loading from files ----

class ProcCTeArquivos : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so no test sees the fields or alerts of
    // another. Only the path of the document is set; XML_CTe stays empty, which makes GerarXML
    // load the file.
    void SetUp() override {
        Pasta = PastaTemporariaTeste() + "/";
        Entrada = LerArquivoTeste("cte57.xml");
        Proc.Versao = "3.00";
        Proc.PathCTe = ArquivoDadosTeste("cte/cte57.xml");
    }

    // Ends with a slash, so file names are simply appended; used alone it is the path of a folder.
    std::string Pasta;
    // The text of the file that PathCTe points to, kept to build the expected output.
    std::string Entrada;
    TProcCTe Proc;
};

const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// Builds the reply to a receipt query, which can hold the protocols of a whole batch. They are
// placed one after the other as given, and an empty argument makes a reply with no protocol at
// all.
std::string ReciboCom(const std::string& Protocolos) {
    return Declaracao + "<retConsReciCTe versao=\"3.00\" " + NS +
           "><tpAmb>2</tpAmb><verAplic>SP-CTe-2023</verAplic><nRec>351000000000001</nRec><cStat>104</cStat>"
           "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
           Protocolos + "</retConsReciCTe>";
}

// The reply is searched by the document's key, not by position: the wanted protocol is the third
// of three.
TEST_F(ProcCTeArquivos, ReceiptReplyPicksTheDocumentsProtocol) {
    const std::string Outro1 = "35230312345678000195570010000001241818376101";
    const std::string Outro2 = "35230312345678000195570010000001251818376102";
    // Each protocol has its own number, ending in 1, 2 and 3, so the number read back tells which
    // one was taken.
    const std::string Nosso = ProtocoloAutoridade(Chave57, "135230000000003", "CTe135230000000003");
    Gravar(Pasta + "recibo.xml",
           ReciboCom(ProtocoloAutoridade(Outro1) + ProtocoloAutoridade(Outro2, "135230000000002", "CTe2") + Nosso));
    Proc.PathRetConsReciCTe = Pasta + "recibo.xml";

    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_TRUE(Alertas(Proc).empty());  // the two alerts of the elements passed over are dropped
    EXPECT_EQ(Proc.nProt, "135230000000003");
    // The matching element is copied from the reply as it stands, not composed again from its
    // values.
    EXPECT_EQ(Proc.XML_prot, Nosso);
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Declaracao + "<cteProc versao=\"3.00\" " + NS + ">" +
                                                  ElementoDocumento(Entrada, "CTe") + Nosso + "</cteProc>");
    EXPECT_EQ(
        ErrosDeEsquema(Proc.Gerador.ArquivoFormatoXML, std::string("PL_CTe_300a_NT2022.001/") + "procCTe_v3.00.xsd"),
        "");
}

// One alert is raised for each protocol element that cannot be used, whether its key is another's
// or its number is empty: two elements give two alerts, one gives one, and a reply with none gives
// an empty list and so a true result.
TEST_F(ProcCTeArquivos, ReceiptReplyWithoutAUsableProtocolFails) {
    const std::string Outro = "35230312345678000195570010000001241818376101";
    const std::string SemNumero = ProtocoloAutoridade(Chave57, "");
    const std::string Alerta = "TAG: ID:XR01/PROTOCOLO/CTe(Numero do protocolo) - Nenhum valor informado.";
    struct {
        const char* Nome;
        std::string Resposta;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"the document's protocol has no number", ReciboCom(ProtocoloAutoridade(Outro) + SemNumero), {Alerta, Alerta}},
        {"no protocol of the document", ReciboCom(ProtocoloAutoridade(Outro)), {Alerta}},
        {"no protocol at all", ReciboCom(""), {}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        // A new object for each case, so that no protocol or alert of the case before can take
        // part.
        TProcCTe P;
        P.Versao = "3.00";
        P.PathCTe = Proc.PathCTe;
        Gravar(Pasta + "recibo.xml", c.Resposta);
        P.PathRetConsReciCTe = Pasta + "recibo.xml";
        // Nothing is composed without a protocol: with no alert the result is true and nothing is written.
        EXPECT_EQ(P.GerarXML(), c.Alertas.empty());
        EXPECT_EQ(Alertas(P), c.Alertas);
        EXPECT_EQ(P.XML_prot, "");
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, "");
    }
}

// A status reply is handled differently from a receipt reply: the protocol is written anew, tag by
// tag, in a fixed order. For status 100 the values come from protCTe, for 101 from retCancCTe.
TEST_F(ProcCTeArquivos, StatusReplyComposesTheProtocolFromItsOwnTags) {
    // The application version here differs from the "SP" in the reply's header, so a value taken
    // from the header instead of the group would be seen. The &amp; shows that text already
    // escaped is not escaped a second time, which would give &amp;amp;.
    const std::string Campos = "<tpAmb>2</tpAmb><verAplic>SP-CTe-2023</verAplic><chCTe>" + Chave57 +
                               "</chCTe><dhRecbto>2023-03-09T14:06:10-03:00</dhRecbto><nProt>135230000000001</nProt>"
                               "<digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat>"
                               "<xMotivo>Autorizado o uso do CT-e &amp; registrado</xMotivo>";
    struct {
        const char* Nome;
        std::string Resposta;
        std::string Protocolo;
    } Casos[] = {
        {"authorized",
         Declaracao + "<retConsSitCTe versao=\"3.00\" " + NS +
             "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
             "<cUF>35</cUF><protCTe versao=\"3.00\"><infProt Id=\"CTe135230000000001\">" +
             Campos + "</infProt></protCTe></retConsSitCTe>",
         // The authority's values, entities included, are copied as written.
         "<protCTe versao=\"3.00\"><infProt Id=\"CTe135230000000001\">" + Campos + "</infProt></protCTe>"},
        {"cancelled: the cancellation's values, absent tags empty",
         Declaracao + "<retConsSitCTe versao=\"3.00\" " + NS +
             "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo>"
             "<cUF>35</cUF><protCTe versao=\"3.00\"><infProt Id=\"CTe1\">" +
             Campos +
             "</infProt></protCTe><retCancCTe versao=\"3.00\"><infCanc Id=\"ID135230000000002\"><tpAmb>2</tpAmb>"
             "<verAplic>SP-2</verAplic><cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><chCTe>" +
             Chave57 +
             "</chCTe><dhRecbto>2023-03-10T08:00:00-03:00</dhRecbto><nProt>135230000000002</nProt></infCanc>"
             "</retCancCTe></retConsSitCTe>",
         "<protCTe versao=\"3.00\"><infProt Id=\"ID135230000000002\"><tpAmb>2</tpAmb><verAplic>SP-2</verAplic><chCTe>" +
             Chave57 +
             "</chCTe><dhRecbto>2023-03-10T08:00:00-03:00</dhRecbto><nProt>135230000000002</nProt><digVal></digVal>"
             "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo></infProt></protCTe>"},
    };
    // In the cancelled case the expected Id and nProt end in 2, the cancellation's own, although
    // the reply also holds the authorization ending in 1. The cancellation has cStat before chCTe
    // and no digVal; the composed text puts cStat after an empty digVal.
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcCTe P;
        P.Versao = "3.00";
        P.PathCTe = Proc.PathCTe;
        Gravar(Pasta + "situacao.xml", c.Resposta);
        P.PathRetConsSitCTe = Pasta + "situacao.xml";
        ASSERT_TRUE(P.GerarXML());
        EXPECT_EQ(P.XML_prot, c.Protocolo);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, Declaracao + "<cteProc versao=\"3.00\" " + NS + ">" +
                                                   ElementoDocumento(Entrada, "CTe") + c.Protocolo + "</cteProc>");
        // A null result means that the text could not be parsed.
        EXPECT_TRUE(LerXml(P.Gerador.ArquivoFormatoXML) != nullptr);
        EXPECT_EQ(
            ErrosDeEsquema(P.Gerador.ArquivoFormatoXML, std::string("PL_CTe_300a_NT2022.001/") + "procCTe_v3.00.xsd"),
            "");
    }
}

// With no protocol text and no reply path, the protocol is composed from the object's own fields.
// These are plain values, so markup characters must be escaped here, unlike values copied from a
// reply.
TEST_F(ProcCTeArquivos, OwnFieldsAreEscapedInTheComposedProtocol) {
    // Written as 2. chCTe is left unset on purpose of the check below: the key in the protocol is
    // the one read from the document.
    Proc.tpAmb = taHomologacao;
    Proc.verAplic = "SP <2023>";
    // The value holds no time zone, so it is written without an offset: 2023-03-09T14:05:00.
    Proc.dhRecbto = EncodeDateTime(2023, 3, 9, 14, 5, 0);
    Proc.nProt = "135230000000001";
    Proc.digVal = "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=";
    Proc.cStat = 100;
    Proc.xMotivo = "A & B";
    // The Id goes into an attribute, where a bare quote would end the value early; it is written
    // as &quot;.
    Proc.Id = "CTe\"1&2";
    ASSERT_TRUE(Proc.GerarXML());
    EXPECT_EQ(Proc.XML_prot,
              "<protCTe versao=\"3.00\"><infProt Id=\"CTe&quot;1&amp;2\"><tpAmb>2</tpAmb>"
              "<verAplic>SP &lt;2023&gt;</verAplic><chCTe>" +
                  Chave57 +
                  "</chCTe><dhRecbto>2023-03-09T14:05:00</dhRecbto><nProt>135230000000001</nProt>"
                  "<digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat>"
                  "<xMotivo>A &amp; B</xMotivo></infProt></protCTe>");

    // Well-formed, and the values read back as they were given.
    DocumentoXml Doc = LerXml(Proc.Gerador.ArquivoFormatoXML);
    ASSERT_TRUE(Doc != nullptr) << Proc.Gerador.ArquivoFormatoXML;
    // The node belongs to Doc, so Doc has to stay alive as long as Raiz is used.
    xmlNode* Raiz = xmlDocGetRootElement(Doc.get());
    EXPECT_EQ(TextoDoElemento(Raiz, "xMotivo"), "A & B");
    EXPECT_EQ(TextoDoElemento(Raiz, "verAplic"), "SP <2023>");
    // Escaping applies to the composed protocol only; the document still passes through untouched.
    EXPECT_EQ(ElementoDocumento(Proc.Gerador.ArquivoFormatoXML, "CTe"), ElementoDocumento(Entrada, "CTe"));
}

// An empty Id leaves the attribute out. The infFisco group is written when the code is not 0 or
// the message is not empty, and then always with both tags: code 5 alone gives an empty xMsg, a
// message alone gives cMsg 0.
TEST_F(ProcCTeArquivos, OwnFieldsWriteIdAndFiscalMessageOnlyWhenGiven) {
    struct {
        const char* Id;
        int cMsg;
        const char* xMsg;
        std::string InfProt;
        std::string InfFisco;
    } Casos[] = {
        {"", 0, "", "<infProt>", ""},
        {"CTe9", 0, "", "<infProt Id=\"CTe9\">", ""},
        {"", 5, "", "<infProt>", "<infFisco><cMsg>5</cMsg><xMsg></xMsg></infFisco>"},
        {"", 0, "Aviso <1> & ação", "<infProt>",
         "<infFisco><cMsg>0</cMsg><xMsg>Aviso &lt;1&gt; &amp; ação</xMsg></infFisco>"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.InfProt + c.InfFisco);
        TProcCTe P;
        P.PathCTe = Proc.PathCTe;
        P.Versao = "3.00";
        P.Id = c.Id;
        P.cMsg = c.cMsg;
        P.xMsg = c.xMsg;
        ASSERT_TRUE(P.GerarXML());
        // The remaining fields keep their starting values, which shows what an unset field
        // becomes: tpAmb 1, cStat 0, empty texts, and 1899-12-30T00:00:00 for a date of zero. None
        // of them raises an alert.
        EXPECT_EQ(P.XML_prot, "<protCTe versao=\"3.00\">" + c.InfProt + "<tpAmb>1</tpAmb><verAplic></verAplic><chCTe>" +
                                  Chave57 +
                                  "</chCTe><dhRecbto>1899-12-30T00:00:00</dhRecbto><nProt></nProt><digVal></digVal>"
                                  "<cStat>0</cStat><xMotivo></xMotivo></infProt>" +
                                  c.InfFisco + "</protCTe>");
        EXPECT_TRUE(LerXml(P.Gerador.ArquivoFormatoXML) != nullptr);
    }
}

// Without a document there is no key either, so one missing file gives three alerts: the document,
// its key, and the absent receipt or status reply. When the document is read, only the missing
// reply is reported.
TEST_F(ProcCTeArquivos, MissingFilesGiveAlertsAndWriteNothing) {
    const std::string NaoEncontrado = " - Arquivo não encontrado.";
    struct {
        const char* Nome;
        std::string PathCTe;
        std::string Recibo;
        std::string Situacao;
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"no document file",
         Pasta + "nao-existe.xml",
         "",
         "",
         {"TAG: ID:XR04/CTe(CTe)" + NaoEncontrado,
          "TAG: ID:XR01/ID/CTe(Numero da chave do CTe) - Nenhum valor informado.",
          "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO)" + NaoEncontrado}},
        {"a folder is no document file",
         Pasta,
         "",
         "",
         {"TAG: ID:XR04/CTe(CTe)" + NaoEncontrado,
          "TAG: ID:XR01/ID/CTe(Numero da chave do CTe) - Nenhum valor informado.",
          "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO)" + NaoEncontrado}},
        {"no receipt reply",
         Proc.PathCTe,
         Pasta + "nao-existe.xml",
         "",
         {"TAG: ID:XR06/PROTOCOLO(PROTOCOLO)" + NaoEncontrado}},
        {"no status reply",
         Proc.PathCTe,
         "",
         Pasta + "nao-existe.xml",
         {"TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO)" + NaoEncontrado}},
    };
    // The alerts are compared in order, so the document is expected to be looked for before the
    // key and the key before the reply.
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TProcCTe P;
        P.PathCTe = c.PathCTe;
        P.PathRetConsReciCTe = c.Recibo;
        P.PathRetConsSitCTe = c.Situacao;
        EXPECT_FALSE(P.GerarXML());
        EXPECT_EQ(Alertas(P), c.Alertas);
        EXPECT_EQ(P.Gerador.ArquivoFormatoXML, "");
    }

    // A later failing call leaves the earlier output as it was, and the next call starts without old alerts.
    ASSERT_TRUE(Proc.GerarXML());
    const std::string Anterior = Proc.Gerador.ArquivoFormatoXML;
    // A call fills XML_prot itself, so a second call on the same object would find it already
    // given. Clearing both texts sends the call back to the paths.
    Proc.XML_CTe.clear();
    Proc.XML_prot.clear();
    Proc.PathRetConsSitCTe = Pasta + "nao-existe.xml";
    EXPECT_FALSE(Proc.GerarXML());
    // The output is not emptied on failure. A caller who reuses the object has to check the result
    // first, or it may take the earlier file for the new one.
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Anterior);
    EXPECT_EQ(Alertas(Proc).size(), 1u);
}

// This test writes neither file. A single missing reply gives an alert and false, so the true
// result shows that no read was tried when both paths are set; the document itself is still loaded
// and its key taken.
TEST_F(ProcCTeArquivos, BothReplyPathsReadNeitherAndWriteNothing) {
    Proc.PathRetConsReciCTe = Pasta + "recibo.xml";
    Proc.PathRetConsSitCTe = Pasta + "situacao.xml";
    EXPECT_TRUE(Proc.GerarXML());
    EXPECT_EQ(Proc.chCTe, Chave57);
    EXPECT_EQ(Proc.XML_prot, "");
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");
}

}  // namespace

}  // namespace pcte_proc_cte_test
