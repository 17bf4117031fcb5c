#pragma once

#include <string>

// The MDF-e lines of the benchmark: writing and reading one whole road manifest (Arquivo, read once into the
// model), each beside its libxml2 floor on the same bytes. Esquema, PFX and Senha serve the floors.
void MedirMDFe(const std::string& Arquivo, const std::string& Esquema, const std::string& PFX,
               const std::string& Senha);
