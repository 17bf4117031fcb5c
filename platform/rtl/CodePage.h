#pragma once

#include <string>

// Conversions between the system's text (UTF-8) and its 8-bit code page (Windows-1252).
// Characters the code page lacks become "?"; bytes that are not valid UTF-8 become "?" as well.
std::string Utf8ParaAnsi(const std::string& Texto);
std::string AnsiParaUtf8(const std::string& Texto);

// True when the bytes form valid UTF-8 (no overlong forms, surrogates or codes above U+10FFFF).
bool Utf8Valido(const std::string& Texto);
// UTF-16 bytes (without their byte-order mark) to UTF-8; broken sequences become "?".
std::string Utf16ParaUtf8(const std::string& Bytes, bool BigEndian);
