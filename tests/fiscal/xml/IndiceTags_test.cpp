/*
 * Compares the tag index with a naive search over the same text. Construir indexes a text once,
 * then Buscar must return the same position as BuscaDireta, or npos, for each mix of name, tag
 * kind, end character, case rule and range. A second test fixes which names the index accepts at
 * all.
 */
#include "fiscal/xml/IndiceTags.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/rtl/TextUtil.h"

namespace indice_tags_test {

namespace {

using Tipo = TIndiceTags::Tipo;
constexpr size_t npos = std::string::npos;

// What a plain search through the text finds: the first pattern at or after De that ends before Ate.
size_t BuscaDireta(const std::string& Texto, Tipo tipo, const std::string& Nome, char Fim, size_t De, size_t Ate,
                   bool IgnorarCaixa) {
    const std::string padrao = (tipo == Tipo::Fechamento ? "</" : "<") + Nome + Fim;
    // Text and pattern are both put in capitals, so the position found holds for the original text
    // only as long as UpperCase keeps the byte length.
    const std::string onde = IgnorarCaixa ? UpperCase(Texto) : Texto;
    const size_t p = onde.find(IgnorarCaixa ? UpperCase(padrao) : padrao, De);
    // The whole pattern must fit before Ate: a three-character tag at 3 needs Ate of at least 6.
    // Testing the first hit is enough, as a later one of the same length ends later still. The
    // npos test comes first because adding to npos would wrap round.
    return p == npos || p + padrao.size() > Ate ? npos : p;
}

const char* const Textos[] = {
    "<r><a>1</a><A x=\"1\">2</A><a:b>3</a:b><a >4</a ><a/><b><a>5</a></b></r>",
    "<?xml version=\"1.0\"?><cteProc><CTe><infCte Id=\"x\"><ide><nCT>1</nCT></ide><vPrest><vTPrest>9</vTPrest>"
    "<Comp><xNome>A</xNome></Comp><Comp><xNome>Ação</xNome></Comp></vPrest></infCte></CTe></cteProc>",
    "<<a><</a></a\t><a\n>x</a>< a>",
    "sem marcação nenhuma",
    "",
};
const char* const Nomes[] = {"a", "A", "b", "a:b", "xNome", "XNOME", "Comp", "infCte", "ide", "nada"};
const char Fins[] = {'>', ' ', ':'};

}  // namespace

// Every look-up agrees with a plain search through the text, for every name, kind, end, case rule and range,
// on written texts and on random changes of them.
TEST(IndiceTags, AgreesWithAPlainSearch) {
    // A fixed seed gives the same changed texts on each run, so a failure can be repeated.
    std::mt19937 gerador(7);
    std::vector<std::string> textos(std::begin(Textos), std::end(Textos));
    for (int i = 0; i < 40; ++i) {
        // Only the first three texts are varied, since the other two have no markup to break. The
        // copy leaves the originals as they are.
        std::string t = textos[static_cast<size_t>(i) % 3];
        for (int j = 0; j < 6 && !t.empty(); ++j) t[gerador() % t.size()] = "<>/: aAbx\t"[gerador() % 10];
        textos.push_back(t);
    }
    for (const std::string& texto : textos) {
        SCOPED_TRACE(texto);
        TIndiceTags indice;
        indice.Construir(texto);
        for (const char* nome : Nomes) {
            // Skips "a:b", which cannot be indexed; such a tag is still reached as name "a" with
            // the end character ':'.
            if (!TIndiceTags::NomeIndexavel(nome)) continue;
            for (Tipo tipo : {Tipo::Abertura, Tipo::Fechamento})
                for (char fim : Fins)
                    for (bool caixa : {false, true})
                        for (size_t de = 0; de <= texto.size(); de += 7)
                            for (size_t ate : {texto.size(), de + 12, de + 30}) {
                                // Ate may lie past the end of the text here, as with de + 30 near
                                // its end, and both searches must cope with that.
                                ASSERT_EQ(indice.Buscar(tipo, TIndiceTags::TNome(nome), fim, de, ate, caixa),
                                          BuscaDireta(texto, tipo, nome, fim, de, ate, caixa))
                                    << nome << " " << static_cast<int>(tipo) << " '" << fim << "' " << caixa << " "
                                    << de << ".." << ate;
                            }
        }
    }
}

TEST(IndiceTags, NamesThatCannotBeIndexed) {
    for (const char* nome : {"", "a:b", "a b", "a>", "a/b", "a<b", "a\tb"})
        EXPECT_FALSE(TIndiceTags::NomeIndexavel(nome)) << nome;
    for (const char* nome : {"a", "infCte", "Ação", "x-y.z"}) EXPECT_TRUE(TIndiceTags::NomeIndexavel(nome)) << nome;
}

}  // namespace indice_tags_test
