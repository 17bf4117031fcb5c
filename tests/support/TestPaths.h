#pragma once

#include <functional>
#include <string>
#include <vector>

// Folders the tests read from and write to.
std::string PastaFontes();         // the repository
std::string PastaCompartilhada();  // shared material: official schema packages, public service facts
std::string PastaPeers();          // tests/peers
std::string InterpretePython();    // the Python 3 that runs the test peers
// A file of the test data, tests/data/<area>/<name>: ArquivoDadosTeste("cte/cte57.xml").
std::string ArquivoDadosTeste(const std::string& Caminho);
// A fresh, empty folder under the build folder, named after the running test.
std::string PastaTemporariaTeste();
// Beside it, where the test peers keep their files (created when missing, never emptied as a whole), so that
// starting a peer and taking a fresh folder leave each other's files alone.
std::string PastaPeersTeste();

// One call that returns a folder, and the folder it must return.
struct TCasoPasta {
    const char* Caso;
    std::function<std::string()> Chamada;
    std::string Esperado;
};
// Each call returns its folder, and the folder exists afterwards.
void ConferirPastas(const std::vector<TCasoPasta>& Casos);
