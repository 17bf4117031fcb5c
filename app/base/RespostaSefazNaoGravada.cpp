#include "RespostaSefazNaoGravada.h"

std::string TextoRespostaNaoGravada(const std::string& Evento, const std::string& Protocolo, const std::string& Botao) {
    const std::string protocolo = Protocolo.empty() ? "" : " (protocolo " + Protocolo + ")";
    return Evento + protocolo + ", mas não foi possível gravá-lo no banco de dados: clique em " + Botao +
           " de novo para concluir.";
}
