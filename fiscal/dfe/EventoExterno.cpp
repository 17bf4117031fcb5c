#include "fiscal/dfe/EventoExterno.h"

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlTags.h"

void VerificarEventoExterno(const std::string& XML, const std::string& Origem, std::span<const char* const> Pedidos) {
    const std::string texto = ConteudoXMLExterno(XML, Origem);
    RecusarElementosRepetidos(texto, Pedidos);
    static constexpr const char* DoPedido[] = {"infEvento", "detEvento"};
    for (const char* pedido : Pedidos)
        RecusarElementosRepetidos(LerConteudoTag(texto, pedido, true, false, false), DoPedido);
}
