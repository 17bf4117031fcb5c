#pragma once

#include <string>

// The few values the program keeps per user in place of the system registry: the INI file registro.ini in the
// installation folder, one section per key path (".DEFAULT\Software\TALVI"). Reading a missing file, section or
// value gives the empty text; writing creates them.

inline constexpr const char* ChaveRegistroTalvi = ".DEFAULT\\Software\\TALVI";

std::string CaminhoRegistroUsuario();
std::string LerRegistro(const std::string& Chave, const std::string& Valor);
// Raises EInOutError when the file cannot be saved.
void GravarRegistro(const std::string& Chave, const std::string& Valor, const std::string& Texto);
