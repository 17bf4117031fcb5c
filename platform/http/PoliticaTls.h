#pragma once

#include <string>
#include <vector>

struct ssl_ctx_st;

// What every TLS connection of the transports (HTTPS and mail) sets on its context: the versions it may use
// and the extra trusted authorities. Failures leave their reason in the OpenSSL error queue.

// The TLS versions a connection may use. There is nothing older than TLS 1.2.
enum class TVersoesTls { Tls12OuSuperior, SoTls12, SoTls13 };

// Limits the context to the versions chosen. False when the library refuses them.
bool AplicarVersoesTls(ssl_ctx_st* Contexto, TVersoesTls Versoes);

// Adds the authorities of each PEM file or hashed folder of ArquivosCA to the context's trust store. False at
// the first that cannot be read, which Falho names.
bool CarregarAutoridades(ssl_ctx_st* Contexto, const std::vector<std::string>& ArquivosCA, std::string& Falho);
