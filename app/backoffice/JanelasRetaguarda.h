#pragma once

// Registers the makers of the back-office windows (JanelasVizinhas.h): from then on the main window's buttons
// and its start-up list make the real windows instead of their placeholders. Each maker takes the data module
// from the session of the main window that owns the new window (SessaoFiscal.h). Call once, before the program is made.
void RegistrarJanelasRetaguarda();
