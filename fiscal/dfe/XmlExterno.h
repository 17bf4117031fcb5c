#pragma once

#include <cstddef>
#include <string>

// The largest outside text VerificarXMLExterno takes unless told otherwise.
inline constexpr size_t TamanhoMaximoXMLExterno = 32u * 1024u * 1024u;

// Checks a text received from outside (a packet of a reply, an imported file) as XML before any reader of ours
// looks at it. The rules: at most Limite bytes, no document type declaration (so no entity can be declared, let
// alone expanded), no external entity or DTD loading, no network access, libxml2's limit on nesting depth, and
// no text node longer than libxml2's XML_MAX_TEXT_LENGTH. No tree is built: time and memory follow the text's
// size, however many elements it holds.
// Throws EROZuException "<Origem>: <reason>" when the text is in UTF-16 (the layouts require UTF-8), too long, carries
// a DTD, holds an oversized text node, nests its elements deeper than the library's limit or is not well-formed XML.
void VerificarXMLExterno(const std::string& XML, const std::string& Origem, size_t Limite = TamanhoMaximoXMLExterno);

// The one entry of outside XML into the text readers: VerificarXMLExterno's checks, then the text as the readers
// search it (RetirarComentariosXML of fiscal/xml/XmlComentarios.h: no comment, processing instruction or
// declaration), so that a reader, whatever it searches, finds only the elements a signature covers. Throws as
// VerificarXMLExterno, but for a text that is merely no well-formed XML: that one is handed on, for the readers
// search text and read what a broken one holds, and the lists hand them the pieces of a file they split.
std::string ConteudoXMLExterno(const std::string& XML, const std::string& Origem,
                               size_t Limite = TamanhoMaximoXMLExterno);
