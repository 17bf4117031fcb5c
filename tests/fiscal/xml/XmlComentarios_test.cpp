#include "fiscal/xml/XmlComentarios.h"

#include <gtest/gtest.h>

#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnLeitor.h"

namespace xml_comentarios_test {

TEST(XmlComentarios, TakesOutWhatIsNoContent) {
    struct Caso {
        const char* nome;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"nothing to take", "<a>Ação</a>", "<a>Ação</a>"},
        {"comment", "<a><!--<b>1</b>--><b>2</b></a>", "<a><b>2</b></a>"},
        {"comment inside a text", "<a>Aç<!-- x -->ão</a>", "<a>Ação</a>"},
        {"comment holding dashes and tags", "<a><!-- - <b>-</b> - --></a>", "<a></a>"},
        {"declaration and instruction", "<?xml version=\"1.0\"?><a><?p <b>1</b>?>x</a>", "<a>x</a>"},
        {"document type with internal subset",
         "<!DOCTYPE a [<!ENTITY e \"<b>1</b>\"><!-- ] > --><!ATTLIST a x CDATA '>'>]><a/>", "<a/>"},
        {"document type without subset", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "<a/>"},
        // CDATA is character data: what looks like markup inside it is escaped
        {"CDATA escaped", "<a><![CDATA[<!--x--><?y?>&amp;]]><!--z--></a>", "<a>&lt;!--x--&gt;&lt;?y?&gt;&amp;amp;</a>"},
        {"empty CDATA", "<a><![CDATA[]]></a>", "<a></a>"},
        // never closed: nothing after the start is read
        {"unterminated comment", "<a>1</a><!--<a>2</a>", "<a>1</a>"},
        {"unterminated instruction", "<a>1</a><?p <a>2</a>", "<a>1</a>"},
        {"unterminated CDATA", "<a><![CDATA[<b>1</b>", "<a>&lt;b&gt;1&lt;/b&gt;"},
        {"lone markers", "<a>1 < 2 <! <?", "<a>1 < 2 <! "},
        {"empty", "", ""},
        // end tags as the canonical form writes them: XML allows blanks (space, tab, CR, LF) before the ">"
        {"end tags with blanks", "<a><b>1</b ></a\t\r\n >", "<a><b>1</b></a>"},
        {"an end tag with blanks in CDATA", "<a><![CDATA[</b >]]></a >", "<a>&lt;/b &gt;</a>"},
        {"no end tag to write again", "<a>1</a x></ ></a", "<a>1</a x></ ></a"},
        // start tags as the canonical form writes them: one space before each attribute, double quotes, no blank
        // before the ">" or "/>"
        {"start tags with blanks", "<a\r\nb=\"1\"\t c = '2' \n><d\r\n>x</d></a>", "<a b=\"1\" c=\"2\"><d>x</d></a>"},
        {"empty elements", "<a><b/><c d='1' /></a>", "<a><b/><c d=\"1\"/></a>"},
        {"a value as XML reads it", "<a b='x\r\ny\tz&#49;&#9;&#10;&#13;&quot;\"&gt;>&apos;&#38;lt;' c=\"'\"/>",
         "<a b=\"x y z1&#x9;&#xA;&#xD;&quot;&quot;&gt;&gt;'&amp;lt;\" c=\"'\"/>"},
        {"a start tag in CDATA", "<a><![CDATA[<b c='1' >]]></a>", "<a>&lt;b c='1' &gt;</a>"},
        {"no start tag to write again", "<a b=1><c d='1><e f=\"", "<a b=1><c d='1><e f=\""},
        // line ends as XML reads them, and character references as the characters
        {"line ends", "<a>1\r\n2\r3\n\r\n</a>\r\n<![CDATA[4\r\n5\r]]>", "<a>1\n2\n3\n\n</a>\n4\n5\n"},
        {"references in a text", "<a>&#65;&#x42;&quot;&apos;&amp;&#38;&#60;&lt;&gt;&#13;&#9;&#;&x;&</a>",
         "<a>AB\"'&amp;&amp;&lt;&lt;&gt;&#xD;\t&#;&x;&</a>"},
        {"references with leading zeros",
         "<a b='&#x0000000000000041;&#000000000000000000009;'>&#00000000056;&#x00000000000000000000000000D;"
         "&#0000000000000000000038;&#00000000000001;</a>",
         "<a b=\"A&#x9;\">8&#xD;&amp;&#00000000000001;</a>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RetirarComentariosXML(c.texto), c.esperado);
        EXPECT_EQ(TextoCanonicoXML(c.texto), std::string(c.texto) == c.esperado);
        EXPECT_EQ(RetirarComentariosXML(c.esperado), c.esperado);
    }
    // A copy keeps the start tags, texts and line ends as written.
    EXPECT_FALSE(TemComentariosXML("<a\r\nb='1' >&#65;\r\n</a>"));
}

// A part of the text is found past comments and CDATA sections and copied with its sections as written.
TEST(XmlComentarios, CopiesKeepCdataAsWritten) {
    const std::string xml =
        "<?xml version=\"1.0\"?><r><![CDATA[<CTe xmlns=\"x\">falso</CTe>]]><!--c-->"
        "<CTe xmlns=\"x\"><q><![CDATA[a&b<c>]]></q></CTe></r>";
    const TXmlParaCopia copia = XmlParaCopia(xml);
    EXPECT_EQ(copia.Texto,
              "<r><![CDATA[<CTe xmlns=\"x\">falso</CTe>]]><CTe xmlns=\"x\"><q><![CDATA[a&b<c>]]></q></CTe></r>");
    EXPECT_EQ(copia.Busca, "<r><![CDATA[" + std::string(26, ' ') + "]]><CTe xmlns=\"x\"><q><![CDATA[" +
                               std::string(6, ' ') + "]]></q></CTe></r>");
    EXPECT_EQ(ElementoComNamespace(xml, "CTe"), "<CTe xmlns=\"x\"><q><![CDATA[a&b<c>]]></q></CTe>");
    EXPECT_EQ(XmlParaCopia("<a><![CDATA[<b>").Busca, "<a><![CDATA[   ");
    const TXmlParaCopia fins = XmlParaCopia("<a><b><![CDATA[</b >]]></b\n></a >");
    EXPECT_EQ(fins.Texto, "<a><b><![CDATA[</b >]]></b></a>");
    EXPECT_EQ(fins.Busca, "<a><b><![CDATA[" + std::string(5, ' ') + "]]></b></a>");
}

// Every search of the text readers looks past comments and instructions.
TEST(XmlComentarios, ReadersSearchContentOnly) {
    const std::string xml =
        "<?xml version=\"1.0\"?><r><!--<g><v>9</v></g>--><g x=\"1\"><!--<v>8</v>--><v>1</v>"
        "<?p <v>7</v>?></g><g><v>2</v></g></r>";
    TLeitor l;
    l.Arquivo = xml;
    EXPECT_EQ(l.rExtrai(1, "g"), "<g x=\"1\"><v>1</v></g>");
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "1");
    EXPECT_EQ(l.rExtrai(1, "g", "", 2), "<g><v>2</v></g>");

    l.Grupo = "<g><!--<v x=\"9\">9</v>--><v x=\"1\">1</v></g>";
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "1");
    EXPECT_EQ(l.rAtributo("x", "v").ToString(), "1");
    l.Grupo = "<g><w><![CDATA[<v>9</v>]]></w><v>1</v></g>";
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "1");
    EXPECT_EQ(l.rCampo(tcStr, "w").ToString(), "<v>9</v>");

    EXPECT_EQ(LerConteudoTag(xml, "g", true), "<g x=\"1\"><v>1</v></g>");
}

// An end tag with blanks before its ">" ends its element for every search of the readers: a value, a group, an
// item of a list.
TEST(XmlComentarios, ReadersFindEndTagsWithBlanks) {
    const std::string xml = "<r><g><v>1</v ></g\t><g><v>2</v\r\n></g\n ><h><v>3</v></h></r >";
    TLeitor l;
    l.Arquivo = xml;
    EXPECT_EQ(l.rExtrai(1, "g"), "<g><v>1</v></g>");
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "1");
    EXPECT_EQ(l.rExtrai(1, "g", "", 2), "<g><v>2</v></g>");
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "2");
    EXPECT_EQ(l.rExtrai(1, "g", "", 3), "");
    l.Grupo = "<g><v>4</v\t></g>";
    EXPECT_EQ(l.rCampo(tcStr, "v").ToString(), "4");

    EXPECT_EQ(LerConteudoTag(xml, "g", true), "<g><v>1</v></g>");
    EXPECT_EQ(LerConteudoTag(xml, "v"), "1");
    EXPECT_EQ(LerConteudoTag(xml, "r"), "<g><v>1</v></g><g><v>2</v></g><h><v>3</v></h>");
}

// A field, a group and an attribute read the same however XML allows their start tags to be written, a field read up
// to a stop tag holds no markup, the stop tag present or not, and an empty element's field is empty.
TEST(XmlComentarios, ReadersFindStartTagsHoweverWritten) {
    const std::string xml =
        "<r><g n='1'\r\n><rem><CNPJ >1</CNPJ><xNome\txmlns=\"x\">A\r\nB</xNome\n><end><xNome>C</xNome></end></rem>"
        "<dest><CNPJ\r\n>2</CNPJ><xNome\n/></dest></g><xNome>3</xNome></r>";
    for (const bool arquivo : {true, false}) {
        SCOPED_TRACE(arquivo ? "cut from the document" : "a group given");
        TLeitor l;
        l.Arquivo = arquivo ? xml : "";
        if (!arquivo) l.Grupo = xml;
        if (arquivo)
            EXPECT_EQ(l.rExtrai(1, "g"),
                      "<g n=\"1\"><rem><CNPJ>1</CNPJ><xNome xmlns=\"x\">A\nB</xNome><end>"
                      "<xNome>C</xNome></end></rem><dest><CNPJ>2</CNPJ><xNome/></dest></g>");
        EXPECT_EQ(l.rAtributo("n", "g").ToString(), "1");
        if (arquivo) l.rExtrai(2, "rem");
        EXPECT_EQ(l.rCampo(tcStr, "xNome", "end").ToString(), "A\nB");
        EXPECT_EQ(l.rCampo(tcStr, "xNome", "absent").ToString(), "A\nB");
        EXPECT_EQ(l.rCampo(tcStr, "CNPJ", "xNome").ToString(), "1");
        EXPECT_EQ(l.rCampo(tcStr, "xNome", "CNPJ").ToString(), "");
        if (arquivo) {
            l.rExtrai(2, "dest");
            EXPECT_EQ(l.rCampo(tcStr, "CNPJ", "absent").ToString(), "2");
            EXPECT_EQ(l.rCampoCNPJCPF("xNome"), "2");
            EXPECT_EQ(l.rCampo(tcStr, "xNome").ToString(), "");
        }
    }
}

}  // namespace xml_comentarios_test
