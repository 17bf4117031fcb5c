#pragma once

#include <string>
#include <string_view>

// Standard Base64 (RFC 4648, "+/" alphabet, "=" padding) of byte texts.
// EncodeBase64 writes one line with no breaks. DecodeBase64 ignores blanks and line breaks inside the text and
// returns false for anything that is not Base64 (a wrong character, a wrong length, padding in the middle).
std::string EncodeBase64(std::string_view Dados);
bool DecodeBase64(std::string_view Texto, std::string& Dados);
// The decoded bytes, or an empty text when Texto is not Base64.
std::string DecodeBase64(std::string_view Texto);
