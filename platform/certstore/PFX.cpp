#include "platform/certstore/PFX.h"

#include <climits>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>

namespace {

struct LiberarBIO {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
struct LiberarPKCS12 {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct LiberarPilhaX509 {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

}  // namespace

bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX) {
    PFX = TPFX{};
    if (Dados.empty() || Dados.size() > INT_MAX) return false;
    std::unique_ptr<BIO, LiberarBIO> canal(BIO_new_mem_buf(Dados.data(), static_cast<int>(Dados.size())));
    if (!canal) return false;
    std::unique_ptr<PKCS12, LiberarPKCS12> p12(d2i_PKCS12_bio(canal.get(), nullptr));
    // PKCS12_parse takes a C string: a password with a zero byte cannot be passed on, and none opens a PFX.
    const std::string senha(Senha);
    bool ok = false;
    if (p12 && senha.find('\0') == std::string::npos) {
        EVP_PKEY* chave = nullptr;
        X509* certificado = nullptr;
        STACK_OF(X509)* cadeia = nullptr;
        if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &certificado, &cadeia) == 1) {
            std::unique_ptr<STACK_OF(X509), LiberarPilhaX509> cadeiaDona(cadeia);
            PFX.Certificado.reset(certificado);
            PFX.ChavePrivada.reset(chave);
            ok = PFX.Certificado != nullptr;
        }
    }
    ERR_clear_error();
    if (!ok) PFX = TPFX{};
    return ok;
}

std::string NumeroSerieX509(const X509& Certificado) {
    static constexpr char Hexa[] = "0123456789ABCDEF";
    const ASN1_INTEGER* serial = X509_get0_serialNumber(&Certificado);
    std::string saida;
    if (!serial) return saida;
    const unsigned char* bytes = ASN1_STRING_get0_data(serial);
    const int tamanho = ASN1_STRING_length(serial);
    for (int i = 0; i < tamanho; ++i) {
        saida += Hexa[bytes[i] >> 4];
        saida += Hexa[bytes[i] & 0x0F];
    }
    return saida;
}
