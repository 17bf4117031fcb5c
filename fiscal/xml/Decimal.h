#pragma once

#include <string>

// The one rounding rule for document values: the value's shortest decimal form is rounded to the given places,
// halves away from zero (0.125 and 2.675 at two places give 0.13 and 2.68; -0.125 gives -0.13).
// The text has exactly Casas places, at least one integer digit, no thousands separator, and Separador as
// decimal separator; a value that rounds to zero is written without a sign.
std::string FormatarDecimal(double Valor, int Casas, char Separador = '.');

// The same rounding as a number.
double ArredondarDecimal(double Valor, int Casas);
