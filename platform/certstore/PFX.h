#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/OpenSSL.h"

// The reading of PKCS#12 (PFX) files and bytes shared by the certificate store and the signing back-end.

// The end certificate of a PFX and its private key.
struct TPFX {
    X509Ptr Certificado;
    EVP_PKEYPtr ChavePrivada;
};

// The largest PFX file read: an authority's PFX, chain included, takes a few kilobytes.
inline constexpr size_t TamanhoMaximoArquivoPFX = 1024 * 1024;

// The most key-derivation rounds that opening one PFX may take, its derivations added up (the password check and
// every encrypted part): an authority's PFX takes a few thousand; one that asks for more would hold its reader
// for seconds at every try, whatever the password.
inline constexpr int64_t MaximoRodadasPFX = 10'000'000;

// What opening PFX bytes with a password came to.
enum class TAberturaPFX {
    Aberto,                // the end certificate and its private key, whose public key the certificate holds
    NaoEhPFX,              // the bytes are no PKCS#12 structure
    Custoso,               // more than MaximoRodadasPFX rounds asked for: refused before any key derivation
    OutraDerivacao,        // a key derived otherwise than by PBKDF2 (scrypt): refused before that derivation
    SenhaErrada,           // the password does not open it
    ProtecaoNaoSuportada,  // protected by an algorithm the library lacks
    Danificado,            // parts that cannot be read, or a MAC that fails where the password decrypts the parts
    SemChave,              // opened, but there is no private key in it
    SemCertificado,        // opened, with a private key but not the certificate of that key
};

// Opens PFX bytes with their password, the protections of older exports included (RC2-40 certificates or keys,
// 3DES keys, SHA-1 MAC, no MAC at all), and the password as older tools took it (an empty one also as none, one
// past ASCII also byte by byte); every try counts against MaximoRodadasPFX. Anything but Aberto leaves PFX empty;
// the OpenSSL error queue is left empty. The same
// bytes opened again with the same password give further references to the certificate and key read the first
// time (the last few opened are kept, by a digest of password and bytes), without the key derivation again.
TAberturaPFX AbrirPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX);
inline bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX) {
    return AbrirPFX(Dados, Senha, PFX) == TAberturaPFX::Aberto;
}

// The user's text for what went wrong (empty for Aberto).
std::string MensagemPFX(TAberturaPFX Abertura);

// Whether the bytes are a PKCS#12 structure (whatever its password).
bool EhPKCS12(std::string_view Dados);

// A PFX file's bytes: only a regular file of at most TamanhoMaximoArquivoPFX bytes is read, without ever waiting
// on a pipe or a device. Raises EROZuException naming the file otherwise.
std::string LerArquivoPFX(const std::string& Arquivo);

// The serial number as stored in the certificate (most significant byte first), two upper-case hexadecimal
// digits per byte.
std::string NumeroSerieX509(const X509& Certificado);

// Who a certificate belongs to, for messages: the common name of its subject and that of its issuer, as
// "<subject> (emitido por <issuer>)".
std::string TitularX509(const X509& Certificado);
