/*
 * Checks which SELECT texts AnalisarSelectSimples splits into table, columns, condition, parameter
 * marks and order, and which it declines. Declining is an empty optional, not an exception. One
 * test compares the parts of accepted texts, and the other lists texts that must come back empty.
 */
#include "platform/db/SelectSimples.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace select_simples_test {
namespace {

// Texts a dataset reads in windows, with their parts as the windows send them.
TEST(SelectSimples, PartesDoTexto) {
    // Keywords match in either case, but the parts keep the spelling of the text. Backquotes are
    // taken off the table name yet stay in the column list, and a final semicolon is dropped.
    struct TCaso {
        const char* Sql;
        const char* Tabela;
        const char* Colunas;
        const char* Condicao;
        // Counts question marks outside quotes: the condition with LIKE ? and 'a?b' gives 1, since
        // the second is data.
        size_t Marcas;
        // The flag is true for DESC, and false for ASC or no direction.
        std::vector<std::pair<std::string, bool>> Ordem;
    };
    // A doubled quote does not end a string, so in 'O''Brien order by x' the words order by remain
    // part of the condition and Ordem stays empty.
    const TCaso casos[] = {
        {"SELECT * FROM notassai", "notassai", "*", "", 0, {}},
        {"select * from NOTASSAI where SAIDA like'X' order by notafiscal",
         "NOTASSAI",
         "*",
         "SAIDA like'X'",
         0,
         {{"notafiscal", false}}},
        {"select * from NOTASSAI where tipodocfisc=1", "NOTASSAI", "*", "tipodocfisc=1", 0, {}},
        {"select * from itensnota where mdfeenviado=0 and MODBC like ? and IPI = ?",
         "itensnota",
         "*",
         "mdfeenviado=0 and MODBC like ? and IPI = ?",
         2,
         {}},
        {"SELECT nome, `id` FROM `grande` WHERE (nome LIKE ? OR nome = 'a?b') ORDER BY nome DESC, id ASC;",
         "grande",
         "nome, `id`",
         "(nome LIKE ? OR nome = 'a?b')",
         1,
         {{"nome", true}, {"id", false}}},
        {"SELECT * FROM NOTASSAI ORDER BY  DATAEMISSAO", "NOTASSAI", "*", "", 0, {{"DATAEMISSAO", false}}},
        {"select RAZAOSOCIAL  from notasSAI", "notasSAI", "RAZAOSOCIAL", "", 0, {}},
        {"select * from t where nome = 'O''Brien order by x' and id in (1, 2)",
         "t",
         "*",
         "nome = 'O''Brien order by x' and id in (1, 2)",
         0,
         {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Sql);
        const auto s = AnalisarSelectSimples(c.Sql);
        // Must be an ASSERT, as the lines below dereference the optional.
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->Tabela, c.Tabela);
        EXPECT_EQ(s->Colunas, c.Colunas);
        EXPECT_EQ(s->Condicao, c.Condicao);
        EXPECT_EQ(s->Marcas, c.Marcas);
        std::vector<std::pair<std::string, bool>> ordem;
        // Flattened into pairs so that one comparison covers names, directions, sequence and
        // length.
        for (const TColunaOrdem& o : s->Ordem) ordem.emplace_back(o.Coluna, o.Descendente);
        EXPECT_EQ(ordem, c.Ordem);
    }
}

// Texts that do more than read a table's rows by a condition of their own: read whole.
TEST(SelectSimples, TextosQueFazemMais) {
    // Malformed texts are declined too: an open quote, an open parenthesis or a WHERE with nothing
    // after it. A semicolon followed by another statement is declined, unlike a final one.
    for (const char* sql : {
             "SELECT * FROM a, b",
             "SELECT * FROM a JOIN b ON a.id = b.id",
             "SELECT * FROM a WHERE id IN (SELECT id FROM b)",
             "SELECT * FROM a WHERE x = 1 GROUP BY y",
             "SELECT * FROM a LIMIT 10",
             "SELECT * FROM a WHERE x = 1 LIMIT 10",
             "SELECT * FROM a ORDER BY x LIMIT 10",
             "SELECT * FROM a WHERE x = 1 UNION SELECT * FROM b",
             "SELECT * FROM a WHERE x = 1 FOR UPDATE",
             "SELECT * FROM a WHERE x = 1; DELETE FROM a",
             "SELECT * FROM a WHERE x = 1 -- comment",
             "SELECT * FROM a WHERE x = 'open",
             "SELECT * FROM a WHERE (x = 1",
             "SELECT count(*) FROM a",
             "SELECT a.x FROM a",
             "SELECT * FROM a ORDER BY lower(x)",
             "SELECT * FROM a WHERE",
             "SELECT DISTINCT x FROM a",
             "UPDATE a SET x = 1",
         }) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(AnalisarSelectSimples(sql).has_value());
    }
}

}  // namespace
}  // namespace select_simples_test
