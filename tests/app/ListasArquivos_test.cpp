/*
 * Checks the file search by mask and the pair of list widgets built for browsing folders, against
 * real files on disk. The fixture lays out matching names, near misses and subfolders for each
 * test. One test calls the search directly; the other links a folder list to a file list, moves
 * through folders by emitting the activation signal and checks that the files follow.
 */
#include "app/ListasArquivos.h"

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
        // Four of the six match "*-cte.xml"; "-cte.xml" does so with nothing for the star, while
        // "c-cte.xml.bak" has text after the ending.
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
    // A case-sensitive byte order would put "Ação-cte.xml" before "a-cte.xml".
    EXPECT_EQ(ArquivosDaPasta(pasta_, "*-cte.xml"),
              (std::vector<std::string>{"-cte.xml", "a-cte.xml", "Ação-cte.xml", "b-CTE.XML"}));
    EXPECT_EQ(ArquivosDaPasta(pasta_ + "ANTIGOS", "*-cte.xml"), (std::vector<std::string>{"velho-cte.xml"}));
    // A missing folder and an empty path both give an empty list, not an exception.
    EXPECT_TRUE(ArquivosDaPasta(pasta_ + "nao-existe", "*-cte.xml").empty());
    EXPECT_TRUE(ArquivosDaPasta("", "*-cte.xml").empty());
}

// Entering a folder refills both lists; ".." goes back up.
TEST_F(ListasArquivos, PastasLevamAListaDeArquivos) {
    QWidget pai;
    TListaPastas pastas("DirectoryListBox1", &pai);
    TListaArquivos arquivos("FileListBox1", "*-cte.xml", &pai);
    // Linked before the first folder is set, so that DefinirPasta already has to fill the file
    // list.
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
    // item(0) is fetched anew because entering the folder refilled the list.
    Q_EMIT pastas.itemActivated(pastas.item(0));
    EXPECT_EQ(pastas.Pasta(), pasta_);
    EXPECT_EQ(arquivos.Itens().size(), 4u);
    // One change each for DefinirPasta, entering "ANTIGOS" and going back up.
    EXPECT_EQ(mudancas, 3);
}

}  // namespace
