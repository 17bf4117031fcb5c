#pragma once

// Registers the MDF-e family's windows with the window registry (JanelasVizinhas.h), each made for the session
// of the main window that owns it (SessaoFiscal.h). Called once by main() before the program starts.
void RegistrarJanelasMdfe();
