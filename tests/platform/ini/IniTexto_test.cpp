#include "platform/ini/IniTexto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"

TEST(IniTexto, TextOrFile) {
    TStringList linhas;
    CarregarIniDeTextoOuArquivo("[Geral]\r\nNome=A\\xE7\\xE3o\\x81\\x00\nOutro=1", linhas);
    ASSERT_EQ(linhas.Count(), 3);
    EXPECT_EQ(linhas[1], "Nome=Ação  ");
    EXPECT_EQ(linhas[2], "Outro=1");

    const std::string pasta = PastaTemporariaTeste();
    GravarArquivoTexto(pasta + "/cte.ini", "\xEF\xBB\xBF[CTe]\r\nxNome=Ação\r\n");
    const std::string grande = "[CTe]\r\nx=" + std::string(TamanhoMaximoIniTroca, 'a');
    GravarArquivoTexto(pasta + "/grande.ini", grande);
    const std::string demais = "INI grande demais (" + std::to_string(grande.size()) + " bytes; o limite é 10000000)";
    CarregarIniDeTextoOuArquivo(pasta + "/cte.ini", linhas);
    ASSERT_EQ(linhas.Count(), 2);
    EXPECT_EQ(linhas[1], "xNome=Ação");

    struct Erro {
        std::string entrada;
        std::string mensagem;
    } erros[] = {
        {"", "String INI informada não é válida."},
        {std::string(255, 'a'), "String INI informada não é válida."},
        {"<CTe>x</CTe>", "String INI informada não é válida."},
        {pasta + "/falta.ini", "Arquivo: " + pasta + "/falta.ini não encontrado."},
        {grande, demais},
        {pasta + "/grande.ini", demais},
    };
    for (const auto& e : erros) {
        try {
            CarregarIniDeTextoOuArquivo(e.entrada, linhas);
            ADD_FAILURE() << e.entrada.substr(0, 80);
        } catch (const EROZuException& ex) {
            EXPECT_EQ(std::string(ex.what()), e.mensagem);
        }
    }
}

TEST(IniTexto, EscapedValuesComeBackWholeFromTextAndFiles) {
    const std::string valores[] = {"linha 1\r\nlinha 2", "só \\x41 e \\", "\\\rfim", "\\x0\n"};
    std::string texto = "[Dados]\r\n";
    for (size_t i = 0; i < std::size(valores); ++i)
        texto += "v" + std::to_string(i) + "=" + EscaparValorIni(valores[i]) + "\r\n";
    // No line break inside a value.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 1 + std::ssize(valores));
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\r'), 1 + std::ssize(valores));

    const std::string arquivo = PastaTemporariaTeste() + "/escapes.ini";
    GravarArquivoTexto(arquivo, texto);
    for (const std::string& entrada : {texto, arquivo}) {
        SCOPED_TRACE(entrada);
        TStringList linhas;
        CarregarIniDeTextoOuArquivo(entrada, linhas);
        ASSERT_EQ(linhas.Count(), 1 + static_cast<int>(std::size(valores)));
        for (size_t i = 0; i < std::size(valores); ++i)
            EXPECT_EQ(linhas[static_cast<int>(i) + 1], "v" + std::to_string(i) + "=" + valores[i]) << i;
    }
}

TEST(IniTexto, AFileWithoutMarkIsUtf8WhenValidElseWindows1252) {
    const std::string pasta = PastaTemporariaTeste();
    struct Caso {
        const char* Nome;
        std::string Bytes;
    } casos[] = {
        {"utf8.ini", "[A]\r\nx=Ação\r\n"},
        {"ansi.ini", "[A]\r\nx=A\xE7\xE3o\r\n"},
        {"bom.ini", "\xEF\xBB\xBF[A]\r\nx=Ação\r\n"},
        {"utf16.ini", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0A\0\xE7\0\xE3\0o\0", 24)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        GravarArquivoTexto(pasta + "/" + c.Nome, c.Bytes);
        TStringList linhas;
        CarregarIniDeTextoOuArquivo(pasta + "/" + c.Nome, linhas);
        ASSERT_EQ(linhas.Count(), 2);
        EXPECT_EQ(linhas[1], "x=Ação");
    }
}
