#include "platform/certstore/PFX.h"

#include <climits>

#include <openssl/err.h>

#include "platform/rtl/TextUtil.h"

bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX) {
    PFX = TPFX{};
    if (Dados.empty() || Dados.size() > INT_MAX) return false;
    BIOPtr canal(BIO_new_mem_buf(Dados.data(), static_cast<int>(Dados.size())));
    if (!canal) return false;
    PKCS12Ptr p12(d2i_PKCS12_bio(canal.get(), nullptr));
    // PKCS12_parse takes a C string: a password with a zero byte cannot be passed on, and none opens a PFX.
    const std::string senha(Senha);
    bool ok = false;
    if (p12 && senha.find('\0') == std::string::npos) {
        EVP_PKEY* chave = nullptr;
        X509* certificado = nullptr;
        STACK_OF(X509)* cadeia = nullptr;
        if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &certificado, &cadeia) == 1) {
            PilhaX509Ptr cadeiaDona(cadeia);
            PFX.Certificado.reset(certificado);
            PFX.ChavePrivada.reset(chave);
            ok = PFX.Certificado != nullptr;
        }
    }
    ERR_clear_error();
    if (!ok) PFX = TPFX{};
    return ok;
}

bool EhPKCS12(std::string_view Dados) {
    if (Dados.empty() || Dados.size() > INT_MAX) return false;
    BIOPtr canal(BIO_new_mem_buf(Dados.data(), static_cast<int>(Dados.size())));
    const bool eh = canal && PKCS12Ptr(d2i_PKCS12_bio(canal.get(), nullptr)) != nullptr;
    ERR_clear_error();
    return eh;
}

std::string NumeroSerieX509(const X509& Certificado) {
    const ASN1_INTEGER* serial = X509_get0_serialNumber(&Certificado);
    if (!serial) return "";
    const auto* bytes = reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial));
    return TextoParaHex(std::string_view(bytes, static_cast<size_t>(ASN1_STRING_length(serial))));
}
