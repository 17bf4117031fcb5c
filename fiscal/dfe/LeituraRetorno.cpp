/*
 * Turns a reply reader's error text into an exception.
 */
#include "fiscal/dfe/LeituraRetorno.h"

void ExigirRetornoLido(const std::string& ErroLeitura) {
    if (!ErroLeitura.empty()) throw ERetornoIlegivel("A resposta do webservice não pôde ser lida: " + ErroLeitura);
}
