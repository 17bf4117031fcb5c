/*
 * Checks the cutting of repeated groups out of a reply and the resetting of a generator between
 * messages. GruposRepetidos is held both to written-out results and to PorItem, which collects the
 * same groups through TLeitor, so a change in either way of cutting shows up as a difference.
 */
#include "fiscal/dfe/MensagensDFe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnLeitor.h"

namespace mensagens_dfe_test {

namespace {

// The groups as the reader's item-by-item cut finds them, the reference for the linear walk.
std::vector<std::string> PorItem(const std::string& texto, const std::string& tag) {
    std::vector<std::string> grupos;
    TLeitor leitor;
    leitor.Arquivo = texto;
    // Items count from 1, and the first empty cut ends the list. A group that cannot be cut
    // therefore also hides the groups after it.
    for (int item = 1;; ++item) {
        std::string g = leitor.rExtrai(1, tag, "", item);
        if (g.empty()) break;
        grupos.push_back(g);
    }
    return grupos;
}

}  // namespace

TEST(GruposRepetidos, CutsTheGroupsAsTheReaderDoes) {
    struct {
        const char* caso;
        std::string texto;
        std::vector<std::string> esperado;
    } casos[] = {
        {"none", "<r><a>1</a></r>", {}},
        {"empty text", "", {}},
        {"three in a row", "<r><p>1</p><p>2</p><p>3</p></r>", {"<p>1</p>", "<p>2</p>", "<p>3</p>"}},
        {"with attributes and text between",
         "<r><p v=\"1\"><i>x</i></p> ; <p v=\"2\">y</p></r>",
         {"<p v=\"1\"><i>x</i></p>", "<p v=\"2\">y</p>"}},
        // the reader prefers a start tag without attributes up to the next closing tag
        {"self-closing group before a plain one", "<r><p v=\"2\"/><p>z</p></r>", {"<p>z</p>"}},
        {"similar names are not the group", "<r><pX>0</pX><p>1</p><prot>2</prot></r>", {"<p>1</p>"}},
        {"unclosed last group", "<r><p>1</p><p>2", {"<p>1</p>"}},
        // a stray closing tag ends the walk, as it ends the reader's first cut
        {"closing tag without opening", "</p><p>1</p>", {}},
        {"prefixed names", "<r><p:x>1</p:x><p>2</p></r>", {"<p>2</p>"}},
        {"broken markup", "<p><p><p>", {}},
    };
    for (const auto& c : casos) {
        // The written result fixes the meaning of the case; the comparison below it ties that
        // meaning to the reader.
        EXPECT_EQ(GruposRepetidos(c.texto, "p"), c.esperado) << c.caso;
        EXPECT_EQ(GruposRepetidos(c.texto, "p"), PorItem(c.texto, "p")) << c.caso;
    }
}

// A reply large enough that restarting from the beginning for each group would be costly. The
// first and last numbers, 0 and 19999, show that order is kept and nothing is lost at the ends.
TEST(GruposRepetidos, ManyGroupsInOneReply) {
    std::string texto = "<retConsReciCTe>";
    for (int i = 0; i < 20000; ++i) texto += "<protCTe><nProt>" + std::to_string(i) + "</nProt></protCTe>";
    texto += "</retConsReciCTe>";
    const auto grupos = GruposRepetidos(texto, "protCTe");
    ASSERT_EQ(grupos.size(), 20000u);
    EXPECT_EQ(grupos.front(), "<protCTe><nProt>0</nProt></protCTe>");
    EXPECT_EQ(grupos.back(), "<protCTe><nProt>19999</nProt></protCTe>");
}

TEST(ReiniciarGerador, ClearsTextAlertsAndPathButKeepsOptions) {
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.wGrupo("a");
    // An empty value for a field with a minimum length of 2 leaves one alert, so the reset has
    // something to clear.
    g.wCampo(tcStr, "X01", "b", 2, 2, 1, "");
    ASSERT_EQ(g.ListaDeAlertas.Count(), 1);
    g.wGrupo("/a");

    ReiniciarGerador(g);
    EXPECT_EQ(g.ArquivoFormatoXML, "");
    EXPECT_EQ(g.ListaDeAlertas.Count(), 0);
    EXPECT_EQ(g.TagNivel, "");
    EXPECT_TRUE(g.Opcoes.IdentarXML);
    // The indentation level goes back to 0 although it sits in Opcoes, whose IdentarXML choice
    // survives.
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
}

}  // namespace mensagens_dfe_test
