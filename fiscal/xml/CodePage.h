#pragma once

#include <string>

// Conversions between the system's text (UTF-8) and its 8-bit code page (Windows-1252).
// Characters the code page lacks become "?"; bytes that are not valid UTF-8 become "?" as well.
std::string Utf8ParaAnsi(const std::string& Texto);
std::string AnsiParaUtf8(const std::string& Texto);
