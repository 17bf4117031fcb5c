/*
 * Checks how TLeitor cuts groups out of an XML text and turns their fields and attributes into
 * typed values. The usual path starts at Arquivo: rExtrai cuts a group by level, tag and item into
 * Nivel and Grupo, and rCampo, rCampoCNPJCPF and rAtributo then read from Grupo. A cut below level
 * 1 searches the slot of the level above, so cuts have to run from the outer group inwards. The
 * table tests for fields and attributes skip the cutting and set Grupo by hand, with a fresh
 * reader for each row. The walk and slot tests near the end keep one reader across many steps,
 * because the state it carries is what they check.
 */
#include "fiscal/xml/pcnLeitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "TestPaths.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_leitor_test {

namespace {

std::string Fixture() {
    std::ifstream f(ArquivoDadosTeste("xml/cteProc.xml"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Four siblings that differ only in nItem and prod, so a wrong item shows up in the text at once.
// Item 5 is the first request past the end.
const char* QuatroDet =
    "<NFe><det nItem=\"1\"><prod>A</prod></det><det nItem=\"2\"><prod>B</prod></det>"
    "<det nItem=\"3\"><prod>C</prod></det><det nItem=\"4\"><prod>D</prod></det></NFe>";

}  // namespace

// Slots 0 to 10 can be read, but a cut into level 0 or 11 gives nothing, as a later test shows.
TEST(TLeitor, StartsWithElevenEmptyLevels) {
    TLeitor l;
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(l.Nivel[n], "") << n;
    EXPECT_FALSE(l.FloatIsIntString);
}

TEST(TLeitor, rExtraiWalksRepeatedGroups) {
    struct Caso {
        int item;
        const char* esperado;
    } casos[] = {
        {1, "<det nItem=\"1\"><prod>A</prod></det>"},
        {3, "<det nItem=\"3\"><prod>C</prod></det>"},
        {4, "<det nItem=\"4\"><prod>D</prod></det>"},
        {5, ""},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Arquivo = QuatroDet;
        // Fills slot 1 before the cut under test, so that the failing request for item 5 has an
        // earlier text to preserve. Without it the slot would be empty either way and the last
        // check would prove nothing.
        l.rExtrai(1, "det", "", 1);
        std::string anterior = l.Nivel[1];
        EXPECT_EQ(l.rExtrai(1, "det", "", c.item), c.esperado) << c.item;
        EXPECT_EQ(l.Grupo, c.esperado) << c.item;
        // A failed cut leaves the slot as it was.
        EXPECT_EQ(l.Nivel[1], *c.esperado ? std::string(c.esperado) : anterior) << c.item;
    }
}

TEST(TLeitor, rExtraiLevelsAndAttributesOnAProcessedDocument) {
    TLeitor l;
    l.Arquivo = Fixture();
    std::string infCte = l.rExtrai(1, "infCte");
    // rfind with position 0 looks only at the start, so this is a prefix test. It has to be an
    // ASSERT: on an empty result the size() - 9 below would wrap around and substr would throw.
    ASSERT_EQ(infCte.rfind("<infCte versao=\"3.00\" Id=\"CTe3523", 0), 0u);
    ASSERT_EQ(infCte.substr(infCte.size() - 9), "</infCte>");
    EXPECT_EQ(l.rAtributo("Id", "infCte").ToString(), "CTe35230312345678000195570010000001231818376100");
    EXPECT_EQ(l.rAtributo("versao").ToString(), "3.00");

    l.rExtrai(2, "vPrest");
    // The cut also sets Grupo, so the vComp read next comes from the second Comp and gives 234.56,
    // not the 1000.00 of the first.
    EXPECT_EQ(l.rExtrai(3, "Comp", "", 2), "<Comp><xNome>PEDAGIO</xNome><vComp>234.56</vComp></Comp>");
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "vComp").ToDouble(), 234.56);
    // A deeper cut after a failed one searches the last group found above.
    EXPECT_EQ(l.rExtrai(2, "naoExiste"), "");
    // The failed level 2 cut left vPrest in its slot, so level 3 still finds Comp there. With no
    // item given the first one is cut.
    EXPECT_EQ(l.rExtrai(3, "Comp"), "<Comp><xNome>FRETE PESO</xNome><vComp>1000.00</vComp></Comp>");

    // A group whose name is nested under the same name elsewhere: out-of-range levels give nothing.
    EXPECT_EQ(l.rExtrai(0, "ide"), "");
    EXPECT_EQ(l.rExtrai(11, "ide"), "");
    // Grupo held the first Comp before the two calls, so a level out of range clears it just as a
    // search without a match does.
    EXPECT_EQ(l.Grupo, "");
}

TEST(TLeitor, rExtraiStartWithoutClosingTagIsNoGroup) {
    // The rows cover a start tag without an end, with and without content, a start tag broken off
    // in its name, an end tag alone and an empty document. None may be read through to the end of
    // the text as if it were a group.
    const char* casos[] = {"<det>", "<det><prod>A</prod>", "<de", "</det>", ""};
    for (const char* texto : casos) {
        TLeitor l;
        l.Arquivo = texto;
        EXPECT_EQ(l.rExtrai(1, "det"), "") << texto;
    }
}

// Any XML white space may stand between a start tag's name and its attributes: the group is cut as the canonical
// form writes it.
TEST(TLeitor, rExtraiStartTagsWithWhiteSpaceBeforeTheirAttributes) {
    // All four rows expect one plain space, so the two bytes of "\r\n" shrink to one. A cut group
    // is therefore not always a byte for byte piece of the document.
    for (const char* branco : {" ", "\n", "\t", "\r\n"}) {
        TLeitor l;
        l.Arquivo = std::string("<e><infEvento") + branco + "Id=\"ID1\"><n>1</n></infEvento></e>";
        EXPECT_EQ(l.rExtrai(1, "infEvento"), "<infEvento Id=\"ID1\"><n>1</n></infEvento>");
        EXPECT_EQ(l.rAtributo("Id", "infEvento").ToString(), "ID1");
    }
}

// Text is trimmed and its references are decoded in a single pass: "&amp;amp;" becomes "&amp;",
// and a second pass would wrongly give "&". A numeric reference that names no usable character
// keeps its digits, so "&#12a;" reads as "12a", while "&#;" has no digits and stays whole.
TEST(TLeitor, rCampoTextFields) {
    struct Caso {
        const char* grupo;
        const char* tag;
        // The stop tag limits the search to the text before it. With ICMS00 as the stop, a vBC
        // inside that group is ignored and one standing before it is read.
        const char* parada;
        const char* esperado;
    } casos[] = {
        // names compared without case
        {"<emit><xNome>ACME</xNome></emit>", "XNOME", "", "ACME"},
        {"<emit><XNOME>ACME</XNOME></emit>", "xNome", "", "ACME"},
        // a field after the stop tag is not read
        {"<imp><ICMS00><vBC>10.00</vBC></ICMS00></imp>", "vBC", "ICMS00", ""},
        {"<imp><vBC>5.00</vBC><ICMS00><vBC>10.00</vBC></ICMS00></imp>", "vBC", "ICMS00", "5.00"},
        // opening tag with attributes: after the last ">" before the closing tag
        {"<x><xTexto lang=\"pt\"> Olá </xTexto></x>", "xTexto", "", "Olá"},
        // entities decoded once
        {"<x><a>A &amp;amp; B</a></x>", "a", "", "A &amp; B"},
        {"<x><a>&lt;b&gt; &quot;c&quot; &#39;d&#39; &amp;lt;</a></x>", "a", "", "<b> \"c\" 'd' &lt;"},
        {"<x><a>&#x41;&#xe7;&#x1F600;</a></x>", "a", "", "Aç😀"},
        // decimal references and &apos; too: every reference XML has
        {"<x><a>Andr&#233; d&apos;&#65;vila &#128512;</a></x>", "a", "", "André d'Avila 😀"},
        {"<x><a>[&#;][&#12a;][&#0;]</a></x>", "a", "", "[&#;][12a][0]"},
        // unreadable, NUL, surrogate and out-of-range references are kept as their digits
        {"<x><a>[&#xZZ;][&#x0;][&#xD800;][&#x110000;]</a></x>", "a", "", "[ZZ][0][D800][110000]"},
        // CDATA comes back bare, nothing else decoded
        {"<x><a><![CDATA[a &amp; <b>]]></a></x>", "a", "", "a &amp; <b>"},
        {"<x><a>  Ação  </a></x>", "a", "", "Ação"},
        // absent or unclosed field
        {"<x><b>1</b></x>", "a", "", ""},
        {"<x><a>1</x>", "a", "", ""},
        {"<x></a><a>1</x>", "a", "", ""},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = c.grupo;
        // Absent and unclosed fields give empty text, not an error, so a caller cannot tell them
        // from a field that is present but empty.
        EXPECT_EQ(l.rCampo(tcStr, c.tag, c.parada).ToString(), c.esperado) << c.grupo;
    }
    // The same group is read as tcEsp, which returns the text with its references undecoded, where
    // tcStr gives "A &amp; B".
    TLeitor l;
    l.Grupo = "<x><a>A &amp;amp; B</a></x>";
    EXPECT_EQ(l.rCampo(tcEsp, "a").ToString(), "A &amp;amp; B");
}

// Both "1.234,56" and "1,234.56" give 1234.56: when the two separators appear together, the last
// one is the decimal mark. For tcInt the point in "1.234" is dropped, giving 1234. Empty text
// reads as 0, and so does "abc" as a decimal. The two ten-digit tcInt rows are the ends of the
// 32-bit range, which must still be accepted.
TEST(TLeitor, rCampoNumbers) {
    struct Caso {
        TpcnTipoCampo tipo;
        const char* texto;
        double esperado;
    } casos[] = {
        {tcInt, "123", 123},
        {tcInt, "-5", -5},
        {tcInt, "", 0},
        {tcInt, "1.234", 1234},
        {tcInt, "2147483647", 2147483647},
        {tcInt, "-2147483648", -2147483648.0},
        {tcInt64, "99999999999", 99999999999.0},
        {tcInt64, "-7", -7},
        {tcDe2, "", 0},
        {tcDe2, "1.234,56", 1234.56},
        {tcDe2, "1,234.56", 1234.56},
        {tcDe4, "12,5", 12.5},
        {tcDe2, "abc", 0},
        {tcDe3, "-0.125", -0.125},
        {tcDe10, "0.0000000001", 1e-10},
        // decoded as a text before the conversion
        {tcInt, "&#52;118402", 4118402},
        {tcInt64, "&#x31;", 1},
        {tcDe2, "&#51;334.32", 3334.32},
        {tcDe4, "<![CDATA[27110.8864]]>", 27110.8864},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = std::string("<v>") + c.texto + "</v>";
        EXPECT_DOUBLE_EQ(l.rCampo(c.tipo, "v").ToDouble(), c.esperado) << c.texto;
    }
}

// With FloatIsIntString on, the text holds no decimal mark and the type says how many digits are
// decimals: as tcDe2 "12345" is 123.45 and "5" is 0.05, as tcDe3 "12" is 0.012. Empty text is
// still 0.
TEST(TLeitor, rCampoDecimalsAsIntegerStrings) {
    struct Caso {
        TpcnTipoCampo tipo;
        const char* texto;
        double esperado;
    } casos[] = {
        {tcDe2, "12345", 123.45}, {tcDe2, "5", 0.05}, {tcDe3, "12", 0.012}, {tcDe2, "", 0}, {tcDe4, "10000", 1},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.FloatIsIntString = true;
        l.Grupo = std::string("<v>") + c.texto + "</v>";
        EXPECT_DOUBLE_EQ(l.rCampo(c.tipo, "v").ToDouble(), c.esperado) << c.texto;
    }
}

// The offset "-03:00" is ignored, not applied: the clock time stays 14:05. Missing seconds read as
// zero, and date and time may be split by a space, a "T" or nothing. Empty text is no error but
// the value 0.
TEST(TLeitor, rCampoDatesAndTimes) {
    struct Caso {
        TpcnTipoCampo tipo;
        const char* texto;
        const char* esperado;  // yyyy-mm-dd hh:nn:ss
    } casos[] = {
        {tcDat, "2023-03-09", "2023-03-09 00:00:00"},
        {tcDatHor, "2023-03-09T14:05:00-03:00", "2023-03-09 14:05:00"},
        {tcDatHor, "2023-03-09T14:05", "2023-03-09 14:05:00"},
        {tcDatHor, "09/03/2023 14:05:07", "2023-03-09 14:05:07"},
        {tcDatHor, "09/03/2023T14:05:07", "2023-03-09 14:05:07"},
        {tcDatHor, "09/03/202314:05:07", "2023-03-09 14:05:07"},
        {tcHor, "14:05:07", "1899-12-30 14:05:07"},
        {tcDatCFe, "20230309", "2023-03-09 00:00:00"},
        {tcHorCFe, "140507", "1899-12-30 14:05:07"},
        {tcDatVcto, "09/03/2023", "2023-03-09 00:00:00"},
        {tcDatHorCFe, "20230309140507", "2023-03-09 14:05:07"},
        {tcDatHor, "", "1899-12-30 00:00:00"},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = std::string("<d>") + c.texto + "</d>";
        // The value is a day count from 1899-12-30 with the time as its fraction, so a bare time
        // prints with that date and 0 prints as its midnight.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", l.rCampo(c.tipo, "d").ToDouble()), c.esperado) << c.texto;
    }
}

// The rows mix text of the wrong shape with well-formed values that do not exist, such as 30
// February or 25 hours. A tcDatHor with a date but no time is refused too, although an empty one
// is accepted.
TEST(TLeitor, UnreadableDatesRaiseTheConversionError) {
    struct Caso {
        TpcnTipoCampo tipo;
        const char* texto;
    } casos[] = {
        {tcDat, "2023-02-30"},    {tcDat, "2023-0"},     {tcDat, "x"},
        {tcDatHor, "2023-03-09"}, {tcHor, "25:00:00"},   {tcHor, "1"},
        {tcDatVcto, "9/3/23"},    {tcDatHorCFe, "2023"}, {tcDat, "-023-03-09"},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = std::string("<d>") + c.texto + "</d>";
        EXPECT_THROW(l.rCampo(c.tipo, "d"), EConvertError) << c.texto;
    }
}

// A status or number past its type's range would otherwise read as 0 and pass for another value.
TEST(TLeitor, IntegersPastTheirRangeAreRefusedWithTheTag) {
    struct Caso {
        TpcnTipoCampo tipo;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {tcInt, "10000000000000", "Tag <CSTAT> com valor fora do intervalo: 10000000000000"},
        {tcInt, "2147483648", "Tag <CSTAT> com valor fora do intervalo: 2147483648"},
        {tcInt, "-2147483649", "Tag <CSTAT> com valor fora do intervalo: -2147483649"},
        {tcInt64, "99999999999999999999", "Tag <CSTAT> com valor fora do intervalo: 99999999999999999999"},
    };
    // The tcInt rows include the first values beyond each end, 2147483648 and -2147483649, whose
    // neighbours inside the range are accepted in rCampoNumbers.
    for (const auto& c : casos) {
        TLeitor l;
        // The element is written cStat but the message shows CSTAT: the tag is reported in upper
        // case whatever the document or the caller uses.
        l.Grupo = std::string("<ret><cStat>") + c.texto + "</cStat></ret>";
        try {
            l.rCampo(c.tipo, "cStat");
            // Reached only when rCampo returns normally; without it a value accepted in silence
            // would let the test pass.
            ADD_FAILURE() << c.texto;
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

// For each of these types a field that is present raises the error, with the tag in upper case and
// the field's own text at the end of the message.
TEST(TLeitor, UnreadableTypesRaiseTheInvalidContentMessage) {
    for (TpcnTipoCampo tipo : {tcBoolStr, tcStrOrig, tcNumStr}) {
        TLeitor l;
        l.Grupo = "<x><indGlobalizado>talvez</indGlobalizado></x>";
        try {
            l.rCampo(tipo, "indGlobalizado");
            ADD_FAILURE() << tipo;
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), "Tag <INDGLOBALIZADO> com conteúdo inválido. talvez");
        }
    }
}

// CNPJ wins when both are present. One holding only white space counts as absent, so CPF is read
// instead, and a group with neither gives empty text.
TEST(TLeitor, rCampoCNPJCPF) {
    struct Caso {
        const char* grupo;
        const char* esperado;
    } casos[] = {
        {"<rem><CNPJ>12345678000195</CNPJ><CPF>1</CPF></rem>", "12345678000195"},
        {"<rem><CNPJ> </CNPJ><CPF>12345678909</CPF></rem>", "12345678909"},
        {"<rem><CPF>12345678909</CPF></rem>", "12345678909"},
        {"<rem></rem>", ""},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = c.grupo;
        EXPECT_EQ(l.rCampoCNPJCPF(), c.esperado) << c.grupo;
    }
}

TEST(TLeitor, rAtributo) {
    struct Caso {
        const char* grupo;
        // The name may carry its "=" sign, or even the element in front of it as in "Reference
        // URI=". An empty name gives nothing.
        const char* atributo;
        // With a tag, only that element's own attributes count: "<b" without an Id gives nothing,
        // even though the outer element has one. The name matches whole, so infNFeX is passed
        // over, but a prefix is allowed, so Reference finds ds:Reference. An empty tag leaves the
        // search open to the group.
        const char* tag;
        const char* esperado;
    } casos[] = {
        {"<infCte versao=\"3.00\" Id=\"CTe3523\">", "Id", "", "CTe3523"},
        {"<infCte versao=\"3.00\" Id=\"CTe3523\">", "Id=", "", "CTe3523"},
        {"<infCte versao = '3.00'>", "versao", "", "3.00"},
        {"<a Id=\"1\"><b Id=\"2\"/></a>", "Id", "<b", "2"},
        {"<a Id=\"1\"><b x=\"2\"/></a>", "Id", "<b", ""},
        {"<a x=\"A &amp;amp; B\"/>", "x", "", "A &amp; B"},
        {"<a x=\"Ação\"/>", "x", "", "Ação"},
        {"<a x=\"\"/>", "x", "", ""},
        {"<a x=\"aberto/>", "x", "", ""},
        {"<a x=1/>", "x", "", ""},
        {"<a/>", "", "", ""},
        // the element itself, found as markup: never a name in text, escaped text or an attribute value
        {"<r>infNFe Id=\"NFe9\"<infNFe Id=\"NFe1\"/></r>", "Id", "infNFe", "NFe1"},
        {"<r><x>&lt;infNFe Id=\"NFe9\"&gt;</x><infNFe Id=\"NFe1\"/></r>", "Id", "infNFe", "NFe1"},
        {"<r x=\"&lt;infNFe Id='NFe9'\"><infNFe versao=\"4.00\" Id=\"NFe1\"/></r>", "Id", "infNFe", "NFe1"},
        {"<r><infNFeX Id=\"NFe9\"/><infNFe Id=\"NFe1\"/></r>", "Id", "infNFe", "NFe1"},
        {"<r><infNFe versao=\"4.00\"/></r>", "Id", "infNFe", ""},
        {"<r>infNFe Id=\"NFe9\"</r>", "Id", "infNFe", ""},
        {"<ds:Reference URI=\"#a\"/>", "URI", "Reference", "#a"},
        {"<s><Reference URI=\"#a\"/></s>", "Reference URI=", "", "#a"},
        {"<a xId=\"9\" Id = \"1\" b='x>y' c=\"2\"/>", "c", "a", "2"},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Grupo = c.grupo;
        // A value without quotes or with an unclosed quote reads as empty instead of running on
        // into the markup. Inside quotes a ">" does not end the tag, so c is still found after
        // b='x>y'.
        EXPECT_EQ(l.rAtributo(c.atributo, c.tag).ToString(), c.esperado) << c.grupo;
    }
}

TEST(TLeitor, PosLastAndGroupStack) {
    // Positions count from 1, so the second ">" of "<a><b>" is at 6, and 0 is free to mean not
    // found.
    EXPECT_EQ(TLeitor::PosLast(">", "<a><b>"), 6);
    EXPECT_EQ(TLeitor::PosLast("x", "<a>"), 0);
    EXPECT_EQ(TLeitor::PosLast("", "<a>"), 0);

    TLeitor l;
    l.Arquivo = "arquivo";
    l.Grupo = "um";
    l.GroupStore();
    l.Grupo = "dois";
    // With false the stored group is put back but stays on the stack, so the next call finds "um"
    // again. With true it is also removed, and once the stack is empty the restore falls back to
    // the whole Arquivo.
    l.GroupRestore(false);
    EXPECT_EQ(l.Grupo, "um");
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, "um");
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, "arquivo");
}

// Loading by name drops a byte order mark, turns UTF-16 into UTF-8 and ends every line with CR LF,
// including a last line that had no line break.
TEST(TLeitor, CarregarArquivoJoinsLinesWithCrLf) {
    const std::string pasta = PastaTemporariaTeste();
    struct Caso {
        const char* nome;
        // A std::string with an explicit length is needed for the UTF-16 row: its 10 bytes contain
        // NULs, at the first of which a plain C string would stop.
        std::string bytes;
        std::string esperado;
    } casos[] = {
        {"sem-bom.xml", "<a>Ação</a>\n<b/>", "<a>Ação</a>\r\n<b/>\r\n"},
        {"bom-utf8.xml", "\xEF\xBB\xBF<a>Ação</a>", "<a>Ação</a>\r\n"},
        {"utf16.xml", std::string("\xFF\xFE<\0a\0>\0\xE7\0", 10), "<a>ç\r\n"},
    };
    for (const auto& c : casos) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before CarregarArquivo opens it.
        std::ofstream(pasta + "/" + c.nome, std::ios::binary) << c.bytes;
        TLeitor l;
        EXPECT_TRUE(l.CarregarArquivo(pasta + "/" + c.nome));
        EXPECT_EQ(l.Arquivo, c.esperado) << c.nome;
    }
    TLeitor l;
    // A missing file raises EInOutError; it is not reported through the bool result.
    EXPECT_THROW(l.CarregarArquivo(pasta + "/nao-existe.xml"), EInOutError);
    std::istringstream stream("<a>Ação</a>");
    EXPECT_TRUE(l.CarregarArquivo(stream));
    // Text from a stream is taken as it comes, without the CR LF that loading by name would add at
    // the end.
    EXPECT_EQ(l.Arquivo, "<a>Ação</a>");
}

// A layout row reads like its tag and type, and a group row cuts like its tag.
TEST(TLeitor, LayoutRowsReadByTheirTagAndType) {
    const TGrupoLayout det{"H01", "det"};
    const TCampoLayout prod{"I01", "prod", tcStr, 1, 60, 1, ""};
    TLeitor l;
    l.Arquivo = QuatroDet;
    EXPECT_EQ(l.rExtrai(1, det, 3), l.rExtrai(1, "det", "", 3));
    EXPECT_EQ(l.rExtrai(1, det, 3), "<det nItem=\"3\"><prod>C</prod></det>");
    // Reads from the det left in Grupo by the cut just above, so it must come before the request
    // for item 5, which empties Grupo.
    EXPECT_EQ(l.rCampo(prod).ToString(), "C");
    EXPECT_EQ(l.rExtrai(1, det, 5), "");

    struct Caso {
        TCampoLayout campo;
        const char* texto;
        double esperado;
    } casos[] = {
        {{"", "v", tcDe2, 1, 15, 1, ""}, "12345", 123.45},
        {{"", "v", tcDe4, 1, 15, 1, ""}, "10000", 1},
        {{"", "v", tcInt, 1, 9, 1, ""}, "a12b", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        TLeitor n;
        // Layout reads obey the flag as plain ones do: the type of the row places the decimals.
        // The tcInt row is not scaled, and its letters are dropped, so "a12b" gives 12.
        n.FloatIsIntString = true;
        n.Grupo = std::string("<v>") + c.texto + "</v>";
        EXPECT_DOUBLE_EQ(n.rCampo(c.campo).ToDouble(), c.esperado);
    }
}

// The reader remembers where the walk of a repeated group stands; whatever order the items are asked for in, and
// whatever changes in between, every cut is the one a reader without memory makes.
TEST(TLeitor, WalksOfRepeatedGroupsCutAsAFreshReader) {
    // Built to mislead a remembered position: an x between items, a two-byte character, an i
    // nested inside item 2, and an i in a second l that lies outside the slot being walked.
    const std::string lista =
        "<r><l><i n=\"1\"><v>A</v></i><x/><i n=\"2\"><v>Ação</v><i>interno</i></i><i n=\"3\"><v>C</v></i></l>"
        "<l><i n=\"4\"><v>D</v></i></l></r>";
    // The reference result: a new reader cuts the same item with no earlier walk behind it. The
    // test thus fixes no text for the nested i, only that both readers agree.
    const auto fresco = [&](const std::string& arquivo, int item) {
        TLeitor novo;
        novo.Arquivo = arquivo;
        novo.rExtrai(1, "l");
        return novo.rExtrai(2, "i", "", item);
    };
    struct Passo {
        const char* nome;
        std::function<void(TLeitor&)> antes;  // what happens before the cut
        int item;
    };
    // Differs from lista only inside item 3 and in length, so a walk resumed on the old text would
    // return "C" and be noticed.
    const std::string outra = StringReplace(lista, "<v>C</v>", "<v>Outro texto</v>");
    const Passo passos[] = {
        {"first", nullptr, 1},
        {"next", nullptr, 2},
        {"the same again", nullptr, 2},
        {"a deeper cut in between", [](TLeitor& l) { l.rExtrai(3, "v"); }, 3},
        {"past the end", nullptr, 4},
        {"back to an earlier item", nullptr, 2},
        {"a jump", nullptr, 5},
        {"another group of the level in between", [](TLeitor& l) { l.rExtrai(2, "x"); }, 3},
        {"the document replaced",
         [&](TLeitor& l) {
             l.Arquivo = outra;
             // Level 1 has to be cut again, because its slot keeps the text of the old document
             // after Arquivo changes.
             l.rExtrai(1, "l");
         },
         3},
        {"the level above replaced by the caller",
         [](TLeitor& l) { l.Nivel.Definir(1, "<l><i>1</i><i>2</i><i>3</i></l>"); }, 3},
    };
    // One reader serves all the steps, so their order in the table matters: each one starts from
    // the position the previous one left behind.
    TLeitor l;
    l.Arquivo = lista;
    l.rExtrai(1, "l");
    std::string arquivo = lista;
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        if (p.antes) p.antes(l);
        const std::string obtido = l.rExtrai(2, "i", "", p.item);
        // From this step on fresco must read the new document too, or it would be compared with
        // the wrong text.
        if (std::string(p.nome) == "the document replaced") arquivo = outra;
        // Here slot 1 holds a text that is in no document, so fresco has nothing to match and the
        // result is checked against a literal.
        if (std::string(p.nome).starts_with("the level above")) {
            EXPECT_EQ(obtido, "<i>3</i>");
            continue;
        }
        EXPECT_EQ(obtido, fresco(arquivo, p.item));
    }
}

// A slot is a part of the text it was cut from: it keeps that text when the document, the slot above or the
// reader it came from is replaced, and a slot the caller sets reads back as set while its comments stay unsearched.
TEST(TLeitor, LevelSlotsKeepTheTextTheyWereCutFrom) {
    TLeitor l;
    l.Arquivo = "<r><a><b><c>1</c></b></a></r>";
    l.rExtrai(1, "a");
    l.Arquivo = "<r><a><b><c>2</c></b></a></r>";
    // Level 2 searches slot 1, which still holds the first document, so the answer is 1 although
    // Arquivo already says 2.
    EXPECT_EQ(l.rExtrai(2, "b"), "<b><c>1</c></b>");
    EXPECT_EQ(l.Nivel[1], "<a><b><c>1</c></b></a>");

    l.Nivel.Definir(1, "<a><!-- <b>x</b> --><b><c>3</c></b></a>");
    EXPECT_EQ(l.Nivel[1], "<a><!-- <b>x</b> --><b><c>3</c></b></a>");
    // The commented-out b comes first in the slot, yet the real one is cut, while the line above
    // shows that reading the slot back keeps the comment.
    EXPECT_EQ(l.rExtrai(2, "b"), "<b><c>3</c></b>");
    l.Nivel.Definir(1, "<a/>");
    // Replacing slot 1 does not touch the slots below it, so level 3 still finds c in the old b.
    EXPECT_EQ(l.Nivel[2], "<b><c>3</c></b>");
    EXPECT_EQ(l.rExtrai(3, "c"), "<c>3</c>");

    auto copia = std::make_unique<TLeitor>(l);
    // Overwriting the original shows that the copy does not depend on it: both its slots and its
    // Arquivo, the document with 2, remain readable.
    l = TLeitor();
    EXPECT_EQ(copia->rExtrai(3, "c"), "<c>3</c>");
    EXPECT_EQ(copia->rExtrai(1, "a"), "<a><b><c>2</c></b></a>");
    EXPECT_EQ(copia->rCampo(tcStr, "c").ToString(), "2");
}

// A document handed over is read without a copy in Arquivo, and a group cut in place is read without a copy in
// Grupo: both read as the copying forms do, until the caller gives Arquivo or Grupo a text.
TEST(TLeitor, DocumentsTakenAndGroupsReadInPlace) {
    TLeitor l;
    // The shared text becomes the source for level 1 cuts while Arquivo stays empty. Its first a
    // stands in a comment, so a search that did not skip comments would cut the group with
    // "falso".
    l.AssumirDocumento(std::make_shared<const std::string>(
        "<r><!-- <a><b>falso</b></a> --><a x=\"1\"><b>um &amp; dois</b><c>3</c></a><a><b>dois</b></a></r>"));
    EXPECT_EQ(l.Arquivo, "");
    EXPECT_EQ(l.rCampo(tcStr, "b").ToString(), "") << "an empty Grupo is not the document taken";

    ASSERT_TRUE(l.rExtraiNoLugar(1, "a"));
    // Grupo stays an empty string after a cut in place, yet the field and attribute reads below
    // work on the group cut. Code that looks at Grupo itself will not see it.
    EXPECT_EQ(l.Grupo, "");
    EXPECT_EQ(l.Nivel[1], "<a x=\"1\"><b>um &amp; dois</b><c>3</c></a>");
    EXPECT_EQ(l.rCampo(tcStr, "b").ToString(), "um & dois");
    EXPECT_EQ(l.rCampo(tcInt, "C").ToInt64(), 3);
    EXPECT_EQ(l.rAtributo("x", "a").ToString(), "1");
    EXPECT_EQ(l.rExtrai(2, "c"), "<c>3</c>");

    // Cut again because the copying rExtrai above moved the reads to the c group; a new cut in
    // place takes them back to a.
    ASSERT_TRUE(l.rExtraiNoLugar(1, "a"));
    l.Grupo = "<b>três</b>";
    EXPECT_EQ(l.rCampo(tcStr, "b").ToString(), "três") << "a text the caller gives Grupo is the group";

    EXPECT_FALSE(l.rExtraiNoLugar(1, "z"));
    // After a failed cut in place the reads find nothing: neither the text given to Grupo nor the
    // a cut earlier is used.
    EXPECT_EQ(l.rCampo(tcStr, "b").ToString(), "");

    // Giving Arquivo a text replaces the document taken over as the source of level 1 cuts.
    l.Arquivo = "<r><a><b>novo</b></a></r>";
    EXPECT_EQ(l.rExtrai(1, "a"), "<a><b>novo</b></a>");
    // Assigning the document to Grupo makes all of it the group, so fields can be read without a
    // cut.
    l.Grupo = l.Arquivo;
    EXPECT_EQ(l.rCampo(tcStr, "b").ToString(), "novo");
}

}  // namespace pcn_leitor_test
