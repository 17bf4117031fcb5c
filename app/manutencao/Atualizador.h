#pragma once

#include <string>

// The automatic updater's installer: the fixed file serviceNFE_install of the installation folder, started as a
// child process without a shell and without waiting. It runs only when it is a regular file (not a link) owned by
// the user running the program and writable by nobody else; otherwise nothing happens.

std::string CaminhoInstaladorAtualizador();
bool InstaladorConfiavel(const std::string& Caminho);
// Starts the installer when it is trusted; returns whether it was started. Never raises.
bool IniciarInstaladorAtualizador();
