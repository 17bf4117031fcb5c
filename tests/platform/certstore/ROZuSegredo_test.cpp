/*
 * Checks how a stored password is sealed and opened again, both with a key kept in a file of the
 * installation folder and with a configured key. Sealing makes the key file on first use, and
 * later objects on the same folder read it back, so the folder is the state they share. Values
 * without the sealed form are read as older ones: clear text, Base64, or Base64 of scrambled text.
 * The last test replaces the random source to pin the exact bytes of key and nonce.
 */
#include "platform/certstore/ROZuSegredo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArquivosTeste.h"
#include "FonteAleatoriaFixa.h"
#include "TestPaths.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"

TEST(ROZuSegredo, InstallationKeyIsMadeOnceAndReadableOnlyByItsOwner) {
    const std::string pasta = PastaTemporariaTeste() + "/config";
    TROZuSegredo segredo(pasta);
    const std::string senha = "Senha-Ação-9876";
    // The key file is written by this first call, not by the constructor, so the checks on the
    // file must come after it.
    const std::string cifrada = segredo.Cifrar(senha);
    const std::string arquivo = pasta + "/" + TROZuSegredo::NomeArquivoChave;

    struct stat info {};
    ASSERT_EQ(stat(arquivo.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::file_size(arquivo), 32u);
    const std::string chave = ConteudoArquivo(arquivo);

    EXPECT_TRUE(TROZuSegredo::Cifrado(cifrada));
    EXPECT_EQ(cifrada.find(senha), std::string::npos);
    // Base64 of the plain password is one of the older stored forms, so a sealed value must not
    // contain that either.
    EXPECT_EQ(cifrada.find(CodificarBase64(senha)), std::string::npos);
    EXPECT_NE(segredo.Cifrar(senha), cifrada);  // a fresh nonce each time
    EXPECT_EQ(segredo.Decifrar(cifrada), senha);
    EXPECT_EQ(TROZuSegredo(pasta).Decifrar(cifrada), senha);
    // Neither the further sealing nor the second object on the folder may replace the key, or
    // values stored earlier could no longer be opened.
    EXPECT_EQ(ConteudoArquivo(arquivo), chave);
    EXPECT_EQ(segredo.Decifrar(segredo.Cifrar("")), "");

    // Another installation's key, a configured key, or a changed byte do not open it.
    TROZuSegredo outra(PastaTemporariaTeste() + "/outra");
    // The calls are wrapped in functions so that each one throws inside the loop's try block.
    const struct {
        std::function<std::string()> decifrar;
        const char* mensagem;
    } falhas[] = {
        {[&] { return outra.Decifrar(cifrada); },
         "Senha guardada não pode ser decifrada com a chave de segredos desta instalação"},
        {[&] { return TROZuSegredo(pasta, "chave configurada").Decifrar(cifrada); },
         "Senha guardada com a chave da instalação, mas há uma chave configurada"},
        {[&] {
             std::string estragada = cifrada;
             // Swapping for A or B guarantees a different character that is still valid Base64, so
             // the failure comes from the decryption and not from the corrupted-text case below.
             estragada[estragada.size() - 3] = estragada[estragada.size() - 3] == 'A' ? 'B' : 'A';
             return segredo.Decifrar(estragada);
         },
         "Senha guardada não pode ser decifrada com a chave de segredos desta instalação"},
        {[&] { return segredo.Decifrar("$talvi1$i$!!!"); }, "Senha guardada está corrompida"},
    };
    for (const auto& f : falhas) {
        try {
            f.decifrar();
            ADD_FAILURE() << "sem exceção: " << f.mensagem;
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), f.mensagem);
            EXPECT_EQ(std::string(e.what()).find(senha), std::string::npos);
        }
    }
}

TEST(ROZuSegredo, ConfiguredKeyAndOlderValues) {
    const std::string pasta = PastaTemporariaTeste();
    TROZuSegredo configurado(pasta, "Chave da Empresa");
    const std::string cifrada = configurado.Cifrar("1234");
    EXPECT_EQ(TROZuSegredo(pasta, "Chave da Empresa").Decifrar(cifrada), "1234");
    // With a configured key no key file is made, even after sealing and opening.
    EXPECT_FALSE(std::filesystem::exists(pasta + "/" + TROZuSegredo::NomeArquivoChave));
    EXPECT_THROW(TROZuSegredo(pasta, "Outra Chave").Decifrar(cifrada), EROZuException);
    EXPECT_THROW(TROZuSegredo(pasta).Decifrar(cifrada), EROZuException);

    // "1234" decodes from Base64 to the bytes D7 6D F8, which are not valid UTF-8, so it is kept
    // as clear text; "MTIzNA==" decodes to readable text and is taken decoded.
    struct {
        const char* guardado;
        const char* chaveLegada;
        const char* esperado;
    } antigos[] = {
        {"MTIzNA==", "", "1234"},            // Base64 of the plain password
        {"1234", "", "1234"},                // clear (also valid Base64, but not of a readable text)
        {"minha senha", "", "minha senha"},  // clear, not Base64
        {"", "", ""},
        {"U2VuaGEgQcOnw6Nv", "", "Senha Ação"},  // Base64 of UTF-8
    };
    for (const auto& a : antigos) EXPECT_EQ(configurado.Decifrar(a.guardado, a.chaveLegada), a.esperado) << a.guardado;
    // Base64 of the password scrambled with the older INI key.
    const std::string embaralhada = CodificarBase64(Embaralhar("segredo1", "ChaveINI"));
    EXPECT_EQ(configurado.Decifrar(embaralhada, "ChaveINI"), "segredo1");
}

// The expected values are the XOR of each byte with the repeating key: with key "12", '3' (33) and
// '1' (31) give 02, and '4' with '2' gives 06. A byte equal to its key byte would become zero, so
// it stays, and the second pass leaves it alone again.
TEST(ROZuSegredo, ScramblingIsItsOwnInverse) {
    struct {
        std::string texto, chave, esperado;
    } casos[] = {
        {"", "k", ""},
        {"abc", "", "abc"},
        {"abc", "a", std::string("a\x03\x02", 3)},  // a byte equal to the key byte stays
        {"1234", "12", std::string("12\x02\x06", 4)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Embaralhar(c.texto, c.chave), c.esperado) << c.texto;
        EXPECT_EQ(Embaralhar(Embaralhar(c.texto, c.chave), c.chave), c.texto) << c.texto;
    }
}

TEST(ROZuSegredo, KeyAndNonceComeFromTheSystemsRandomSource) {
    // Four bytes a value, least significant first.
    auto bytes = [](std::initializer_list<uint32_t> valores) {
        std::string r;
        for (uint32_t v : valores)
            for (int i = 0; i < 4; ++i) r += static_cast<char>(v >> (8 * i));
        return r;
    };
    const std::string pasta = PastaTemporariaTeste() + "/fixa";
    TROZuSegredo segredo(pasta);
    std::string cifrada;
    {
        // No key file exists yet, so the first eight values become the 32-byte key and the last
        // three the 12-byte nonce.
        TFonteAleatoriaFixa fonte({0, 1, 2, 3, 4, 5, 6, 7, 0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4});
        cifrada = segredo.Cifrar("Ação");
        EXPECT_EQ(fonte.Restantes(), 0u);
    }
    EXPECT_EQ(ConteudoArquivo(pasta + "/" + TROZuSegredo::NomeArquivoChave), bytes({0, 1, 2, 3, 4, 5, 6, 7}));
    // The Base64 after the last '$' holds the nonce first, then the sealed text.
    const std::string selado = DecodificarBase64(cifrada.substr(cifrada.rfind('$') + 1));
    EXPECT_EQ(selado.substr(0, 12), bytes({0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4}));
    EXPECT_EQ(segredo.Decifrar(cifrada), "Ação");
    {
        // The same nonce seals the same password the same way.
        TFonteAleatoriaFixa fonte({0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4});
        // Three values are enough now, because the key is already in its file.
        EXPECT_EQ(segredo.Cifrar("Ação"), cifrada);
    }
}
