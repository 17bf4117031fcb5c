#pragma once

#include <string>

// The authority registered what was sent, and the company database did not record it. Evento says what the
// authority registered ("O CT-e 1 foi autorizado pela SEFAZ", "O cancelamento do CT-e 8 foi registrado na SEFAZ");
// the text tells the clerk its protocol and which button finishes the recording from what was kept on disk.
std::string TextoRespostaNaoGravada(const std::string& Evento, const std::string& Protocolo, const std::string& Botao);
