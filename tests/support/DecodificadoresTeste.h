#pragma once

#include <span>

#include "fiscal/xml/pcnConversao.h"

// Stand-ins for the NF-e and MDF-e event-code decoders, built on the same conversion core, for the tests of the
// layers below the document stacks, which run without the start-up. The NF-e table mirrors the NF-e stack's own
// decoder (the NF-e tests check that they agree); the MDF-e table mirrors the MDF-e stack's decoder likewise.
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosNFeTeste();
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosMDFeTeste();

// Registers the stand-ins under "NFe" and "MDFe" (a kind registered before keeps its decoder).
void RegistrarDecodificadoresDeTeste();
