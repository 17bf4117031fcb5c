#pragma once

#include <set>
#include <string>
#include <vector>

// Every regular file below Pasta, sorted; empty when Pasta does not exist.
std::vector<std::string> ArquivosAbaixo(const std::string& Pasta);
// The names, without folder, of the files in a folder (not below it).
std::set<std::string> NomesNaPasta(const std::string& Pasta);
// The file's bytes; empty when it cannot be read (a file the code under test has not written yet).
std::string ConteudoArquivo(const std::string& Arquivo);
