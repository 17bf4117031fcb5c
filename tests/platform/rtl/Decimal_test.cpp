/*
 * Checks the writing of decimals with a given number of places and separator, the rounding behind
 * it, and the strict reading of 32-bit whole numbers. The text and the rounded number must follow
 * the same rule.
 */
#include "platform/rtl/Decimal.h"

#include <gtest/gtest.h>

#include "platform/rtl/Excecoes.h"

struct CasoDecimal {
    double valor;
    int casas;
    char separador;
    const char* esperado;
};

TEST(Decimal, RoundsHalfAwayFromZeroOnShortestForm) {
    // 2.675 is stored slightly below that value, so rounding the binary number would give 2.67;
    // rounding its shortest text gives 2.68. A result of zero loses its minus sign, as -0.001
    // does, and a negative number of places counts as none.
    const CasoDecimal casos[] = {
        {12.5, 2, '.', "12.50"},
        {0.125, 2, '.', "0.13"},
        {-0.125, 2, '.', "-0.13"},
        {2.675, 2, '.', "2.68"},
        {1.005, 2, '.', "1.01"},
        {0, 2, '.', "0.00"},
        {-0.001, 2, '.', "0.00"},
        {9.995, 2, '.', "10.00"},
        {12.5, 2, ',', "12,50"},
        {1234567.891, 3, '.', "1234567.891"},
        {0.5, 0, '.', "1"},
        {-2.5, 0, '.', "-3"},
        {1e20, 2, '.', "100000000000000000000.00"},
        {0.0000005, 6, '.', "0.000001"},
        {99.5, 0, '.', "100"},
        {-99.995, 2, '.', "-100.00"},
        {0.004, 2, '.', "0.00"},
        {7, -1, '.', "7"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarDecimal(c.valor, c.casas, c.separador), c.esperado) << c.valor << " @" << c.casas;
}

TEST(Decimal, RoundedNumberMatchesText) {
    EXPECT_DOUBLE_EQ(ArredondarDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(ArredondarDecimal(-0.125, 2), -0.13);
}

TEST(Decimal, WholeNumbersOnlyAsTheWholeText) {
    const std::pair<const char*, int32_t> bons[] = {
        {"0", 0}, {"42", 42}, {"+7", 7}, {"-15", -15}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
    };
    for (const auto& [texto, valor] : bons) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(TextoParaInteiro(texto), valor);
    }
    // Nothing is trimmed, and 2147483648, one above the largest int32_t, is refused instead of
    // wrapping.
    for (const char* texto : {"", " 1", "1 ", "abc", "1.5", "1,5", "2147483648", "--1", "+", "12x", "Ação"}) {
        SCOPED_TRACE(texto);
        int32_t valor = 99;
        EXPECT_FALSE(TentarTextoParaInteiro(texto, valor));
        try {
            TextoParaInteiro(texto);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + texto + "' não é um número inteiro válido");
        }
    }
}
