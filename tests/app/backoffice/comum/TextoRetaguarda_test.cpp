/*
 * Checks that text is written to the installation folder in a single-byte code page with CRLF line
 * ends, that a missing folder is an error, and that months are named from 1 to 12.
 */
#include "app/backoffice/comum/TextoRetaguarda.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

TEST(TextoRetaguarda, LinhasEmCodigoDePaginaComCRLF) {
    TEstacaoTeste estacao;
    const std::string nome = "Relatório ação.txt";
    // Longer than the second text, 22 bytes against 17, so leftovers would show if the file were
    // not replaced whole.
    GravarTextoRetaguarda(nome, {"antigo", "texto", "longo"});
    const std::string caminho = GravarTextoRetaguarda(nome, {"São João", "", "fim"});
    EXPECT_EQ(caminho, estacao.Instalacao() + "/" + nome);
    // The empty line keeps its own CRLF, and the last line ends in one too.
    EXPECT_EQ(LerArquivoBytes(caminho), "S\xE3o Jo\xE3o\r\n\r\nfim\r\n");
}

TEST(TextoRetaguarda, PastaDeInstalacaoAusente) {
    TEstacaoTeste estacao;
    EXPECT_NO_THROW(ExigirPastaRetaguarda("a.txt"));
    std::filesystem::remove_all(estacao.Instalacao());
    EXPECT_THROW(ExigirPastaRetaguarda("a.txt"), EInOutError);
    EXPECT_THROW(GravarTextoRetaguarda("a.txt", {"x"}), EInOutError);
    // The failed write must not create the folder again.
    EXPECT_FALSE(std::filesystem::exists(estacao.Instalacao()));
}

TEST(TextoRetaguarda, NomesDosMeses) {
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(NomeDoMes(m), meses[m - 1]) << m;
    EXPECT_THROW(NomeDoMes(0), std::out_of_range);
    EXPECT_THROW(NomeDoMes(13), std::out_of_range);
}

}  // namespace
