#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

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

// One key of a configuration part kept in the component's section as it is: its name and the part's field.
template <class T>
struct TChaveIni {
    const char* Nome;
    std::variant<bool T::*, std::string T::*> Campo;
};

// The fields of a table of keys, written in the table's order, read (a missing key keeps the field) and copied.
template <class T, std::size_t N>
void GravarChavesIni(TMemIniFile& AIni, const std::string& Secao, const T& Parte, const TChaveIni<T> (&Chaves)[N]) {
    for (const TChaveIni<T>& chave : Chaves)
        std::visit(
            [&](auto campo) {
                if constexpr (std::is_same_v<decltype(campo), bool T::*>)
                    AIni.WriteBool(Secao, chave.Nome, Parte.*campo);
                else
                    AIni.WriteString(Secao, chave.Nome, Parte.*campo);
            },
            chave.Campo);
}

template <class T, std::size_t N>
void LerChavesIni(const TMemIniFile& AIni, const std::string& Secao, T& Parte, const TChaveIni<T> (&Chaves)[N]) {
    for (const TChaveIni<T>& chave : Chaves)
        std::visit(
            [&](auto campo) {
                if constexpr (std::is_same_v<decltype(campo), bool T::*>)
                    Parte.*campo = AIni.ReadBool(Secao, chave.Nome, Parte.*campo);
                else
                    Parte.*campo = AIni.ReadString(Secao, chave.Nome, Parte.*campo);
            },
            chave.Campo);
}

template <class T, std::size_t N>
void CopiarChaves(T& Parte, const T& De, const TChaveIni<T> (&Chaves)[N]) {
    for (const TChaveIni<T>& chave : Chaves) std::visit([&](auto campo) { Parte.*campo = De.*campo; }, chave.Campo);
}
