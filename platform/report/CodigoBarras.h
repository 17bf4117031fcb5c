#pragma once

#include <string>
#include <vector>

// Barcode symbols as modules, for the report controls.

// The blank margin, in modules, that a Code 128 symbol needs on each side to be read.
inline constexpr int ZonaSilenciosaCode128 = 10;

// Code 128 set C of an even count of digits: the widths, in modules, of the alternating bars and spaces of the
// whole symbol (start C, one symbol per digit pair, modulo-103 check, stop), beginning with a bar, without quiet
// zones. Raises EROZuException for an empty text, an odd count of digits or any other character.
std::vector<int> BarrasCode128C(const std::string& Digitos);

// QR code of the bytes of Texto (UTF-8 as it stands, no byte-order mark), error correction level M: rows of
// modules, true for dark, with a quiet zone of one module on every side. Raises EROZuException when the text
// cannot be encoded (too long, say).
std::vector<std::vector<bool>> ModulosQRCode(const std::string& Texto);
