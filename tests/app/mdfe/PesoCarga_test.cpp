#include "app/mdfe/PesoCarga.h"

#include <gtest/gtest.h>

namespace {

// Four decimals at most, halves away from zero; a whole weight without decimals, as it always was written.
TEST(PesoCarga, TextoComQuatroCasas) {
    const struct {
        double quilos;
        const char* texto;
    } casos[] = {{0.47, "0,47"}, {1200, "1200"}, {2.5, "2,5"}, {1.23456, "1,2346"}, {0.00004, "0"}, {0, "0"}};
    for (const auto& c : casos) EXPECT_EQ(TextoPeso(c.quilos), c.texto) << c.quilos;
}

// "." groups thousands, "," marks the decimals; an empty text or one that is no number gives nothing.
TEST(PesoCarga, LeituraComoOBalconistaDigita) {
    const struct {
        const char* texto;
        std::optional<double> quilos;
    } casos[] = {{"0,47", 0.47},     {"8.000", 8000},       {"1.234,56789", 1234.5679}, {" 1200 ", 1200},
                 {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3x", std::nullopt}};
    for (const auto& c : casos) EXPECT_EQ(LerPeso(c.texto), c.quilos) << '"' << c.texto << '"';
}

}  // namespace
