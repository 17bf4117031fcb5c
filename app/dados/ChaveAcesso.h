#pragma once

#include <string>

class QVariant;

// A CT-e record's access key as it is stored and compared, in the program and in its SQL alike: the text without the
// invisible characters around it (blanks of any kind, line breaks, tabs and other control characters, format
// characters such as the zero-width space and the byte-order mark); such characters alone are no key. A key typed
// grouped as the DACTE prints it ("3523 0312 ...") is its 44 digits. The same rule reads a protocol. Every road that
// writes a key or a protocol into a record stores this form, so that the server finds it by plain equality on the
// column (Chave_acesso, Protocolo), which an index serves.
std::string ChaveLida(const QVariant& Chave);
std::string ChaveLida(const std::string& Chave);

// ChaveLida as the form a column stores its text in (TLinhaEsquema::Forma).
inline constexpr std::string (*FormaDaChave)(const std::string&) = &ChaveLida;
