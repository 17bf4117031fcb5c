#include "platform/certstore/PFX.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "PFXGerado.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

std::string Serie(const TPFX& PFX) { return PFX.Certificado ? NumeroSerieX509(*PFX.Certificado) : ""; }

// The bytes with the byte at Deslocamento from the start of Trecho (found in them) replaced by Byte.
std::string Alterado(std::string Dados, const std::string& Trecho, size_t Deslocamento, char Byte) {
    const size_t posicao = Dados.find(Trecho);
    if (posicao == std::string::npos) throw std::runtime_error("trecho ausente");
    Dados[posicao + Deslocamento] = Byte;
    return Dados;
}

}  // namespace

// A PFX opened again, in this thread or another, gives the same certificate and key, each reference living on
// its own; a wrong password is refused however often the right one opened the bytes, and other bytes under the
// same password give their own certificate.
TEST(LerPFX, OpenedAgainGivesTheSameCertificateAndKeyAndStillRefusesAWrongPassword) {
    const std::string a1 = LerArquivoBytes(CertificadoTeste("a1.pfx"));
    const std::string outra = LerArquivoBytes(CertificadoTeste("a1-outra.pfx"));
    TPFX primeiro, segundo;
    ASSERT_TRUE(LerPFX(a1, SenhaCertificadoTeste, primeiro));
    ASSERT_TRUE(LerPFX(a1, SenhaCertificadoTeste, segundo));
    EXPECT_EQ(X509_cmp(primeiro.Certificado.get(), segundo.Certificado.get()), 0);
    EXPECT_EQ(EVP_PKEY_eq(primeiro.ChavePrivada.get(), segundo.ChavePrivada.get()), 1);
    primeiro = TPFX{};
    EXPECT_EQ(Serie(segundo), "1004");
    EXPECT_EQ(EVP_PKEY_get_bits(segundo.ChavePrivada.get()), 2048);

    TPFX recusado;
    EXPECT_FALSE(LerPFX(a1, std::string(SenhaCertificadoTeste) + "x", recusado));
    EXPECT_FALSE(recusado.Certificado);
    EXPECT_FALSE(recusado.ChavePrivada);
    EXPECT_FALSE(LerPFX(a1, "", recusado));

    TPFX deOutra;
    ASSERT_TRUE(LerPFX(outra, SenhaCertificadoTeste, deOutra));
    EXPECT_EQ(Serie(deOutra), "1007");

    std::vector<std::string> series(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < series.size(); ++i)
        threads.emplace_back([&, i] {
            TPFX p;
            if (LerPFX(i % 2 ? outra : a1, SenhaCertificadoTeste, p)) series[i] = Serie(p);
        });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < series.size(); ++i) EXPECT_EQ(series[i], i % 2 ? "1007" : "1004") << i;
}

// The formats that certificate authorities and Windows still export (certificates under RC2-40, key under 3DES,
// SHA-1 MAC; or no MAC at all) open with their password and refuse another. A file that fails for a reason other
// than the password says that reason: a protection the library lacks, a structure that cannot be read.
TEST(AbrirPFX, OlderExportFormatsOpenAndOtherFailuresAreNotAWrongPassword) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string legado = ExportarPFXPeloOpenSSL(pasta, {"-legacy"});
    const std::string semMAC = ExportarPFXPeloOpenSSL(pasta, {"-nomac"});
    const std::string legadoSemMAC = ExportarPFXPeloOpenSSL(pasta, {"-legacy", "-nomac"});
    // The open certificate of a file without MAC, its to-be-signed part tagged a SET instead of a SEQUENCE.
    const std::string certificado =
        ExecutarPrograma({"openssl", "x509", "-in", CertificadoTeste("a1.pem"), "-outform", "DER"});
    const std::string danificado = Alterado(semMAC, certificado, 4, '\x31');
    // The key's pbeWithSHA1And3-KeyTripleDES-CBC (1.2.840.113549.1.12.1.3) made 1.2.840.113549.1.12.1.9, a
    // scheme no library knows.
    const std::string cifraTripleDES("\x2a\x86\x48\x86\xf7\x0d\x01\x0c\x01\x03", 10);
    const std::string desconhecida = Alterado(legadoSemMAC, cifraTripleDES, 9, '\x09');
    const struct {
        const char* caso;
        const std::string& pfx;
        std::string senha;
        TAberturaPFX esperado;
    } casos[] = {
        {"-legacy", legado, SenhaCertificadoTeste, TAberturaPFX::Aberto},
        {"-legacy, senha errada", legado, "errada", TAberturaPFX::SenhaErrada},
        {"-nomac", semMAC, SenhaCertificadoTeste, TAberturaPFX::Aberto},
        {"-nomac, senha errada", semMAC, "errada", TAberturaPFX::SenhaErrada},
        {"-legacy -nomac", legadoSemMAC, SenhaCertificadoTeste, TAberturaPFX::Aberto},
        {"-legacy -nomac, senha errada", legadoSemMAC, "errada", TAberturaPFX::SenhaErrada},
        {"certificado danificado", danificado, SenhaCertificadoTeste, TAberturaPFX::Danificado},
        {"cifra desconhecida", desconhecida, SenhaCertificadoTeste, TAberturaPFX::ProtecaoNaoSuportada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TPFX pfx;
        EXPECT_EQ(AbrirPFX(c.pfx, c.senha, pfx), c.esperado);
        EXPECT_EQ(Serie(pfx), c.esperado == TAberturaPFX::Aberto ? "1004" : "");
        EXPECT_EQ(pfx.ChavePrivada != nullptr, c.esperado == TAberturaPFX::Aberto);
    }
    EXPECT_EQ(MensagemPFX(TAberturaPFX::ProtecaoNaoSuportada),
              "O arquivo PFX está protegido com um algoritmo que o programa não consegue usar: exporte o certificado "
              "novamente com outra proteção (como AES-256).");
    EXPECT_EQ(MensagemPFX(TAberturaPFX::Danificado),
              "O arquivo PFX está danificado: partes do certificado não puderam ser lidas. Obtenha uma nova cópia do "
              "arquivo ou exporte o certificado novamente.");
}

// One byte changed inside a default or -legacy export, past its headers and before its MAC: the MAC fails whatever
// the password, but the right one still decrypts the other parts, so the file is damaged, never opened and never
// a wrong password; another password is still a wrong one.
TEST(AbrirPFX, AByteChangedUnderTheMACIsADamagedFileNotAWrongPassword) {
    const std::string pasta = PastaTemporariaTeste();
    const struct {
        const char* caso;
        std::string pfx;
    } exportacoes[] = {
        {"padrão", ExportarPFXPeloOpenSSL(pasta, {})},
        {"-legacy", ExportarPFXPeloOpenSSL(pasta, {"-legacy"})},
    };
    for (const auto& e : exportacoes)
        for (const size_t porcento : {30, 45, 60, 75, 90}) {
            SCOPED_TRACE(std::string(e.caso) + ", byte em " + std::to_string(porcento) + "%");
            std::string danificado = e.pfx;
            danificado[danificado.size() * porcento / 100] ^= 0x5a;
            TPFX pfx;
            EXPECT_EQ(AbrirPFX(danificado, SenhaCertificadoTeste, pfx), TAberturaPFX::Danificado);
            EXPECT_FALSE(pfx.Certificado);
            EXPECT_FALSE(pfx.ChavePrivada);
            EXPECT_EQ(AbrirPFX(danificado, "errada", pfx), TAberturaPFX::SenhaErrada);
        }
}

// What the openssl tool opens with the password typed opens with it here: a key under RC2-40 whatever protects
// the certificates; a password past ASCII as the tools of the OpenSSL 1.0 era wrote it, each byte of its UTF-8
// taken as one character; no password at all, with a MAC or without (where "" and none derive apart). Another
// password is still refused.
TEST(AbrirPFX, FilesTheToolOpensOpenWithThePasswordTyped) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string acentuada = "Ação é já";
    // The tool of today derives as those tools did from the UTF-8 of the characters they took.
    std::string comoAntes;
    for (const unsigned char c : acentuada)
        comoAntes += c < 0x80 ? std::string(1, static_cast<char>(c))
                              : std::string{static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    const std::vector<std::string> chaveRC2 = {"-legacy", "-keypbe", "PBE-SHA1-RC2-40"};
    const auto com = [](std::vector<std::string> Opcoes, const std::vector<std::string>& Mais) {
        Opcoes.insert(Opcoes.end(), Mais.begin(), Mais.end());
        return Opcoes;
    };
    const struct {
        const char* caso;
        std::vector<std::string> opcoes;
        std::string senhaDoArquivo, senhaDigitada, outraSenha;
    } casos[] = {
        {"chave RC2-40, certificados RC2-40", chaveRC2, SenhaCertificadoTeste, SenhaCertificadoTeste, "errada"},
        {"chave RC2-40, certificados AES-256", com(chaveRC2, {"-certpbe", "AES-256-CBC"}), SenhaCertificadoTeste,
         SenhaCertificadoTeste, "errada"},
        {"chave RC2-40, certificados 3DES", com(chaveRC2, {"-certpbe", "PBE-SHA1-3DES"}), SenhaCertificadoTeste,
         SenhaCertificadoTeste, "errada"},
        {"chave RC2-40, certificados abertos", com(chaveRC2, {"-certpbe", "NONE"}), SenhaCertificadoTeste,
         SenhaCertificadoTeste, "errada"},
        {"chave RC2-40, sem MAC", com(chaveRC2, {"-nomac"}), SenhaCertificadoTeste, SenhaCertificadoTeste, "errada"},
        {"senha acentuada antiga, -legacy", {"-legacy"}, comoAntes, acentuada, "Ação é ja"},
        {"senha acentuada antiga, -legacy -nomac", {"-legacy", "-nomac"}, comoAntes, acentuada, "Ação é ja"},
        {"senha acentuada antiga, padrão", {}, comoAntes, acentuada, "Ação é ja"},
        {"senha acentuada, -legacy", {"-legacy"}, acentuada, acentuada, comoAntes.substr(1)},
        {"sem senha, -legacy -nomac", {"-legacy", "-nomac"}, "", "", "errada"},
        {"sem senha, -legacy", {"-legacy"}, "", "", "errada"},
        {"sem senha, -nomac", {"-nomac"}, "", "", "errada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string arquivo = ExportarPFXPeloOpenSSL(pasta, c.opcoes, c.senhaDoArquivo);
        TPFX pfx;
        EXPECT_EQ(AbrirPFX(arquivo, c.senhaDigitada, pfx), TAberturaPFX::Aberto);
        EXPECT_EQ(Serie(pfx), "1004");
        EXPECT_EQ(EVP_PKEY_get_bits(pfx.ChavePrivada.get()), 2048);
        EXPECT_EQ(AbrirPFX(arquivo, c.outraSenha, pfx), TAberturaPFX::SenhaErrada);
        EXPECT_FALSE(pfx.ChavePrivada);
    }
}

// Every round count a PFX asks for (the password check, each encrypted part, each encrypted key, also one inside
// an encrypted part) is read before it is derived: past the bound, added up, the file is refused at once whatever
// the password. A PFX the password opens says what it lacks.
TEST(AbrirPFX, RoundsPastTheBoundAreRefusedBeforeAnyDerivationAndWhatIsMissingIsNamed) {
    constexpr int64_t milhoes16 = 16'777'216;
    const struct {
        const char* caso;
        TPFXGerado pfx;
        std::string senha;
        TAberturaPFX esperado;
    } casos[] = {
        {"comum", {}, SenhaCertificadoTeste, TAberturaPFX::Aberto},
        {"comum, senha errada", {}, "errada", TAberturaPFX::SenhaErrada},
        {"chave PKCS#12",
         {.CifraChave = NID_pbe_WithSHA1And3_Key_TripleDES_CBC},
         SenhaCertificadoTeste,
         TAberturaPFX::Aberto},
        {"MAC 2^31", {.RodadasMAC = int64_t{1} << 31}, SenhaCertificadoTeste, TAberturaPFX::Custoso},
        {"MAC 2^31, senha errada", {.RodadasMAC = int64_t{1} << 31}, "errada", TAberturaPFX::Custoso},
        {"MAC de 2^63", {.RodadasMAC = INT64_MAX}, SenhaCertificadoTeste, TAberturaPFX::Custoso},
        {"chave PBES2", {.RodadasChave = milhoes16}, SenhaCertificadoTeste, TAberturaPFX::Custoso},
        {"chave PKCS#12 16M",
         {.CifraChave = NID_pbe_WithSHA1And3_Key_TripleDES_CBC, .RodadasChave = milhoes16},
         "errada",
         TAberturaPFX::Custoso},
        {"parte cifrada", {.RodadasParteCifrada = milhoes16}, SenhaCertificadoTeste, TAberturaPFX::Custoso},
        {"chave na parte cifrada",
         {.ChaveNaParteCifrada = true, .RodadasChave = milhoes16},
         SenhaCertificadoTeste,
         TAberturaPFX::Custoso},
        {"soma",
         {.RodadasMAC = 4'000'000, .RodadasChave = 4'000'000, .RodadasParteCifrada = 4'000'000},
         SenhaCertificadoTeste,
         TAberturaPFX::Custoso},
        {"só o certificado", {.ComChave = false}, SenhaCertificadoTeste, TAberturaPFX::SemChave},
        {"só a chave", {.ComCertificado = false}, SenhaCertificadoTeste, TAberturaPFX::SemCertificado},
        {"chave na parte cifrada", {.ChaveNaParteCifrada = true}, SenhaCertificadoTeste, TAberturaPFX::Aberto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TPFX pfx;
        EXPECT_EQ(AbrirPFX(GerarPFX(c.pfx), c.senha, pfx), c.esperado);
        EXPECT_EQ(pfx.Certificado != nullptr, c.esperado == TAberturaPFX::Aberto);
        EXPECT_EQ(pfx.ChavePrivada != nullptr, c.esperado == TAberturaPFX::Aberto);
        if (c.esperado == TAberturaPFX::Aberto) {
            EXPECT_EQ(Serie(pfx), "1004");
        }
    }
    EXPECT_EQ(MensagemPFX(TAberturaPFX::Custoso),
              "O arquivo PFX pede mais de 10 milhões de rodadas para conferir a senha, muito além dos certificados "
              "emitidos pelas autoridades certificadoras: não foi aberto.");
}

// A key derived otherwise than by PBKDF2 (scrypt) is refused whatever its cost and the password, before it is
// derived: with N 16384, r 8 and p 4000 that derivation would hold the reader for minutes.
TEST(AbrirPFX, AKeyDerivationOtherThanPBKDF2IsRefusedBeforeItIsRun) {
    const struct {
        const char* caso;
        TPFXGerado pfx;
        std::string senha;
    } casos[] = {
        {"chave, p 1", {.ScryptChave = 1}, SenhaCertificadoTeste},
        {"chave, p 4000", {.ScryptChave = 4000}, SenhaCertificadoTeste},
        {"chave, p 4000, senha errada", {.ScryptChave = 4000}, "errada"},
        {"parte cifrada, p 4000", {.ScryptParteCifrada = 4000}, SenhaCertificadoTeste},
        {"chave na parte cifrada, p 4000", {.ChaveNaParteCifrada = true, .ScryptChave = 4000}, SenhaCertificadoTeste},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TPFX pfx;
        EXPECT_EQ(AbrirPFX(GerarPFX(c.pfx), c.senha, pfx), TAberturaPFX::OutraDerivacao);
        EXPECT_FALSE(pfx.Certificado);
        EXPECT_FALSE(pfx.ChavePrivada);
    }
    EXPECT_EQ(MensagemPFX(TAberturaPFX::OutraDerivacao),
              "O arquivo PFX protege a chave com uma derivação de senha diferente da PBKDF2 (como a scrypt), que os "
              "certificados emitidos pelas autoridades certificadoras não usam: não foi aberto.");
}

// Only a regular file of a PFX's size is read: a pipe named like a PFX is refused instead of waited on, and so
// is a folder; a large file is refused before it is read.
TEST(LerArquivoPFX, OnlyASmallRegularFileIsRead) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string fifo = pasta + "/x.pfx", grande = pasta + "/grande.pfx", ausente = pasta + "/ausente.pfx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(grande).close();
    std::filesystem::resize_file(grande, 1024L * 1024 * 1024);  // sparse: nothing written
    const struct {
        std::string arquivo;
        std::string erro;
    } recusas[] = {
        {fifo, "\"" + fifo + "\" não é um arquivo comum: um certificado PFX é um arquivo."},
        {pasta, "\"" + pasta + "\" não é um arquivo comum: um certificado PFX é um arquivo."},
        {grande, "O arquivo \"" + grande + "\" é grande demais para um certificado PFX (mais de 1024 KB)."},
        {ausente, "Não foi possível ler o arquivo " + ausente},
    };
    for (const auto& r : recusas) {
        try {
            LerArquivoPFX(r.arquivo);
            ADD_FAILURE() << "sem exceção: " << r.arquivo;
        } catch (const EROZuException& e) {
            EXPECT_EQ(e.what(), r.erro);
        }
    }
    EXPECT_EQ(LerArquivoPFX(CertificadoTeste("a1.pfx")), LerArquivoBytes(CertificadoTeste("a1.pfx")));
}
