#pragma once

#include <string>

// Writes the whole file through a temporary name in the same folder, then renames it over the old one, so a
// failure never leaves a truncated file. Creates missing folders when CriarPasta. Raises std::runtime_error with
// the file name and the system's reason on failure (the old file stays whole).
void GravarArquivoAtomico(const std::string& Caminho, const std::string& Dados, bool CriarPasta = true);

// Reads the whole file as bytes; raises std::runtime_error when it cannot be read.
std::string LerArquivo(const std::string& Caminho);
