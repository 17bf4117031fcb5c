#include "fiscal/dfe/XmlExterno.h"

#include <climits>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include "fiscal/dfe/XmlExterno_libxml2.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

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

void LiberarTextoXml(xmlChar* Texto) { xmlFree(Texto); }

void IniciarLibXml2() {
    static std::once_flag iniciado;
    std::call_once(iniciado, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

DocPtr LerXmlSeguro(std::string_view XML, const char* Codificacao) {
    if (XML.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    IniciarLibXml2();
    return DocPtr(xmlReadMemory(XML.data(), static_cast<int>(XML.size()), nullptr, Codificacao, OpcoesLeituraSegura));
}

void VerificarXMLExterno(const std::string& XML, const std::string& Origem) {
    // Rejected before parsing, so that no declaration in the text is ever looked at by the parser.
    if (XML.find("<!DOCTYPE") != std::string::npos)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
    if (XML.size() > static_cast<size_t>(INT_MAX))
        throw EROZuException(Origem + ": XML grande demais (" + std::to_string(XML.size()) + " bytes)");

    IniciarLibXml2();
    ContextoLeituraPtr contexto(xmlNewParserCtxt());
    if (!contexto) throw EROZuException(Origem + ": falha ao criar o leitor de XML (libxml2)");
    PrimeiroErro primeiro;
    contexto->_private = &primeiro;
    contexto->sax->serror = GuardarPrimeiroErro;
    DocPtr documento(xmlCtxtReadMemory(contexto.get(), XML.data(), static_cast<int>(XML.size()), nullptr, nullptr,
                                       OpcoesLeituraSegura));
    if (!documento || !contexto->wellFormed) {
        std::string motivo = primeiro.mensagem.empty() ? "XML ilegível" : primeiro.mensagem;
        int linha = primeiro.linha;
        throw EROZuException(Origem + ": XML mal formado (linha " + std::to_string(linha) + "): " + motivo);
    }
    if (documento->intSubset || documento->extSubset)
        throw EROZuException(Origem + ": declaração de tipo de documento (DTD) não é aceita");
}
