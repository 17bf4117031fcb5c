// The CT-e document list: a text mixing the CT-e kinds. What every document list does alike is tested over the
// three stacks (tests/fiscal/nfe/ListaDocumentos_test.cpp).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CTeIlegivel.h"
#include "ConhecimentoFixture.h"
#include "MemoriaProcesso.h"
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

// A caller that takes the first documents of a file reads no other: a second one that cannot be read stops
// nothing, and 4,000 documents taken one cost a few times the file's size, not a model per document.
TEST(ConhecimentosCarga, AFileOfManyDocumentsReadsOnlyTheOnesTaken) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string documento = Gerado(1234);
    const std::string ilegivel = pasta + "/ilegivel.xml";
    GravarArquivoTexto(ilegivel, ComCTeIlegivelDepois(documento));
    TROZuCTe componente;
    TConhecimentos& lista = componente.Conhecimentos();
    EXPECT_THROW(lista.LoadFromFile(ilegivel), std::exception);
    lista.Clear();
    ASSERT_TRUE(lista.LoadFromFile(ilegivel, false, 1));
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Items(0).CTe.ide.nCT, 1234);
    EXPECT_EQ(lista.Items(0).NomeArq, ilegivel);

    std::string lote;
    for (int i = 0; i < 4000; ++i) lote += documento;
    const std::string arquivo = pasta + "/lote.xml";
    GravarArquivoTexto(arquivo, lote);
    const long arquivoKB = static_cast<long>(lote.size() / 1024);
    const long crescimento = CrescimentoMemoriaKB([&] {
        TROZuCTe outro;
        outro.Conhecimentos().LoadFromFile(arquivo, false, 1);
        if (outro.Conhecimentos().Count() != 1) throw std::runtime_error("not one document");
    });
    ASSERT_GT(crescimento, 0) << "the child did not read exactly one document";
    EXPECT_LT(crescimento, 6 * arquivoKB + 32 * 1024) << "file " << arquivoKB << " KB";
}

}  // namespace rozu_cte_conhecimentos_lista_test
