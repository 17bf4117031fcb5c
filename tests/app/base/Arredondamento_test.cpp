#include "app/base/Arredondamento.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every rule rounds the decimal the value is written as, halves away from zero: a value whose binary double lies
// just below the half (2.345, 1.005, 0.285) still goes up, and a negative one goes down by the same amount.
TEST(Arredondamento, TodasAsRegrasArredondamOValorDecimal) {
    struct Regra {
        const char* nome;
        std::function<double(double)> arredonda;
    };
    const Regra centavos[] = {
        {"ArredondaR2", ArredondaR2},
        {"Arredonda(-2)", [](double v) { return Arredonda(-2, v); }},
    };
    struct Caso {
        double valor, esperado;
    };
    const Caso casosCentavos[] = {
        {2.345, 2.35}, {2.355, 2.36},           {0.005, 0.01},   {0.004, 0},      {1.005, 1.01},
        {0.285, 0.29}, {2.675, 2.68},           {-2.345, -2.35}, {-0.005, -0.01}, {-0.125, -0.13},
        {10.0049, 10}, {123456.789, 123456.79}, {0, 0},
    };
    for (const Regra& regra : centavos)
        for (const Caso& c : casosCentavos)
            EXPECT_DOUBLE_EQ(regra.arredonda(c.valor), c.esperado) << regra.nome << "(" << c.valor << ")";

    const Caso casosMilesimos[] = {
        {10.0005, 10.001}, {2.3455, 2.346}, {0.0005, 0.001}, {-0.0005, -0.001}, {123456.789, 123456.789}, {0, 0},
    };
    for (const Caso& c : casosMilesimos) EXPECT_DOUBLE_EQ(ArredondaR3(c.valor), c.esperado) << c.valor;

    const struct {
        int8_t casas;
        double valor, esperado;
    } potencias[] = {
        {0, 2.5, 3}, {0, -2.5, -3}, {0, -2.6, -3}, {0, 2.4, 2}, {-1, 0.25, 0.3}, {2, 1250, 1300}, {2, -1249, -1200},
    };
    for (const auto& c : potencias)
        EXPECT_DOUBLE_EQ(Arredonda(c.casas, c.valor), c.esperado)
            << "Arredonda(" << int(c.casas) << ", " << c.valor << ")";
}

// Instalments of money: each to the cent, the difference on the last, and the sum, counted in cents, is the total.
TEST(Arredondamento, ParcelasSomamOTotal) {
    const struct {
        double total;
        int quantidade;
        std::vector<double> parcelas;
    } casos[] = {
        {100, 3, {33.33, 33.33, 33.34}},
        {200, 3, {66.67, 66.67, 66.66}},
        {10, 4, {2.5, 2.5, 2.5, 2.5}},
        {0.01, 3, {0, 0, 0.01}},
        {123.456, 2, {61.73, 61.73}},
        {99.99, 1, {99.99}},
        {1000, 7, {142.86, 142.86, 142.86, 142.86, 142.86, 142.86, 142.84}},
        {50, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.quantidade));
        const std::vector<double> parcelas = Parcelas(c.total, c.quantidade);
        ASSERT_EQ(parcelas.size(), c.parcelas.size());
        long long centavos = 0;
        for (size_t i = 0; i < parcelas.size(); ++i) {
            EXPECT_DOUBLE_EQ(parcelas[i], c.parcelas[i]) << i;
            EXPECT_DOUBLE_EQ(parcelas[i], ArredondaR2(parcelas[i])) << i;
            centavos += std::llround(parcelas[i] * 100);
        }
        if (!parcelas.empty()) {
            EXPECT_EQ(centavos, std::llround(ArredondaR2(c.total) * 100));
        }
    }
}

}  // namespace
