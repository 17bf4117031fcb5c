#include "platform/ini/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>

#include <csignal>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

TEST(IniFiles, ReadsWithTheProfileRules) {
    TMemIniFile ini;
    ini.SetText(
        "\xEF\xBB\xBF; comentário\r\n"
        "[Geral]\n"
        "  Nome = Ação Transportes  \n"
        "Aspas=\"  com brancos  \"\n"
        "nome=segunda ocorrência\n"
        "Inteiro= 42\n"
        "Hexa=0x1F\n"
        "Ruim=12a\n"
        "Logico=1\n"
        "Real=1,5\n"
        "[geral]\n"
        "Extra=sim\n");
    EXPECT_EQ(ini.ReadString("GERAL", "NOME", ""), "Ação Transportes");
    EXPECT_EQ(ini.ReadString("Geral", "Aspas", ""), "  com brancos  ");
    EXPECT_EQ(ini.ReadString("Geral", "Extra", ""), "sim");
    EXPECT_EQ(ini.ReadString("Geral", "Falta", "padrão"), "padrão");
    EXPECT_EQ(ini.ReadInteger("Geral", "Inteiro", 0), 42);
    EXPECT_EQ(ini.ReadInteger("Geral", "Hexa", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Geral", "Ruim", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Geral", "Logico", false));
    EXPECT_TRUE(ini.ReadBool("Geral", "Falta", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Geral", "Real", 0), 1.5);
    EXPECT_EQ(ini.ReadSections().size(), 1u);
    EXPECT_EQ(ini.ReadSection("geral").size(), 8u);
}

TEST(IniFiles, WritesOneAndZeroAndRoundTripsThroughText) {
    TMemIniFile ini;
    ini.WriteBool("DFe", "Salvar", true);
    ini.WriteBool("DFe", "Visualizar", false);
    ini.WriteInteger("DFe", "Ambiente", 1);
    ini.WriteFloat("DFe", "Versao", 3.0);
    ini.WriteString("dfe", "SALVAR", "0");
    EXPECT_EQ(ini.GetText(), "[DFe]\r\nSalvar=0\r\nVisualizar=0\r\nAmbiente=1\r\nVersao=3\r\n\r\n");
    TMemIniFile copia;
    copia.SetText(ini.GetText());
    EXPECT_EQ(copia.GetText(), ini.GetText());
    copia.DeleteKey("DFe", "Visualizar");
    EXPECT_FALSE(copia.ValueExists("DFe", "Visualizar"));
    copia.EraseSection("dfe");
    EXPECT_FALSE(copia.SectionExists("DFe"));
}

TEST(IniFiles, IniFileSavesEveryChangeAndMemIniOnlyOnUpdate) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/config.ini";
    {
        TIniFile ini(arquivo);
        ini.WriteString("Sec", "Chave", "Valor");
    }
    EXPECT_EQ(TMemIniFile(arquivo).ReadString("Sec", "Chave", ""), "Valor");

    TMemIniFile mem(arquivo);
    mem.WriteString("Sec", "Chave", "Outro");
    EXPECT_EQ(TMemIniFile(arquivo).ReadString("Sec", "Chave", ""), "Valor");
    mem.UpdateFile();
    EXPECT_EQ(TMemIniFile(arquivo).ReadString("Sec", "Chave", ""), "Outro");
}

// Once it holds a secret, an INI is saved owner-only, both kinds and an existing readable file alike.
TEST(IniFiles, SecretIniIsSavedForItsOwnerOnly) {
    const std::string pasta = PastaTemporariaTeste();
    const auto modo = [](const std::string& arquivo) {
        struct stat info {};
        return ::stat(arquivo.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0u;
    };
    TMemIniFile mem(pasta + "/mem.ini");
    mem.WriteString("Sec", "Chave", "Valor");
    mem.UpdateFile();
    EXPECT_EQ(modo(mem.FileName()), 0644u);
    mem.MarcarSigiloso();
    mem.WriteString("Sec", "Senha", "cifrada");
    mem.UpdateFile();
    EXPECT_EQ(modo(mem.FileName()), 0600u);

    TIniFile ini(pasta + "/arquivo.ini");
    ini.MarcarSigiloso();
    ini.WriteString("Sec", "Senha", "cifrada");
    EXPECT_EQ(modo(ini.FileName()), 0600u);
}

TEST(Arquivos, AFailedSaveLeavesTheOldFileWhole) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string arquivo = pasta + "/doc.xml";
    GravarArquivoAtomico(arquivo, "<antigo/>");

    // A file-size limit makes the write of the new content fail half way.
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    rlimit limite = antes;
    limite.rlim_cur = 1024;
    auto sinalAnterior = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limite);
    EXPECT_THROW(GravarArquivoAtomico(arquivo, std::string(4096, 'x')), std::runtime_error);
    setrlimit(RLIMIT_FSIZE, &antes);
    signal(SIGXFSZ, sinalAnterior);

    EXPECT_EQ(LerArquivoBytes(arquivo), "<antigo/>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta), {}), 1);  // no temporary left behind
    GravarArquivoAtomico(pasta + "/sub/x.xml", "ok");
    EXPECT_EQ(LerArquivoBytes(pasta + "/sub/x.xml"), "ok");
}

// Sections are found by name in any case, through erasing and reloading, however many there are.
TEST(IniFiles, SectionsAreFoundByNameAmongThousands) {
    std::string texto;
    for (int i = 1; i <= 5000; ++i)
        texto += "[infEntrega" + std::to_string(10000 + i).substr(1) + "]\r\nchNFe=" + std::to_string(i) + "\r\n";
    TMemIniFile ini;
    ini.SetText(texto);
    EXPECT_EQ(ini.ReadString("INFENTREGA0001", "chNFe", ""), "1");
    EXPECT_EQ(ini.ReadString("infentrega5000", "CHNFE", ""), "5000");
    ini.EraseSection("infEntrega2500");
    EXPECT_FALSE(ini.SectionExists("infEntrega2500"));
    EXPECT_EQ(ini.ReadString("infEntrega2501", "chNFe", ""), "2501");
    EXPECT_EQ(ini.ReadSections().size(), 4999u);
    ini.WriteString("Ação", "x", "1");
    EXPECT_EQ(ini.ReadString("Ação", "X", ""), "1");
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("infEntrega0001"));
}

TEST(IniFiles, KeysAreFoundByNameAmongThousandsOfOneSection) {
    std::string texto = "[NFe]\r\n";
    for (int i = 1; i <= 5000; ++i) texto += "chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    texto += "CHAVE1=repetida\r\n";
    TMemIniFile ini;
    ini.SetText(texto);
    EXPECT_EQ(ini.ReadString("nfe", "Chave1", ""), "1");  // the first occurrence wins
    EXPECT_EQ(ini.ReadString("NFe", "chave5000", ""), "5000");
    EXPECT_EQ(ini.ReadSection("NFe").size(), 5000u);
    ini.DeleteKey("NFe", "chave2500");
    EXPECT_FALSE(ini.ValueExists("NFe", "chave2500"));
    EXPECT_EQ(ini.ReadString("NFe", "chave2501", ""), "2501");
    ini.WriteString("NFe", "CHAVE4999", "novo");
    EXPECT_EQ(ini.ReadString("NFe", "chave4999", ""), "novo");
    ini.WriteString("NFe", "chave2500", "de volta");
    EXPECT_EQ(ini.ReadSection("NFe").back(), "chave2500");
    EXPECT_EQ(ini.ReadString("NFe", "chave2500", ""), "de volta");
}

TEST(IniFiles, ExchangeRulesKeepQuotesAndTheFirstSectionAndLineBreaksOfLoadedLines) {
    TStringList linhas;
    for (const char* linha : {"[Dados]", "Aspas=\"Ação\"", "Quebra=um\r\ndois", "[dados]", "Extra=sim"})
        linhas.Add(linha);
    TMemIniFile troca;
    troca.SetManterAspas(true);
    troca.SetIgnorarSecaoRepetida(true);
    troca.SetStrings(linhas);
    EXPECT_EQ(troca.ReadString("dados", "Aspas", ""), "\"Ação\"");
    EXPECT_EQ(troca.ReadString("dados", "Quebra", ""), "um\r\ndois");
    EXPECT_FALSE(troca.ValueExists("dados", "Extra"));

    TMemIniFile comum;
    comum.SetStrings(linhas);
    EXPECT_EQ(comum.ReadString("dados", "Aspas", ""), "Ação");
    EXPECT_EQ(comum.ReadString("dados", "Extra", ""), "sim");
}
