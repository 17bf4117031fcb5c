#pragma once

// Registers the registries family's windows with the window registry (JanelasVizinhas.h), each made on the data
// module of the main window the program publishes (PrincipalCadastros.h). The makers of "Contatos" and
// "frmconstransibge", when their owner is the main window, also put the CT-e editor's contact and city roles
// into its pickers. Called once by main() before the program starts.
void RegistrarJanelasCadastros();
