#pragma once

#include <string>
#include <vector>

// Barcode symbols as modules, for the report controls.

// The blank margin, in modules, that a Code 128 symbol needs on each side to be read.
inline constexpr int ZonaSilenciosaCode128 = 10;

// Code 128 of printable ASCII text: the widths, in modules, of the alternating bars and spaces of the whole symbol
// (start, the symbols, modulo-103 check, stop), beginning with a bar, without quiet zones. Runs of digits go in set
// C, two a symbol, and the rest in set B, so that a text of an even count of digits is all set C and an access key
// holding a CNPJ's letters stays short. Raises EROZuException for an empty text or any other character.
std::vector<int> BarrasCode128(const std::string& Texto);

// QR code of the bytes of Texto (UTF-8 as it stands, no byte-order mark), error correction level M: rows of
// modules, true for dark, with a quiet zone of one module on every side. Raises EROZuException when the text
// cannot be encoded (too long, say).
std::vector<std::vector<bool>> ModulosQRCode(const std::string& Texto);
