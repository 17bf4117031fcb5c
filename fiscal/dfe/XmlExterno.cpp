#include "fiscal/dfe/XmlExterno.h"

#include <climits>
#include <memory>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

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

// The first error names the fault; libxml2 keeps only the last one, which is often a consequence of it
// ("Premature end of data" after a mismatched tag). The context reaches us as the callback's data.
struct PrimeiroErro {
    bool registrado = false;
    std::string mensagem;
    int linha = 0;
};

void GuardarPrimeiroErro(void* dados, xmlErrorPtr erro) {
    auto* contexto = static_cast<xmlParserCtxt*>(dados);
    auto* primeiro = contexto ? static_cast<PrimeiroErro*>(contexto->_private) : nullptr;
    if (!primeiro || !erro || primeiro->registrado || erro->level < XML_ERR_ERROR) return;
    primeiro->registrado = true;
    primeiro->mensagem = erro->message ? Trim(erro->message) : "";
    primeiro->linha = erro->line;
}

}  // namespace

void VerificarXMLExterno(const std::string& XML, const std::string& Origem) {
    // Rejected before parsing, so that no declaration in the text is ever looked at by the parser.
    if (XML.find("<!DOCTYPE") != std::string::npos)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
    if (XML.size() > static_cast<size_t>(INT_MAX))
        throw EROZuException(Origem + ": XML grande demais (" + std::to_string(XML.size()) + " bytes)");

    // The library's global set-up is not safe to race; every later call only reads it.
    static std::once_flag iniciado;
    std::call_once(iniciado, xmlInitParser);
    std::unique_ptr<xmlParserCtxt, LiberarContexto> contexto(xmlNewParserCtxt());
    if (!contexto) throw EROZuException(Origem + ": falha ao criar o leitor de XML (libxml2)");
    PrimeiroErro primeiro;
    contexto->_private = &primeiro;
    contexto->sax->serror = GuardarPrimeiroErro;
    std::unique_ptr<xmlDoc, LiberarDocumento> documento(
        xmlCtxtReadMemory(contexto.get(), XML.data(), static_cast<int>(XML.size()), nullptr, nullptr, OpcoesSeguras));
    if (!documento || !contexto->wellFormed) {
        std::string motivo = primeiro.mensagem.empty() ? "XML ilegível" : primeiro.mensagem;
        int linha = primeiro.linha;
        throw EROZuException(Origem + ": XML mal formado (linha " + std::to_string(linha) + "): " + motivo);
    }
    if (documento->intSubset || documento->extSubset)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
}
