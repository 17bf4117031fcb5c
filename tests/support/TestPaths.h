#pragma once

#include <string>

// Folders the tests read from and write to.
std::string PastaFontes();        // the repository
std::string PastaCompartilhada(); // shared material: official schema packages, public service facts
std::string PastaPeers();         // tests/peers
std::string InterpretePython();   // the Python 3 that runs the test peers
// A file of the test data, tests/data/<area>/<name>: ArquivoDadosTeste("cte/cte57.xml").
std::string ArquivoDadosTeste(const std::string& Caminho);
// A folder under the build folder, named after the running test: emptied by the test's first call, so that
// what the fixture and the peers of one test put there stays for the whole test.
std::string PastaTemporariaTeste();
