#pragma once

// Registers the registries family's windows with the window registry (JanelasVizinhas.h), each made on the session
// of the main window its owner belongs to (SessaoFiscal.h). The makers of "Contatos" and "frmconstransibge", when
// their owner is the main window, also put the CT-e editor's contact and city roles into its pickers. Also registers
// the program's municipality lookup (ConsultaIBGEPrograma.h). Called once by main() before the program starts.
void RegistrarJanelasCadastros();
