#include "fiscal/dfe/XmlExterno.h"

#include <gtest/gtest.h>

#include "platform/rtl/Excecoes.h"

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
