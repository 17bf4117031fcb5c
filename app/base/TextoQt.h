#pragma once

#include <string>

#include <QString>

// The program's text (UTF-8, in std::string or a literal) as Qt takes it.
inline QString Q(const std::string& Texto) { return QString::fromStdString(Texto); }
inline QString Q(const char* Texto) { return QString::fromUtf8(Texto); }
