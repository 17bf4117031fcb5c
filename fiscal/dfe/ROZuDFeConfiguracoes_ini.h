#pragma once

#include <string>

#include "platform/ini/IniFiles.h"

// Shared by the configuration parts only: an enumeration kept in the INI as its ordinal. A number outside
// 0..Ultimo (a hand-edited or damaged file) keeps the current value rather than making an invalid value.
template <class E>
E LerOrdinalIni(const TMemIniFile& AIni, const std::string& Secao, const std::string& Chave, E Atual, E Ultimo) {
    const int v = AIni.ReadInteger(Secao, Chave, static_cast<int>(Atual));
    return v >= 0 && v <= static_cast<int>(Ultimo) ? static_cast<E>(v) : Atual;
}

template <class E>
void GravarOrdinalIni(TMemIniFile& AIni, const std::string& Secao, const std::string& Chave, E Valor) {
    AIni.WriteInteger(Secao, Chave, static_cast<int>(Valor));
}
