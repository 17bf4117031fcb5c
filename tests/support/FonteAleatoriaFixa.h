#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "platform/rtl/Aleatorio.h"

// Pins the system's random source for one scope: the values are handed out in order, and the cryptographic
// generator is back when the scope ends. Drawing more values than were given fails the test.
class TFonteAleatoriaFixa {
public:
    explicit TFonteAleatoriaFixa(std::deque<uint32_t> Valores) : valores_(std::move(Valores)) {
        DefinirFonteAleatoria([this] {
            if (valores_.empty()) {
                ADD_FAILURE() << "the pinned random source ran out of values";
                return uint32_t{0};
            }
            const uint32_t valor = valores_.front();
            valores_.pop_front();
            return valor;
        });
    }
    ~TFonteAleatoriaFixa() { DefinirFonteAleatoria(nullptr); }
    TFonteAleatoriaFixa(const TFonteAleatoriaFixa&) = delete;
    TFonteAleatoriaFixa& operator=(const TFonteAleatoriaFixa&) = delete;

    size_t Restantes() const { return valores_.size(); }

private:
    std::deque<uint32_t> valores_;
};
