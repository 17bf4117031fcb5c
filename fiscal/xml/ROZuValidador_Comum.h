#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small helpers shared by the validator's source files; not part of its contract.
namespace validador {

// A non-empty text of the digits 0 to 9 only.
inline bool SoDigitos(std::string_view Texto) {
    if (Texto.empty()) return false;
    for (char c : Texto)
        if (c < '0' || c > '9') return false;
    return true;
}

inline std::string ApenasDigitos(std::string_view Texto) {
    std::string r;
    for (char c : Texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// The characters of a UTF-8 text, one entry each, so that an accented letter is never split.
std::vector<std::string> Caracteres(std::string_view Texto);

}  // namespace validador
