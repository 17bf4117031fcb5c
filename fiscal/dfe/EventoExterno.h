#pragma once

// The check an event file from outside passes before a stack's event reads it, so that a file the readers refuse
// leaves no event behind (nothing is printed from it) and the clerk learns why.

#include <span>
#include <string>

// ConteudoXMLExterno's checks (size, no document type declaration, depth), then at most one request element of
// the kinds Pedidos ("eventoCTe", "evento") and, inside it, one infEvento and one detEvento, the infEvento with a
// start tag the readers can read. Throws EROZuException: "<Origem>: <reason>" from the outside-text check and for an
// unreadable start tag, "mais de um elemento <name> no arquivo" for a repeated element.
void VerificarEventoExterno(const std::string& XML, const std::string& Origem, std::span<const char* const> Pedidos);
