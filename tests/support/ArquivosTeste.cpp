/*
 * Lists folders and reads whole files for tests, giving an empty result where the folder or file
 * is missing.
 */
#include "ArquivosTeste.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::vector<std::string> ArquivosAbaixo(const std::string& Pasta) {
    std::vector<std::string> arquivos;
    // The iterator would throw on a missing folder.
    if (!std::filesystem::exists(Pasta)) return arquivos;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(Pasta))
        if (entrada.is_regular_file()) arquivos.push_back(entrada.path().string());
    // Directory iteration has no defined order, so sorting makes results repeatable.
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

std::set<std::string> NomesNaPasta(const std::string& Pasta) {
    std::set<std::string> nomes;
    if (!std::filesystem::is_directory(Pasta)) return nomes;
    for (const auto& entrada : std::filesystem::directory_iterator(Pasta))
        if (entrada.is_regular_file()) nomes.insert(entrada.path().filename().string());
    return nomes;
}

std::string ConteudoArquivo(const std::string& Arquivo) {
    // Binary mode keeps line ends as stored. A stream that failed to open yields no characters.
    std::ifstream f(Arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
