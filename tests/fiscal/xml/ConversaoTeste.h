#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Checks one conversion pair against the expected table, given row by row in table order:
// - every row's text reads back as its value with ok, in upper and lower case alike;
// - every value gives the text of its last row; every other ordinal 0..255 gives the empty text;
// - a text without a row gives the first row's value with ok false.
template <typename E, typename ToStr, typename StrTo>
void ConfereTabela(const char* Nome, ToStr ParaTexto, StrTo DeTexto,
                   std::initializer_list<std::pair<E, const char*>> Linhas) {
    SCOPED_TRACE(Nome);
    for (const auto& [Valor, Texto] : Linhas) {
        std::string Minusculo(Texto);
        std::transform(Minusculo.begin(), Minusculo.end(), Minusculo.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const std::string& t : {std::string(Texto), Minusculo}) {
            bool ok = false;
            EXPECT_EQ(static_cast<int>(DeTexto(ok, t)), static_cast<int>(Valor)) << "\"" << t << "\"";
            EXPECT_TRUE(ok) << "\"" << t << "\"";
        }
    }
    for (int Ordinal = 0; Ordinal <= 255; ++Ordinal) {
        std::string Esperado;
        for (const auto& [Valor, Texto] : Linhas)
            if (static_cast<int>(Valor) == Ordinal) Esperado = Texto;
        EXPECT_EQ(ParaTexto(static_cast<E>(Ordinal)), Esperado) << "ordinal " << Ordinal;
    }
    bool ok = true;
    EXPECT_EQ(static_cast<int>(DeTexto(ok, "\x01sem linha")), static_cast<int>(Linhas.begin()->first));
    EXPECT_FALSE(ok);
}

// Checks a one-way text routine (descriptions, names) over every ordinal 0..255: the listed ones give their text,
// every other ordinal gives Outro.
template <typename E, typename ToTexto>
void ConfereDescricao(const char* Nome, ToTexto ParaTexto, std::initializer_list<std::pair<E, const char*>> Linhas,
                      const std::string& Outro = "") {
    SCOPED_TRACE(Nome);
    for (int Ordinal = 0; Ordinal <= 255; ++Ordinal) {
        std::string Esperado = Outro;
        for (const auto& [Valor, Texto] : Linhas)
            if (static_cast<int>(Valor) == Ordinal) Esperado = Texto;
        EXPECT_EQ(ParaTexto(static_cast<E>(Ordinal)), Esperado) << "ordinal " << Ordinal;
    }
}

// Runs a StrTo<Stem> and returns {ordinal, ok}, so a table row can state both.
template <typename StrTo>
std::pair<int, bool> Ler(StrTo DeTexto, std::string_view Texto, bool OkAntes = false) {
    bool ok = OkAntes;
    int Ordinal = static_cast<int>(DeTexto(ok, Texto));
    return {Ordinal, ok};
}
