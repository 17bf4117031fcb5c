#pragma once

#include <string>

// An import file of Documentos small NF-e under one root, written into Pasta; its path.
std::string ArquivoLoteNFe(const std::string& Pasta, int Documentos);
