#include "app/base/PlacaVeiculo.h"

#include <gtest/gtest.h>

namespace {

// As typed, normalised, and why the MDF-e refuses it (empty: it carries it). The forms the MDF-e schema takes: seven
// letters and digits in any order, and the older six-character ABC123 and AB1234.
TEST(PlacaVeiculo, NormalizadaEConferida) {
    const struct {
        const char* Digitada;
        const char* Placa;
        const char* Porque;
    } casos[] = {
        {"abc-1d23", "ABC1D23", ""},
        {" ABC 1234 ", "ABC1234", ""},
        {"a.b.c-1.2.3", "ABC123", ""},
        {"AB-1234", "AB1234", ""},
        {"1234567", "1234567", ""},
        {"ABC-12345", "ABC12345",
         "\"ABC12345\" tem 8 caracteres, e a placa do MDF-e leva no máximo 7 letras e algarismos, como ABC1234 ou "
         "ABC1D23"},
        {"AB12", "AB12",
         "\"AB12\" não é uma placa que o MDF-e leve: a placa tem 7 letras e algarismos, como ABC1234 ou ABC1D23"},
        {"A12345", "A12345",
         "\"A12345\" não é uma placa que o MDF-e leve: a placa tem 7 letras e algarismos, como ABC1234 ou ABC1D23"},
        {"ABC/1234", "ABC/1234",
         "\"ABC/1234\" tem 8 caracteres, e a placa do MDF-e leva no máximo 7 letras e algarismos, como ABC1234 ou "
         "ABC1D23"},
        {"ABÇ1D23", "ABÇ1D23",
         "\"ABÇ1D23\" não é uma placa que o MDF-e leve: a placa tem 7 letras e algarismos, como ABC1234 ou ABC1D23"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitada);
        EXPECT_EQ(PlacaNormalizada(c.Digitada), c.Placa);
        EXPECT_EQ(PlacaQueNaoCabe(c.Placa), c.Porque);
    }
}

// The rule of a box: stored normalised; empty is no plate and is taken; a refusal names the box.
TEST(PlacaVeiculo, RegraDaCaixa) {
    const TRegraTexto regra = RegraPlaca("\"PLACA\"");
    EXPECT_EQ(regra.Ajustar("klm-7n89"), "KLM7N89");
    EXPECT_EQ(regra.Recusa("KLM7N89"), "");
    EXPECT_EQ(regra.Recusa(""), "");
    EXPECT_EQ(regra.Recusa("KLM78901"),
              "\"PLACA\": \"KLM78901\" tem 8 caracteres, e a placa do MDF-e leva no máximo 7 "
              "letras e algarismos, como ABC1234 ou ABC1D23.");
}

}  // namespace
