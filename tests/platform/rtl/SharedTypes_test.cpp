/*
 * Checks the basic types shared by the program: code page conversion, dates and the clock,
 * variants, text helpers, the string list and the owning list. The tests are independent of each
 * other. Only the clock test changes state that outlives it, and it undoes the change.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"
#include "platform/rtl/VERIdOrovizIdoz.h"
#include "platform/rtl/Variant.h"

TEST(CodePage, RoundTripsPortugueseAndReplacesWhatTheCodePageLacks) {
    // Each accented letter takes two bytes in UTF-8 and a single one in the code page.
    EXPECT_EQ(Utf8ParaAnsi("Ação"), "A\xE7\xE3o");
    EXPECT_EQ(AnsiParaUtf8("A\xE7\xE3o"), "Ação");
    EXPECT_EQ(Utf8ParaAnsi("€ ok"), "\x80 ok");
    // One "?" for each character, not for each of its three bytes.
    EXPECT_EQ(Utf8ParaAnsi("日本"), "??");
    EXPECT_EQ(Utf8ParaAnsi("a\xC3"), "a?");  // truncated sequence
}

TEST(DateTime, EncodesFromThe1899Origin) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2023, 3, 9), 44994.0);
    TDateTime dt = EncodeDateTime(2023, 3, 9, 14, 5, 0);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dt), "2023-03-09T14:05:00");
    // "mm" is the month, but right after "hh" it means minutes, so this pattern shows 03 and then
    // 05.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm", dt), "09/03/2023 14:05");
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnss", dt), "20230309140500");
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    int h, n, s, z;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
    // Packs three parts into one check: 23 * 10000 + 59 * 100 + 59 = 235959.
    EXPECT_EQ(h * 10000 + n * 100 + s, 235959);
    // A Saturday: days run from 1 for Sunday to 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);
}

TEST(DateTime, ParsesLayoutAndBrazilianForms) {
    struct {
        const char* texto;
        bool ok;
        const char* formatado;
    } casos[] = {
        {"2023-03-09", true, "2023-03-09 00:00:00"},
        {"2023-03-09T14:05:07-03:00", true, "2023-03-09 14:05:07"},
        {"09/03/2023 14:05:07", true, "2023-03-09 14:05:07"},
        {"2023-02-30", false, ""},
        {"amanhã", false, ""},
    };
    for (const auto& c : casos) {
        TDateTime d = 0;
        ASSERT_EQ(TryStrToDateTime(c.texto, d), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", d), c.formatado) << c.texto;
        }
    }
}

TEST(DateTime, ClockCanBeReplaced) {
    DefinirRelogio([] { return EncodeDateTime(2026, 1, 2, 3, 4, 5); });
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()), "2026-01-02 03:04:05");
    // Drops the fixed clock, so that tests run later in the same process do not get its date.
    DefinirRelogio(nullptr);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

TEST(Variant, ConvertsAsTheWriterNeeds) {
    // Written with a point even though the default settings use a comma.
    EXPECT_EQ(TVariant(12.5).ToString(), "12.5");
    EXPECT_EQ(TVariant(7).ToString(), "7");
    EXPECT_EQ(TVariant(true).ToString(), "True");
    EXPECT_EQ(TVariant().ToString(), "");
    int64_t i;
    EXPECT_FALSE(TVariant("12a").TryToInt64(i));
    EXPECT_TRUE(TVariant(" 42 ").TryToInt64(i));
    EXPECT_EQ(i, 42);
    EXPECT_THROW(TVariant("não é data").ToDateTime(), EConvertError);
    EXPECT_DOUBLE_EQ(TVariant("2023-03-09").ToDateTime(), 44994.0);
}

TEST(TextUtil, TrimsControlCharactersAndCountsCharacters) {
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    // Six bytes, four characters.
    EXPECT_EQ(Utf8Length("Ação"), 4u);
    EXPECT_EQ(PadLeft("7", 3), "007");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", true, true), "a-b-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", false), "aXb-c");
}

TEST(StringList, SplitsJoinsAndReadsValues) {
    TStringList l;
    // CR LF, a lone LF and a lone CR each end a line, and the final one adds no empty line. Names
    // are found whatever their case, and Text() ends every line with CR LF, the last included.
    l.SetText("a=1\r\nb=2\nc\r");
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Values("B"), "2");
    l.SetValue("a", "9");
    EXPECT_EQ(l.Text(), "a=9\r\nb=2\r\nc\r\n");
}

namespace {
struct Item {
    int v = 0;
};
}  // namespace

TEST(VERIdOrovizIdoz, OwnsItemsChecksIndexAndCopiesDeep) {
    VERIdOrovizIdoz<Item> lista;
    lista.New().v = 1;
    lista.Add().v = 2;
    VERIdOrovizIdoz<Item> copia = lista;
    // The copy has its own items, so this change must not reach the first list.
    copia[0].v = 10;
    EXPECT_EQ(lista[0].v, 1);
    EXPECT_THROW(lista.GetItem(2), std::out_of_range);
    lista.SetItem(1, Item{5});
    int soma = 0;
    for (const auto& it : lista) soma += it.v;
    // 1 from the first item plus 5 from the one just replaced.
    EXPECT_EQ(soma, 6);
    lista.Delete(0);
    EXPECT_EQ(lista.Count(), 1);
    // After the deletion the item 5 moved to index 0, so the new one lands at index 1. The list
    // takes ownership of the pointer.
    EXPECT_EQ(lista.Add(std::make_unique<Item>(Item{7})).v, 7);
    EXPECT_EQ(lista[1].v, 7);
    // A null pointer is refused before the list grows, so the count stays 2.
    EXPECT_THROW(lista.Add(std::unique_ptr<Item>()), std::invalid_argument);
    EXPECT_EQ(lista.Count(), 2);
}
