#pragma once

#include <string>

// Base64 (RFC 4648 standard alphabet, "=" padding) and the SHA-1 digest of byte texts.

std::string CodificarBase64(const std::string& Dados);
// Blanks and line breaks are skipped; any other character outside the alphabet, or a wrong length or padding,
// raises EROZuException "Texto Base64 inválido" (the Tentar form returns false and leaves Dados unchanged).
std::string DecodificarBase64(const std::string& Texto);
bool TentarDecodificarBase64(const std::string& Texto, std::string& Dados);

// The 20 raw bytes of the SHA-1 digest.
std::string SHA1Texto(const std::string& Dados);
