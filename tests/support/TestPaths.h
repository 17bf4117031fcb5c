#pragma once

#include <string>

// Folders the tests read from and write to.
std::string PastaFontes();         // the repository
std::string PastaCompartilhada();  // shared material: official schema packages, public service facts
std::string PastaPeers();          // tests/peers
std::string InterpretePython();    // the Python 3 that runs the test peers
// A file of the test data, tests/data/<area>/<name>: ArquivoDadosTeste("cte/cte57.xml").
std::string ArquivoDadosTeste(const std::string& Caminho);
// A fresh, empty folder under the build folder, named after the running test (each call empties it).
std::string PastaTemporariaTeste();
// The same folder, created when missing and never emptied: for the test peers, which a test may start after its
// fixture has put files there.
std::string PastaDoTesteAtual();
