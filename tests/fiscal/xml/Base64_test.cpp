/*
 * Checks Base64 in both directions, the refusal of malformed text, and how the installation and
 * program folders follow environment variables. The folder test changes variables of the whole
 * process.
 */
#include "fiscal/xml/Base64.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/xml/Pastas.h"

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    struct {
        // std::string keeps the length, so the row starting with a zero byte is compared in full.
        std::string dados, texto;
    } casos[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe", 3), "AP/+"}, {"Ação", "QcOnw6Nv"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EncodeBase64(c.dados), c.texto) << c.texto;
        std::string dados;
        EXPECT_TRUE(DecodeBase64(c.texto, dados)) << c.texto;
        EXPECT_EQ(dados, c.dados) << c.texto;
    }
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");  // line breaks inside are ignored
}

TEST(Base64, RejectsWhatIsNotBase64) {
    // Covers a wrong length, foreign characters, and padding that is misplaced or followed by more
    // data.
    for (const char* texto : {"Zm9", "Zm9v!", "Z=9v", "Zg==Zg==", "====", "Zm=v", "não"}) {
        std::string dados = "x";
        EXPECT_FALSE(DecodeBase64(texto, dados)) << texto;
        EXPECT_EQ(DecodeBase64(std::string_view(texto)), "") << texto;
    }
}

TEST(Pastas, InstallationFolderComesFromTheEnvironment) {
    setenv("TALVI_DIR", "/opt/talvi/", 1);
    unsetenv("TALVI_PROGRAM_DIR");
    EXPECT_EQ(PastaInstalacao(), "/opt/talvi");
    // Without TALVI_PROGRAM_DIR the program folder falls back to the installation folder, whose
    // trailing slash is dropped.
    EXPECT_EQ(PastaPrograma(), "/opt/talvi");
    setenv("TALVI_PROGRAM_DIR", "/usr/lib/talvi", 1);
    EXPECT_EQ(PastaPrograma(), "/usr/lib/talvi");
    unsetenv("TALVI_DIR");
    unsetenv("TALVI_PROGRAM_DIR");
    // Ensures HOME is set, since building a std::string from a null getenv result is undefined.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(PastaInstalacao(), std::string(std::getenv("HOME")) + "/TALVI");
}
