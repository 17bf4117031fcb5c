#pragma once

#include <exception>
#include <functional>
#include <string>

// The message of the exception of type Excecao the call raises, or "(sem exceção)" when it raises none. An
// exception of another type passes through, so that MensagemDe<EROZuException> also checks the type.
template <class Excecao = std::exception>
std::string MensagemDe(const std::function<void()>& Chamada) {
    try {
        Chamada();
    } catch (const Excecao& e) {
        return e.what();
    }
    return "(sem exceção)";
}
