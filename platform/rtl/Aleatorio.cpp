/*
 * Hands out random bytes, 32-bit values and bounded values from one source shared by the whole
 * process. Everything passes through PreencherAleatorio, which copies the installed source under
 * the lock and, when that copy is empty, goes to OpenSSL instead. An installed source is called
 * without the lock, so one used by several threads must do its own locking.
 */
#include "platform/rtl/Aleatorio.h"

#include <climits>
#include <mutex>

#include <openssl/rand.h>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/OpenSSL.h"

namespace {

std::mutex& TravaFonte() {
    static std::mutex trava;
    return trava;
}

TFonteAleatoria& FonteDefinida() {
    static TFonteAleatoria fonte;
    return fonte;
}

// The source in force at this moment, called outside the lock so that a slow source holds nobody up.
TFonteAleatoria FonteAtual() {
    std::lock_guard<std::mutex> trava(TravaFonte());
    return FonteDefinida();
}

void BytesCriptograficos(unsigned char* Destino, size_t Tamanho) {
    while (Tamanho > 0) {
        // RAND_bytes takes an int count, so a larger request goes in pieces.
        const int parte = static_cast<int>(Tamanho > INT_MAX ? INT_MAX : Tamanho);
        if (RAND_bytes(Destino, parte) != 1)
            throw EROZuException("Falha do gerador aleatório (RAND_bytes): " + ErrosOpenSSL());
        Destino += parte;
        Tamanho -= static_cast<size_t>(parte);
    }
}

}  // namespace

void DefinirFonteAleatoria(TFonteAleatoria Fonte) {
    std::lock_guard<std::mutex> trava(TravaFonte());
    FonteDefinida() = std::move(Fonte);
}

void PreencherAleatorio(void* Destino, size_t Tamanho) {
    auto* bytes = static_cast<unsigned char*>(Destino);
    const TFonteAleatoria fonte = FonteAtual();
    if (!fonte) return BytesCriptograficos(bytes, Tamanho);
    for (size_t i = 0; i < Tamanho; i += 4) {
        const uint32_t valor = fonte();
        for (size_t j = 0; j < 4 && i + j < Tamanho; ++j) bytes[i + j] = static_cast<unsigned char>(valor >> (8 * j));
    }
}

uint32_t ValorAleatorio() {
    unsigned char bytes[4];
    PreencherAleatorio(bytes, sizeof bytes);
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

uint32_t AleatorioAbaixoDe(uint32_t Limite) {
    // The largest multiple of Limite that fits: for 10 it is 4294967290, so the last six values
    // are redrawn and each remainder stays equally likely. Limite must not be zero, as it divides
    // here.
    const uint32_t maior = UINT32_MAX - UINT32_MAX % Limite;
    uint32_t valor;
    do valor = ValorAleatorio();
    while (valor >= maior);
    return valor % Limite;
}
