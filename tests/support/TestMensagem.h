#pragma once

#include <exception>
#include <functional>
#include <string>

// The message of the exception the call raises, or "(sem exceção)" when it raises none.
inline std::string MensagemDe(const std::function<void()>& Chamada) {
    try {
        Chamada();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(sem exceção)";
}
