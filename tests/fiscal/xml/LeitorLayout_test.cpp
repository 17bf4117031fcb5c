/*
 * Checks the reading of XML into a struct through a table of rows. The reader holds a current
 * group, set by rExtrai from Arquivo or directly through Grupo; LerCampos then walks the rows in
 * order and stores each value in the member its row points to. LerLista does the same for repeated
 * groups, making each the current group before its callback reads from it. The last test covers
 * the conversion of times of day.
 */
#include "fiscal/xml/LeitorLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace leitor_layout_test {
using namespace leitura;

namespace {

// The starting values -1 and "antes" are ones the test document does not hold, so a member that
// was not written can be told from one that was.
struct TGrupo {
    std::string nome, codigoBruto, doc;
    int32_t quantidade = -1, numero = -1;
    double valor = -1, taxa = -1, data = -1, momento = -1;
    int codigo = -1;
    std::string antigo = "antes", novo = "antes";
};

inline constexpr TGrupoLayout Grupo{"#01", "g"};
inline constexpr TGrupoLayout Local{"#20", "local"};
inline constexpr TCampoLayout nome{"#02", "nome", tcStr, 1, 60, 1, ""};
inline constexpr TCampoLayout bruto{"#03", "bruto", tcEsp, 1, 60, 1, ""};
inline constexpr TCampoLayout qtd{"#04", "qtd", tcInt, 1, 6, 1, ""};
inline constexpr TCampoLayout num{"#05", "num", tcStr, 1, 6, 1, ""};
inline constexpr TCampoLayout valor{"#06", "valor", tcDe2, 1, 15, 1, ""};
inline constexpr TCampoLayout taxa{"#07", "taxa", tcDe6, 1, 15, 1, ""};
inline constexpr TCampoLayout data{"#08", "data", tcDat, 10, 10, 1, ""};
inline constexpr TCampoLayout momento{"#09", "momento", tcStr, 25, 25, 1, ""};
inline constexpr TCampoLayout cod{"#10", "cod", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout antigo{"#11", "antigo", tcStr, 1, 9, 0, ""};
inline constexpr TCampoLayout novo{"#12", "novo", tcStr, 1, 9, 0, ""};
// This row reads the tag x, despite its name; the tag called item belongs to the list row Itens.
inline constexpr TCampoLayout item{"#14", "x", tcStr, 1, 9, 1, ""};
inline constexpr TListaLayout Itens{{"#13", "item"}, "", "9"};

// Each row joins a layout row to a member, and the helper used picks the conversion, not the
// layout's type: num and momento are both tcStr, yet one is read as a whole number and the other
// as a date-time. Row order counts, because an error in one row leaves the rows below it unread.
const Campo<TGrupo> Campos[] = {
    Txt(nome, &TGrupo::nome, Local),
    Esp(bruto, &TGrupo::codigoBruto),
    Doc(&TGrupo::doc),
    Int(qtd, &TGrupo::quantidade),
    TxtInt(num, &TGrupo::numero),
    Moe(valor, &TGrupo::valor),
    Dbl(taxa, &TGrupo::taxa),
    Dat(data, &TGrupo::data),
    DtH(momento, &TGrupo::momento),
    Cod<TGrupo>(cod, [](TGrupo& g, const std::string& s) { g.codigo = s == "B" ? 2 : 1; }),
    Cod<TGrupo>(
        antigo, [](TGrupo& g, const std::string& s) { g.antigo = s; }, Quando::Abaixo300),
    Cod<TGrupo>(
        novo, [](TGrupo& g, const std::string& s) { g.novo = s; }, Quando::Desde300),
};

// The values differ from their results on purpose: "x12" must lose its letter to give 12, and " +7
// " its blanks and sign to give 7. Both antigo and novo are present, so only the version decides
// which of them is read.
const char* Documento =
    "<g><nome>A&amp;B</nome><bruto>A&amp;B</bruto><CPF>12345678901</CPF><qtd>x12</qtd><num> +7 </num>"
    "<valor>1.23456</valor><taxa>0.1234567</taxa><data>2023-03-09</data>"
    "<momento>2023-03-09T10:15:00-03:00</momento><cod>B</cod><antigo>a</antigo><novo>n</novo>"
    "<local><nome>Outro</nome></local></g>";

}  // namespace

TEST(LeitorLayout, RowsReadEachKindByTheirLayoutRows) {
    // One version below the limit and one exactly on it: 2.0 reads antigo and leaves novo alone,
    // 3.0 does the reverse.
    for (double versao : {2.0, 3.0}) {
        SCOPED_TRACE(versao);
        const bool versao300 = versao >= 3.0;
        TLeitor leitor;
        leitor.Arquivo = Documento;
        // The extraction must come first, as it makes g the group that LerCampos reads from.
        ASSERT_FALSE(leitor.rExtrai(1, Grupo).empty());
        TGrupo g;
        LerCampos(leitor, g, Campos, versao);
        EXPECT_EQ(g.nome, "A&B");
        EXPECT_EQ(g.codigoBruto, "A&B");  // a digits-only row is decoded as any text
        EXPECT_EQ(g.doc, "12345678901");
        EXPECT_EQ(g.quantidade, 12);
        EXPECT_EQ(g.numero, 7);
        EXPECT_DOUBLE_EQ(g.valor, 1.2346);    // kept to four places
        EXPECT_DOUBLE_EQ(g.taxa, 0.1234567);  // kept as read
        EXPECT_DOUBLE_EQ(g.data, EncodeDate(2023, 3, 9));
        // The offset -03:00 does not shift the value: 10:15 stays the local time, a day fraction
        // of about 0.427.
        EXPECT_DOUBLE_EQ(g.momento, EncodeDate(2023, 3, 9) + EncodeTime(10, 15, 0, 0));
        EXPECT_EQ(g.codigo, 2);
        EXPECT_EQ(g.antigo, versao300 ? "antes" : "a");
        EXPECT_EQ(g.novo, versao300 ? "n" : "antes");
    }
}

// A field found only after the stop group's start reads as absent; without a stop group it is found.
TEST(LeitorLayout, StopGroupHidesTheFieldsOfANestedGroup) {
    // Both rows look for the same tag; only the first has a stop group, so the two results differ
    // by that alone.
    static constexpr Campo<TGrupo> Nomes[] = {Txt(nome, &TGrupo::nome, Local), Txt(nome, &TGrupo::doc)};
    TLeitor leitor;
    leitor.Grupo = "<g><local><nome>Outro</nome></local></g>";
    TGrupo g;
    LerCampos(leitor, g, Nomes);
    EXPECT_EQ(g.nome, "");
    EXPECT_EQ(g.doc, "Outro");
}

TEST(LeitorLayout, AWholeNumberThatIsNoneNamesTheTagAndKeepsTheRowsAbove) {
    TLeitor leitor;
    // The elements for bruto, the document and qtd are missing, and their rows must pass without
    // an error for num to be reached.
    leitor.Grupo = "<g><nome>Ação</nome><num>7a</num><valor>2</valor></g>";
    TGrupo g;
    try {
        LerCampos(leitor, g, Campos);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Não foi possível converter o texto '7a' da tag num em número inteiro");
    }
    EXPECT_EQ(g.nome, "Ação");
    // The row for valor comes after num in the table, so it still holds its starting value.
    EXPECT_DOUBLE_EQ(g.valor, -1);
}

TEST(LeitorLayout, ListsAreClearedAndFilledFromTheirGroups) {
    struct TItem {
        std::string x;
    };
    VERIdOrovizIdoz<TItem> itens;
    // An old item that must be gone after the reading: the count is then 2, not 3.
    itens.New().x = "velho";
    TLeitor leitor;
    leitor.Arquivo = "<r><item><x>1</x></item><item><x>2</x></item><outro/></r>";
    LerLista(leitor, 1, Itens, itens, [&](TItem& i) { i.x = Texto(leitor, item); });
    ASSERT_EQ(itens.Count(), 2);
    EXPECT_EQ(itens[0].x, "1");
    EXPECT_EQ(itens[1].x, "2");

    // A repeated field is a list of its own elements.
    LerLista(leitor, 1, item, itens, [&](TItem& i) { i.x = Texto(leitor, item); });
    // Two and not four, as the list was cleared again; both x elements are found although each
    // lies inside its own item group.
    EXPECT_EQ(itens.Count(), 2);
}

TEST(LeitorLayout, TimesOfDay) {
    struct {
        const char* texto;
        double esperado;  // -1: EConvertError
    } casos[] = {
        {"10:15", EncodeTime(10, 15, 0, 0)},
        {"9:05:07", EncodeTime(9, 5, 7, 0)},
        {" 23:59:59 ", EncodeTime(23, 59, 59, 0)},
        {"", -1},
        {"10", -1},
        {"10:15:", -1},
        {"24:00", -1},
        {"10.15", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A time of day is a fraction from 0 up to but not including 1, so a negative number is
        // free to mark the texts that must throw.
        if (c.esperado < 0) {
            EXPECT_THROW(TextoParaHora(c.texto), EConvertError);
        } else {
            EXPECT_DOUBLE_EQ(TextoParaHora(c.texto), c.esperado);
        }
    }
}

}  // namespace leitor_layout_test
