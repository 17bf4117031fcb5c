#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// What every fuzz target shares. A target is one function, LLVMFuzzerTestOneInput, that hands the input to one
// reader of outside text. The reader's own failures (every std::runtime_error the system raises on purpose)
// are the expected outcome of bad input; anything else leaving the target (a logic error, bad_alloc), a crash,
// a hang or a sanitizer report is a finding.
//
// Under scripts/fuzz the targets are linked with libFuzzer; in the ordinary build each one is linked with
// ReplayMain.cpp, which scripts/test runs over the target's seed corpus (fuzz/corpus/<target>/).

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho);

// The input as text (bytes kept as they are).
inline std::string TextoDaEntrada(const uint8_t* Dados, size_t Tamanho) {
    return std::string(reinterpret_cast<const char*>(Dados), Tamanho);
}

// Whether the text is INI content ("[", "]" and "="): the INI readers take any other text for a file name, and
// the fuzzer is not to open files.
inline bool TextoIni(const std::string& Texto) {
    return Texto.find('[') != std::string::npos && Texto.find(']') != std::string::npos &&
           Texto.find('=') != std::string::npos;
}

// Runs Ler and lets only the system's own failures pass.
template <class F>
void SemFalhaInesperada(F Ler) {
    try {
        Ler();
    } catch (const std::runtime_error&) {
    }
}

// A document reader of the kind Leitor, over a model of its own, on the input.
template <class Modelo, class Leitor>
void LerDocumento(const uint8_t* Dados, size_t Tamanho) {
    Modelo Documento;
    Leitor L(Documento);
    L.Leitor.Arquivo = TextoDaEntrada(Dados, Tamanho);
    SemFalhaInesperada([&] { L.LerXml(); });
}
