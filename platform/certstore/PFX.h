#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/x509.h>

// OpenSSL handles owned the moment they are made, and the reading of PKCS#12 (PFX) bytes shared by the
// certificate store and the signing back-end.
struct LiberarX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct LiberarEVP_PKEY {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, LiberarX509>;
using EVP_PKEYPtr = std::unique_ptr<EVP_PKEY, LiberarEVP_PKEY>;

// The end certificate of a PFX and its private key.
struct TPFX {
    X509Ptr Certificado;
    EVP_PKEYPtr ChavePrivada;
};

// Reads PFX bytes with their password. False, with nothing filled, when the bytes are no PKCS#12 structure, the
// password does not open them or they hold no certificate; the OpenSSL error queue is left empty.
bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX);

// The serial number as stored in the certificate (most significant byte first), two upper-case hexadecimal
// digits per byte.
std::string NumeroSerieX509(const X509& Certificado);
