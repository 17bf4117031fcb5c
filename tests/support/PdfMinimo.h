#pragma once

#include <string>
#include <vector>

// A one-page PDF that shows Texto (ASCII) in Helvetica, for the tests' recording printing components.
std::string PdfMinimo(const std::string& Texto);

// Writes one such PDF per name into Pasta, showing Operacao and the name (a set NomeDocumento replaces every
// name, so the last one stays); returns the files' full names joined by CR LF.
std::string GravarPdfsMinimos(const std::string& Pasta, const std::string& NomeDocumento, const std::string& Operacao,
                              const std::vector<std::string>& Nomes);
