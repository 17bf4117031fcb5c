#include "RespostaSefazNaoGravada.h"

std::string TextoRespostaNaoGravada(const std::string& Evento, const std::string& Protocolo, const std::string& Botao) {
    return Evento + " (protocolo " + Protocolo + "), mas não foi possível gravá-lo no banco de dados: clique em " +
           Botao + " de novo para concluir.";
}
