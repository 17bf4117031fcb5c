#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>

struct LiberaDocumentoXml {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocumentoXml = std::unique_ptr<xmlDoc, LiberaDocumentoXml>;

// Parses a text the tests check the way outside XML is read: no network, no DTD loading, no entity
// substitution, as UTF-8. Null when the text is not well-formed XML, with the parser's message in Erro if given.
DocumentoXml LerXml(const std::string& Xml, std::string* Erro = nullptr);

// Text of the first element named Nome at or below No (its siblings included), depth first; "(ausente)" when
// there is none.
std::string TextoDoElemento(xmlNode* No, const std::string& Nome);

// The signed text as the documents' signature block writer spells it: the signing back-end writes the block's empty
// elements with an end tag (<Transform ...></Transform>), the block writer in their short form (<Transform .../>).
// Both are the same XML, and canonicalization makes them the same bytes for the digest and the signature.
std::string ElementosVaziosCurtosNaAssinatura(std::string Texto);

// A signed file changed after signing, as a forger would: every Signature element taken out, and the first issuer's
// name (the xNome after the first "<emit>") replaced by Emitente. std::logic_error when the text has no signature or
// no issuer name.
std::string SemAssinaturaComOutroEmitente(std::string Texto, const std::string& Emitente = "FAKE ISSUER LTDA");
