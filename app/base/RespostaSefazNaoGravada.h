#pragma once

#include <string>

// " (protocolo 135…)" to follow what the authority registered; empty for an answer without a protocol.
std::string TextoProtocolo(const std::string& Protocolo);

// The authority registered what was sent, and the company database did not record it. Evento says what the
// authority registered ("O CT-e 1 foi autorizado pela SEFAZ", "O cancelamento do CT-e 8 foi registrado na SEFAZ");
// the text tells the clerk its protocol and which button finishes the recording from what was kept on disk. An answer
// without a protocol (a duplicate: registered by an earlier send) is told without one.
std::string TextoRespostaNaoGravada(const std::string& Evento, const std::string& Protocolo, const std::string& Botao);
