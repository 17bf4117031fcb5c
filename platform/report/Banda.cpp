/*
 * Adds controls to a band and finds them by name; the deque keeps earlier references valid as it
 * grows, and among equal names the first added wins.
 */
#include "platform/report/Banda.h"

#include <stdexcept>

TControle& TBanda::Adicionar(TControle Controle) { return FControles.emplace_back(std::move(Controle)); }

void TBanda::Adicionar(std::initializer_list<TControle> Controles) {
    for (const auto& c : Controles) FControles.push_back(c);
}

TControle& TBanda::Controle(const std::string& NomeControle) {
    for (auto& c : FControles)
        if (c.Nome == NomeControle) return c;
    throw std::out_of_range("Banda " + Nome + " sem o controle " + NomeControle);
}
