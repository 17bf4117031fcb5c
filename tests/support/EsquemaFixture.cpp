/*
 * Validates an XML text against a schema file and gathers libxml2's complaints as text. The schema
 * is parsed first, then the XML, and the two meet in a validation context; the first step that
 * fails ends the check with its own message. Coletar serves both the schema parser and the
 * validator, appending to the same string.
 */
#include "EsquemaFixture.h"

#include <memory>

#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include "TestPaths.h"
#include "XmlTeste.h"

namespace {

struct LiberaParserCtxt {
    void operator()(xmlSchemaParserCtxt* c) const { xmlSchemaFreeParserCtxt(c); }
};
struct LiberaSchema {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
struct LiberaValidCtxt {
    void operator()(xmlSchemaValidCtxt* c) const { xmlSchemaFreeValidCtxt(c); }
};

void Coletar(void* destino, xmlError* erro) {
    if (erro == nullptr || erro->message == nullptr) return;
    auto& texto = *static_cast<std::string*>(destino);
    texto += "linha " + std::to_string(erro->line) + ": " + erro->message;
    // A message that already ends in a line break gets no second one, which avoids blank lines
    // between errors.
    if (texto.empty() || texto.back() != '\n') texto += '\n';
}

}  // namespace

std::string ErrosDeEsquema(const std::string& Xml, const std::string& Esquema) {
    // Declared before the contexts that hold its address, so it outlives them.
    std::string erros;
    const std::string caminho = PastaCompartilhada() + "/schemas/" + Esquema;

    std::unique_ptr<xmlSchemaParserCtxt, LiberaParserCtxt> ctxt(xmlSchemaNewParserCtxt(caminho.c_str()));
    if (!ctxt) return "sem contexto para o esquema " + caminho;
    xmlSchemaSetParserStructuredErrors(ctxt.get(), Coletar, &erros);
    std::unique_ptr<xmlSchema, LiberaSchema> esquema(xmlSchemaParse(ctxt.get()));
    if (!esquema) return "esquema ilegível " + caminho + ": " + erros;

    DocumentoXml doc = LerXml(Xml);
    if (!doc) return "XML malformado";

    std::unique_ptr<xmlSchemaValidCtxt, LiberaValidCtxt> valid(xmlSchemaNewValidCtxt(esquema.get()));
    if (!valid) return "sem contexto de validação";
    xmlSchemaSetValidStructuredErrors(valid.get(), Coletar, &erros);
    const int resultado = xmlSchemaValidateDoc(valid.get(), doc.get());
    // An empty result means valid, so a failure that reported nothing still needs a text.
    if (resultado != 0 && erros.empty()) erros = "inválido (código " + std::to_string(resultado) + ")";
    return erros;
}
