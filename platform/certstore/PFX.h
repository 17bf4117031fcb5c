#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/OpenSSL.h"

// The reading of PKCS#12 (PFX) bytes shared by the certificate store and the signing back-end.

// The end certificate of a PFX and its private key.
struct TPFX {
    X509Ptr Certificado;
    EVP_PKEYPtr ChavePrivada;
};

// Reads PFX bytes with their password. False, with nothing filled, when the bytes are no PKCS#12 structure, the
// password does not open them or they hold no certificate; the OpenSSL error queue is left empty. The same bytes
// opened again with the same password give further references to the certificate and key read the first time
// (the last few opened are kept, by a digest of password and bytes), without the key derivation again.
bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX);

// Whether the bytes are a PKCS#12 structure (whatever its password).
bool EhPKCS12(std::string_view Dados);

// The serial number as stored in the certificate (most significant byte first), two upper-case hexadecimal
// digits per byte.
std::string NumeroSerieX509(const X509& Certificado);
