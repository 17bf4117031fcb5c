#pragma once

#include <string>

// Whether Texto holds Trecho anywhere.
inline bool Contem(const std::string& Texto, const std::string& Trecho) {
    return Texto.find(Trecho) != std::string::npos;
}
