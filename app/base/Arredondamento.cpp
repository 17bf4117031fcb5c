/*
 * Rounds amounts through ArredondarDecimal and splits totals in integer cents.
 */
#include "app/base/Arredondamento.h"

#include <cmath>

#include "platform/rtl/Decimal.h"

double ArredondaR2(double Valor) { return ArredondarDecimal(Valor, 2); }

double ArredondaR3(double Valor) { return ArredondarDecimal(Valor, 3); }

double Arredonda(int8_t Casas, double Valor) {
    if (Casas <= 0) return ArredondarDecimal(Valor, -Casas);
    const double potencia = std::pow(10.0, Casas);
    // With Casas 2, 1250 becomes 12.5, rounds to 13 and returns as 1300.
    return ArredondarDecimal(Valor / potencia, 0) * potencia;
}

std::vector<double> Parcelas(double Total, int Quantidade) {
    if (Quantidade < 1) return {};
    // Counted in whole cents, so that the sum is exact.
    const long long total = std::llround(ArredondaR2(Total) * 100);
    const long long cada = std::llround(ArredondaR2(Total / Quantidade) * 100);
    std::vector<double> parcelas(Quantidade, static_cast<double>(cada) / 100);
    // The last instalment takes what the others leave: 100.00 in 3 gives 10000 - 2 * 3333 = 3334
    // cents, hence 33.34.
    parcelas.back() = static_cast<double>(total - cada * (Quantidade - 1)) / 100;
    return parcelas;
}
