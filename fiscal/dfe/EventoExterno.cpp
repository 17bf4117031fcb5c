#include "fiscal/dfe/EventoExterno.h"

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnLeitor.h"

void VerificarEventoExterno(const std::string& XML, const std::string& Origem, std::span<const char* const> Pedidos) {
    const std::string texto = ConteudoXMLExterno(XML, Origem);
    RecusarElementosRepetidos(texto, Pedidos);
    static constexpr const char* DoPedido[] = {"infEvento", "detEvento"};
    for (const char* pedido : Pedidos) {
        const std::string conteudo = LerConteudoTag(texto, pedido, true, false, false);
        RecusarElementosRepetidos(conteudo, DoPedido);
        // The readers cut the event by its start tag: one they cannot read would give an event with nothing in it.
        TLeitor leitor;
        leitor.Arquivo = conteudo;
        if (ContarElementos(conteudo, "infEvento") > 0 && leitor.rExtrai(1, "infEvento").empty())
            throw EROZuException(Origem + ": a marca de início do elemento infEvento não pôde ser lida");
    }
}
