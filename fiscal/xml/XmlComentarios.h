#pragma once

#include <string>
#include <string_view>

// What the text readers must not search. A signature is checked over the canonical form without comments, so
// a comment can be added to a signed document without breaking it; a processing instruction or a document type
// declaration (its entity values may hold markup) is no element either, and a CDATA section is character data
// of the element that holds it, whatever it looks like. A reader that found tags in any of them would read
// something nobody signed. These routines make the text plain elements before any search.

// The text without its comments ("<!--" to "-->"), processing instructions ("<?" to "?>", the XML declaration
// included) and document type declaration ("<!DOCTYPE" with its internal subset), every tag and text written as
// the canonical form writes them: a start tag as its name and each attribute after a single space, in double
// quotes ("<det\r\nnItem='1' >" as "<det nItem=\"1\">", "<a b='1' />" as "<a b=\"1\"/>"), an end tag without blanks
// ("</vNF >" as "</vNF>"), line ends as LF (CR LF and a lone CR, as XML reads them), references to characters as the
// characters (but "&", "<" and a CR, and in values a quote, a blank other than space and ">"), and each CDATA section's
// characters as escaped text. So a reader that looks for "<det nItem=\"" or "</vNF>" finds every tag the signature
// covers, however XML allowed it to be written, and reads each value as XML reads it. The attributes keep their
// order, and a namespace declaration stays where it is written. A construct that never ends runs to the end of the
// text, so nothing of it is read as markup; a "<" that starts no well-formed tag stays as written.
std::string RetirarComentariosXML(std::string_view Texto);

// For copying a part of outside text as it stands: Texto is the text without what RetirarComentariosXML takes out,
// with each CDATA section, start tag, text and line end kept as written (end tags written as RetirarComentariosXML
// writes them), and Busca the same text with the characters
// inside each section blanked. A search in Busca finds no markup a section holds, and its positions are those of Texto.
// ComInstrucoes keeps the processing instructions in Texto as written (blanked in Busca), as the canonical form a
// signature covers keeps them.
struct TXmlParaCopia {
    std::string Texto;
    std::string Busca;
};
TXmlParaCopia XmlParaCopia(std::string_view Texto, bool ComInstrucoes = false);

// Whether the text holds what XmlParaCopia takes out or writes anew (a quick test that spares the copy).
bool TemComentariosXML(std::string_view Texto);

// Whether RetirarComentariosXML would give the text as it is (a quick test that spares the copy).
bool TextoCanonicoXML(std::string_view Texto);
