#include "fiscal/dfe/XmlExterno.h"

#include <gtest/gtest.h>
#include <libxml/parserInternals.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fiscal/dfe/XmlExterno_libxml2.h"

#include "FormasUTF16.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace xml_externo_test {

namespace {

std::string Falha(const std::string& xml) {
    try {
        VerificarXMLExterno(xml, "pacote");
    } catch (const EROZuException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(XmlExterno, AcceptsPlainDocuments) {
    const char* bons[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\">Ação &amp; &#233;<b><![CDATA[<c>]]></b></a>",
        "\xEF\xBB\xBF<a>com marca de ordem</a>",
    };
    for (const char* xml : bons) EXPECT_EQ(Falha(xml), "") << xml;
}

TEST(XmlExterno, RefusesDtdsAndBrokenText) {
    const std::string dtd = "pacote: declaração de tipo de documento (DTD) não é aceita";
    struct Caso {
        const char* xml;
        std::string mensagem;
    };
    const Caso casos[] = {
        // entity expansion and external entities need a DTD, which is refused before parsing
        {"<!DOCTYPE a [<!ENTITY x \"xx\"><!ENTITY y \"&x;&x;\">]><a>&y;</a>", dtd},
        {"<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>", dtd},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", dtd},
        // a reference that nothing declares is no character
        {"<a>&atilde;</a>", "pacote: XML mal formado (linha 1): Entity 'atilde' not defined"},
        {"<a><b></a>", "pacote: XML mal formado (linha 1): Opening and ending tag mismatch: b line 1 and a"},
        {"", "pacote: XML mal formado (linha 1): Document is empty"},
        {"texto", "pacote: XML mal formado (linha 1): Start tag expected, '<' not found"},
    };
    for (const auto& c : casos) EXPECT_EQ(Falha(c.xml), c.mensagem) << c.xml;
}

// Size, depth and text nodes are bounded; many small elements are no reason to refuse, and cost no tree.
TEST(XmlExterno, LimitsTheTextItsDepthAndItsTextNodes) {
    const std::string textoLongo = "<a>" + std::string(XML_MAX_TEXT_LENGTH + 1, 'x') + "</a>";
    std::string fundo;
    for (int i = 0; i < 300; ++i) fundo += "<a>";
    for (int i = 0; i < 300; ++i) fundo += "</a>";
    std::string elementos = "<r>";
    for (int i = 0; i < 2 * 1024 * 1024; ++i) elementos += "<a/>";
    elementos += "</r>";
    // One megabyte of attributes on one start tag, and the same one per element.
    std::string atributos, umPorElemento;
    size_t quantos = 0;
    for (; atributos.size() < 1024 * 1024; ++quantos) {
        const std::string atributo = " a" + std::to_string(quantos) + "=\"1\"";
        atributos += atributo;
        umPorElemento += "<b" + atributo + "/>";
    }

    struct Caso {
        const char* nome;
        std::string xml;
        size_t limite;
        std::string mensagem;  // exact, or the beginning when it ends with "..."
    } casos[] = {
        {"over its own limit", "<a>12345</a>", 11, "pacote: XML grande demais (12 bytes; o limite é 11)"},
        {"at its own limit", "<a>12345</a>", 12, ""},
        {"text node past the library's cap", textoLongo, TamanhoMaximoXMLExterno,
         "pacote: texto de um elemento passa de 10000000 caracteres"},
        {"text node at the cap in pieces",
         "<a>" + std::string(XML_MAX_TEXT_LENGTH / 2, 'x') + "&amp;" + std::string(XML_MAX_TEXT_LENGTH / 2, 'y') +
             "</a>",
         TamanhoMaximoXMLExterno, "pacote: texto de um elemento passa de 10000000 caracteres"},
        {"nesting past the library's depth", fundo, TamanhoMaximoXMLExterno,
         "pacote: elementos aninhados em mais de 256 níveis (linha 1)"},
        {"8 MB of tiny elements", elementos, TamanhoMaximoXMLExterno, ""},
        {"a start tag of more attributes than any layout uses", "<r><b" + atributos + "/></r>", TamanhoMaximoXMLExterno,
         "pacote: o elemento b traz " + std::to_string(quantos) + " atributos numa só marca, e o limite é 64"},
        {"the same attributes one per element", "<r>" + umPorElemento + "</r>", TamanhoMaximoXMLExterno, ""},
        {"64 attributes, namespace declarations among them",
         "<r xmlns=\"n\" xmlns:p=\"m\"" + atributos.substr(0, atributos.find(" a62=")) + "/>", TamanhoMaximoXMLExterno,
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string falha;
        try {
            VerificarXMLExterno(c.xml, "pacote", c.limite);
        } catch (const EROZuException& e) {
            falha = e.what();
        }
        if (c.mensagem.ends_with("..."))
            EXPECT_TRUE(falha.starts_with(c.mensagem.substr(0, c.mensagem.size() - 3))) << falha;
        else
            EXPECT_EQ(falha, c.mensagem);
    }
}

// The tree reader of the signing back-end refuses under the same rules, with the same reasons.
TEST(XmlExterno, SafeTreeReadRefusesWhatTheCheckRefuses) {
    const auto Recusa = [](const std::string& xml) {
        try {
            return LerXmlSeguro(xml, "pacote", TamanhoMaximoXMLExterno) ? std::string() : "(sem árvore)";
        } catch (const EROZuException& e) {
            return std::string(e.what());
        }
    };
    const std::string textoLongo = "<a>" + std::string(XML_MAX_TEXT_LENGTH + 1, 'x') + "</a>";
    const std::string cdataLongo = "<a><![CDATA[" + std::string(XML_MAX_TEXT_LENGTH + 1, 'x') + "]]></a>";
    std::string atributos = "<a";
    for (int i = 0; i < 65; ++i) atributos += " a" + std::to_string(i) + "=\"\"";
    for (const std::string& xml : {textoLongo, cdataLongo, std::string("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"),
                                   std::string("<a><b></a>"), atributos + "/>"}) {
        SCOPED_TRACE(xml.substr(0, 40));
        EXPECT_EQ(Recusa(xml), Falha(xml));
        EXPECT_NE(Recusa(xml), "");
    }
    const DocPtr documento = LerXmlSeguro("<a>" + std::string(1000, 'x') + "<b>Ação</b></a>", "pacote", 2000);
    ASSERT_TRUE(documento);
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(documento.get())->name), "a");
}

// Each thread reuses its parser: a read after a refused or broken one starts clean.
TEST(XmlExterno, ReadsOnOneThreadDoNotAffectEachOther) {
    EXPECT_NE(Falha("<a>" + std::string(XML_MAX_TEXT_LENGTH + 1, 'x') + "</a>"), "");
    EXPECT_NE(Falha("<a><b></a>"), "");
    const DocPtr documento = LerXmlSeguro("<a><b>Ação</b></a>", "pacote", TamanhoMaximoXMLExterno);
    ASSERT_TRUE(documento);
    const XmlCharPtr texto(xmlNodeGetContent(xmlDocGetRootElement(documento.get())));
    EXPECT_STREQ(reinterpret_cast<const char*>(texto.get()), "Ação");
    EXPECT_NE(Falha("<!DOCTYPE a><a/>"), "");
    EXPECT_NE(Falha("<a><b></a>"), "");
    EXPECT_EQ(Falha("<a><b/></a>"), "");
}

// The readers' entry: the same refusals, and a text without what no signature covers. A text that is merely
// broken goes on to the readers, which read what it holds (a list hands them the pieces of a file it splits).
TEST(XmlExterno, ReadersGetTheElementsOnly) {
    EXPECT_EQ(ConteudoXMLExterno("<?xml version=\"1.0\"?><a><!--<b>9</b>--><?p <b>8</b>?><b>1</b></a>", "pacote"),
              "<a><b>1</b></a>");
    EXPECT_EQ(MensagemDe<EROZuException>([] { ConteudoXMLExterno("<!DOCTYPE a><a/>", "NF-e"); }),
              "NF-e: declaração de tipo de documento (DTD) não é aceita");
    EXPECT_EQ(MensagemDe<EROZuException>([] { ConteudoXMLExterno("<a>12345</a>", "NF-e", 11); }),
              "NF-e: XML grande demais (12 bytes; o limite é 11)");
    EXPECT_EQ(ConteudoXMLExterno("<lote><!--x--><a>1</a>", "NF-e"), "<lote><a>1</a>");
}

// The readers find a layout's elements by their plain names: one of a layout's namespace, or of a prefix that names
// none, written with a prefix is refused naming it, by the check and by the readers' entry, in a broken text too.
// The signature's elements, the web services' wrappers and other namespaces keep their prefixes.
TEST(XmlExterno, RefusesLayoutElementsWrittenWithAPrefix) {
    const std::string cte = "http://www.portalfiscal.inf.br/cte", nfe = "http://www.portalfiscal.inf.br/nfe";
    const struct {
        const char* nome;
        std::string xml;
        std::string prefixado;  // "" when accepted
    } casos[] = {
        {"a group", "<CTe xmlns=\"" + cte + "\"><c:infCte xmlns:c=\"" + cte + "\"/></CTe>", "c:infCte"},
        {"the document element", "<c:CTe xmlns:c=\"" + cte + "\"><infCte/></c:CTe>", "c:CTe"},
        {"a value, the prefix declared above it",
         "<NFe xmlns=\"" + nfe + "\" xmlns:n=\"" + nfe + "\"><total><n:vNF>1.00</n:vNF></total></NFe>", "n:vNF"},
        {"a prefix that names no namespace", "<CTe><x:vTPrest>1</x:vTPrest></CTe>", "x:vTPrest"},
        {"in a broken text", "<lote><m:MDFe xmlns:m=\"http://www.portalfiscal.inf.br/mdfe\"><ide>", "m:MDFe"},
        {"the signature's elements",
         "<NFe xmlns=\"" + nfe +
             "\"><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo/>"
             "</ds:Signature></NFe>",
         ""},
        {"a web service's wrapper",
         "<ns2:cteRecepcaoLoteResult xmlns:ns2=\"" + cte + "/wsdl/CteRecepcao\"><retEnviCte xmlns=\"" + cte +
             "\"/></ns2:cteRecepcaoLoteResult>",
         ""},
        {"another namespace", "<a xmlns:x=\"urn:x\"><x:b/></a>", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string recusa =
            c.prefixado.empty() ? "(sem exceção)"
                                : "pacote: o elemento " + c.prefixado +
                                      " está escrito com prefixo de namespace, e os leiautes exigem os elementos sem "
                                      "prefixo";
        EXPECT_EQ(MensagemDe<EROZuException>([&] { ConteudoXMLExterno(c.xml, "pacote"); }), recusa);
        EXPECT_EQ(Falha(c.xml), c.prefixado.empty() ? "" : recusa);
    }
}

// UTF-16 is refused by name in every form, by every check of outside text, before any parser sees it; a file is read
// as its bytes, so that no conversion hides the form, and loses only a UTF-8 byte-order mark.
TEST(XmlExterno, RefusesUtf16InEveryForm) {
    const std::string recusa = "pacote: o documento está em UTF-16, e os leiautes exigem UTF-8";
    auto formas = FormasUTF16("<a>Ação</a>");
    formas.push_back({"a UTF-8 mark before a declaration naming UTF-16",
                      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?><a/>"});
    const std::string arquivo = PastaTemporariaTeste() + "/pacote.xml";
    for (const auto& [forma, xml] : formas) {
        SCOPED_TRACE(forma);
        EXPECT_EQ(Falha(xml), recusa);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { ConteudoXMLExterno(xml, "pacote"); }), recusa);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { VerificarTextoExterno(xml, "pacote"); }), recusa);
        GravarArquivoAtomico(arquivo, xml);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { LerArquivoXMLExterno(arquivo); }),
                  arquivo + ": o documento está em UTF-16, e os leiautes exigem UTF-8");
    }
    GravarArquivoAtomico(arquivo, "\xEF\xBB\xBF<a>Ação</a>");
    EXPECT_EQ(LerArquivoXMLExterno(arquivo), "<a>Ação</a>");
}

// An outside XML file is read only when it is a regular file: a pipe with no writer, a link to a device that never
// ends and a device are refused at once naming the file, before anything is read. A file at the size limit is read
// whole, one a byte past it refused by its size.
TEST(XmlExterno, AFileThatIsNoRegularFileIsRefusedAtOnceNamingIt) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string fifo = pasta + "/fifo.xml", zero = pasta + "/zero.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& arquivo : {fifo, zero, std::string("/dev/null")}) {
        SCOPED_TRACE(arquivo);
        EXPECT_EQ(MensagemDe<EROZuException>([&] { LerArquivoXMLExterno(arquivo); }),
                  arquivo + ": não é um arquivo comum, e um documento XML só é lido de um arquivo");
    }

    const std::string limite = pasta + "/limite.xml";
    GravarArquivoAtomico(limite, "<a/>");
    std::filesystem::resize_file(limite, TamanhoMaximoXMLExterno);
    EXPECT_EQ(LerArquivoXMLExterno(limite).size(), TamanhoMaximoXMLExterno);
    std::filesystem::resize_file(limite, TamanhoMaximoXMLExterno + 1);
    EXPECT_EQ(MensagemDe<EROZuException>([&] { LerArquivoXMLExterno(limite); }),
              limite + ": arquivo grande demais (" + std::to_string(TamanhoMaximoXMLExterno + 1) +
                  " bytes; o limite é " + std::to_string(TamanhoMaximoXMLExterno) + ")");
}

}  // namespace xml_externo_test
