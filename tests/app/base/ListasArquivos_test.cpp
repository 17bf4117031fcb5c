#include "app/base/ListasArquivos.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/JanelasTeste.h"
#include "platform/rtl/Arquivos.h"

namespace {

class ListasArquivos : public ::testing::Test {
protected:
    ListasArquivos() : pasta_(PastaTemporariaTeste() + "/") {
        GarantirAplicacaoJanelas();
        for (const char* nome : {"b-CTE.XML", "a-cte.xml", "Ação-cte.xml", "nota.xml", "c-cte.xml.bak", "-cte.xml"})
            GravarArquivoTexto(pasta_ + nome, "x");
        std::filesystem::create_directories(pasta_ + "ANTIGOS/2023");
        std::filesystem::create_directories(pasta_ + "x-cte.xml");  // a folder is no file
        GravarArquivoTexto(pasta_ + "ANTIGOS/velho-cte.xml", "x");
    }

    std::string pasta_;
};

// The mask ignores letter case; names are sorted ignoring case; folders and other names stay out.
TEST_F(ListasArquivos, ArquivosDaPastaPelaMascara) {
    EXPECT_EQ(ArquivosDaPasta(pasta_, "*-cte.xml"),
              (std::vector<std::string>{"-cte.xml", "a-cte.xml", "Ação-cte.xml", "b-CTE.XML"}));
    EXPECT_EQ(ArquivosDaPasta(pasta_ + "ANTIGOS", "*-cte.xml"), (std::vector<std::string>{"velho-cte.xml"}));
    EXPECT_TRUE(ArquivosDaPasta(pasta_ + "nao-existe", "*-cte.xml").empty());
    EXPECT_TRUE(ArquivosDaPasta("", "*-cte.xml").empty());
}

// Entering a folder refills both lists; ".." goes back up.
TEST_F(ListasArquivos, PastasLevamAListaDeArquivos) {
    QWidget pai;
    TListaPastas pastas("DirectoryListBox1", &pai);
    TListaArquivos arquivos("FileListBox1", "*-cte.xml", &pai);
    pastas.Ligar(&arquivos);
    int mudancas = 0;
    pastas.AoMudar = [&] { ++mudancas; };
    pastas.DefinirPasta(pasta_);
    EXPECT_EQ(pastas.Pasta(), pasta_);
    ASSERT_EQ(pastas.count(), 3);
    EXPECT_EQ(pastas.item(0)->text(), "..");
    EXPECT_EQ(pastas.item(1)->text(), "ANTIGOS");
    EXPECT_EQ(pastas.item(2)->text(), "x-cte.xml");
    EXPECT_EQ(arquivos.Pasta(), pasta_);
    EXPECT_EQ(arquivos.Itens().size(), 4u);

    Q_EMIT pastas.itemActivated(pastas.item(1));
    EXPECT_EQ(pastas.Pasta(), pasta_ + "ANTIGOS/");
    EXPECT_EQ(arquivos.Itens(), (std::vector<std::string>{"velho-cte.xml"}));
    Q_EMIT pastas.itemActivated(pastas.item(0));
    EXPECT_EQ(pastas.Pasta(), pasta_);
    EXPECT_EQ(arquivos.Itens().size(), 4u);
    EXPECT_EQ(mudancas, 3);
}

// A name finds its file whatever the letter case; an exact match wins; a name without a file stays in the folder.
TEST_F(ListasArquivos, ArquivoNaPastaIgnoraCaixa) {
    for (const char* nome : {"8.PDF", "chave-CTe.xml", ".oculto.XML"}) GravarArquivoTexto(pasta_ + nome, "x");
    struct Caso {
        const char *Nome, *Esperado;
    } casos[] = {
        {"8.pdf", "8.PDF"},
        {"8.PDF", "8.PDF"},
        {"B-cte.xml", "b-CTE.XML"},
        {"a-cte.xml", "a-cte.xml"},
        {"chave-cte.XML", "chave-CTe.xml"},
        {"CHAVE-CTE.XML", "chave-CTe.xml"},
        {"AÇÃO-cte.xml", "A____O-cte.xml"},  // only ASCII letters fold: no file, and the name is made safe
        {"Ação-CTE.XML", "Ação-cte.xml"},
        {".oculto.xml", ".oculto.XML"},
        {"9.pdf", "9.pdf"},
        {"x-cte.xml", "x-cte.xml"},  // a folder is no file
        {"../fora.xml", "_._fora.xml"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(ArquivoNaPasta(pasta_, c.Nome), pasta_ + c.Esperado);
        EXPECT_EQ(ArquivoNaPasta(pasta_.substr(0, pasta_.size() - 1), c.Nome), pasta_ + c.Esperado);
    }
    EXPECT_EQ(ArquivoNaPasta(pasta_ + "nenhuma", "8.pdf"), pasta_ + "nenhuma/8.pdf");
}

// Hidden files only when asked for.
TEST_F(ListasArquivos, ArquivosOcultos) {
    GravarArquivoTexto(pasta_ + ".d-cte.xml", "x");
    EXPECT_EQ(ArquivosDaPasta(pasta_, ".d-*").size(), 0u);
    EXPECT_EQ(ArquivosDaPasta(pasta_, ".d-*", true), std::vector<std::string>{".d-cte.xml"});
}

// A name finds its sub-folder whatever the letter case, accented letters included; an exact match wins; a name
// without a folder stays the name given, made safe when it would leave the folder.
TEST_F(ListasArquivos, PastaNaPastaIgnoraCaixa) {
    for (const char* nome : {"cte", "março", "MARÇO", "Docs"}) std::filesystem::create_directories(pasta_ + nome);
    struct Caso {
        const char *Nome, *Esperado;
    } casos[] = {
        {"CTE", "cte/"},
        {"cte", "cte/"},
        {"Março", "MARÇO/"},  // two candidates: the first in byte order
        {"março", "março/"},  // an exact match wins
        {"DOCS", "Docs/"},
        {"antigos", "ANTIGOS/"},
        {"mdfe", "mdfe/"},            // no folder: the name as given
        {"ABRIL", "ABRIL/"},          //
        {"a-cte.xml", "a-cte.xml/"},  // a file is no folder
        {"..", "_./"},
        {"../fora", "_._fora/"},
        {"", "_/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(PastaNaPasta(pasta_, c.Nome), pasta_ + c.Esperado);
        EXPECT_EQ(PastaNaPasta(pasta_.substr(0, pasta_.size() - 1), c.Nome), pasta_ + c.Esperado);
    }
}

}  // namespace
