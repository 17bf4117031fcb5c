#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

std::string PastaFontes() { return TALVI_SOURCE_DIR; }
std::string PastaCompartilhada() { return TALVI_SHARED_DIR; }
std::string PastaPeers() { return std::string(TALVI_SOURCE_DIR) + "/tests/peers"; }
std::string InterpretePython() { return TALVI_PYTHON3; }
std::string ArquivoDadosTeste(const std::string& Caminho) { return PastaFontes() + "/tests/data/" + Caminho; }

std::string PastaTemporariaTeste() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = info ? std::string(info->test_suite_name()) + "." + info->name() : "sem-teste";
    for (char& c : nome)
        if (c == '/') c = '_';
    std::filesystem::path pasta = std::filesystem::path(TALVI_BINARY_DIR) / "test-tmp" / nome;
    // Emptied once per test: the fixture's folders and the peers a test starts later share it.
    static std::mutex trava;
    static std::string esvaziada;
    const std::lock_guard<std::mutex> bloqueio(trava);
    if (esvaziada != nome) {
        std::filesystem::remove_all(pasta);
        esvaziada = nome;
    }
    std::filesystem::create_directories(pasta);
    return pasta.string();
}
