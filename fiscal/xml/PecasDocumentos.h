#pragma once

// Splitting a text that holds several fiscal documents one after another (bare or inside their processed
// wrapper, in any order and mixture) into one piece per document, as the document lists load files, streams and
// texts. Free functions without state; nothing raises.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A document kind: its element, and the wrappers of its processed form.
struct TTipoDocumentoXML {
    const char* Elemento;
    const char* Processados[2];
};

// The document pieces of the text, in order. Each piece is the first document closing tag of the rest, or the
// closing tag of its processed wrapper when that wrapper opens before it; the kind is the one whose closing tag
// comes first; only markup counts (a document inside a comment, a processing instruction or a CDATA section is
// none). The text is decoded from UTF-8 first (DecodificarXMLUTF8); text before the first document (its
// declaration) belongs to the first piece, text after the last closing tag is ignored. At most Maximo pieces, the
// first ones: the rest of the text is not cut.
std::vector<std::string> PecasDocumentos(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                                         size_t Maximo = SIZE_MAX);

// Whether the text is nothing but documents one after another, as a file of several is: every piece PecasDocumentos
// cuts, taken as it stands in Texto (with its declaration and whatever else stands before its document), passes
// BemFormado, and only blanks, comments and processing instructions follow the last one. False for a text without a
// whole document.
bool DocumentosUmAposOutro(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                           const std::function<bool(std::string_view)>& BemFormado);

// Whether Arquivo is a file that holds more than one document of the kinds (a file of several, as the lists
// load them): such a file is never written over by one of its documents.
bool ArquivoComVariosDocumentos(const std::string& Arquivo, std::span<const TTipoDocumentoXML> Tipos);

// Where the document of a piece opens: the first opening tag of one of the kinds' elements or processed
// wrappers, markup only; 0 when there is none. What stands before it (a declaration, a lot's root and number) is no
// part of the document.
size_t InicioDocumento(const std::string& Peca, std::span<const TTipoDocumentoXML> Tipos);
