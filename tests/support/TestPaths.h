#pragma once

#include <string>

// Folders the tests read from and write to.
std::string PastaFontes();        // the repository
std::string PastaCompartilhada(); // shared material: official schema packages, public service facts
std::string PastaPeers();         // tests/peers
// A fresh, empty folder under the build folder, named after the running test.
std::string PastaTemporariaTeste();
