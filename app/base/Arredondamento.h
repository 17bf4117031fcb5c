#pragma once

#include <cstdint>
#include <vector>

// The rounding rules of the program's amounts, one name each. Every rule rounds the value's shortest decimal
// form, halves away from zero, as the documents write their values; never the binary double. So 2.345 is 2.35 and
// -2.345 is -2.35 under every rule, whichever caller uses it.

// R2: money, to cents.
double ArredondaR2(double Valor);
// R3: weights and quantities, to three places.
double ArredondaR3(double Valor);
// To the power of ten Casas: -2 to cents, 0 to units, 2 to hundreds.
double Arredonda(int8_t Casas, double Valor);

// Total split into Quantidade instalments of money: each rounded to the cent, the difference on the last, so that
// they add up to Total (itself taken to the cent) exactly. Empty for a Quantidade below one.
std::vector<double> Parcelas(double Total, int Quantidade);
