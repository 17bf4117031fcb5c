#pragma once

#include <string>

class TDFeSSL;

// The QR-code address of a fiscal document: Base with Consulta as its query, joined by "?" when Base carries no
// parameters, by "&" after the ones it carries, and by nothing when Base already ends in "?" or "&". With
// Assinar, "&sign=" follows with the Base64 RSA-SHA1 signature of Chave (as bytes) by the facade's certificate,
// loaded first when needed; the facade's failures pass.
std::string MontarURLQRCode(std::string Base, const std::string& Consulta, TDFeSSL& SSL, bool Assinar,
                            const std::string& Chave);
