/*
 * Converts bytes to Base64 and back, three bytes to four characters at a time through a 24-bit
 * number. Encoding indexes the alphabet with each 6-bit slice; decoding uses the inverse table,
 * built from the same alphabet at compile time. The overload that returns text wraps the one that
 * reports success.
 */
#include "fiscal/xml/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, "=" included, hold -1, which the decoder takes as an error.
constexpr std::array<int8_t, 256> TabelaInversa() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(Alfabeto[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto Inversa = TabelaInversa();

}  // namespace

std::string EncodeBase64(std::string_view Dados) {
    std::string saida;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    saida.reserve((Dados.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= Dados.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(Dados[i]) << 16 | static_cast<uint8_t>(Dados[i + 1]) << 8 |
                     static_cast<uint8_t>(Dados[i + 2]);
        saida += Alfabeto[n >> 18 & 63];
        saida += Alfabeto[n >> 12 & 63];
        saida += Alfabeto[n >> 6 & 63];
        saida += Alfabeto[n & 63];
    }
    const size_t resto = Dados.size() - i;
    if (resto > 0) {
        // The missing bytes count as zero bits. "M" (77) gives the indexes 19 and 16, hence
        // "TQ==".
        uint32_t n = static_cast<uint8_t>(Dados[i]) << 16;
        if (resto == 2) n |= static_cast<uint8_t>(Dados[i + 1]) << 8;
        saida += Alfabeto[n >> 18 & 63];
        saida += Alfabeto[n >> 12 & 63];
        saida += resto == 2 ? Alfabeto[n >> 6 & 63] : '=';
        saida += '=';
    }
    return saida;
}

bool DecodeBase64(std::string_view Texto, std::string& Dados) {
    std::string limpo;
    limpo.reserve(Texto.size());
    for (char c : Texto)
        if (!(c == ' ' || c == '\r' || c == '\n' || c == '\t')) limpo += c;
    // Cleared only after Texto has been copied to limpo, so Texto may be a view of Dados itself.
    Dados.clear();
    if (limpo.size() % 4 != 0) return false;
    Dados.reserve(limpo.size() / 4 * 3);
    for (size_t i = 0; i < limpo.size(); i += 4) {
        const bool ultimo = i + 4 == limpo.size();
        int v[4];
        int enchimento = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = limpo[i + j];
            // Padding is accepted only in the last two places of the last group; elsewhere "="
            // falls through to the table and fails.
            if (c == '=' && ultimo && j >= 2) {
                v[j] = 0;
                ++enchimento;
                continue;
            }
            if (enchimento > 0) return false;  // a character after "="
            v[j] = Inversa[static_cast<uint8_t>(c)];
            if (v[j] < 0) return false;
        }
        const uint32_t n = static_cast<uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        // Each "=" takes one byte off the group: "TQ==" yields one byte, a group with one "="
        // yields two.
        Dados += static_cast<char>(n >> 16 & 0xFF);
        if (enchimento < 2) Dados += static_cast<char>(n >> 8 & 0xFF);
        if (enchimento < 1) Dados += static_cast<char>(n & 0xFF);
    }
    return true;
}

std::string DecodeBase64(std::string_view Texto) {
    std::string dados;
    // A failure midway leaves the bytes of earlier groups in dados, so they are dropped here.
    if (!DecodeBase64(Texto, dados)) dados.clear();
    return dados;
}
