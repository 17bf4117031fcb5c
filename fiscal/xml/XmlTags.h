#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Cutting one element out of an XML text by plain search (no parsing), as the web-service replies are read.

// The content of the first element named Tag: from the end of its start tag ("<" + name followed by a blank or
// ">") to its first closing tag; with ElementoInteiro the element with both tags. AceitarPrefixo also finds a
// prefixed name ("soap:Body" for "Body", closed by the same prefixed name); IgnorarCaixa compares names without
// letter case. Comments, processing instructions and the document type declaration are neither searched nor
// returned; CDATA sections are returned as written but never searched. Empty when the element or its closing tag
// is absent.
std::string LerConteudoTag(const std::string& XML, const std::string& Tag, bool ElementoInteiro = false,
                           bool AceitarPrefixo = true, bool IgnorarCaixa = true);
// The element LerConteudoTag returns with ElementoInteiro, no prefix and case, where it lies in XML, for a
// text that may be large; empty when it is absent or XML holds what LerConteudoTag leaves out (comments ...).
std::string_view ElementoNoLugar(const std::string& XML, const std::string& Tag);

// The first element Nome whose start tag declares a namespace ("xmlns=", wherever it stands among the attributes),
// with its content, as it stands, up to the first "</Nome>": a signed document element cut out of a larger text.
// Comments and processing instructions are neither searched nor returned; CDATA sections are returned as written
// but never searched. Empty when there is none.
std::string ElementoComNamespace(const std::string& XML, const std::string& Nome);
// Where LerConteudoTag finds the whole element Tag in Busca, the text to search of XmlParaCopia (XmlComentarios.h):
// [first, second), both npos when nowhere.
std::pair<size_t, size_t> LugarDoElemento(std::string_view Busca, const std::string& Tag, bool AceitarPrefixo,
                                          bool IgnorarCaixa);
// Where ElementoComNamespace finds the element in Busca, the text to search of XmlParaCopia (XmlComentarios.h):
// [first, second), both npos when nowhere.
std::pair<size_t, size_t> LugarDoElementoComNamespace(std::string_view Busca, const std::string& Nome);

// The signed document Nome of a text, cut as ElementoComNamespace cuts it, when the text (comments left out)
// holds exactly one element named after any of Documentos (the document kinds that could be signed there: "CTe",
// "CTeOS", "GTVe") and, the element being signed, its signature references the Id it carries. Otherwise empty,
// with Erro saying why in the clerk's words ("" when the text simply holds no element Nome).
std::string DocumentoAssinado(const std::string& XML, const std::string& Nome, std::span<const char* const> Documentos,
                              std::string& Erro);

// LerConteudoTag for each name in order, trimmed; the first non-empty result wins; empty when none.
std::string LerConteudoPrimeiraTag(const std::vector<std::string>& Tags, const std::string& XML,
                                   bool ElementoInteiro = false, bool AceitarPrefixo = true, bool IgnorarCaixa = true);
