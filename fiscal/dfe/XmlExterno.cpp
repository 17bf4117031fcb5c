#include "fiscal/dfe/XmlExterno.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>

#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/TextUtil.h"

namespace {

struct LiberarContexto {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
struct LiberarDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Without XML_PARSE_NOENT entity references stay references, without XML_PARSE_DTDLOAD/DTDATTR no external
// subset is fetched, XML_PARSE_NONET forbids any network fetch, and without XML_PARSE_HUGE libxml2 keeps its
// limits on nesting depth and on the size of a single text node.
constexpr int OpcoesSeguras = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

void VerificarXMLExterno(const std::string& XML, const std::string& Origem) {
    // Rejected before parsing, so that no declaration in the text is ever looked at by the parser.
    if (XML.find("<!DOCTYPE") != std::string::npos)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
    if (XML.size() > static_cast<size_t>(INT_MAX))
        throw EROZuException(Origem + ": XML grande demais (" + std::to_string(XML.size()) + " bytes)");

    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, LiberarContexto> contexto(xmlNewParserCtxt());
    if (!contexto) throw EROZuException(Origem + ": falha ao criar o leitor de XML (libxml2)");
    std::unique_ptr<xmlDoc, LiberarDocumento> documento(
        xmlCtxtReadMemory(contexto.get(), XML.data(), static_cast<int>(XML.size()), nullptr, nullptr, OpcoesSeguras));
    if (!documento || !contexto->wellFormed) {
        const xmlError* erro = xmlCtxtGetLastError(contexto.get());
        std::string motivo = erro && erro->message ? Trim(erro->message) : "XML ilegível";
        int linha = erro ? erro->line : 0;
        throw EROZuException(Origem + ": XML mal formado (linha " + std::to_string(linha) + "): " + motivo);
    }
    if (documento->intSubset || documento->extSubset)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
}
