#pragma once

#include <string>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/rtl/PonteiroC.h"

// Every OpenSSL handle type the system holds, each owned from the moment it is made and freed by the library's
// own function; and the text of the library's error queue. Used by the runtime's digests, the certificate store,
// the transports and the signing back-ends.

using BIOPtr = TPonteiroC<BIO, BIO_free_all>;
using X509Ptr = TPonteiroC<X509, X509_free>;
using EVP_PKEYPtr = TPonteiroC<EVP_PKEY, EVP_PKEY_free>;
using PKCS12Ptr = TPonteiroC<PKCS12, PKCS12_free>;
using EVP_MDPtr = TPonteiroC<EVP_MD, EVP_MD_free>;
using EVP_MD_CTXPtr = TPonteiroC<EVP_MD_CTX, EVP_MD_CTX_free>;
using EVP_CIPHER_CTXPtr = TPonteiroC<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using GENERAL_NAMESPtr = TPonteiroC<GENERAL_NAMES, GENERAL_NAMES_free>;
using SSL_CTXPtr = TPonteiroC<SSL_CTX, SSL_CTX_free>;
using SSLPtr = TPonteiroC<SSL, SSL_free>;

// A stack of certificates is freed together with the certificates in it.
void LiberarPilhaX509(STACK_OF(X509) * Pilha);
using PilhaX509Ptr = TPonteiroC<STACK_OF(X509), LiberarPilhaX509>;

// The texts of this thread's OpenSSL error queue, oldest first, joined by "; "; the queue is left empty. Empty
// when the queue held nothing.
std::string ErrosOpenSSL();
