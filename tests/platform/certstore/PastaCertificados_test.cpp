#include "platform/certstore/PastaCertificados.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArquivosTeste.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/Excecoes.h"

TEST(TPastaCertificados, AddsFindsAndRemovesBySerialNumber) {
    const std::string base = PastaTemporariaTeste();
    TPastaCertificados pasta(base + "/certificados", TROZuSegredo(base + "/config"));
    EXPECT_TRUE(pasta.ArquivosPFX().empty());  // no folder yet: an empty store

    const std::string serieOutra =
        pasta.Adicionar(ConteudoArquivo(CertificadoTeste("a1-outra.pfx")), SenhaCertificadoTeste);
    const std::string serieA1 = pasta.Adicionar(ConteudoArquivo(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    EXPECT_EQ(serieA1, "1004");
    EXPECT_EQ(serieOutra, "1007");
    const std::vector<std::string> esperados{base + "/certificados/1004.pfx", base + "/certificados/1007.pfx"};
    EXPECT_EQ(pasta.ArquivosPFX(), esperados);
    EXPECT_EQ(pasta.Senha(esperados[0]), SenhaCertificadoTeste);
    struct stat info {};
    ASSERT_EQ(stat((esperados[0] + ".senha").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ConteudoArquivo(esperados[0] + ".senha").find(SenhaCertificadoTeste), std::string::npos);

    struct {
        const char* serie;
        std::string arquivo;
    } buscas[] = {{"1004", esperados[0]}, {" 10 07 ", esperados[1]}, {"ABCDEF", ""}, {"", ""}};
    for (const auto& b : buscas) EXPECT_EQ(pasta.LocalizarPorNumeroSerie(b.serie), b.arquivo) << b.serie;

    // A PFX without a password file is not part of the store.
    std::filesystem::copy_file(CertificadoTeste("a1-oid.pfx"), base + "/certificados/solto.pfx");
    EXPECT_EQ(pasta.ArquivosPFX().size(), 2u);

    // A wrong password and a file that is no certificate are told apart; neither writes anything.
    const struct {
        std::string dados;
        const char* senha;
        const char* mensagem;
    } recusas[] = {
        {ConteudoArquivo(CertificadoTeste("a1-oid.pfx")), "errada", TPastaCertificados::MensagemSenhaPFXErrada},
        {ConteudoArquivo(CertificadoTeste("a1.pem")), SenhaCertificadoTeste, TPastaCertificados::MensagemNaoEhPFX},
        {"", SenhaCertificadoTeste, TPastaCertificados::MensagemNaoEhPFX},
    };
    for (const auto& r : recusas) {
        try {
            pasta.Adicionar(r.dados, r.senha);
            ADD_FAILURE() << "sem exceção: " << r.mensagem;
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), r.mensagem);
        }
        EXPECT_EQ(pasta.ArquivosPFX(), esperados) << r.mensagem;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base + "/certificados"),
                            std::filesystem::directory_iterator()),
              5);  // the two certificates, their two password files and the loose PFX
    EXPECT_TRUE(pasta.Remover("1007"));
    EXPECT_FALSE(pasta.Remover("1007"));
    EXPECT_FALSE(std::filesystem::exists(esperados[1] + ".senha"));
    EXPECT_EQ(pasta.ArquivosPFX(), std::vector<std::string>{esperados[0]});
}
