#include "platform/rtl/Decimal.h"

#include <gtest/gtest.h>

struct CasoDecimal {
    double valor;
    int casas;
    char separador;
    const char* esperado;
};

TEST(Decimal, RoundsHalfAwayFromZeroOnShortestForm) {
    const CasoDecimal casos[] = {
        {12.5, 2, '.', "12.50"},   {0.125, 2, '.', "0.13"},   {-0.125, 2, '.', "-0.13"},
        {2.675, 2, '.', "2.68"},   {1.005, 2, '.', "1.01"},   {0, 2, '.', "0.00"},
        {-0.001, 2, '.', "0.00"},  {9.995, 2, '.', "10.00"},  {12.5, 2, ',', "12,50"},
        {1234567.891, 3, '.', "1234567.891"}, {0.5, 0, '.', "1"}, {-2.5, 0, '.', "-3"},
        {1e20, 2, '.', "100000000000000000000.00"}, {0.0000005, 6, '.', "0.000001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarDecimal(c.valor, c.casas, c.separador), c.esperado) << c.valor << " @" << c.casas;
}

TEST(Decimal, RoundedNumberMatchesText) {
    EXPECT_DOUBLE_EQ(ArredondarDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(ArredondarDecimal(-0.125, 2), -0.13);
}
