#pragma once

#include <string>

// The folders the system keeps its files in, read from the environment on every call.
// PastaInstalacao: TALVI_DIR, else ~/TALVI (the configuration folder: settings, keys, schemas, certificates).
// PastaPrograma: TALVI_PROGRAM_DIR, else the installation folder ("beside the program").
// Both are returned without a trailing "/" and are not created here.
std::string PastaInstalacao();
std::string PastaPrograma();
