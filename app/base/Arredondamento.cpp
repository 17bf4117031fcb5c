#include "app/base/Arredondamento.h"

#include <cmath>

#include "platform/rtl/Decimal.h"

double ArredondaR2(double Valor) { return ArredondarDecimal(Valor, 2); }

double ArredondaR3(double Valor) { return ArredondarDecimal(Valor, 3); }

double Arredonda(int8_t Casas, double Valor) {
    if (Casas <= 0) return ArredondarDecimal(Valor, -Casas);
    const double potencia = std::pow(10.0, Casas);
    return ArredondarDecimal(Valor / potencia, 0) * potencia;
}
