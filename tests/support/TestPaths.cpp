/*
 * Gives the tests their paths: fixed ones set at build time, and working folders derived from the
 * name of the running test. The last function checks calls that return a folder.
 */
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

std::string PastaFontes() { return TALVI_SOURCE_DIR; }
std::string PastaCompartilhada() { return TALVI_SHARED_DIR; }
std::string PastaPeers() { return std::string(TALVI_SOURCE_DIR) + "/tests/peers"; }
std::string InterpretePython() { return TALVI_PYTHON3; }
std::string ArquivoDadosTeste(const std::string& Caminho) { return PastaFontes() + "/tests/data/" + Caminho; }

namespace {

// build/test-tmp/<suite>.<test>, "/" in parameterised names made "_".
std::filesystem::path PastaDoTeste(const std::string& Sufixo) {
    // Null when no test is running, as during the set-up of a suite; the folder is then
    // "sem-teste".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = info ? std::string(info->test_suite_name()) + "." + info->name() : "sem-teste";
    // A "/" would start a subfolder: "Grupo/Suite.Caso/0" becomes "Grupo_Suite.Caso_0".
    for (char& c : nome)
        if (c == '/') c = '_';
    return std::filesystem::path(TALVI_BINARY_DIR) / "test-tmp" / (nome + Sufixo);
}

}  // namespace

// Each call empties the folder again, so a second call in one test deletes what the test wrote
// there after the first.
std::string PastaTemporariaTeste() {
    const std::filesystem::path pasta = PastaDoTeste("");
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    return pasta.string();
}

std::string PastaPeersTeste() {
    const std::filesystem::path pasta = PastaDoTeste(".peers");
    std::filesystem::create_directories(pasta);
    return pasta.string();
}

void ConferirPastas(const std::vector<TCasoPasta>& Casos) {
    for (const TCasoPasta& c : Casos) {
        // Adds the case's name to any failure below. The expectations do not stop the loop, so the
        // remaining cases are still checked.
        SCOPED_TRACE(c.Caso);
        const std::string resultado = c.Chamada();
        EXPECT_EQ(resultado, c.Esperado);
        EXPECT_TRUE(std::filesystem::is_directory(resultado));
    }
}
