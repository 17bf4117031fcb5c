/*
 * Exercises the document writer: the text filter, the field types of wCampo, nested groups with
 * their alerts and indentation, CNPJ and CPF fields, the parallel TXT records, and saving. Output,
 * alerts, open groups and options all live in the TGerador object and build up call by call, so
 * table-driven tests create a new one for each row. Options and TXT templates are set before
 * anything is written, since they steer the writing itself. For TXT output, gtAjustarRegistros
 * comes after the last field and before the text is compared.
 */
#include "fiscal/xml/pcnGerador.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "TestPaths.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/DateTime.h"

namespace pcn_gerador_test {

namespace {

using Ajuste = std::function<void(TGeradorOpcoes&)>;

// Returns the alerts as a vector so that a comparison covers their number and order too, not just
// the presence of a message.
std::vector<std::string> Alertas(const TGerador& g) { return g.ListaDeAlertas.Linhas(); }

// Binary mode keeps CR LF and the single-byte letters exactly as stored, which the comparisons in
// the saving test depend on. A file that cannot be opened gives an empty string.
std::string LerBytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PrepararTextoXML, FiltersTextsForTheDocuments) {
    struct {
        const char* texto;
        // Governs only runs of blanks inside the text. With false, "  a  b  " still loses its
        // outer blanks but keeps the inner pair: "a  b".
        bool retirarEspacos;
        // Folds accents and turns signs without a plain letter into blanks, and those blanks then
        // join the collapsing: in "Ação  Nº 5" the º becomes a blank next to the existing one, and
        // the result is "Acao N 5".
        bool retirarAcentos;
        // Replacement for a line break, where CR LF counts as one break and a lone CR or LF as one
        // each: "a\rb\nc\r\n" with ";" gives three semicolons. An empty string simply removes the
        // breaks.
        const char* quebraLinha;
        const char* esperado;
    } casos[] = {
        // plain printable text with single inner blanks comes out as it went in; outer blanks are cut
        {"Rua das Flores, 123 - Sala 4/5 (fundos) #2", true, true, "", "Rua das Flores, 123 - Sala 4/5 (fundos) #2"},
        {" a b ", true, true, "", "a b"},
        {"", true, true, "", ""},
        {"a\x7f", true, true, "", "a"},
        // markup characters are escaped
        {"A & B < C", true, true, "", "A &amp; B &lt; C"},
        {"\"x\" > 'y'", true, true, "", "&quot;x&quot; &gt; &#39;y&#39;"},
        // accents folded, signs that have no plain letter become blanks, blank runs collapse
        {"Ação  Nº 5", true, true, "", "Acao N 5"},
        {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", true, true, "", "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"},
        {"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", true, true, "", "aaaaaaaceeeeiiiionooooo/0uuuuyby"},
        {"1ª 2º 3° §4 €5", true, true, "", "1 2 3 4 5"},
        {"a\tb", true, true, "", "a b"},
        {"  a  b  ", false, true, "", "a  b"},
        // line breaks
        {"a\r\nb", true, true, ";", "a;b"},
        {"a\r\nb", true, true, "", "ab"},
        {"a\rb\nc\r\n", true, true, ";", "a;b;c;"},  // the break is replaced before the trim
        {"a\r\nb\rc", true, true, "\n", "a\nb\nc"},
        // the control characters XML forbids become blanks, whatever the accent option says
        {"a\bb", true, true, "", "a b"},
        {"a\bb", true, false, "", "a b"},
        {"a\001\013\014\037b", false, false, "", "a    b"},
        // without accent folding the text keeps its letters and TAB; what the code page lacks becomes "?"
        {"Ação\tNº", true, false, "", "Ação\tNº"},
        {"日本 ok", true, false, "", "?? ok"},
        {"日本 ok", true, true, "", "?? ok"},
    };
    // The fourth argument stays true for the whole table; it switches the replacement of line
    // breaks on.
    for (const auto& c : casos)
        EXPECT_EQ(PrepararTextoXML(c.retirarEspacos, c.texto, c.retirarAcentos, true, c.quebraLinha), c.esperado)
            << c.texto;
    // With that argument false the break stays as it is, even though ";" is supplied.
    EXPECT_EQ(PrepararTextoXML(true, "a\r\nb", true, false, ";"), "a\r\nb");
}

TEST(TGerador, WritesTextFieldsThroughTheFilter) {
    struct {
        TpcnTipoCampo tipo;
        TVariant valor;
        // Changes the options of the row's generator before the write; nullptr keeps the defaults.
        Ajuste ajuste;
        // False writes the value as ready-made markup, without escaping: "<a>&" passes unchanged.
        // tcStr still cuts the outer blanks then, while tcStrOrig keeps even those.
        bool parse;
        const char* esperado;
    } casos[] = {
        {tcStr, "A & B < C", nullptr, true, "<x>A &amp; B &lt; C</x>"},
        {tcStr, "Ação  Nº 5", nullptr, true, "<x>Acao N 5</x>"},
        {tcStr, "a\r\nb", [](TGeradorOpcoes& o) { o.QuebraLinha = ";"; }, true, "<x>a;b</x>"},
        {tcStr, "a\r\nb", nullptr, true, "<x>ab</x>"},
        {tcStr, "a\bb", nullptr, true, "<x>a b</x>"},
        {tcStr, "Ação", [](TGeradorOpcoes& o) { o.RetirarAcentos = false; }, true, "<x>Ação</x>"},
        {tcStr, "a  b", [](TGeradorOpcoes& o) { o.RetirarEspacos = false; }, true, "<x>a  b</x>"},
        {tcStr, "  <a>&  ", nullptr, false, "<x><a>&</x>"},
        {tcStrOrig, "  a  ", nullptr, false, "<x>  a  </x>"},
        {tcStr, 12.5, nullptr, true, "<x>12.5</x>"},
        {tcEsp, "0123", nullptr, true, "<x>0123</x>"},
        {tcBoolStr, true, nullptr, true, "<x>true</x>"},
        {tcBoolStr, "False", nullptr, true, "<x>false</x>"},
    };
    for (const auto& c : casos) {
        TGerador g;
        // Calling an empty std::function throws, hence the test first.
        if (c.ajuste) c.ajuste(g.Opcoes);
        g.wCampo(c.tipo, "#1", "x", 0, 60, 1, c.valor, "X", c.parse);
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.valor.ToString();
        EXPECT_TRUE(g.ListaDeAlertas.Empty()) << c.valor.ToString();
    }
    TGerador n;
    // tcNumStr fills up with zeros to the minimum size: "42" with a minimum of 5 becomes "00042".
    n.wCampo(tcNumStr, "#1", "x", 5, 9, 1, "42");
    EXPECT_EQ(n.ArquivoFormatoXML, "<x>00042</x>");
    TGerador g;
    g.Prefixo = "ns:";
    // The prefix goes into the opening and the closing tag. Blanks around the tag name and around
    // the attributes are cut, leaving exactly one between the two.
    g.wCampo(tcStr, "#1", " x ", 0, 9, 1, "v", "", true, " a=\"1\" ");
    EXPECT_EQ(g.ArquivoFormatoXML, "<ns:x a=\"1\">v</ns:x>");
}

// Ties go away from zero on both sides, so 0.125 gives 0.13 and -0.125 gives -0.13. The tie is
// judged on the decimal value: 2.675 is stored as a double slightly below that number, yet must
// give 2.68, which rounding the raw binary value would miss.
TEST(TGerador, WritesDecimalsRoundedHalfAwayFromZero) {
    struct {
        TpcnTipoCampo tipo;
        TVariant valor;
        // With 0 occurrences the field is optional and a zero drops the element. The test is on
        // the value before rounding: 0.001 is not zero, so it is written although it shows as
        // "0.00".
        int16_t min, ocorrencias;
        Ajuste ajuste;
        // The number without its tags; an empty string means that no element is written at all.
        // SuprimirDecimais only drops decimals that are all zero: 12.0 gives "12", but 12.5 stays
        // "12.50".
        const char* esperado;
    } casos[] = {
        {tcDe2, 12.5, 1, 1, nullptr, "12.50"},
        {tcDe2, 0.125, 1, 1, nullptr, "0.13"},
        {tcDe2, -0.125, 1, 1, nullptr, "-0.13"},
        {tcDe2, 2.675, 1, 1, nullptr, "2.68"},
        {tcDe2, "12.5", 1, 1, nullptr, "12.50"},
        {tcDe2, 7, 1, 1, nullptr, "7.00"},
        {tcDe3, 1.0005, 1, 1, nullptr, "1.001"},
        {tcDe4, 0.00005, 1, 1, nullptr, "0.0001"},
        {tcDe10, 1.0 / 3, 1, 1, nullptr, "0.3333333333"},
        {tcDe2, 1.5, 5, 1, nullptr, "001.50"},  // min 5 plus the separator
        {tcDe2, 12.0, 1, 1, [](TGeradorOpcoes& o) { o.SuprimirDecimais = true; }, "12"},
        {tcDe2, 12.5, 1, 1, [](TGeradorOpcoes& o) { o.SuprimirDecimais = true; }, "12.50"},
        {tcDe2, 12.5, 1, 1, [](TGeradorOpcoes& o) { o.DecimalChar = ','; }, "12,50"},
        {tcDe2, 0.0, 1, 1, nullptr, "0.00"},
        {tcDe2, 0.0, 1, 0, nullptr, ""},
        {tcDe2, 0.001, 1, 0, nullptr, "0.00"},
    };
    for (const auto& c : casos) {
        TGerador g;
        if (c.ajuste) c.ajuste(g.Opcoes);
        g.wCampo(c.tipo, "#1", "v", c.min, 15, c.ocorrencias, c.valor, "V");
        std::string esperado = *c.esperado ? std::string("<v>") + c.esperado + "</v>" : "";
        EXPECT_EQ(g.ArquivoFormatoXML, esperado) << c.valor.ToString();
        EXPECT_TRUE(g.ListaDeAlertas.Empty()) << c.valor.ToString() << " " << g.ListaDeAlertas.Text();
    }
}

TEST(TGerador, WritesIntegers) {
    struct {
        TpcnTipoCampo tipo;
        TVariant valor;
        // The minimum pads with zeros (7 with 3 gives "007") and a negative one pads nothing.
        // Occurrences decide about the element: 1 writes even a zero, 0 drops a zero whatever the
        // minimum, and -1 writes nothing.
        int16_t min, ocorrencias;
        const char* esperado;
    } casos[] = {
        {tcInt, 7, 3, 1, "<n>007</n>"},
        {tcInt, 0, 1, 1, "<n>0</n>"},
        {tcInt, 0, 1, 0, ""},
        {tcInt, 0, 3, 0, ""},
        {tcInt, 7, 1, -1, ""},
        {tcInt, 7, -1, 1, "<n>7</n>"},
        {tcInt, "abc", 1, -1, ""},
        {tcInt, " 42 ", 1, 1, "<n>42</n>"},
        {tcInt, 7.0, 1, 1, "<n>7</n>"},
        {tcInt, -5, 1, 1, "<n>-5</n>"},
        {tcInt, 2147483647, 1, 1, "<n>2147483647</n>"},
        {tcInt64, int64_t{3000000000}, 1, 1, "<n>3000000000</n>"},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampo(c.tipo, "#1", "n", c.min, 15, c.ocorrencias, c.valor, "N");
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.valor.ToString();
        // Holds for "abc" too, because its row has -1 occurrences: a suppressed field is not
        // reported, whatever its value.
        EXPECT_TRUE(g.ListaDeAlertas.Empty()) << c.valor.ToString() << " " << g.ListaDeAlertas.Text();
    }
}

// A bad number does not stop the document: a zero in the field's own format takes its place, and
// the alert is the only trace of it. A comma is not read as a decimal separator, so "12,5" counts
// as bad.
TEST(TGerador, ValuesThatAreNoNumberAreWrittenAsZeroAndReported) {
    struct {
        TpcnTipoCampo tipo;
        TVariant valor;
        // With 0 the substituted zero is dropped like any other zero, but the alert remains.
        int16_t ocorrencias;
        const char* esperado;
    } casos[] = {
        {tcInt, "abc", 1, "<n>0</n>"},
        {tcInt, "7.5", 1, "<n>0</n>"},
        {tcInt, int64_t{3000000000}, 1, "<n>0</n>"},  // beyond 32 bits
        {tcInt, "abc", 0, ""},
        {tcInt64, "12x", 1, "<n>0</n>"},
        {tcDe2, "abc", 1, "<n>0.00</n>"},
        {tcDe2, "12,5", 1, "<n>0.00</n>"},
        {tcDe2, "abc", 0, ""},
        {tcDe4, "abc", 1, "<n>0.0000</n>"},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampo(c.tipo, "#7", "n", 1, 15, c.ocorrencias, c.valor, "Numero");
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.valor.ToString();
        // Exactly one alert is expected. The part after "TAG:" would list the open groups and is
        // empty here.
        EXPECT_EQ(Alertas(g), std::vector<std::string>{"TAG: ID:#7/n(Numero) - Conteúdo inválido."})
            << c.valor.ToString();
    }
}

TEST(TGerador, WritesDatesAndTimes) {
    // The 600 milliseconds show that fractions of a second are cut: the expected time is 14:05:00,
    // where rounding would give 14:05:01.
    const TDateTime dt = EncodeDateTime(2023, 3, 9, 14, 5, 0, 600);
    struct {
        TpcnTipoCampo tipo;
        TVariant valor;
        // With 0 an empty moment drops the element, and what counts as empty depends on the type:
        // 0.5 has no date part, so tcDatHor skips it, while 44994.0 has no time part, so tcHor
        // skips it.
        int16_t ocorrencias;
        const char* esperado;
    } casos[] = {
        {tcDat, dt, 1, "<d>2023-03-09</d>"},
        {tcDat, "2023-03-09", 1, "<d>2023-03-09</d>"},
        {tcDatHor, dt, 1, "<d>2023-03-09T14:05:00</d>"},
        {tcDatHor, "09/03/2023 14:05:00", 1, "<d>2023-03-09T14:05:00</d>"},
        {tcHor, dt, 1, "<d>14:05:00</d>"},
        {tcDatCFe, dt, 1, "<d>20230309</d>"},
        {tcHorCFe, dt, 1, "<d>140500</d>"},
        {tcDatVcto, dt, 1, "<d>09/03/2023</d>"},
        {tcDatHorCFe, dt, 1, "<d>20230309140500</d>"},
        {tcDat, EncodeDate(812, 1, 2), 1, "<d>0812-01-02</d>"},
        {tcDat, 0.0, 0, ""},
        {tcDatHor, 0.5, 0, ""},   // only a time: the date part is the zero date
        {tcHor, 44994.0, 0, ""},  // midnight
        {tcDat, TVariant(), 0, ""},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampo(c.tipo, "#1", "d", 0, 19, c.ocorrencias, c.valor, "D");
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.valor.ToString();
        EXPECT_TRUE(g.ListaDeAlertas.Empty()) << c.valor.ToString();
    }

    TGerador g;
    // A required date that is zero is not written as a date: the element stays, empty, and an
    // alert records the missing value.
    g.wCampo(tcDat, "#2", "dEmi", 10, 10, 1, 0.0, "Data");
    EXPECT_EQ(g.ArquivoFormatoXML, "<dEmi/>");
    EXPECT_EQ(Alertas(g), std::vector<std::string>{"TAG: ID:#2/dEmi(Data) - Nenhum valor informado."});
}

// Unlike bad numbers, which become zero with an alert, these values raise an exception, so the
// caller has to be ready for one in the middle of a document.
TEST(TGerador, AValueThatIsNoDateOrBooleanEndsTheCall) {
    struct {
        TpcnTipoCampo tipo;
        // Covers words, an impossible day (30 February), and a number far outside the range of
        // dates.
        TVariant valor;
    } casos[] = {
        {tcDat, "amanhã"}, {tcDatHor, "2023-02-30"}, {tcHor, "x"}, {tcBoolStr, "talvez"}, {tcDat, 1e300},
    };
    for (const auto& c : casos) {
        TGerador g;
        // Puts something in the output first, so the check after the exception can show that no
        // half-written element was added.
        g.wTexto("<a>");
        EXPECT_THROW(g.wCampo(c.tipo, "#1", "d", 1, 19, 1, c.valor, "D"), EConvertError) << c.valor.ToString();
        EXPECT_EQ(g.ArquivoFormatoXML, "<a>");
        EXPECT_TRUE(g.ListaDeAlertas.Empty());
    }
}

TEST(TGerador, RecordsSizeAndOccurrenceAlerts) {
    // Ten characters over the maximum of 60 used in its row.
    const std::string setenta(70, 'x');
    struct {
        TpcnTipoCampo tipo;
        const char* id;
        // An empty required field is reported only when the minimum is above 0; with a minimum of
        // 0 the empty element goes out silently. Sizes are compared with the value as given:
        // "Ação" counts 4 although it takes 6 bytes in UTF-8, and "A&B" counts 3 although it is
        // written as "A&amp;B".
        int16_t min, max, ocorrencias;
        TVariant valor;
        Ajuste ajuste;
        // Size alerts do not shorten or drop anything: the 70 characters are written in full, and
        // the short "ab" is written as well.
        std::string esperado;
        std::vector<std::string> alertas;
    } casos[] = {
        {tcStr, "#01", 1, 60, 1, "", nullptr, "<xNome/>", {"TAG: ID:#01/xNome(Nome) - Nenhum valor informado."}},
        {tcStr,
         "#01",
         1,
         60,
         1,
         TVariant(),
         nullptr,
         "<xNome/>",
         {"TAG: ID:#01/xNome(Nome) - Nenhum valor informado."}},
        {tcStr, "#01", 0, 60, 1, "", nullptr, "<xNome/>", {}},
        {tcStr,
         "#01",
         0,
         60,
         1,
         "",
         [](TGeradorOpcoes& o) { o.TagVaziaNoFormatoResumido = false; },
         "<xNome></xNome>",
         {}},
        {tcStr, "#01", 1, 60, 0, "", nullptr, "", {}},
        {tcStr,
         "#02",
         2,
         60,
         1,
         setenta,
         nullptr,
         "<xNome>" + setenta + "</xNome>",
         {"TAG: ID:#02/xNome(Nome) - Tamanho maior que o máximo permitido [" + setenta + "]."}},
        {tcStr,
         "#03",
         3,
         60,
         1,
         "ab",
         nullptr,
         "<xNome>ab</xNome>",
         {"TAG: ID:#03/xNome(Nome) - Tamanho menor que o mínimo permitido [ab]."}},
        // sizes count characters, before the filter
        {tcStr, "#04", 1, 4, 1, "Ação", nullptr, "<xNome>Acao</xNome>", {}},
        {tcStr, "#04", 1, 4, 1, "A&B", nullptr, "<xNome>A&amp;B</xNome>", {}},
        {tcStr,
         "#04",
         1,
         4,
         1,
         "Ações",
         nullptr,
         "<xNome>Acoes</xNome>",
         {"TAG: ID:#04/xNome(Nome) - Tamanho maior que o máximo permitido [Ações]."}},
        // digits-only fields complain even when optional and empty
        {tcEsp, "#05", 1, 60, 0, "", nullptr, "", {"TAG: ID:#05/xNome(Nome) - Conteúdo inválido."}},
        {tcEsp,
         "#05",
         1,
         60,
         1,
         "12a",
         nullptr,
         "<xNome>12a</xNome>",
         {"TAG: ID:#05/xNome(Nome) - Conteúdo inválido."}},
        // validation only: the alert without the element
        {tcStr,
         "#06",
         1,
         60,
         1,
         "",
         [](TGeradorOpcoes& o) { o.SomenteValidar = true; },
         "",
         {"TAG: ID:#06/xNome(Nome) - Nenhum valor informado."}},
        {tcStr,
         "#07",
         1,
         60,
         1,
         "",
         [](TGeradorOpcoes& o) { o.FormatoAlerta = "%ID%|%TAG%|%DESCRICAO%|%MSG%"; },
         "<xNome/>",
         {"#07|xNome|Nome|Nenhum valor informado"}},
    };
    for (const auto& c : casos) {
        TGerador g;
        if (c.ajuste) c.ajuste(g.Opcoes);
        // The description is given with outer blanks on purpose, and the alerts must show it
        // without them.
        g.wCampo(c.tipo, c.id, "xNome", c.min, c.max, c.ocorrencias, c.valor, " Nome ");
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.id;
        EXPECT_EQ(Alertas(g), c.alertas) << c.id;
    }
}

// Each alert starts with the path of the groups open at that moment, so every opening needs its
// matching closing or later alerts would name the wrong place.
TEST(TGerador, AlertsNameTheOpenGroups) {
    TGerador g;
    // Beginnings of tags that stay out of that path, separated by "|". They have to be set before
    // the groups are opened: the first two groups here match and never show up in an alert.
    g.IgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    g.wGrupo("CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    g.wGrupo("infCte versao=\"3.00\" Id=\"CTe1\"");
    g.wGrupo("emit");
    // Required but empty, so wCampo itself raises the alert, and it carries the same path as a
    // direct wAlerta call.
    g.wCampo(tcStr, "#01", "xNome", 1, 60, 1, "", "Nome");
    g.wGrupo("enderEmit");
    g.wAlerta("#02", "UF", "UF", "Regra");
    g.wGrupo("/enderEmit");
    g.wGrupo("/emit");
    // This tag is not on the list, so it enters the path with its attribute, as <det nItem="1">,
    // which tells the reader which item is meant.
    g.wGrupo("det nItem=\"1\"");
    g.wGrupo("prod");
    g.wAlerta("#03", "cProd", "Produto", "Regra");
    g.wGrupo("/prod");
    g.wGrupo("/det");
    g.wAlerta("#04", "x", "X", "Regra");
    // A message of blanks only adds no alert, which is why the expected list ends at #04.
    g.wAlerta("#05", "x", "X", "  ");
    g.wGrupo("/infCte");
    g.wGrupo("/CTe");
    EXPECT_EQ(Alertas(g), (std::vector<std::string>{
                              "TAG:<emit> ID:#01/xNome(Nome) - Nenhum valor informado.",
                              "TAG:<emit><enderEmit> ID:#02/UF(UF) - Regra.",
                              "TAG:<det nItem=\"1\"><prod> ID:#03/cProd(Produto) - Regra.",
                              "TAG: ID:#04/x(X) - Regra.",
                          }));
    // The closing tags of the ignored groups must not disturb the path either, so it ends empty.
    EXPECT_EQ(g.TagNivel, "");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" Id=\"CTe1\"><emit><xNome/>"
              "<enderEmit></enderEmit></emit><det nItem=\"1\"><prod></prod></det></infCte></CTe>");
}

TEST(TGerador, IndentsGroupsAndFields) {
    TGerador g;
    g.Opcoes.IdentarXML = true;
    // Blanks per level: the field c sits inside two groups and so gets 2 x 3 = 6 of them.
    g.Opcoes.TamanhoIdentacao = 3;
    g.wGrupo("a");
    g.wGrupo("b");
    g.wCampo(tcInt, "#1", "c", 1, 5, 1, 1, "C");
    g.wGrupo("/b");
    // With false as third argument the group is written at the current level without raising it,
    // so f lines up with e. The closing call must pass false too, or the level would drop by one
    // too many.
    g.wGrupo("e", "", false);
    g.wCampo(tcStr, "#2", "f", 0, 5, 1, "", "F");
    g.wGrupo("/e", "", false);
    g.wGrupo("/a");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<a>\r\n   <b>\r\n      <c>1</c>\r\n   </b>\r\n   <e>\r\n   <f/>\r\n   </e>\r\n</a>\r\n");
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);

    // Self-closing tags written as groups raise the level; the exception list brings them back in line.
    TGerador s;
    s.Opcoes.IdentarXML = true;
    s.Opcoes.TamanhoIdentacao = 1;
    // The tag C leaves the level one too high, and listing "M " and "R " puts both back on one
    // blank. D then raises it again below R, so "/R" is listed as well: it has to step down twice,
    // once for D and once for R.
    s.IgnorarTagIdentacao = "|M |R |/R|";
    s.wGrupo("S");
    s.wGrupo("C A=\"1\" /");
    s.wGrupo("M A=\"2\" /");
    s.wGrupo("R U=\"\"");
    s.wGrupo("D/");
    s.wGrupo("/R");
    s.wGrupo("/S");
    EXPECT_EQ(s.ArquivoFormatoXML,
              "<S>\r\n <C A=\"1\" />\r\n <M A=\"2\" />\r\n <R U=\"\">\r\n  <D/>\r\n </R>\r\n</S>\r\n");
    EXPECT_EQ(s.Opcoes.NivelIdentacao, 0);
}

// The length picks the element: 10 or 11 digits go to CPF, 12 or more to CNPJ, and an empty number
// to CNPJ. Punctuation is removed before counting, and a number found invalid is still written
// next to its alert.
TEST(TGerador, WritesCnpjOrCpfByDigitCount) {
    const std::string alertaCNPJ = "TAG: ID:#1/CNPJ(CNPJ) - Conteúdo inválido.";
    const std::string alertaCPF = "TAG: ID:#2/CPF(CPF) - Conteúdo inválido.";
    // Raised in addition to the plain alert when the length fits neither kind, which is why it
    // names both fields. Padding avoids it: the twelve digits filled up to fourteen leave only the
    // CNPJ alert.
    const std::string alertaTamanho = "TAG: ID:#1-#2/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido.";
    const std::string alertaLetras = "TAG: ID:#1/CNPJ(CNPJ) - CNPJ com letras não admitido por este leiaute.";
    struct {
        const char* numero;
        // zeros fills a number up to its full length, but an optional empty number is left out
        // before that applies. A required empty one becomes fourteen zeros with zeros, and an
        // empty element without it.
        bool obrigatorio, zeros;
        const char* esperado;
        std::vector<std::string> alertas;
    } casos[] = {
        {"123.456.789-09", true, true, "<CPF>12345678909</CPF>", {}},
        {"12.345.678/0001-95", true, true, "<CNPJ>12345678000195</CNPJ>", {}},
        {"111.111.111-11", true, true, "<CPF>11111111111</CPF>", {alertaCPF}},
        {"123456789012", true, false, "<CNPJ>123456789012</CNPJ>", {alertaCNPJ, alertaTamanho}},
        {"1234567890", true, false, "<CPF>1234567890</CPF>", {alertaCPF, alertaTamanho}},
        {"123456789012", true, true, "<CNPJ>00123456789012</CNPJ>", {alertaCNPJ}},
        {"123456780001951", true, true, "<CNPJ>12345678000195</CNPJ>", {}},
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", {alertaCNPJ}},
        {"", true, false, "<CNPJ/>", {}},
        {"", false, true, "", {}},
        // Letters are never dropped: this writer's layouts admit digits only, so the field is refused by name.
        {" abc ", false, true, "<CNPJ>abc</CNPJ>", {alertaLetras}},
        {"12.ABC.345/01DE-35", true, true, "<CNPJ>12ABC34501DE35</CNPJ>", {alertaLetras}},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampoCNPJCPF("#1", "#2", c.numero, c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.numero;
        EXPECT_EQ(Alertas(g), c.alertas) << c.numero;
    }
}

// Only with country 1058 is the number written and checked. Any other code, 0 included, gives an
// empty element without alerts, even if a number is supplied or the field is optional.
TEST(TGerador, WritesAPartysCnpjOrCpfByCountry) {
    const std::string invalidoCNPJ = "TAG: ID:#9/CNPJ(CNPJ(MF)) - Conteúdo inválido.";
    const std::string invalidoCPF = "TAG: ID:#9/CPF(CPF) - Conteúdo inválido.";
    struct {
        bool cnpj;
        const char* numero;
        int pais;
        // Matters only for country 1058 with an empty number: true keeps the empty element and
        // adds the alert about the missing value, false drops the element. The alerts about
        // invalid content come in both cases.
        bool obrigatorio;
        const char* esperado;
        std::vector<std::string> alertas;
    } casos[] = {
        {true, "12.345.678/0001-95", 1058, true, "<CNPJ>12345678000195</CNPJ>", {}},
        {true, "12345678000195", 1600, true, "<CNPJ/>", {}},
        {true, "", 0, false, "<CNPJ/>", {}},
        {true, "12345678000196", 1058, true, "<CNPJ>12345678000196</CNPJ>", {invalidoCNPJ}},
        {true,
         "",
         1058,
         true,
         "<CNPJ/>",
         {invalidoCNPJ, "TAG: ID:#9/CNPJ(CNPJ(MF)) - Nenhum valor informado.", invalidoCNPJ}},
        {true, "", 1058, false, "", {invalidoCNPJ, invalidoCNPJ}},
        {false, "123.456.789-09", 1058, true, "<CPF>12345678909</CPF>", {}},
        {false, "123.456.789-09", 1600, true, "<CPF/>", {}},
        {false, "123.456.789-00", 1058, true, "<CPF>12345678900</CPF>", {invalidoCPF}},
        {true,
         "12.ABC.345/01DE-35",
         1058,
         true,
         "<CNPJ>12ABC34501DE35</CNPJ>",
         {"TAG: ID:#9/CNPJ(CNPJ(MF)) - CNPJ com letras não admitido por este leiaute."}},
    };
    for (const auto& c : casos) {
        TGerador g;
        if (c.cnpj)
            g.wCampoCNPJ("#9", c.numero, c.pais, c.obrigatorio);
        else
            g.wCampoCPF("#9", c.numero, c.pais, c.obrigatorio);
        EXPECT_EQ(g.ArquivoFormatoXML, c.esperado) << c.numero << " " << c.pais;
        EXPECT_EQ(Alertas(g), c.alertas) << c.numero << " " << c.pais;
    }
}

namespace {
namespace ide {
// The order is ID, tag, type, minimum, maximum, occurrences and description, not the order of the
// wCampo parameters, which start with the type. The minimum of 2 matters for the value 3, which as
// tcInt is padded to "03".
inline constexpr TCampoLayout cUF{"#005", "cUF", tcInt, 2, 2, 1, "Codigo da UF"};
inline constexpr TCampoLayout natOp{"#008", "natOp", tcStr, 1, 60, 1, "Natureza da operacao"};
inline constexpr TCampoLayout vTotal{"#010", "vTotal", tcDe2, 1, 15, 1, "Valor total"};
// Occurrence 0 makes this the optional row: the test passes "" so that the dropped element is
// compared as well.
inline constexpr TCampoLayout xObs{"#011", "xObs", tcStr, 1, 60, 0, "Observacao"};
inline constexpr TCampoLayout xNao{"#012", "xNao", tcStr, 1, 60, -1, "Nao gerado"};
}  // namespace ide
}  // namespace

// A field row must be pure shorthand: it has to produce the same XML and the same alerts as
// spelling out its parts.
TEST(TGerador, LayoutRowsWriteAsTheFullCall) {
    struct {
        const TCampoLayout* campo;
        TVariant valor;
    } casos[] = {
        {&ide::cUF, 35},   {&ide::cUF, 3},           {&ide::natOp, "Prestação de serviço"},
        {&ide::natOp, ""}, {&ide::vTotal, 1234.565}, {&ide::xObs, ""},
        {&ide::xNao, "x"},
    };
    for (const auto& c : casos) {
        // Two generators, since both calls in one object would mix their output and alerts.
        TGerador porLinha, completo;
        porLinha.wCampo(*c.campo, c.valor);
        completo.wCampo(c.campo->Tipo, c.campo->ID, c.campo->TAG, c.campo->min, c.campo->max, c.campo->ocorrencias,
                        c.valor, c.campo->Descricao);
        EXPECT_EQ(porLinha.ArquivoFormatoXML, completo.ArquivoFormatoXML) << c.campo->TAG;
        EXPECT_EQ(Alertas(porLinha), Alertas(completo)) << c.campo->TAG;
    }
    // The loop only proves that both forms agree, so literal text is pinned here as well: a
    // mistake common to both would otherwise pass.
    TGerador g;
    g.wCampo(ide::natOp, "Prestação de serviço");
    g.wCampo(ide::vTotal, 1234.565);
    // The last argument is the parse switch of the full call, so "<b>" goes out unescaped.
    g.wCampo(ide::natOp, "<b>", false);
    EXPECT_EQ(g.ArquivoFormatoXML, "<natOp>Prestacao de servico</natOp><vTotal>1234.57</vTotal><natOp><b></natOp>");
}

TEST(TGerador, FillsTheTxtLayoutAlongsideTheXml) {
    TGerador g;
    // Each template line begins with the ID of the group that brings it in, followed by the
    // record. A name ending in "¨" is a placeholder for the field or attribute of that name,
    // whatever its letter case; other parts are copied. These lines must be loaded before the
    // groups are opened.
    for (const char* linha : {
             "<B01>NOTA FISCAL|1",
             "<B01>A|4.00|^ID^",
             "<B01>B|CUF¨|CNF¨|NATOP¨",
             "<C01>C|XNOME¨|XFANT¨|IE¨",
             "<C01>C02|CNPJ¨",
             "<C01>C02A|CPF¨",
             "<C05>C05|XLGR¨",
             "<H01>H|NITEM¨|INFADPROD¨",
             "<I01>I|CPROD¨|XPROD¨",
             "<Z01>Z|INFCPL¨",
         })
        g.LayoutArquivoTXT.Add(linha);

    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe35\"");
    // The second argument selects the template lines: opening B01 brings in all three of its
    // records at once, in template order.
    g.wGrupo("ide", "B01");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.wCampo(tcStr, "B03", "cNF", 8, 8, 1, "12345678");
    g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "Venda | à vista");
    g.wGrupo("/ide");
    g.wGrupo("emit", "C01");
    // Fills CNPJ only. The C02A record keeps its single placeholder unfilled and is therefore
    // absent from the result.
    g.wCampoCNPJCPF("C02", "C02a", "12345678000195");
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "Ação & Cia");
    g.wCampo(tcStr, "C04", "xFant", 1, 60, 1, "Fantasia");
    g.wGrupo("enderEmit", "C05");
    g.wCampo(tcStr, "C06", "xLgr", 1, 60, 1, "Rua A");
    g.wGrupo("/enderEmit");
    g.wCampo(tcStr, "C17", "IE", 2, 14, 1, "123");  // after the subgroup closed: no record is selected
    g.wGrupo("/emit");
    for (int item = 1; item <= 2; ++item) {
        g.wGrupo("det nItem=\"" + std::to_string(item) + "\"", "H01");
        if (item == 2) g.wCampo(tcStr, "V01", "infAdProd", 1, 500, 0, "Lápis");
        g.wGrupo("prod", "I01");
        g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, "P" + std::to_string(item));
        // For item 2 the value is empty and still takes its place, giving "I|P2|" with nothing
        // after the last separator.
        g.wCampo(tcStr, "I04", "xProd", 0, 120, 1, item == 1 ? "Caneta" : "");
        g.wGrupo("/prod");
        g.wGrupo("/det");
    }
    g.wGrupo("/infNFe");
    EXPECT_EQ(g.IDNivel, "");
    // Supplies the text that replaces ^ID^ in record A, so this call has to follow all the fields.
    g.gtAjustarRegistros("NFe35230312345678000195550010000001231000000017");

    EXPECT_EQ(g.ArquivoFormatoTXT,
              "NOTA FISCAL|1\r\n"
              "A|4.00|NFe35230312345678000195550010000001231000000017\r\n"
              "B|35|12345678|Venda | à vista\r\n"
              "C|Ação & Cia|Fantasia|\r\n"
              "C02|12345678000195\r\n"
              "C05|Rua A\r\n"
              "H|1|Lápis\r\n"
              "I|P1|Caneta\r\n"
              "H|2|Lápis\r\n"
              "I|P2|\r\n");
    // The TXT record above holds the same value with its accents and a bare "&"; folding and
    // escaping apply to the XML side only.
    EXPECT_NE(g.ArquivoFormatoXML.find("<xNome>Acao &amp; Cia</xNome>"), std::string::npos);
    // The "|" in natOp shifts the fields of its record: the one alert.
    ASSERT_EQ(g.ListaDeAlertas.Count(), 1) << g.ListaDeAlertas.Text();
    // infNFe appears in the path because this test sets no IgnorarTagNivel, and the parentheses
    // are empty because the call passed no description.
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<infNFe versao=\"4.00\" Id=\"NFe35\"><ide> ID:B04/natOp() - " +
                                       std::string(TGerador::MsgSeparadorTXT) + ".");
}

// What would break a record: a line break becomes ";" (in a field and in a group's attribute, whose escaped value
// is taken as text), and a "|" that lands in a record is an alert naming the field. A "|" that fills no record, or
// any value while no template is loaded, is no alert.
TEST(TGerador, TxtValuesStayInTheirRecord) {
    struct Caso {
        const char* nome;
        // Runs while the group infAdic is open, so a field reaches the record of template Z01 and
        // the alerts carry that group in their path.
        std::function<void(TGerador&)> escrever;
        const char* txt;
        // Expected only when the templates are loaded; without them the same writes must raise
        // nothing.
        std::vector<std::string> alertas;
    };
    const Caso casos[] = {
        {"line breaks in a field",
         [](TGerador& g) { g.wCampo(tcStr, "Z03", "infCpl", 1, 500, 0, "Entrega\r\napós\rás\n18h"); },
         "Z|Entrega;após;ás;18h\r\n",
         {}},
        {"escaped attribute",
         [](TGerador& g) { g.wGrupo("obsCont xCampo=\"A&amp;B &quot;1&quot;\"", "Z04"); },
         "Z04|A&B \"1\"|\r\n",
         {}},
        {"pipe in a field",
         [](TGerador& g) { g.wCampo(tcStr, "Z03", "infCpl", 1, 500, 0, "a|b", "Informações"); },
         "Z|a|b\r\n",
         {"TAG:<infAdic> ID:Z03/infCpl(Informações) - " + std::string(TGerador::MsgSeparadorTXT) + "."}},
        {"pipe in an attribute",
         [](TGerador& g) { g.wGrupo("obsCont xCampo=\"a|b\"", "Z04"); },
         "Z04|a|b|\r\n",
         {"TAG:<infAdic> ID:Z04/xCampo() - " + std::string(TGerador::MsgSeparadorTXT) + "."}},
        {"pipe filling no record", [](TGerador& g) { g.wCampo(tcStr, "Z99", "outro", 1, 500, 0, "a|b"); }, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The second pass proves that a caller who wants XML alone is not bothered by alerts about
        // TXT separators.
        for (const bool comLayout : {true, false}) {
            SCOPED_TRACE(comLayout);
            TGerador g;
            if (comLayout) {
                g.LayoutArquivoTXT.Add("<Z01>Z|INFCPL¨");
                // XTEXTO is never written, so its place stays empty behind the last "|". The Z
                // record, by contrast, disappears in the attribute cases because none of its
                // placeholders is filled.
                g.LayoutArquivoTXT.Add("<Z04>Z04|XCAMPO¨|XTEXTO¨");
            }
            g.wGrupo("infAdic", "Z01");
            c.escrever(g);
            g.gtAjustarRegistros("");
            std::vector<std::string> alertas(g.ListaDeAlertas.begin(), g.ListaDeAlertas.end());
            EXPECT_EQ(alertas, comLayout ? c.alertas : std::vector<std::string>{});
            EXPECT_EQ(g.ArquivoFormatoTXT, comLayout ? c.txt : "");
        }
    }
}

TEST(TGerador, TxtRecordNamesAndPlaceholders) {
    TGerador g;
    // The ID matches in any letter case, as the group is opened with "n01". The record name N10A
    // comes out as N10a, FIXO is copied as constant text, and CST, never filled, leaves an empty
    // last field.
    g.LayoutArquivoTXT.Add("<N01>N10A|ORIG¨|FIXO|CST¨");
    // A record without placeholders is always complete, so it is kept as it stands.
    g.LayoutArquivoTXT.Add("<n01>nota fiscal|1");
    g.LayoutArquivoTXT.Add("<N01>NA|VBC¨");
    g.LayoutArquivoTXT.Add("<N01>X|^ID^");
    g.wGrupo("ICMS", "n01");
    g.wCampo(tcInt, "N11", "orig", 1, 1, 1, 0);
    // gtCampo feeds the TXT side alone. Because the placeholder counts as filled, the NA record
    // stays in the result as "NA|" instead of being dropped.
    g.gtCampo("vBC", "");  // an empty field consumes its placeholder
    g.gtAjustarRegistros("ab");
    EXPECT_EQ(g.ArquivoFormatoTXT, "N10a|0|FIXO|\r\nnota fiscal|1\r\nNA|\r\nX|ab\r\n");

    TGerador semLayout;
    semLayout.wGrupo("ide", "B01");
    semLayout.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    semLayout.gtAjustarRegistros("x");
    EXPECT_EQ(semLayout.ArquivoFormatoTXT, "");
    // The group ID is tracked even without templates, and it is still set because the group was
    // not closed.
    EXPECT_EQ(semLayout.IDNivel, "B01");
}

TEST(TGerador, SavesTheOutputInTheCodePage) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/doc.xml";
    {
        // Longer than the new content, so a save that overwrote without truncating would leave a
        // visible tail. The inner scope closes the stream before the generator writes to the same
        // path.
        std::ofstream antigo(arquivo, std::ios::binary);
        antigo << "um texto antigo e bem mais longo que o novo";
    }
    TGerador g;
    // wTexto adds the text as given, so the accented letters reach the file, which a field with
    // the default options would have folded.
    g.wTexto("<x>Ação</x>");
    EXPECT_TRUE(g.SalvarArquivo(arquivo, fgXML));
    // Each accented letter is one byte on disk (E7, E3) instead of the two it takes in UTF-8, and
    // a final CR LF is added.
    EXPECT_EQ(LerBytes(arquivo), "<x>A\xE7\xE3o</x>\r\n");

    g.ArquivoFormatoTXT = "A|Ação\r\n";
    EXPECT_TRUE(g.SalvarArquivo(pasta + "/doc.txt", fgTXT));
    // The line end is added even if the text already has one, hence the two in a row.
    EXPECT_EQ(LerBytes(pasta + "/doc.txt"), "A|A\xE7\xE3o\r\n\r\n");

    // Counts everything in the folder, so the test relies on the folder starting out empty:
    // doc.xml and doc.txt are the two entries expected.
    int arquivos = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta)) ++arquivos;
    EXPECT_EQ(arquivos, 2);  // no temporary file left behind

    // A missing folder is not created, and the failure arrives as an exception, not as a false
    // result.
    EXPECT_THROW(g.SalvarArquivo(pasta + "/falta/doc.xml", fgXML), VIVOvOVaRuruvizir);
}

}  // namespace pcn_gerador_test
