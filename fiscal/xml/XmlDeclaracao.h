#pragma once

#include <string>

// The XML declaration and the UTF-8 form of XML texts. Text in this system is UTF-8 already, so these routines
// only add, check or remove the declaration; bytes that are not valid UTF-8 are taken as the 8-bit code page
// and converted, so no text is ever encoded twice.

inline constexpr const char* DeclaracaoXMLUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// True when the first 50 characters, lower-cased, hold "encoding" and after it "utf-8".
bool XMLDeclaraUTF8(const std::string& XML);
// The text unchanged when it declares UTF-8; otherwise the UTF-8 declaration followed by the text (a declaration
// of another encoding already there stays, inside).
std::string GarantirXMLUTF8(const std::string& XML);
// Without its first declaration (the text from "<?" to the next "?>"), or without every one; unchanged when
// there is none.
std::string RetirarDeclaracaoXML(const std::string& XML, bool TodasOcorrencias = false);
// When the text declares UTF-8: the text as UTF-8 without its first declaration; otherwise unchanged.
std::string DecodificarXMLUTF8(const std::string& XML);
// The UTF-8 bytes of the text: the text itself (bytes that are not UTF-8 are taken as the code page).
std::string CodificarUTF8(const std::string& Texto);
