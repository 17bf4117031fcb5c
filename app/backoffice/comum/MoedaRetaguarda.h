#pragma once

#include <string>

#include "app/base/ControlesDados.h"

// A money value as the back-office listings print it: "R$ " and the value by MascaraMoeda ("R$ 1.234,50").
std::string TextoMoeda(double Valor);
