#pragma once

// Start-up work of the fiscal layers, run once by main() and by the tests' main before anything else:
// registers the event-code decoders of every document kind.
// Calling it again does no harm.
void InicializarSistemaFiscal();
