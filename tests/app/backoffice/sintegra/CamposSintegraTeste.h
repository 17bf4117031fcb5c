#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// The SINTEGRA tests' records written out field by field: blanks and zeros of a width, and the fields joined.
inline std::string B(size_t Quantos) { return std::string(Quantos, ' '); }
inline std::string Z(size_t Quantos) { return std::string(Quantos, '0'); }
inline std::string Juntar(std::initializer_list<std::string> Campos) {
    std::string r;
    for (const std::string& c : Campos) r += c;
    return r;
}
