#pragma once

// Helpers shared by the parts of the event writer (pcteEnvEventoCTe*.cpp); not for other units.

#include <string>

namespace cte::evento {

// The alert of a value the layout does not accept.
inline constexpr const char* MsgConteudoInvalido = "Conteúdo inválido";

// A state registration as written: "ISENTO" (trimmed text exactly so) as given, anything else its digits.
std::string IEParaXML(const std::string& IE);

}  // namespace cte::evento
