#pragma once

#include <string>
#include <string_view>

// What the text readers must not search. A signature is checked over the canonical form without comments, so
// a comment can be added to a signed document without breaking it; a processing instruction or a document type
// declaration (its entity values may hold markup) is no element either, and a CDATA section is character data
// of the element that holds it, whatever it looks like. A reader that found tags in any of them would read
// something nobody signed. These routines make the text plain elements before any search.

// The text without its comments ("<!--" to "-->"), processing instructions ("<?" to "?>", the XML declaration
// included) and document type declaration ("<!DOCTYPE" with its internal subset), with each CDATA section's
// characters escaped ("<", ">" and "&" as entities) and each end tag written without the blanks XML allows before
// its ">" ("</vNF >" as "</vNF>"), as the canonical form writes them: a reader that looks for "</vNF>" finds every
// end tag the signature covers. A construct that never ends runs to the end of the text, so nothing of it is read as
// markup.
std::string RetirarComentariosXML(std::string_view Texto);

// For copying a part of outside text as it stands: Texto is RetirarComentariosXML's text with each CDATA section
// kept as written (end tags written as RetirarComentariosXML writes them), and Busca the same text with the characters
// inside each section blanked. A search in Busca finds no markup a section holds, and its positions are those of Texto.
// ComInstrucoes keeps the processing instructions in Texto as written (blanked in Busca), as the canonical form a
// signature covers keeps them.
struct TXmlParaCopia {
    std::string Texto;
    std::string Busca;
};
TXmlParaCopia XmlParaCopia(std::string_view Texto, bool ComInstrucoes = false);

// Whether RetirarComentariosXML would change the text (a quick test that spares the copy).
bool TemComentariosXML(std::string_view Texto);
