#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include "platform/rtl/PonteiroC.h"

// The libxml2 side of the safe-parsing unit, for the code that works on libxml2 trees (the signing back-end):
// every libxml2 handle type, owned from the moment it is made, and the one way outside XML is parsed.

// Texts the library allocates are freed through xmlFree, a pointer the library may swap, not a function.
void LiberarTextoXml(xmlChar* Texto);

using DocPtr = TPonteiroC<xmlDoc, xmlFreeDoc>;
using NoPtr = TPonteiroC<xmlNode, xmlFreeNode>;
using XmlCharPtr = TPonteiroC<xmlChar, LiberarTextoXml>;
using BufferPtr = TPonteiroC<xmlBuffer, xmlBufferFree>;
using SaidaPtr = TPonteiroC<xmlOutputBuffer, xmlOutputBufferClose>;
using ContextoLeituraPtr = TPonteiroC<xmlParserCtxt, xmlFreeParserCtxt>;
using ContextoSchemaPtr = TPonteiroC<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt>;
using SchemaPtr = TPonteiroC<xmlSchema, xmlSchemaFree>;
using ContextoValidacaoPtr = TPonteiroC<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt>;

// The parser options for every text from outside: without XML_PARSE_NOENT entity references stay references,
// without XML_PARSE_DTDLOAD/DTDATTR no external subset is fetched, XML_PARSE_NONET forbids any network fetch, and
// without XML_PARSE_HUGE libxml2 keeps its limit on nesting depth. Its limit on the size of a single text node
// holds only for text that grows by pieces, so the readers below count each node's text themselves. The
// library reports through its last-error record, never on the standard error.
constexpr int OpcoesLeituraSegura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The library's global set-up, once per process (it is not safe to race): the parser, and an entity loader that
// never goes to the network (schema files may name further files) and tells TArquivosAbertosXml what it opens.
// Every user calls it before its first use.
void IniciarLibXml2();

// While an object of this class lives, every file libxml2 opens on this thread (a schema and each file it
// includes or imports) is added to Arquivos, as the library names it. The compiled-schema cache records so
// what each schema was compiled from.
class TArquivosAbertosXml {
public:
    explicit TArquivosAbertosXml(std::vector<std::string>& Arquivos);
    ~TArquivosAbertosXml();
    TArquivosAbertosXml(const TArquivosAbertosXml&) = delete;
    TArquivosAbertosXml& operator=(const TArquivosAbertosXml&) = delete;

private:
    std::vector<std::string>* anterior_;
};

// Whether URI is one of the layouts' own namespaces, one level below the portal's address
// ("http://www.portalfiscal.inf.br/cte").
bool NamespaceDeLeiaute(const xmlChar* URI);

// Parses the text with those options under the rules of VerificarXMLExterno (XmlExterno.h) and gives its tree;
// Codificacao names the encoding when the text is not to declare its own. Throws EROZuException
// "<Origem>: <reason>", with VerificarXMLExterno's reasons, for a text the rules refuse.
DocPtr LerXmlSeguro(std::string_view XML, const std::string& Origem, size_t Limite, const char* Codificacao = nullptr);
