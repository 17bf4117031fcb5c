/*
 * Frees certificate stacks and turns pending OpenSSL errors into text.
 */
#include "platform/rtl/OpenSSL.h"

#include <openssl/err.h>

void LiberarPilhaX509(STACK_OF(X509) * Pilha) { sk_X509_pop_free(Pilha, X509_free); }

std::string ErrosOpenSSL() {
    std::string texto;
    // ERR_get_error removes the entry it returns, and 0 ends the loop.
    while (const unsigned long erro = ERR_get_error()) {
        char linha[256];
        ERR_error_string_n(erro, linha, sizeof linha);
        if (!texto.empty()) texto += "; ";
        texto += linha;
    }
    return texto;
}
