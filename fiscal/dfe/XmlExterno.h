#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest outside text VerificarXMLExterno takes unless told otherwise.
inline constexpr size_t TamanhoMaximoXMLExterno = 32u * 1024u * 1024u;

// The most attributes, namespace declarations included, that one start tag of outside text may carry: the layouts'
// elements carry at most four, with a few namespace declarations.
inline constexpr size_t MaximoDeAtributos = 64;

// Checks a text received from outside (a packet of a reply, an imported file) as XML before any reader of ours
// looks at it. The rules: at most Limite bytes, no document type declaration (so no entity can be declared, let
// alone expanded), no external entity or DTD loading, no network access, libxml2's limit on nesting depth, and
// no text node longer than libxml2's XML_MAX_TEXT_LENGTH. No tree is built: time and memory follow the text's
// size, however many elements it holds.
// Throws EROZuException "<Origem>: <reason>" when the text is in UTF-16 (RecusarUTF16), too long, carries a DTD,
// has a start tag with more than MaximoDeAtributos attributes (checked before the parse, in one pass),
// holds an oversized text node, nests its elements deeper than the library's limit, writes an element of a layout's
// namespace (http://www.portalfiscal.inf.br/cte, /nfe, /mdfe) or of no declared one with a prefix (the readers
// would find it absent; the signature's elements, in their own namespace, may carry one) or is not well-formed XML.
void VerificarXMLExterno(const std::string& XML, const std::string& Origem, size_t Limite = TamanhoMaximoXMLExterno);

// Throws EROZuException "<Origem>: o documento está em UTF-16, e os leiautes exigem UTF-8" for a text in UTF-16 in
// any form: with its byte-order mark or without, with a declaration or without, or turned into UTF-8 with its
// declaration still naming UTF-16. Every load of outside text passes it before anything converts the text.
void RecusarUTF16(std::string_view XML, const std::string& Origem);

// Throws EROZuException "<Origem>: arquivo grande demais ..." for a size over TamanhoMaximoXMLExterno.
void RecusarSeGrandeDemais(size_t Tamanho, const std::string& Origem);

// The file's bytes as the entry of outside XML takes them (LerArquivoLimitado of platform/rtl/Arquivos.h): anything
// but a regular file is refused at once naming it ("<Arquivo>: não é um arquivo comum ..."), a file over
// TamanhoMaximoXMLExterno before it is read or as soon as the read passes the limit (RecusarSeGrandeDemais), a file in
// UTF-16 naming the file (RecusarUTF16) before any conversion could hide it, and a UTF-8 byte-order mark is dropped.
// EInOutError naming the file when it cannot be opened or read.
std::string LerArquivoXMLExterno(const std::string& Arquivo);

// The one entry of outside XML into the text readers: VerificarXMLExterno's checks, then the text as the readers
// search it (RetirarComentariosXML of fiscal/xml/XmlComentarios.h: no comment, processing instruction or
// declaration), so that a reader, whatever it searches, finds only the elements a signature covers. Throws as
// VerificarXMLExterno, but for a text that is merely no well-formed XML: that one is handed on (a prefixed element
// before its first fault still refused), for the readers search text and read what a broken one holds, and the lists
// hand them the pieces of a file they split.
std::string ConteudoXMLExterno(const std::string& XML, const std::string& Origem,
                               size_t Limite = TamanhoMaximoXMLExterno);

// ConteudoXMLExterno's checks alone.
void VerificarTextoExterno(const std::string& XML, const std::string& Origem, size_t Limite = TamanhoMaximoXMLExterno);

// VerificarTextoExterno's checks, with what VerificarXMLExterno would raise for a text that is merely no well-formed
// XML ("<Origem>: XML mal formado (linha N): <the parser's message>") returned instead; empty for a well-formed
// text. For a text of several documents, which the lists judge as a whole and document by document.
std::string RecusaDeMalFormado(const std::string& XML, const std::string& Origem,
                               size_t Limite = TamanhoMaximoXMLExterno);
