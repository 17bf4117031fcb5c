#pragma once

#include <string>

// A money value as the back-office listings print it: "R$ " and the value with two decimals and the
// workstation's separators ("R$ 1.234,50").
std::string TextoMoeda(double Valor);
