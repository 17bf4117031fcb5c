#pragma once

#include <string>

// The mask money shows with in the back office: two decimals and the workstation's separators ("1.234,50").
inline constexpr const char* MascaraMoeda = "#,##0.00";

// A money value as the back-office listings print it: "R$ " and the value by MascaraMoeda ("R$ 1.234,50").
std::string TextoMoeda(double Valor);
