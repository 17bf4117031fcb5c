// The CT-e document list: a text mixing the CT-e kinds. What every document list does alike is tested over the
// three stacks (tests/fiscal/nfe/ListaDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_conhecimentos_lista_test {
using namespace cte;
using namespace cte_teste;

namespace {

std::string DadoCTe(const std::string& Nome) {
    return RetirarDeclaracaoXML(LerArquivoBytes(ArquivoDadosTeste("cte/" + Nome)));
}

// The generated text of a fixture document of number nCT, without its declaration.
std::string Gerado(int nCT) {
    ComponenteCTeTeste t;
    return RetirarDeclaracaoXML(t.NovoDocumento(nCT).GerarXML());
}

}  // namespace

TEST(ConhecimentosCarga, CTeCTeOSAndGTVeOfOneTextEachBecomeAnItemOfTheirModel) {
    TROZuCTe componente;
    TConhecimentos& lista = componente.Conhecimentos();
    ASSERT_TRUE(lista.LoadFromString(Gerado(1234) + DadoCTe("cteos67.xml") + Gerado(1235) + DadoCTe("gtve64.xml")));
    std::vector<int> modelos, numeros;
    for (const Conhecimento& item : lista) {
        modelos.push_back(item.CTe.ide.modelo);
        numeros.push_back(item.CTe.ide.nCT);
        const int modelo = item.CTe.ide.modelo;
        const std::string raiz = ModeloCTeToNome(modelo == 67 ? moCTeOS : modelo == 64 ? moGTVe : moCTe);
        EXPECT_EQ(item.XMLOriginal().rfind(DeclaracaoXMLUTF8, 0), 0u);
        EXPECT_TRUE(EndsStr("</" + raiz + ">", item.XMLOriginal())) << raiz;
    }
    EXPECT_EQ(modelos, (std::vector<int>{57, 67, 57, 64}));
    EXPECT_EQ(numeros, (std::vector<int>{1234, 124, 1235, 125}));
}

}  // namespace rozu_cte_conhecimentos_lista_test
