#include "platform/certstore/PastaCertificados.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArquivosTeste.h"
#include "PFXGerado.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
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

    // A wrong password, a file that is no certificate and a PFX that lacks its key or its certificate are told
    // apart; none writes anything.
    const struct {
        std::string dados;
        const char* senha;
        std::string mensagem;
    } recusas[] = {
        {ConteudoArquivo(CertificadoTeste("a1-oid.pfx")), "errada", MensagemPFX(TAberturaPFX::SenhaErrada)},
        {ConteudoArquivo(CertificadoTeste("a1.pem")), SenhaCertificadoTeste, MensagemPFX(TAberturaPFX::NaoEhPFX)},
        {"", SenhaCertificadoTeste, MensagemPFX(TAberturaPFX::NaoEhPFX)},
        {GerarPFX({.Serie = "2001", .ComChave = false}), SenhaCertificadoTeste,
         "O arquivo PFX não contém a chave privada do certificado: exporte o certificado novamente incluindo a "
         "chave privada."},
        {GerarPFX({.Serie = "2002", .ComCertificado = false}), SenhaCertificadoTeste,
         "O arquivo PFX contém apenas a chave privada, sem o certificado dela: exporte o certificado novamente "
         "incluindo o certificado."},
        {GerarPFX({.Serie = "2003", .RodadasMAC = int64_t{1} << 31}), SenhaCertificadoTeste,
         MensagemPFX(TAberturaPFX::Custoso)},
    };
    for (const auto& r : recusas) {
        try {
            pasta.Adicionar(r.dados, r.senha);
            ADD_FAILURE() << "sem exceção: " << r.mensagem;
        } catch (const EROZuException& e) {
            EXPECT_EQ(e.what(), r.mensagem);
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

// A PFX as older exports still make it (certificates under RC2-40, key under 3DES, SHA-1 MAC) joins the store and
// is found by its serial number.
TEST(TPastaCertificados, AnOlderExportIsAddedAndFound) {
    const std::string base = PastaTemporariaTeste();
    TPastaCertificados pasta(base + "/certificados", TROZuSegredo(base + "/config"));
    EXPECT_EQ(pasta.Adicionar(ExportarPFXPeloOpenSSL(base, {"-legacy"}), SenhaCertificadoTeste), "1004");
    EXPECT_EQ(pasta.LocalizarPorNumeroSerie("1004"), base + "/certificados/1004.pfx");
}

// A file one byte of which changed, given its right password, and a key beside the certificate of another key are
// refused, each saying why; nothing is stored.
TEST(TPastaCertificados, ADamagedFileOrAKeyOfAnotherCertificateIsNotStored) {
    const std::string base = PastaTemporariaTeste();
    TPastaCertificados pasta(base + "/certificados", TROZuSegredo(base + "/config"));
    std::string danificado = ExportarPFXPeloOpenSSL(base, {"-legacy"});
    danificado[danificado.size() / 2] ^= 0x5a;
    const struct {
        const char* caso;
        std::string pfx;
        TAberturaPFX abertura;
    } casos[] = {
        {"byte trocado", danificado, TAberturaPFX::Danificado},
        {"chave de outro certificado", GerarPFX({.CertificadoDeOutraChave = true}), TAberturaPFX::SemCertificado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            pasta.Adicionar(c.pfx, SenhaCertificadoTeste);
            ADD_FAILURE() << "sem exceção";
        } catch (const EROZuException& e) {
            EXPECT_EQ(e.what(), MensagemPFX(c.abertura));
        }
        EXPECT_FALSE(std::filesystem::exists(base + "/certificados"));
    }
}

// The serial number names the file: a lookup opens that file alone, so a file named after another serial is
// neither found by its content nor taken for the serial it is named after; a text that is no serial number
// reaches no file.
TEST(TPastaCertificados, FindsBySerialNumberThroughTheFileNameAlone) {
    const std::string base = PastaTemporariaTeste();
    TPastaCertificados pasta(base + "/certificados", TROZuSegredo(base + "/config"));
    ASSERT_EQ(pasta.Adicionar(ConteudoArquivo(CertificadoTeste("a1-outra.pfx")), SenhaCertificadoTeste), "1007");
    const std::string outroNome = base + "/certificados/2000.pfx";  // holds the certificate 1004
    std::filesystem::copy_file(CertificadoTeste("a1.pfx"), outroNome);
    std::filesystem::copy_file(base + "/certificados/1007.pfx.senha", outroNome + ".senha");
    ASSERT_EQ(pasta.ArquivosPFX().size(), 2u);

    const struct {
        const char* serie;
        std::string arquivo;
    } buscas[] = {
        {"1007", base + "/certificados/1007.pfx"},
        {"1004", ""},
        {"2000", ""},
        {"../certificados/1007", ""},
    };
    for (const auto& b : buscas) EXPECT_EQ(pasta.LocalizarPorNumeroSerie(b.serie), b.arquivo) << b.serie;
}

// Serial numbers are unique only per issuing authority: another company's certificate with a serial number the
// store holds is refused naming both, and the stored one stays as it was. The same certificate again replaces
// its entry.
TEST(TPastaCertificados, AnotherCertificateWithTheSameSerialNumberIsRefused) {
    const std::string base = PastaTemporariaTeste();
    TPastaCertificados pasta(base + "/certificados", TROZuSegredo(base + "/config"));
    const std::string primeiro = GerarPFX({.Titular = "PRIMEIRA LTDA:11111111000191", .Emissor = "AC UM"});
    const std::string segundo = GerarPFX({.Titular = "SEGUNDA SA:22222222000191", .Emissor = "AC DOIS"});
    ASSERT_EQ(pasta.Adicionar(primeiro, SenhaCertificadoTeste), "1004");
    const std::string arquivo = base + "/certificados/1004.pfx";
    const std::string senhaGuardada = ConteudoArquivo(arquivo + ".senha");
    try {
        pasta.Adicionar(segundo, SenhaCertificadoTeste);
        ADD_FAILURE() << "sem exceção";
    } catch (const EROZuException& e) {
        EXPECT_STREQ(e.what(),
                     "O número de série 1004 já está na pasta de certificados com o certificado de PRIMEIRA "
                     "LTDA:11111111000191 (emitido por AC UM). O certificado escolhido, de SEGUNDA "
                     "SA:22222222000191 (emitido por AC DOIS), tem o mesmo número de série e não foi importado: o "
                     "guardado continua em uso.");
    }
    EXPECT_EQ(ConteudoArquivo(arquivo), primeiro);
    EXPECT_EQ(ConteudoArquivo(arquivo + ".senha"), senhaGuardada);

    // A stored file its password no longer opens is not overwritten either, except by the same bytes.
    GravarArquivoAtomico(arquivo + ".senha", TROZuSegredo(base + "/config").Cifrar("outra") + "\n");
    EXPECT_THROW(pasta.Adicionar(segundo, SenhaCertificadoTeste), EROZuException);
    EXPECT_EQ(ConteudoArquivo(arquivo), primeiro);
    EXPECT_EQ(pasta.LocalizarPorNumeroSerie("1004"), "");

    EXPECT_EQ(pasta.Adicionar(primeiro, SenhaCertificadoTeste), "1004");
    EXPECT_EQ(pasta.Senha(arquivo), SenhaCertificadoTeste);
    EXPECT_EQ(pasta.LocalizarPorNumeroSerie("1004"), arquivo);
}
