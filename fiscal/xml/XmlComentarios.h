#pragma once

#include <string>
#include <string_view>

// What the text readers must not search. A signature is checked over the canonical form without comments, so
// a comment can be added to a signed document without breaking it; a processing instruction or a document type
// declaration (its entity values may hold markup) is no element either. A reader that found tags in any of them
// would read something nobody signed. These routines take them out before any search.

// The text without its comments ("<!--" to "-->"), processing instructions ("<?" to "?>", the XML declaration
// included) and document type declaration ("<!DOCTYPE" with its internal subset). CDATA sections stay as they
// stand, whatever they hold. A construct that never ends runs to the end of the text, so nothing of it is read.
std::string RetirarComentariosXML(std::string_view Texto);

// Whether RetirarComentariosXML would change the text (a quick test that spares the copy).
bool TemComentariosXML(std::string_view Texto);
