/*
 * Holds the text-level XML helpers, and the gzip, Base64 and SHA-1 helpers beside them, to exact
 * results. Most tests walk a table of inputs and expected outputs, so a new rule usually means a
 * new row. No state is shared between tests, so they can run in any order. Accented literals stand
 * for UTF-8 text, while escapes such as \xE7 put in single code page bytes that are not valid
 * UTF-8. Much of the ground covered is malformed input: what is left as written, what gives an
 * empty result and what throws.
 */
#include <gtest/gtest.h>

#include "fiscal/xml/PecasDocumentos.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

#include <zlib.h>

namespace xml_helpers_test {

// Decoding is one pass, so "&amp;amp;" gives "&amp;" and not "&". A numeric reference to a code
// that is no character loses its marks and keeps its digits: "&#0;" gives "0" and "&#x1F;" gives
// "1F". An unknown name such as "&nada;" stays whole, and so does a reference whose significant
// digits run on too long.
TEST(XmlEntidades, TratarEntidadesXML) {
    struct Caso {
        std::string texto;
        // Tells the function to read the bytes as UTF-8. The expected text is UTF-8 either way, so
        // "A\xE7\xE3o" gives the same result in both modes.
        bool utf8;
        const char* esperado;
    } casos[] = {
        {"A &amp;amp; B", true, "A &amp; B"},
        {"&lt;a&gt; &quot;b&quot; &#39;c&#39; &apos;d&apos;", true, "<a> \"b\" 'c' 'd'"},
        {"A&ccedil;&atilde;o &Eacute; &#231;&#xE7; n&ordm;", true, "Ação É çç nº"},
        {"[&#0;][&#55296;][&#1114112;][&#x;][&nada;][& solto]", true, "[0][55296][1114112][][&nada;][& solto]"},
        {"A\xE7\xE3o", false, "Ação"},
        {"A\xE7\xE3o", true, "Ação"},  // not UTF-8: taken as the code page
        {"Ação", true, "Ação"},
        {"&#65536;&#x10FFFF;x&amp;&#x41;", true, "\U00010000\U0010FFFFx&A"},  // decoded in place, never longer
        // leading zeros, as many as written; the significant digits still end close by
        {"[&#00000000056;][&#x00000000041;][&#X0000000000000000000000e7;]", true, "[8][A][ç]"},
        {"[&#00000000001114111;][&#x000000000110000;][&#0000000000;]", true,
         "[\U0010FFFF][000000000110000][0000000000]"},
        {"[&#0000000000012345678901234;][&#x00ZZ;]", true, "[&#0000000000012345678901234;][00ZZ]"},
        // codes XML admits as no character
        {"[&#1;][&#x1F;][&#x0000000000FFFE;][&#65535;][&#9;&#xA;&#13;]", true,
         "[1][1F][0000000000FFFE][65535][\t\n\r]"},
    };
    for (const auto& c : casos) EXPECT_EQ(TratarEntidadesXML(c.texto, true, c.utf8), c.esperado) << c.texto;
    // With the second argument false nothing is decoded, and the entity comes back as it went in.
    EXPECT_EQ(TratarEntidadesXML("a &amp; b", false), "a &amp; b");
}

// The reader's decoding takes every reference XML defines, each once.
TEST(XmlEntidades, DecodificarTextoXML) {
    // HTML names such as "&eacute;" stay as written here, whereas TratarEntidadesXML decodes
    // "&ccedil;". In the last row the blanks around the CDATA section are dropped, and the
    // reference inside it stays literal because a section holds plain characters.
    const std::pair<const char*, const char*> casos[] = {
        {"Andr&#233; &#xE9; &apos;x&apos; &quot;&lt;&gt;&amp;", "André é 'x' \"<>&"},
        {"&amp;#233; &amp;apos;", "&#233; &apos;"},
        {"&eacute; &#;", "&eacute; &#;"},
        {"  <![CDATA[&#233;]]>  ", "&#233;"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(DecodificarTextoXML(texto), esperado) << texto;
}

// XML puts no bound on a reference's leading zeros: a reference of a megabyte reads as its character, and a text of
// zeros that no ";" ends stays as written.
TEST(XmlEntidades, ReferencesOfAnyLength) {
    const std::string zeros(1'000'000, '0');
    // Decimal 56 is "8" and hexadecimal 41 is "A", so two million zeros must change neither value.
    EXPECT_EQ(DecodificarTextoXML("&#" + zeros + "56;&#x" + zeros + "41;"), "8A");
    std::string semFim;
    // Each round adds four "&" and no ";" occurs anywhere in the text. A decoder that looked for
    // the ";" up to the end of the text would cross some sixteen million characters again for each
    // of the 32 "&".
    for (int i = 0; i < 8; ++i) semFim += "&#" + zeros + "&#x" + zeros + "&&";
    EXPECT_EQ(DecodificarTextoXML(semFim), semFim);
    EXPECT_EQ(TratarEntidadesXML(semFim), semFim);
}

// In each row GarantirXMLUTF8 puts the declaration in front exactly where XMLDeclaraUTF8 answers
// false, the empty text included. Single quotes and a lower case "utf-8" count as declaring it.
TEST(XmlDeclaracao, DeclarationHandling) {
    // Kept as a std::string so that + joins it to the literals in the table.
    const std::string decl = DeclaracaoXMLUTF8;
    struct Caso {
        std::string xml;
        bool declara;
        // Result of GarantirXMLUTF8, which also converts code page bytes: "A\xE7\xE3o" comes out
        // as "Ação".
        std::string garantido;
        // Result of RetirarDeclaracaoXML, which only cuts: the code page bytes of the fifth row
        // come back untouched.
        std::string semDeclaracao;
    } casos[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ação</a>", true,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ação</a>", "<a>Ação</a>"},
        {"<?xml version='1.0' encoding='utf-8'?><a/>", true, "<?xml version='1.0' encoding='utf-8'?><a/>", "<a/>"},
        {"<a>Ação</a>", false, decl + "<a>Ação</a>", "<a>Ação</a>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", false,
         decl + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "<a/>"},
        {"<a>A\xE7\xE3o</a>", false, decl + "<a>Ação</a>", "<a>A\xE7\xE3o</a>"},
        // "encoding" beyond the first 50 characters does not count
        {"<?xml version=\"1.0\"                                  encoding=\"UTF-8\"?><a/>", false,
         decl + "<?xml version=\"1.0\"                                  encoding=\"UTF-8\"?><a/>", "<a/>"},
        {"", false, decl, ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(XMLDeclaraUTF8(c.xml), c.declara) << c.xml;
        EXPECT_EQ(GarantirXMLUTF8(c.xml), c.garantido) << c.xml;
        EXPECT_EQ(RetirarDeclaracaoXML(c.xml), c.semDeclaracao) << c.xml;
    }
    // The second argument chooses between the first "<?...?>" alone and all of them, wherever they
    // stand. The name after "<?" does not matter, and one that never closes is left in the text.
    EXPECT_EQ(RetirarDeclaracaoXML("<?a?><?b?><c/>", false), "<?b?><c/>");
    EXPECT_EQ(RetirarDeclaracaoXML("<?a?><x/><?b?><c/>", true), "<x/><c/>");
    EXPECT_EQ(RetirarDeclaracaoXML("<?a <c/>", true), "<?a <c/>");
    // The declaration is taken off only if it names UTF-8; the one without an encoding, two checks
    // below, stays. Bytes that are not UTF-8 in spite of the declaration are read as the code
    // page.
    EXPECT_EQ(DecodificarXMLUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ação</a>"), "<a>Ação</a>");
    EXPECT_EQ(DecodificarXMLUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>A\xE7\xE3o</a>"), "<a>Ação</a>");
    EXPECT_EQ(DecodificarXMLUTF8("<?xml version=\"1.0\"?><a/>"), "<?xml version=\"1.0\"?><a/>");
    // Text that is UTF-8 already must not be encoded a second time, which would turn each accented
    // letter into two.
    EXPECT_EQ(CodificarUTF8("Ação"), "Ação");
}

// Names match whole, so "cSta" does not find cStat, and an empty name finds nothing. A missing
// element and an unclosed one both read as an empty text, not as an error.
TEST(XmlTags, LerConteudoTag) {
    const std::string soap =
        "<soap:Envelope xmlns:soap=\"s\"><soap:Body><cteRetorno xmlns=\"c\"><retConsStatServCte versao=\"3.00\">"
        "<cStat>107</cStat></retConsStatServCte></cteRetorno></soap:Body></soap:Envelope>";
    struct Caso {
        const char* tag;
        // The first flag returns the element with its own tags instead of only its content. The
        // second lets a name match behind a prefix, as "body" does for soap:Body. The third
        // ignores case: with it "CSTAT" gives 107, without it nothing.
        bool inteiro, prefixo, caixa;
        const char* esperado;
    } casos[] = {
        {"cStat", false, true, true, "107"},
        {"CSTAT", false, true, true, "107"},
        {"CSTAT", false, true, false, ""},
        {"Body", false, false, true, ""},
        {"retConsStatServCte", true, true, true,
         "<retConsStatServCte versao=\"3.00\"><cStat>107</cStat></retConsStatServCte>"},
        {"body", false, true, true,
         "<cteRetorno xmlns=\"c\"><retConsStatServCte "
         "versao=\"3.00\"><cStat>107</cStat></retConsStatServCte></cteRetorno>"},
        {"cSta", false, true, true, ""},
        {"", false, true, true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LerConteudoTag(soap, c.tag, c.inteiro, c.prefixo, c.caixa), c.esperado) << c.tag;
    // Where the element lies, for a large text: the same element, empty where LerConteudoTag reads another text.
    for (const char* tag : {"retConsStatServCte", "cStat", "Envelope", "soap:Body", "x"}) {
        // The view points into soap, so it is valid only while that string lives unchanged.
        const std::string_view lugar = ElementoNoLugar(soap, tag);
        // The comparison turns prefix and case matching off, as ElementoNoLugar has neither:
        // "Envelope" finds nothing, while "soap:Body" matches as a whole name.
        EXPECT_EQ(lugar, LerConteudoTag(soap, tag, true, false, false)) << tag;
        // An empty view need not point into the text, so its address is checked only when
        // something was found.
        if (!lugar.empty()) {
            EXPECT_TRUE(lugar.data() >= soap.data() && lugar.data() < soap.data() + soap.size());
        }
    }
    // The comment stands before the element and not inside it, yet the result is empty.
    EXPECT_EQ(ElementoNoLugar("<a><!-- x --><b>1</b></a>", "b"), "");
    EXPECT_EQ(LerConteudoTag("<a><b>sem fim", "b"), "");
    // An empty element does not end the search: the later b, which has content, is the one read.
    EXPECT_EQ(LerConteudoTag("<a><b/><b>x</b>", "b"), "x");
    // The order of the list decides, not the order in the text. retEvento is absent, so cStat is
    // read, although cteRetorno opens earlier.
    EXPECT_EQ(LerConteudoPrimeiraTag({"retEvento", "cStat", "cteRetorno"}, soap), "107");
    EXPECT_EQ(LerConteudoPrimeiraTag({"x", "y"}, soap), "");
    // Content of blanks alone counts as none and the next name is tried; the text found is
    // trimmed.
    EXPECT_EQ(LerConteudoPrimeiraTag({"a", "b"}, "<a>  </a><b> Ação </b>"), "Ação");
}

TEST(Compactacao, GZipFrameAndRoundTrip) {
    // The last input holds a zero byte, so its length is given; without it the string would be
    // empty. It shows that data is not cut at a zero.
    const std::string casos[] = {"", "Ação", std::string(100000, 'x'), std::string("\0\1\2\xFF", 4)};
    for (const auto& dados : casos) {
        std::string gz = CompactarGZip(dados);
        // A gzip frame has ten bytes of header and eight of trailer, even for empty data. This
        // must be an ASSERT, since the substr calls below rely on that size.
        ASSERT_GE(gz.size(), 18u);
        // The header is fixed, so equal input does not differ by a time stamp. The length 10 is
        // needed because the literal would otherwise end at its first zero, after three bytes.
        EXPECT_EQ(gz.substr(0, 10), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10));
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(dados.data()), static_cast<uInt>(dados.size()));
        // The trailer is built independently of the helper: the CRC-32 of the uncompressed data,
        // then its length, each as four bytes with the lowest first. For 100000 bytes, hexadecimal
        // 186A0, the length part is A0 86 01 00.
        std::string rodape;
        for (uLong v : {crc, static_cast<uLong>(dados.size())})
            for (int i = 0; i < 4; ++i) rodape += static_cast<char>((v >> (8 * i)) & 0xFF);
        EXPECT_EQ(gz.substr(gz.size() - 8), rodape);
        EXPECT_EQ(DescompactarGZip(gz), dados);
    }
}

// One function takes both the gzip and the zlib frame and finds out by itself which it was given.
TEST(Compactacao, InflateRecognisesFormatsAndRefusesBadData) {
    const std::string texto = "<resCTe>Ação</resCTe>";
    // zlib frame
    uLongf tamanho = compressBound(texto.size());
    std::string zlib(tamanho, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlib.data()), &tamanho, reinterpret_cast<const Bytef*>(texto.data()),
                       texto.size()),
              Z_OK);
    // compressBound gave only an upper bound and compress has put the real size in tamanho.
    // Without the cut, unused zero bytes would follow the frame.
    zlib.resize(tamanho);
    EXPECT_EQ(DescompactarGZip(zlib), texto);

    const std::string gz = CompactarGZip(std::string(5000, 'a'));
    // The second argument limits the decompressed size and is inclusive: 5000 bytes fit a limit of
    // 5000 and throw at 4999.
    EXPECT_THROW(DescompactarGZip(gz, 4999), EROZuException);
    EXPECT_EQ(DescompactarGZip(gz, 5000).size(), 5000u);
    // Half a frame throws instead of returning the part that could be read.
    EXPECT_THROW(DescompactarGZip(gz.substr(0, gz.size() / 2)), EROZuException);
    EXPECT_THROW(DescompactarGZip("isto nao e gzip"), EROZuException);
    // No bytes at all is not a frame, unlike the compressed form of an empty text, which
    // decompresses to an empty text.
    EXPECT_THROW(DescompactarGZip(""), EROZuException);
}

// Example of the padding: the bytes 00 FF are 16 bits, cut into groups of six as 0, 15 and 60 with
// two zero bits filled in. These are "A", "P" and "8", and one "=" completes the four characters.
TEST(Codificacao, Base64AndSha1) {
    struct Caso {
        std::string dados;
        const char* base64;
    } casos[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"Ação", "QcOnw6Nv"},
        {std::string("\0\xFF", 2), "AP8="},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CodificarBase64(c.dados), c.base64) << c.base64;
        EXPECT_EQ(DecodificarBase64(c.base64), c.dados) << c.base64;
    }
    // Line breaks inside the text are skipped.
    EXPECT_EQ(DecodificarBase64("Zm9v\r\nYmFy"), "foobar");
    // Padding is required, stands only at the end and ends the data. Characters outside the
    // alphabet are refused, not skipped.
    for (const char* ruim : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "====", "não"}) {
        EXPECT_THROW(DecodificarBase64(ruim), EROZuException) << ruim;
        // The mark "x" shows that a failed attempt leaves the output argument as it was.
        std::string dados = "x";
        EXPECT_FALSE(TentarDecodificarBase64(ruim, dados)) << ruim;
        EXPECT_EQ(dados, "x") << ruim;
    }
    // SHA1Texto returns the 20 raw bytes, not a printable text; TextoParaHex writes them as 40
    // upper case digits.
    EXPECT_EQ(TextoParaHex(SHA1Texto("abc")), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(SHA1Texto("").size(), 20u);
}

// The start tag must declare a default namespace with xmlns, at any place among its attributes;
// "xmlns:c" does not count. Comments are gone from the returned element, so "1<!--x-->" reads as
// "1", and an empty result stands for not found.
TEST(XmlTags, ElementoComNamespace) {
    struct Caso {
        const char* caso;
        const char* nome;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"namespace first", "CTe", "<?xml version=\"1.0\"?><CTe xmlns=\"n\"><a/></CTe>", "<CTe xmlns=\"n\"><a/></CTe>"},
        {"namespace after another attribute", "CTeOS", "<p><CTeOS versao=\"3.00\" xmlns=\"n\">Ação</CTeOS></p>",
         "<CTeOS versao=\"3.00\" xmlns=\"n\">Ação</CTeOS>"},
        {"longer name of the same start", "CTe", "<CTeOS xmlns=\"n\"/><CTe xmlns=\"n\">1</CTe>",
         "<CTe xmlns=\"n\">1</CTe>"},
        {"commented copy before", "CTe", "<!--<CTe xmlns=\"n\">0</CTe>--><CTe xmlns=\"n\">1<!--x--></CTe>",
         "<CTe xmlns=\"n\">1</CTe>"},
        {"no namespace declared", "CTe", "<CTe versao=\"3.00\"><a/></CTe>", ""},
        {"a prefix declared only", "CTe", "<CTe xmlns:c=\"n\"><a/></CTe>", ""},
        {"never closed", "CTe", "<CTe xmlns=\"n\"><a/>", ""},
        {"absent", "CTe", "<NFe xmlns=\"n\"/>", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(ElementoComNamespace(c.texto, c.nome), c.esperado) << c.caso;
}

// A text holding a second element of those its layout allows once is refused, naming the element; only markup
// counts.
TEST(XmlTags, RecusarElementosRepetidos) {
    static constexpr const char* Unicos[] = {"MDFe", "infMDFe", "emit"};
    // Holds each name of the list once, plus emitente, which begins like emit and must not be
    // taken for it.
    const std::string manifesto = "<MDFe><infMDFe Id=\"1\"><emit/><emitente/></infMDFe></MDFe>";
    EXPECT_NO_THROW(RecusarElementosRepetidos(manifesto, Unicos));
    EXPECT_NO_THROW(RecusarElementosRepetidos("<r>&lt;infMDFe&gt;" + manifesto + "</r>", Unicos));
    EXPECT_NO_THROW(RecusarElementosRepetidos(manifesto + "<emit", Unicos));  // a name the text ends in is no tag
    // The name has to be whole, unprefixed and properly ended: "<emit=1>", "<emitx/>" and
    // "<x:emit/>" are not further emit elements.
    EXPECT_NO_THROW(RecusarElementosRepetidos(manifesto + "<emit=1><emitx/><x:emit/>", Unicos));
    const std::pair<std::string, const char*> casos[] = {
        {"<r><infMDFe Id=\"9\"/>" + manifesto + "</r>", "mais de um elemento infMDFe no arquivo"},
        {"<r><MDFe/>" + manifesto + "</r>", "mais de um elemento MDFe no arquivo"},
        {"<MDFe><infMDFe><emit/><emit>FALSO</emit></infMDFe></MDFe>", "mais de um elemento emit no arquivo"},
        {"<r><emit\t/><<emit\n>" + manifesto + "</r>", "mais de um elemento emit no arquivo"},
        // several repeated: the first of the list is named
        {"<r><emit/><MDFe/>" + manifesto + "</r>", "mais de um elemento MDFe no arquivo"},
    };
    for (const auto& [texto, mensagem] : casos) {
        // Caught by hand because the message is compared too, and ADD_FAILURE reports a text that
        // was accepted.
        try {
            RecusarElementosRepetidos(texto, Unicos);
            ADD_FAILURE() << texto;
        } catch (const EROZuException& e) {
            EXPECT_EQ(std::string(e.what()), mensagem) << texto;
        }
    }
}

// The splitter cuts documents found as markup only: one in a comment, a processing instruction or a CDATA section
// before the real one is no piece, and the document of a piece starts at the real one.
TEST(PecasDocumentos, OnlyMarkupIsADocument) {
    // Each entry gives the name of a document and then the names of the wrappers that may enclose
    // it.
    static constexpr TTipoDocumentoXML Tipos[] = {{"NFe", {"nfeProc", "procNFe"}}};
    const std::string real = "<NFe xmlns=\"n\"><nNF>1</nNF></NFe>";
    // Each holds a complete document with the number 999, so a cut made at the wrong place shows
    // in the comparison.
    const std::string escondidos[] = {"<!--<NFe><nNF>999</nNF></NFe>-->", "<?p <NFe><nNF>999</nNF></NFe>?>",
                                      "<![CDATA[<NFe><nNF>999</nNF></NFe>]]>"};
    for (const std::string& escondido : escondidos) {
        SCOPED_TRACE(escondido);
        const std::vector<std::string> pecas = PecasDocumentos(escondido + real, Tipos);
        // Has to stop the test on failure, because pecas[0] is read next.
        ASSERT_EQ(pecas.size(), 1u);
        // The piece may begin with the hidden text; InicioDocumento gives the offset of the
        // document within it.
        EXPECT_EQ(pecas[0].substr(InicioDocumento(pecas[0], Tipos)), real);
        EXPECT_EQ(PecasDocumentos(real + escondido + real, Tipos).size(), 2u);
    }
}

// A document or its processed wrapper closed by an end tag with blanks before its ">" is a piece all the same.
TEST(PecasDocumentos, EndTagsWithBlanksCloseTheirPieces) {
    static constexpr TTipoDocumentoXML Tipos[] = {{"NFe", {"nfeProc", "procNFe"}}};
    const std::string documento = "<NFe xmlns=\"n\"><nNF>1</nNF></NFe\r\n>";
    const std::string processado = "<nfeProc>" + documento + "<protNFe/></nfeProc >";
    // Pieces are cut as written: the line break inside the end tag is kept, and the space between
    // the two documents belongs to neither.
    EXPECT_EQ(PecasDocumentos(documento + " " + documento, Tipos), (std::vector<std::string>{documento, documento}));
    // A wrapper and the document inside it make one piece, not two. The document after the wrapper
    // is a piece of its own.
    EXPECT_EQ(PecasDocumentos(processado + documento, Tipos), (std::vector<std::string>{processado, documento}));
}

// An end tag is "</", the name, the blanks XML allows and ">": a longer name or another character is none.
TEST(XmlElementos, FechamentoDoElemento) {
    const struct {
        const char* texto;
        // Offsets of the "<" and of the position just past the ">". In "<a>1</a>" the end tag
        // takes up positions 4 to 7, hence 4 and 8. Both are npos when there is no end tag.
        size_t inicio, fim;
    } casos[] = {
        {"<a>1</a>", 4, 8},
        {"<a>1</a \t\r\n>", 4, 12},
        {"<a>1</ab></a>", 9, 13},
        {"<a>1</a x></a >", 10, 15},
        {"<a>1</a", std::string::npos, std::string::npos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const TFechamentoXml f = FechamentoDoElemento(c.texto, "a");
        EXPECT_EQ(f.Inicio, c.inicio);
        EXPECT_EQ(f.Fim, c.fim);
    }
    // The third argument is where the search begins: from 1, the end tag at 0 is passed over and
    // the one at 4 is found.
    EXPECT_EQ(FechamentoDoElemento("</a></a >", "a", 1).Inicio, 4u);
}

// What the element at a position inherits of the xml namespace and of the namespace declarations: the nearest
// occurrence of each attribute among the elements still open there, none it carries itself, nothing from closed or
// empty elements.
TEST(XmlElementos, AtributosHerdados) {
    const struct {
        const char* caso;
        std::string texto;
        // Attributes keep their quotes and inner blanks, each with one space in front, those of
        // the nearest element first. The result can thus follow a tag name directly.
        std::string esperado;
    } casos[] = {
        {"none", "<r a=\"1\"><NFe/></r>", ""},
        {"from the root", "<r xml:space=\"preserve\" v=\"1\"><NFe/></r>", " xml:space=\"preserve\""},
        {"the nearest, in single quotes", "<r xml:lang='pt'><p xml:lang=\"en\" xml:space='default'><NFe/></p></r>",
         " xml:lang=\"en\" xml:space='default'"},
        {"not those the element carries", "<r xml:space=\"preserve\"><NFe xml:space=\"default\"/></r>", ""},
        {"not from closed or empty elements", "<r><s xml:space=\"preserve\"></s ><t xml:lang=\"pt\"/><NFe/></r>", ""},
        {"across lines", "<r\nxml:space\n=\n\"preserve\"\n>\n<NFe/></r>", " xml:space\n=\n\"preserve\""},
        {"namespaces declared around it", "<r xmlns=\"urn:r\" xmlns:p='urn:x'><s xmlns:xsi=\"urn:i\"><NFe/></s></r>",
         " xmlns:xsi=\"urn:i\" xmlns=\"urn:r\" xmlns:p='urn:x'"},
        {"the nearest declaration of a prefix", "<r xmlns:p=\"urn:x\"><s xmlns:p=\"urn:y\"><NFe/></s></r>",
         " xmlns:p=\"urn:y\""},
        {"not the declarations the element makes", "<r xmlns=\"urn:r\" xmlns:p=\"urn:x\"><NFe xmlns=\"urn:n\"/></r>",
         " xmlns:p=\"urn:x\""},
        {"not a name that only begins alike", "<r xmlnsx=\"1\" xmlx:a=\"2\"><NFe/></r>", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The position handed over is that of the "<" of the element's own start tag.
        EXPECT_EQ(AtributosHerdados(c.texto, c.texto.find("<NFe")), c.esperado);
    }
}

// The first start tag of more attributes than the limit, namespace declarations counted; an "=" inside a quoted
// value, a comment, an instruction or a CDATA section counts for nothing. Or the first name past the limit of
// distinct names: elements and attributes as written (a prefixed name is one, an end tag adds none) and namespaces
// declared; the limits are 3 attributes and 8 names.
TEST(XmlElementos, MarcacaoDemais) {
    // A namespace declaration adds two names, the attribute and the namespace. In "namespaces
    // declared" r, xmlns, x, s, xmlns:p, y, p:s and t make eight, so u is the ninth.
    const struct {
        const char* caso;
        std::string texto;
        std::string nome;
        // Number of attributes of the tag over the limit, or 0 when the limit of names was passed.
        // A tag that passes both is reported for its attributes, with all of them counted: 9 in
        // the row of r.
        size_t atributos;
    } casos[] = {
        {"at the limit", "<r a=\"1\" b='2' xmlns:p=\"x\"><s c=\"1\"/></r>", "", 0},
        {"over it", "<r a=\"1\"><s a=\"1\" b=\"2\" xmlns=\"x\" c=\"3\"/></r>", "s", 4},
        {"the first of two", "<r><p:s a=\"1\" b=\"2\" c=\"3\" d=\"4\"></p:s><t a=\"\" b=\"\" c=\"\" d=\"\"/></r>",
         "p:s", 4},
        {"signs in values", "<r a=\"=\" b='==='>=</r>", "", 0},
        {"outside markup",
         "<r><!-- <s a=\"\" b=\"\" c=\"\" d=\"\"/> --><![CDATA[<s a= b= c= d=>]]><?p a= b= c= d=?></r>", "", 0},
        {"eight names, repeated", "<r a=\"1\"><s b='1' a=\"2\"/><t c=\"1\"/><s b=\"\"/><u d=\"\"/></r>", "", 0},
        {"a ninth name", "<r a=\"1\"><s b='1'/><t c=\"1\"/><u d=\"\"/><v/></r>", "v", 0},
        {"blanks around the sign", "<r a = \"1\"><s b\n=\t'1'/><t c=\"1\"/><u d =\"\"/><v e= \"\"/></r>", "v", 0},
        {"a prefix makes a name", "<r a=\"1\"><s b='1'/><t c=\"1\"/><u d=\"\"/><p:r/></r>", "p:r", 0},
        {"namespaces declared", "<r xmlns=\"x\"><s xmlns:p='y'/><p:s/><t/><u/></r>", "u", 0},
        {"a tag of too many names and attributes",
         "<r a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\"/>", "r", 9},
        {"end tags and values add none", "<r a=\"b c d e f\"><s>t u v</s><s></s></r>", "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto achado = MarcacaoDemais(c.texto, 3, 8);
        // No finding is compared as an empty name and 0 attributes, which lets one table hold both
        // outcomes.
        EXPECT_EQ(achado ? achado->Nome : "", c.nome);
        EXPECT_EQ(achado ? achado->Atributos : 0, c.atributos);
    }
}

// The signed document of a text is its only document element, and its signature references its own Id.
TEST(XmlTags, DocumentoAssinado) {
    // Every kind listed counts as a document, whichever kind is asked for, so a CTeOS beside the
    // CTe makes the text ambiguous.
    static constexpr const char* Documentos[] = {"CTe", "CTeOS", "GTVe"};
    const std::string assinatura = "<Signature><SignedInfo><Reference URI=\"#CTe1\"/></SignedInfo></Signature>";
    const std::string documento = "<CTe xmlns=\"n\"><infCte Id=\"CTe1\">Ação</infCte>" + assinatura + "</CTe>";
    // "&#x43;" is "C" and "&#101;" is "e", so Id and reference both read as CTe1 and match. The
    // document is still returned as written.
    const std::string referencias =
        "<CTe xmlns=\"n\"><infCte Id=\"&#x43;Te1\"/><Signature><SignedInfo>"
        "<Reference URI=\"#CT&#101;1\"/></SignedInfo></Signature></CTe>";
    const std::string dois =
        "O texto tem 2 documentos (CTe, CTeOS, GTVe): não se sabe qual é o assinado, e nenhum "
        "é processado";
    struct Caso {
        const char* caso;
        std::string texto;
        std::string esperado;
        std::string erro;
    } casos[] = {
        {"the signed one", "<cteProc>" + documento + "<protCTe/></cteProc>", documento, ""},
        {"a commented copy is no document", "<!--" + documento + "-->" + documento, documento, ""},
        {"unsigned", "<CTe xmlns=\"n\"><infCte Id=\"CTe1\"/></CTe>", "<CTe xmlns=\"n\"><infCte Id=\"CTe1\"/></CTe>",
         ""},
        {"a fake before the signed one", "<r><CTe xmlns=\"n\"><infCte Id=\"CTe9\"/></CTe>" + documento + "</r>", "",
         dois},
        {"a fake of another kind before it", "<r><CTeOS xmlns=\"n\"><infCte Id=\"CTe9\"/></CTeOS>" + documento + "</r>",
         "", dois},
        {"an Id and a reference spelled with character references", referencias, referencias, ""},
        {"a signature of another Id", "<CTe xmlns=\"n\"><infCte Id=\"CTe9\">Ação</infCte>" + assinatura + "</CTe>", "",
         "A assinatura do documento CTe se refere a \"#CTe1\", que não é o Id do documento"},
        {"none", "<NFe xmlns=\"n\"/>", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Starts with some text so that the comparison also proves that a call without an error
        // clears it.
        std::string erro = "antes";
        // An empty result has two meanings, told apart by erro: with a message the text was
        // refused, without one it holds no document. A document with no signature is returned as
        // well.
        EXPECT_EQ(DocumentoAssinado(c.texto, "CTe", Documentos, erro), c.esperado);
        EXPECT_EQ(erro, c.erro);
    }
}

}  // namespace xml_helpers_test
