/*
 * One table goes through filling, walking, editing, cancelling and emptying, so each step relies
 * on the rows and cursor left by the one before.
 */
#include "platform/report/TabelaMemoria.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TabelaMemoria, AppendsCutsAndWalksRows) {
    TTabelaMemoria t;
    t.AdicionarColuna("TIPO", 4);
    t.AdicionarColuna("DOC", 10);
    EXPECT_TRUE(t.Eof());
    const char* linhas[][2] = {{"Ação fiscal", "1"}, {"NF", "0123456789ABC"}, {"", ""}};
    for (const auto& l : linhas) {
        t.Append();
        t.SetField("TIPO", l[0]);
        t.SetField("doc", l[1]);
        t.Post();
    }
    EXPECT_EQ(t.RecordCount(), 3);
    struct Esperado {
        const char *tipo, *doc;
    };
    // Widths count characters, not bytes: "Ação" takes six bytes in UTF-8 and still fits whole in
    // the width of 4.
    const Esperado esperados[] = {{"Ação", "1"}, {"NF", "0123456789"}, {"", ""}};
    t.First();
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.tipo);
        ASSERT_FALSE(t.Eof());
        EXPECT_EQ(t.FieldByName("TIPO"), e.tipo);
        EXPECT_EQ(t.FieldByName("DOC"), e.doc);
        t.Next();
    }
    EXPECT_TRUE(t.Eof());
    // Past the last row a known column reads as empty, while an unknown name throws.
    EXPECT_EQ(t.FieldByName("TIPO"), "");
    EXPECT_THROW(t.FieldByName("NADA"), std::out_of_range);

    t.First();
    t.SetField("DOC", "editado");
    EXPECT_EQ(t.FieldByName("DOC"), "editado");
    t.Append();
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 3);
    t.EmptyDataSet();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.ColunaCount(), 2);
}
