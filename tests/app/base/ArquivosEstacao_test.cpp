/*
 * Pins down how a station's ini files are named, read and written, and which text switches
 * transfer on; tests that touch files create a TEstacaoTeste first, whose Instalacao() folder the
 * expected paths start from.
 */
#include "app/base/ArquivosEstacao.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "platform/rtl/Arquivos.h"

namespace {

TEST(ArquivosEstacao, NomesNaPastaDeInstalacao) {
    TEstacaoTeste estacao;
    const std::pair<TArquivoEstacao, const char*> casos[] = {{TArquivoEstacao::ConfigCte, "/configcte.ini"},
                                                             {TArquivoEstacao::Nota, "/nota.ini"},
                                                             {TArquivoEstacao::Tipo, "/Tipo.ini"}};
    for (const auto& [arquivo, nome] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(CaminhoArquivoEstacao(arquivo), estacao.Instalacao() + nome);
    }
}

// Each key in a section of its own name, matched without regard to case; a missing file or key reads the default.
TEST(ArquivosEstacao, CadaChaveNumaSecaoDoMesmoNome) {
    TEstacaoTeste estacao;
    const std::string arquivo = CaminhoArquivoEstacao(TArquivoEstacao::ConfigCte);
    EXPECT_EQ(TIniEstacao(TArquivoEstacao::ConfigCte).Ler(chave::zdatabase, "padrão"), "padrão");
    // Reading with a default must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    // Section and key differ in case here, so X comes back only if the lookup ignores case.
    GravarArquivoAtomico(arquivo, "[zdatabaSe]\r\nzdatabase=X\r\n");
    EXPECT_EQ(TIniEstacao(TArquivoEstacao::ConfigCte).Ler(chave::zdatabase), "X");

    TIniEstacao(TArquivoEstacao::Nota).Gravar(chave::MARCA, "Ação");
    // Comparing whole bytes also fixes the CRLF line ends and the blank line closing the section.
    EXPECT_EQ(LerArquivoBytes(CaminhoArquivoEstacao(TArquivoEstacao::Nota)), "[MARCA]\r\nMARCA=Ação\r\n\r\n");
    EXPECT_EQ(TIniEstacao(TArquivoEstacao::Nota).Ler("marca"), "Ação");
    EXPECT_EQ(TIniEstacao(TArquivoEstacao::Tipo).Ler(chave::FINANCEIRO), "");
}

// The text is neither trimmed nor case-folded: "SIM " with one trailing blank leaves transfer off,
// as does empty text.
TEST(ArquivosEstacao, TransferenciaSoComSimExato) {
    const std::pair<const char*, bool> casos[] = {
        {"SIM", true}, {"sim", false}, {"Sim", false}, {"", false}, {"SIM ", false}};
    for (const auto& [texto, ligada] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(TransferenciaLigada(texto), ligada);
    }
}

}  // namespace
