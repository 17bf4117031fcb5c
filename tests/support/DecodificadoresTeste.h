#pragma once

#include <span>

#include "fiscal/xml/pcnConversao.h"

// Stand-ins for the NF-e and MDF-e event-code decoders, built on the same conversion core as the real ones will
// be, until their document stacks register their own at start-up.
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosNFeTeste();
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosMDFeTeste();

// Registers the stand-ins under "NFe" and "MDFe" (a kind registered before keeps its decoder).
void RegistrarDecodificadoresDeTeste();
