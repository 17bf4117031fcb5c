/*
 * Converts byte strings to Base64 text and back, and computes SHA-1 digests through OpenSSL. Both
 * Base64 directions gather one group in the low 24 bits of an unsigned integer: three bytes split
 * into four 6-bit indexes, or four characters rebuilt into three bytes. Decoding is done by the
 * form that reports failure through its result, and the throwing form only wraps it. No state is
 * kept between calls.
 */
#include "platform/rtl/Codificacao.h"

#include <openssl/evp.h>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/OpenSSL.h"

namespace {
constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValorBase64(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string CodificarBase64(const std::string& Dados) {
    std::string r;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    r.reserve((Dados.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < Dados.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended over their neighbours. "Man"
        // gives 0x4D616E, indexes 19, 22, 5 and 46, so "TWFu".
        unsigned v = static_cast<unsigned char>(Dados[i]) << 16 | static_cast<unsigned char>(Dados[i + 1]) << 8 |
                     static_cast<unsigned char>(Dados[i + 2]);
        r += Alfabeto[v >> 18];
        r += Alfabeto[(v >> 12) & 63];
        r += Alfabeto[(v >> 6) & 63];
        r += Alfabeto[v & 63];
    }
    size_t resta = Dados.size() - i;
    if (resta > 0) {
        unsigned v = static_cast<unsigned char>(Dados[i]) << 16;
        if (resta == 2) v |= static_cast<unsigned char>(Dados[i + 1]) << 8;
        r += Alfabeto[v >> 18];
        r += Alfabeto[(v >> 12) & 63];
        r += resta == 2 ? Alfabeto[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

bool TentarDecodificarBase64(const std::string& Texto, std::string& Dados) {
    std::string limpo;
    limpo.reserve(Texto.size());
    for (char c : Texto)
        if (static_cast<unsigned char>(c) > 32) limpo += c;
    // Tested after blanks are dropped, so wrapped text passes; an empty text also passes and
    // decodes to no bytes.
    if (limpo.size() % 4 != 0) return false;
    std::string r;
    r.reserve(limpo.size() / 4 * 3);
    for (size_t i = 0; i < limpo.size(); i += 4) {
        bool ultimo = i + 4 == limpo.size();
        int preenchimento = 0;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = limpo[i + k];
            int d;
            // "=" is padding only in the last two places of the last group; elsewhere ValorBase64
            // answers -1 and the text is refused.
            if (c == '=' && ultimo && k >= 2) {
                d = 0;
                ++preenchimento;
            } else {
                if (preenchimento > 0) return false;  // data after "="
                d = ValorBase64(c);
                if (d < 0) return false;
            }
            v = v << 6 | static_cast<unsigned>(d);
        }
        r += static_cast<char>(v >> 16);
        // Each "=" takes away one byte: "TQ==" gives v = 0x4D0000, of which only 0x4D is kept.
        if (preenchimento < 2) r += static_cast<char>((v >> 8) & 0xFF);
        if (preenchimento < 1) r += static_cast<char>(v & 0xFF);
    }
    Dados = std::move(r);
    return true;
}

std::string DecodificarBase64(const std::string& Texto) {
    std::string r;
    if (!TentarDecodificarBase64(Texto, r)) throw EROZuException("Texto Base64 inválido");
    return r;
}

std::string SHA1Texto(const std::string& Dados) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(Dados.data(), Dados.size(), md, &tamanho, EVP_sha1(), nullptr) != 1)
        throw EROZuException("EVP_Digest (SHA-1) falhou: " + ErrosOpenSSL());
    return std::string(reinterpret_cast<char*>(md), tamanho);
}
