#pragma once

#include <functional>
#include <string>

// Opening an address in the system's default browser, as a seam: tests register a recorder. Until one is
// registered the desktop opens it.
using TAbridorEndereco = std::function<void(const std::string& Url)>;

// An empty function restores the desktop.
void DefinirAbridorEndereco(TAbridorEndereco Abridor);
// Raises EROZuException naming the address when the desktop cannot open it.
void AbrirEndereco(const std::string& Url);
