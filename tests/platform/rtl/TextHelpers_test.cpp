/*
 * Checks the helpers that cut, pad and escape text, write numbers through masks and convert dates
 * to and from text. Most tests run a table of inputs against exact expected texts. Widths and
 * positions count characters, not bytes, which is why many inputs hold accented letters.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

TEST(TextUtil, DigitsMarksAndHex) {
    EXPECT_EQ(SomenteDigitos("CTe 3523-03.12/34"), "3523031234");
    EXPECT_EQ(SomenteDigitos("Ação"), "");
    EXPECT_TRUE(TextoVazio(""));
    // A blank counts as content: nothing is trimmed before the check.
    EXPECT_FALSE(TextoVazio(" "));
    EXPECT_TRUE(TextoPreenchido(" "));
    EXPECT_EQ(TextoNativo("Ação"), "Ação");

    // The end mark is searched only after the start mark, so "x</a><a>1</a>" gives "1". An
    // incomplete pair gives an empty text even when the marks are asked for, and case matters.
    struct Caso {
        const char* texto;
        const char* inicio;
        const char* fim;
        bool marcas;
        const char* esperado;
    } casos[] = {
        {"<a>Ação</a><a>2</a>", "<a>", "</a>", false, "Ação"},
        {"<a>Ação</a><a>2</a>", "<a>", "</a>", true, "<a>Ação</a>"},
        {"<a>1", "<a>", "</a>", false, ""},
        {"<a>1", "<a>", "</a>", true, ""},
        {"x</a><a>1</a>", "<a>", "</a>", false, "1"},
        {"<A>1</A>", "<a>", "</a>", false, ""},
        {"", "<a>", "</a>", false, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoEntreMarcas(c.texto, c.inicio, c.fim, c.marcas), c.esperado) << c.texto;
    // The length is explicit because the literal starts with a zero byte, which would otherwise
    // end the text at once.
    EXPECT_EQ(TextoParaHex(std::string("\x00\x1F\xAB\xFF", 4)), "001FABFF");
}

TEST(TextUtil, Padding) {
    EXPECT_EQ(PreencherEsquerda("Ação", 6, '*'), "**Ação");
    // A text that is too long keeps its beginning, even when padding goes on the left.
    EXPECT_EQ(PreencherEsquerda("Ação", 2), "Aç");
    EXPECT_EQ(PreencherDireita("Ação", 6, '.'), "Ação..");
    EXPECT_EQ(PreencherDireita("Ação", 3), "Açã");
    // Positions start at 1, and 0 counts as 1. A quantity beyond the end takes what is left, and a
    // position beyond it gives an empty text: "Ação-Ré" has 7 characters, so position 8 yields
    // nothing.
    const struct {
        const char* texto;
        size_t posicao, quantidade;
        const char* esperado;
    } trechos[] = {
        {"Ação-Ré", 2, 3, "ção"}, {"Ação-Ré", 6, 9, "Ré"}, {"Ação-Ré", 8, 1, ""}, {"Ação", 0, 2, "Aç"}, {"", 1, 1, ""},
    };
    for (const auto& t : trechos)
        EXPECT_EQ(Utf8Trecho(t.texto, t.posicao, t.quantidade), t.esperado) << t.texto << " " << t.posicao;
    EXPECT_EQ(ZerosEsquerda(" 123 ", 6), "000123");
    // Keeps the first digits, unlike the numeric versions below, which keep the last ones: 12345
    // in 3 places is "345".
    EXPECT_EQ(ZerosEsquerda("1234567", 3), "123");

    // The sign takes one of the places, so -5 in 3 is "-05".
    struct Caso {
        long long valor;
        int tamanho;
        const char* esperado;
    } casos[] = {
        {7, 3, "007"}, {12345, 3, "345"}, {0, 2, "00"}, {-5, 3, "-05"}, {123, 0, ""}, {9999999999LL, 10, "9999999999"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NumeroComZeros(c.valor, c.tamanho), c.esperado) << c.valor;
        EXPECT_EQ(InteiroComZeros(c.valor, c.tamanho), c.esperado) << c.valor;
    }
}

TEST(TextUtil, DistribuirEspacos) {
    // The fill is shared among the gaps where the separator stood, and the remainder goes to the
    // later gap: "A B C" in 8 has 5 characters to spread, 2 and then 3. Without a separator the
    // fill goes to the end, and a text that is too long is cut.
    struct Caso {
        const char* texto;
        size_t tamanho;
        const char* separador;
        bool aparar;
        char caractere;
        const char* esperado;
    } casos[] = {
        {"ABC", 6, " ", true, '.', "ABC..."},     {"A B C", 9, " ", true, '.', "A...B...C"},
        {"A B C", 8, " ", true, '.', "A..B...C"}, {" A|B ", 6, "|", true, '-', "A----B"},
        {"ABCDEFG", 4, " ", true, ' ', "ABCD"},   {"Ação Já", 10, " ", true, '_', "Ação____Já"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DistribuirEspacos(c.texto, c.tamanho, c.separador, c.aparar, c.caractere), c.esperado) << c.texto;
}

TEST(DecimalTexto, MasksAndConversions) {
    // In a mask the comma asks for thousands separators and the point marks the decimals, whatever
    // the output uses. "%" multiplies by 100, so 0.05 under "#00%" is "05%". A "#" after the point
    // is optional: 2 under "0.##" leaves no separator behind. An empty mask gives two places.
    struct Caso {
        const char* mascara;
        double valor;
        const char* br;
    } casos[] = {
        {"", 1234.5, "1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0.125, "0,13"},
        {",0.000", -2.0005, "-2,001"},
        {"#00%", 0.5, "50%"},
        {"#00%", 0.05, "05%"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2, "2"},
        {"#,##0.00", -0.001, "0,00"},
        {"R$ #,##0.00", 10, "R$ 10,00"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatarDecimalBR(c.mascara, c.valor), c.br) << c.mascara << " " << c.valor;
    // Types 0 to 5 share the two-place form; 6, 7 and 8 below give three places, four places and a
    // percentage.
    for (int tipo = 0; tipo <= 5; ++tipo) EXPECT_EQ(FormatarValorMascara(tipo, 1234.5), "1.234,50") << tipo;
    EXPECT_EQ(FormatarValorMascara(6, 1.5), "1,500");
    EXPECT_EQ(FormatarValorMascara(7, 1.5), "1,5000");
    EXPECT_EQ(FormatarValorMascara(8, 0.12), "12%");

    EXPECT_EQ(DecimalParaTexto(3, '.', "0.00"), "3.00");
    EXPECT_EQ(DecimalParaTexto(3, '.', "#0.00"), "3.00");
    // The separator given replaces only the decimal mark; the mask's thousands separator is left
    // out.
    EXPECT_EQ(DecimalParaTexto(1234.5, ',', "#,##0.00"), "1234,50");
    EXPECT_EQ(DecimalParaTexto(12.5, ','), "12,5");
    EXPECT_EQ(DecimalParaTexto(3), "3");

    EXPECT_EQ(MascaraDecimais(2, true), ",0.00");
    EXPECT_EQ(MascaraDecimais(2, false), "0.00");
    // Without decimals the request for thousands separators has no effect.
    EXPECT_EQ(MascaraDecimais(0, true), "0");

    // The last mark, point or comma, is the decimal one and the earlier ones are dropped, so
    // "1.2.3" is 12.3. Empty or unreadable text, "nan" included, gives the fallback -1.
    struct Leitura {
        const char* texto;
        double esperado;
    } leituras[] = {
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {" 12,5 ", 12.5}, {"-3.25", -3.25}, {"+7", 7}, {"", -1},
        {"abc", -1},           {"1.2.3", 12.3},       {"1e3", 1000},    {"nan", -1},
    };
    for (const auto& l : leituras) EXPECT_DOUBLE_EQ(TextoParaDecimalDef(l.texto, -1), l.esperado) << l.texto;
}

TEST(DataHoraTexto, FormatAndRead) {
    TDateTime d = EncodeDateTime(2023, 3, 9, 14, 5, 7);
    EXPECT_EQ(FormatarDataHoraBR(d), "09/03/2023 14:05:07");
    EXPECT_EQ(FormatarDataHoraBR(d, "yyyy-mm-dd"), "2023-03-09");
    // This overload takes the pattern first, and capital letters work as small ones do.
    EXPECT_EQ(FormatarDataHoraBR("DD/MM/YYYY", d), "09/03/2023");
    EXPECT_EQ(DataHoraBR("", d), "09/03/2023 14:05:07");

    // An empty format lets the reader recognize the layout; a given one decides the order, so
    // "03/09/2023" under "mm/dd/yyyy" is 9 March. "Z" and offsets do not shift the time, and a
    // two-digit 23 is 2023. A time alone falls on day zero, 1899-12-30, as do "0" and an empty
    // text.
    struct Caso {
        const char* texto;
        const char* formato;
        const char* esperado;
    } casos[] = {
        {"09/03/2023 14:05:07", "", "2023-03-09 14:05:07"},
        {"2023-03-09T14:05:07-03:00", "", "2023-03-09 14:05:07"},
        {"2023-03-09T14:05:07Z", "", "2023-03-09 14:05:07"},
        {"2023-03-09", "", "2023-03-09 00:00:00"},
        {"09.03.2023", "", "2023-03-09 00:00:00"},
        {"03/09/2023 14:05", "mm/dd/yyyy hh:nn", "2023-03-09 14:05:00"},
        {"09/03/23", "", "2023-03-09 00:00:00"},
        {"14:05:07", "", "1899-12-30 14:05:07"},
        {"2023-03-09T14:05:07.250", "", "2023-03-09 14:05:07"},
        {"0", "", "1899-12-30 00:00:00"},
        {"", "", "1899-12-30 00:00:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", TextoParaDataHora(c.texto, c.formato)), c.esperado) << c.texto;
    // A day or hour that does not exist, a missing day and an empty month are errors, not the zero
    // date.
    for (const char* ruim : {"31/02/2023", "ontem", "2023-03", "2023-03-09T25:00:00", "1//2023"})
        EXPECT_THROW(TextoParaDataHora(ruim), EConvertError) << ruim;
}

TEST(TextUtil, EscapesMarkupAndDropsWhatXmlCannotCarry) {
    // Every "&" is escaped, even one that already starts an entity, so escaping twice changes the
    // text. The control character literals are split because a hex escape would swallow a
    // following "e" or "f".
    struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"Ação & Cia", "Ação &amp; Cia"},
        {"<b>\"x\" 'y'</b>", "&lt;b&gt;&quot;x&quot; &#39;y&#39;&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},
        // TAB, LF and CR stay; other control characters become blanks.
        {"a\tb\nc\rd\x01"
         "e\x1F"
         "f\x7F",
         "a\tb\nc\rd e f\x7F"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(EscaparXML(c.texto), c.esperado) << c.texto;
}
