#include "platform/ini/IniTexto.h"

#include <gtest/gtest.h>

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
    };
    for (const auto& e : erros) {
        try {
            CarregarIniDeTextoOuArquivo(e.entrada, linhas);
            ADD_FAILURE() << e.entrada;
        } catch (const EROZuException& ex) {
            EXPECT_EQ(std::string(ex.what()), e.mensagem);
        }
    }
}
