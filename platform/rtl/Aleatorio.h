#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The system's one source of random numbers: the numeric code of an access key, MIME boundaries, secret keys and
// nonces all draw from it. It is OpenSSL's cryptographic generator (RAND_bytes) unless a test pins it with
// DefinirFonteAleatoria. Thread-safe. A failure of the generator raises EROZuException.

// A source of 32-bit values. Bytes are taken from consecutive values, least significant byte first.
using TFonteAleatoria = std::function<uint32_t()>;

// Replaces the source (tests feed fixed sequences); an empty function restores the cryptographic generator.
void DefinirFonteAleatoria(TFonteAleatoria Fonte);

uint32_t ValorAleatorio();
// A uniform value in [0, Limite), Limite > 0: values that would bias the remainder are drawn again.
uint32_t AleatorioAbaixoDe(uint32_t Limite);
// Fills Tamanho bytes at Destino.
void PreencherAleatorio(void* Destino, size_t Tamanho);
