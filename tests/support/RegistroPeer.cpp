/*
 * Handles the files through which test peers and their fixtures talk. A numbered folder is
 * prepared for each peer, rules are published into it and the recorded requests are read back; two
 * helpers decode fields of a record. The state shared between calls is the counter per name,
 * guarded by a mutex.
 */
#include "RegistroPeer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "TestPaths.h"

namespace fs = std::filesystem;

std::string NovaPastaPeer(const std::string& Nome) {
    static std::mutex trava;
    static std::map<std::string, int> instancias;
    int numero;
    {
        // Only the counting needs the lock: different numbers lead to different folders. The
        // second "lookup-peer" gets lookup-peer/2.
        std::lock_guard<std::mutex> guarda(trava);
        numero = ++instancias[Nome];
    }
    const std::string pasta = PastaPeersTeste() + "/" + Nome + "/" + std::to_string(numero);
    fs::remove_all(pasta);
    fs::create_directories(pasta + "/requests");
    GravarRegrasPeer(pasta, nlohmann::json::array());
    return pasta;
}

void GravarRegrasPeer(const std::string& Pasta, const nlohmann::json& Regras) {
    const std::string tmp = Pasta + "/.rules.tmp";
    std::ofstream(tmp) << Regras.dump();
    // The temporary stream has closed by now, so the text is complete, and a rename within one
    // folder swaps the file in a single step.
    fs::rename(tmp, Pasta + "/rules.json");
}

std::vector<nlohmann::json> RequisicoesGravadas(const std::string& Pasta) {
    std::vector<fs::path> arquivos;
    for (const auto& e : fs::directory_iterator(Pasta + "/requests"))
        if (e.path().extension() == ".json") arquivos.push_back(e.path());
    // Directory iteration has no set order; sorting the zero-padded names gives the order of
    // arrival.
    std::sort(arquivos.begin(), arquivos.end());
    std::vector<nlohmann::json> registros;
    for (const auto& a : arquivos) registros.push_back(nlohmann::json::parse(std::ifstream(a)));
    return registros;
}

std::string BytesDeHex(const std::string& Hex) {
    std::string bytes;
    // Two digits make a byte, so "0d0a" gives 13 and 10; a leftover single digit is ignored.
    for (size_t i = 0; i + 1 < Hex.size(); i += 2) bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string CabecalhoGravado(const nlohmann::json& Cabecalhos, const std::string& Nome) {
    for (const auto& [k, v] : Cabecalhos.items()) {
        // The lengths are compared first because std::equal reads Nome for as many characters as k
        // has.
        if (k.size() == Nome.size() && std::equal(k.begin(), k.end(), Nome.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return v.get<std::string>();
    }
    return "";
}
