#pragma once

#include <algorithm>
#include <span>

// How the document components classify the authority's reply codes. These are the CT-e's and MDF-e's sets; the
// NF-e component widens them (303 processed, 135 cancelled).
namespace cstat {

inline constexpr int Confirmados[] = {100, 150};
inline constexpr int Processados[] = {100, 110, 150, 301, 302};
inline constexpr int Cancelados[] = {101, 151, 155};

constexpr bool Em(int AValue, std::span<const int> Codigos) {
    return std::find(Codigos.begin(), Codigos.end(), AValue) != Codigos.end();
}

}  // namespace cstat
