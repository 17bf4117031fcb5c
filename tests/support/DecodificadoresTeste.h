#pragma once

#include <span>

#include "fiscal/xml/pcnConversao.h"

// Stand-in for the MDF-e event-code decoder, built on the same conversion core as the real one will be, until the
// MDF-e stack registers its own at start-up.
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosMDFeTeste();

// Registers the stand-in under "MDFe" (a kind registered before keeps its decoder).
void RegistrarDecodificadoresDeTeste();
