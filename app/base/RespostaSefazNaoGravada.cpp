/*
 * Joins the event, the protocol in parentheses when there is one, and the button to click into one
 * sentence for the clerk.
 */
#include "RespostaSefazNaoGravada.h"

std::string TextoProtocolo(const std::string& Protocolo) {
    return Protocolo.empty() ? "" : " (protocolo " + Protocolo + ")";
}

std::string TextoRespostaNaoGravada(const std::string& Evento, const std::string& Protocolo, const std::string& Botao) {
    return Evento + TextoProtocolo(Protocolo) + ", mas não foi possível gravá-lo no banco de dados: clique em " +
           Botao + " de novo para concluir.";
}
