#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Turning XML character and entity references back into text. Every reference is decoded once: the text
// produced by one reference never starts another ("&amp;lt;" gives "&lt;").
// A numeric reference may carry any number of leading zeros ("&#00000000056;" is "8"), as XML allows; its ";"
// stands close after them. One whose digits cannot be read, or whose code is above U+10FFFF or no character XML
// admits (NUL and the other controls but tab, LF and CR, a surrogate, U+FFFE, U+FFFF), is unreadable: it is
// replaced by its digits as written, never by invalid text. Every decoding takes time in proportion to the text.

// The reader's decoding of field texts and attribute values: when the text holds "<![CDATA[", the first
// "<![CDATA[" and the first "]]>" are removed and nothing else is decoded; otherwise every reference of XML is
// decoded: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and the numeric ones, decimal ("&#233;") and hexadecimal
// ("&#xE9;"). The result is trimmed.
std::string DecodificarTextoXML(const std::string& Texto);

// The decoded, trimmed text between the first Inicio and the Fim after it (TextoEntreMarcas, then
// DecodificarTextoXML): a code the program decides by, such as an event's "<tpEvento>", however it is spelled.
std::string TextoDecodificadoEntreMarcas(const std::string& Texto, const std::string& Inicio, const std::string& Fim);

// The reference of XML whose "&" stands at Pos ("&amp;", "&#233;", "&#xE9;" ...): the character it stands for and
// where the text goes on after its ";". nullopt when none starts there or it is unreadable.
struct TReferenciaXML {
    std::string Texto;
    size_t Fim = 0;
};
std::optional<TReferenciaXML> ReferenciaXML(std::string_view Texto, size_t Pos);

// With Decodificar: the bytes taken as UTF-8 when TextoUTF8 is set and they are valid UTF-8, else as the 8-bit
// code page; then "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", the named references of the accented letters and
// numeric references (decimal and hexadecimal) become characters. Without Decodificar the text is unchanged.
// Decoded in place: a text given by move is not copied.
std::string TratarEntidadesXML(std::string Texto, bool Decodificar = true, bool TextoUTF8 = true);

// The UTF-8 form of one code point; empty for NUL, surrogates and codes above U+10FFFF.
std::string CodepointParaUtf8(unsigned long Codigo);
