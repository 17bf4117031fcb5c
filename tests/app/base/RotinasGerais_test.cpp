#include "app/base/RotinasGerais.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "TestPaths.h"

namespace {

// Every routine of the unit over its cases: routine, arguments as text, expected result as text.
struct Caso {
    const char* rotina;
    std::function<std::string()> chamada;
    std::string esperado;
};

std::string Booleano(bool b) { return b ? "true" : "false"; }

std::string Repetido(const std::string& Texto, int Vezes) {
    std::string r;
    for (int i = 0; i < Vezes; ++i) r += Texto;
    return r;
}

TEST(RotinasGerais, Casos) {
    const Caso casos[] = {
        // TextoEntre: first occurrences from the start; equal marks or the end mark first give nothing.
        {"TextoEntre", [] { return TextoEntre("<a>1</a>", "<a>", "</a>"); }, "1"},
        {"TextoEntre", [] { return TextoEntre("<a>Ação</a>", "<a>", "</a>"); }, "Ação"},
        {"TextoEntre", [] { return TextoEntre("|x|", "|", "|"); }, ""},
        {"TextoEntre", [] { return TextoEntre("</a>1<a>", "<a>", "</a>"); }, ""},
        {"TextoEntre", [] { return TextoEntre("<a>1", "<a>", "</a>"); }, ""},
        {"TextoEntre", [] { return TextoEntre("<a></a>", "<a>", "</a>"); }, ""},
        // TiraEspacosFinais: blanks only.
        {"TiraEspacosFinais", [] { return TiraEspacosFinais("Ação  "); }, "Ação"},
        {"TiraEspacosFinais", [] { return TiraEspacosFinais("a \t"); }, "a \t"},
        {"TiraEspacosFinais", [] { return TiraEspacosFinais("   "); }, ""},
        // TiraAcentos: the 29 characters, a colon becomes a full stop.
        {"TiraAcentos", [] { return TiraAcentos("Ação: São"); }, "Acao. Sao"},
        {"TiraAcentos", [] { return TiraAcentos("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"); }, "aaeouaoaeioucuAAEOUAOAEIOUCU"},
        {"TiraAcentos", [] { return TiraAcentos("è ñ"); }, "è ñ"},
        // TirarAcentos: the same letters, the colon stays.
        {"TirarAcentos", [] { return TirarAcentos("Ação: São João"); }, "Acao: Sao Joao"},
        {"TirarAcentos", [] { return TirarAcentos("pè"); }, "pè"},
        // TextoAntesDe and TextoDepoisDe: the first separator; after it at most 255 characters.
        {"TextoAntesDe", [] { return TextoAntesDe("Ação UF: SP UF:", "UF:"); }, "Ação "},
        {"TextoAntesDe", [] { return TextoAntesDe("Ação", "UF:"); }, "Ação"},
        {"TextoDepoisDe", [] { return TextoDepoisDe("Centro - São Paulo - SP", "- "); }, "São Paulo - SP"},
        {"TextoDepoisDe", [] { return TextoDepoisDe("Ação", "-"); }, ""},
        {"TextoDepoisDe", [] { return TextoDepoisDe("x:" + std::string(300, 'a'), ":"); }, std::string(255, 'a')},
        {"TextoDepoisDe", [] { return TextoDepoisDe(":" + Repetido("ç", 300), ":"); }, Repetido("ç", 255)},
        // TextoAposCaractere: what follows the first occurrence; nothing without it.
        {"TextoAposCaractere", [] { return TextoAposCaractere("CGC:1:2", ':'); }, "1:2"},
        {"TextoAposCaractere", [] { return TextoAposCaractere("Ação", ':'); }, ""},
        // TirarBrancosEsquerda and TirarBrancosDireita: blanks only.
        {"TirarBrancosEsquerda", [] { return TirarBrancosEsquerda("  \tAção "); }, "\tAção "},
        {"TirarBrancosDireita", [] { return TirarBrancosDireita(" Ação \t  "); }, " Ação \t"},
        // TrocaCaractere and TrocaPor0020: the scan stops at the starting length.
        {"TrocaCaractere", [] { return TrocaCaractere("a.b.c", ".", ","); }, "a,b,c"},
        {"TrocaCaractere", [] { return TrocaCaractere("ç-ç", "ç", "c"); }, "c-c"},
        {"TrocaPor0020", [] { return TrocaPor0020("A B", " ", ""); }, "A@0020B"},
        {"TrocaPor0020", [] { return TrocaPor0020("A B C D", " ", "x"); }, "A@0020B C D"},
        {"TrocaPor0020", [] { return TrocaPor0020(TrocaPor0020("A B C D", " ", ""), " ", ""); }, "A@0020B@0020C D"},
        {"TrocaPor0020", [] { return TrocaPor0020(TrocaPor0020(TrocaPor0020("A B C D", " ", ""), " ", ""), " ", ""); },
         "A@0020B@0020C@0020D"},
        // ApenasNumeros.
        {"ApenasNumeros", [] { return ApenasNumeros("12.345-6/7ç"); }, "1234567"},
        // ValidaCPF: check digits only; equal digits pass.
        {"ValidaCPF", [] { return Booleano(ValidaCPF("123.456.789-09")); }, "true"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("123.456.789-08")); }, "false"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("1234567890")); }, "false"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("11111111111")); }, "true"},
        // ValidaCNPJ: the same over 14 digits, weights back to 2 after 9.
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("11.222.333/0001-81")); }, "true"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("11.222.333/0001-80")); }, "false"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("1122233300018")); }, "false"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("00000000000000")); }, "true"},
        // An alphanumeric CNPJ by its own rule, small letters as capitals; it is never a CPF.
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("12ABC34501DE35")); }, "true"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("12.abc.345/01de-35")); }, "true"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("ABC12345678923")); }, "true"},
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("12ABC34501DE36")); }, "false"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("ABC12345678923")); }, "false"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("10ABC000000280")); }, "false"},  // its digits make a CPF
        {"ValidaCNPJ", [] { return Booleano(ValidaCNPJ("10ABC000000280")); }, "true"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("00000000000")); }, "true"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("529.982.247-25")); }, "true"},
        {"ValidaCPF", [] { return Booleano(ValidaCPF("")); }, "false"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.rotina) + " -> " + c.esperado);
        EXPECT_EQ(c.chamada(), c.esperado);
    }
}

TEST(RotinasGerais, ListaPastasAcrescentaSubpastas) {
    const std::string pasta = PastaTemporariaTeste();
    std::filesystem::create_directories(pasta + "/Ação");
    std::filesystem::create_directories(pasta + "/b");
    { std::ofstream(pasta + "/arquivo.txt") << "x"; }
    std::vector<std::string> lista = {"antes"};
    ListaPastas(pasta + "/", lista);
    std::sort(lista.begin() + 1, lista.end());
    EXPECT_EQ(lista, (std::vector<std::string>{"antes", ".", "..", "Ação", "b"}));
    ListaPastas(pasta + "/nao-existe/", lista);
    EXPECT_EQ(lista.size(), 5u);
}

}  // namespace
