#pragma once

// Helpers shared by the parts of the event writer (pcteEnvEventoCTe*.cpp); not for other units.

#include <string>

#include "platform/rtl/DateTime.h"

namespace cte::evento {

// The alert of a value the layout does not accept.
inline constexpr const char* MsgConteudoInvalido = "Conteúdo inválido";

// "yyyy-mm-ddThh:nn:ss" followed by the UTC offset of the state at that moment.
std::string DataHoraComFuso(TDateTime DataHora, const std::string& UF);

// A state registration as written: "ISENTO" (trimmed text exactly so) as given, anything else its digits.
std::string IEParaXML(const std::string& IE);

}  // namespace cte::evento
