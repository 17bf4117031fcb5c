/*
 * Tries the check that decides whether the updater's installer may be started, on a temporary
 * station. Each case puts something different at the installer's path and compares the verdict.
 */
#include "app/manutencao/Atualizador.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"

namespace {

namespace fs = std::filesystem;

// Only a regular file of the running user that nobody else may write is started.
TEST(Atualizador, SoArquivoProprioQueNinguemMaisAltera) {
    TEstacaoTeste estacao;
    const std::string instalador = CaminhoInstaladorAtualizador();
    EXPECT_EQ(instalador, estacao.Instalacao() + "/serviceNFE_install");
    const std::string outro = estacao.Base() + "/outro";
    { std::ofstream(outro) << "#!/bin/sh\n"; }

    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        bool confiavel;
    };
    auto arquivo = [&](mode_t modo) {
        // modo is captured by value because the parameter is gone when the returned lambda runs.
        return [&, modo] {
            { std::ofstream(instalador) << "#!/bin/sh\nexit 0\n"; }
            // The mode is set after writing, since that of a newly created file depends on the
            // umask.
            ASSERT_EQ(chmod(instalador.c_str(), modo), 0);
        };
    };
    const Caso casos[] = {
        {"ausente", [] {}, false},
        {"0700", arquivo(0700), true},
        {"0755", arquivo(0755), true},
        {"0720 (grupo escreve)", arquivo(0720), false},
        {"0702 (outros escrevem)", arquivo(0702), false},
        {"pasta", [&] { fs::create_directory(instalador); }, false},
        {"ligação simbólica", [&] { fs::create_symlink(outro, instalador); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty path; for the symbolic link this removes the link and not
        // its target.
        fs::remove_all(instalador);
        c.preparar();
        EXPECT_EQ(InstaladorConfiavel(instalador), c.confiavel);
    }
    fs::remove_all(instalador);
    // With no file at the path, starting must report false.
    EXPECT_FALSE(IniciarInstaladorAtualizador());
}

}  // namespace
