#include "app/base/ListaNFe.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/NFeArquivoFixture.h"
#include "fiscal/dfe/XmlExterno.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

class ListaNFe : public ::testing::Test {
protected:
    std::string Gravar(const std::string& Nome, const std::string& Conteudo) {
        const std::string caminho = estacao_.Base() + "/" + Nome;
        GravarArquivoTexto(caminho, Conteudo);
        return caminho;
    }
    static std::string SemDeclaracao(const TNFeTeste& N) {
        const std::string x = N.Xml();
        return x.substr(x.find("?>") + 2);
    }

    TEstacaoTeste estacao_;
    TListaNFeXml lista_;
};

// Plain and processed documents, alone or several under one root, in UTF-8 or in the 8-bit code page, each
// become one NF-e of the list, read with its key, parties, products and transport.
TEST_F(ListaNFe, CarregaDocumentos) {
    TNFeTeste simples;
    TNFeTeste processada;
    processada.Processada = true;
    processada.Chave = "35300998765432000198550010000004561987654321";
    const std::string ansi = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Utf8ParaAnsi(SemDeclaracao(simples));
    struct Caso {
        const char* nome;
        std::string conteudo;
        std::vector<std::string> chaves;
    };
    const Caso casos[] = {
        {"simples.xml", simples.Xml(), {simples.Chave}},
        {"processada.xml", processada.Xml(), {processada.Chave}},
        {"lote.xml",
         "<enviNFe versao=\"4.00\"><idLote>1</idLote>" + SemDeclaracao(simples) + SemDeclaracao(processada) +
             "</enviNFe>",
         {simples.Chave, processada.Chave}},
        {"ansi.xml", ansi, {simples.Chave}},
        {"bom.xml", "\xEF\xBB\xBF" + simples.Xml(), {simples.Chave}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lista_.Clear();
        ASSERT_TRUE(lista_.LoadFromFile(Gravar(c.nome, c.conteudo)));
        ASSERT_EQ(lista_.Count(), static_cast<int>(c.chaves.size()));
        for (int i = 0; i < lista_.Count(); ++i) EXPECT_EQ(lista_.Items(i).infNFe.ID, "NFe" + c.chaves[i]);
        const nfe::TNFe& nf = lista_.Items(0);
        EXPECT_EQ(nf.Emit.xNome, "Comércio de Peças Ação Ltda");
        EXPECT_EQ(nf.Dest.EnderDest.xMun, "Belo Horizonte");
        EXPECT_EQ(nf.Ide.nNF, 123);
        ASSERT_EQ(nf.Det.Count(), 1);
        EXPECT_EQ(nf.Det.Items(0).Prod.xProd, "Peça de reposição");
        ASSERT_EQ(nf.Transp.Vol.Count(), 1);
        EXPECT_DOUBLE_EQ(nf.Transp.Vol.Items(0).pesoB, 20.25);
    }
    EXPECT_EQ(lista_.Items(0).procNFe.nProt, "");
    lista_.Clear();
    lista_.LoadFromFile(Gravar("processada.xml", processada.Xml()));
    EXPECT_EQ(lista_.Items(0).procNFe.nProt, "135300000012345");
    EXPECT_THROW(lista_.Items(1), std::out_of_range);
}

// A lot of many documents is split in one pass; a processed document after plain ones keeps its protocol; a
// maximum stops the reading after that many documents.
TEST_F(ListaNFe, LoteDeMuitosDocumentosAteUmMaximo) {
    TNFeTeste simples;
    TNFeTeste processada;
    processada.Processada = true;
    processada.Chave = "35300998765432000198550010000004561987654321";
    std::string lote = "<enviNFe versao=\"4.00\"><idLote>1</idLote>";
    for (int i = 0; i < 300; ++i) lote += SemDeclaracao(simples);
    lote += SemDeclaracao(processada) + "</enviNFe>";
    const std::string arquivo = Gravar("lote-grande.xml", lote);
    ASSERT_TRUE(lista_.LoadFromFile(arquivo));
    ASSERT_EQ(lista_.Count(), 301);
    EXPECT_EQ(lista_.Items(299).procNFe.nProt, "");
    EXPECT_EQ(lista_.Items(300).infNFe.ID, "NFe" + processada.Chave);
    EXPECT_EQ(lista_.Items(300).procNFe.nProt, "135300000012345");

    for (const size_t maximo : {size_t{1}, size_t{2}}) {
        lista_.Clear();
        ASSERT_TRUE(lista_.LoadFromFile(arquivo, maximo));
        EXPECT_EQ(lista_.Count(), static_cast<int>(maximo));
    }
}

// A load appends to what the list holds; Clear empties it.
TEST_F(ListaNFe, AcrescentaAteLimpar) {
    const std::string arquivo = Gravar("nfe.xml", TNFeTeste{}.Xml());
    lista_.LoadFromFile(arquivo);
    lista_.LoadFromFile(arquivo);
    EXPECT_EQ(lista_.Count(), 2);
    lista_.Clear();
    EXPECT_EQ(lista_.Count(), 0);
    EXPECT_THROW(lista_.Items(0), std::out_of_range);
}

// Files that hold no NF-e, or are no acceptable XML, add nothing: no document gives false, the others raise.
TEST_F(ListaNFe, ArquivosRecusados) {
    EXPECT_FALSE(lista_.LoadFromFile(Gravar("outro.xml", "<?xml version=\"1.0\"?><cteProc/>")));
    EXPECT_EQ(lista_.Count(), 0);
    struct Caso {
        const char* nome;
        std::string conteudo;
        const char* motivo;
    };
    const std::string documento = SemDeclaracao(TNFeTeste{});
    const Caso casos[] = {
        {"cortado.xml", documento.substr(0, documento.size() / 2), "mal formado"},
        {"dtd.xml", "<!DOCTYPE NFe [<!ENTITY x \"y\">]>" + documento, "DTD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            lista_.LoadFromFile(Gravar(c.nome, c.conteudo));
            ADD_FAILURE() << "loaded";
        } catch (const EROZuException& e) {
            EXPECT_TRUE(ContainsText(e.what(), c.nome)) << e.what();
            EXPECT_TRUE(ContainsText(e.what(), c.motivo)) << e.what();
        }
        EXPECT_EQ(lista_.Count(), 0);
    }
    EXPECT_THROW(lista_.LoadFromFile(estacao_.Base() + "/nao-existe.xml"), EInOutError);

    // A file beyond the size limit is refused before it is read.
    const std::string grande = estacao_.Base() + "/grande.xml";
    std::filesystem::resize_file(Gravar("grande.xml", "<"), TamanhoMaximoXMLExterno + 1);
    try {
        lista_.LoadFromFile(grande);
        ADD_FAILURE() << "loaded";
    } catch (const EROZuException& e) {
        EXPECT_TRUE(ContainsText(e.what(), "grande demais")) << e.what();
    }
}

// A document the reader cannot take stops the load; the documents before it stay.
TEST_F(ListaNFe, DocumentoIlegivelParaALeitura) {
    TNFeTeste ruim;
    ruim.dhEmi = "ontem";
    const std::string lote = "<lote>" + SemDeclaracao(TNFeTeste{}) + SemDeclaracao(ruim) + "</lote>";
    EXPECT_THROW(lista_.LoadFromFile(Gravar("lote.xml", lote)), EConvertError);
    ASSERT_EQ(lista_.Count(), 1);
    EXPECT_EQ(lista_.Items(0).Ide.nNF, 123);
}

}  // namespace
