/*
 * Checks how groups, fields and lists described by constant layout rows become XML, and which
 * alerts they raise. The list cases go through Escrever, which opens the root group, lets wLista
 * wrap each item in its own group while a callback writes the item's field, then closes the root
 * and returns the text. Text and alerts both build up in the one TGerador passed along, so a test
 * reads them from it afterwards.
 */
#include "fiscal/xml/GeradorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/VERIdOrovizIdoz.h"

namespace gerador_layout_test {

namespace {

struct TItem {
    std::string Nome;
};

inline constexpr TGrupoLayout Raiz{"#01", "raiz"};
inline constexpr TCampoLayout Nome{"#03", "nome", tcStr, 1, 10, 1, "Nome do item"};
// The cap is text, compared as a number but quoted as written: two items fit "02", a third raises
// an alert ending in "Máximo 02."
inline constexpr TListaLayout Itens{{"#02", "item"}, "Itens da lista", "02"};
// A list whose cap alert names an ID of its own.
inline constexpr TListaLayout ItensComID{{"#05", "obs"}, "Observações", "1", "#04"};

VERIdOrovizIdoz<TItem> Lista(const std::vector<std::string>& Nomes) {
    VERIdOrovizIdoz<TItem> lista;
    for (const auto& nome : Nomes) lista.New().Nome = nome;
    return lista;
}

std::string Escrever(TGerador& G, const TListaLayout& L, const std::vector<std::string>& Nomes) {
    const VERIdOrovizIdoz<TItem> itens = Lista(Nomes);
    Abrir(G, Raiz);
    // The callback writes only the field; wLista puts the item tags around it. The call has to
    // stand between Abrir and Fechar, since the alert path names raiz as the open group.
    wLista(G, L, itens, [&](const TItem& item) { G.wCampo(Nome, item.Nome); });
    Fechar(G, Raiz);
    return G.ArquivoFormatoXML;
}

}  // namespace

TEST(GeradorLayout, PreenchidoIgnoresBlanks) {
    struct {
        const char* texto;
        bool esperado;
    } casos[] = {
        {"", false}, {" ", false}, {"\t \r\n", false}, {"Ação", true}, {" x ", true}, {"0", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Preenchido(c.texto), c.esperado);
    }
}

TEST(GeradorLayout, GroupsOpenAndCloseByTheirRows) {
    TGerador G;
    Abrir(G, Raiz);
    G.wCampo(Nome, "Ação");
    Fechar(G, Raiz);
    // Accents are dropped in the written value: "Ação" comes out as "Acao".
    EXPECT_EQ(G.ArquivoFormatoXML, "<raiz><nome>Acao</nome></raiz>");
    EXPECT_EQ(G.ListaDeAlertas.Count(), 0);
    // A closed group leaves nothing open for the alert paths or the indentation.
    EXPECT_EQ(G.TagNivel, "");
    EXPECT_EQ(G.Opcoes.NivelIdentacao, 0);
}

TEST(GeradorLayout, ListWritesEveryItemAndAlertsAboveItsCap) {
    const std::string maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";
    struct {
        const char* nome;
        const TListaLayout* lista;
        std::vector<std::string> itens;
        std::string xml;
        std::vector<std::string> alertas;
    } casos[] = {
        {"empty list", &Itens, {}, "<raiz></raiz>", {}},
        {"at the cap", &Itens, {"a", "b"}, "<raiz><item><nome>a</nome></item><item><nome>b</nome></item></raiz>", {}},
        {"above the cap: written whole, the cap text as the row gives it",
         &Itens,
         {"a", "b", "c"},
         "<raiz><item><nome>a</nome></item><item><nome>b</nome></item><item><nome>c</nome></item></raiz>",
         {"TAG:<raiz> ID:#02/item(Itens da lista) - " + maximo + "02."}},
        {"the alert names the list's own ID",
         &ItensComID,
         {"a", "b"},
         "<raiz><obs><nome>a</nome></obs><obs><nome>b</nome></obs></raiz>",
         {"TAG:<raiz> ID:#04/obs(Observações) - " + maximo + "1."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new generator for each case, or the text and alerts of the last case would be counted
        // in this one.
        TGerador G;
        EXPECT_EQ(Escrever(G, *c.lista, c.itens), c.xml);
        EXPECT_EQ(G.ListaDeAlertas.Linhas(), c.alertas);
    }
}

}  // namespace gerador_layout_test
