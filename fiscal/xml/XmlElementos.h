#pragma once

// Elements found as markup, never as text: what the document readers check before they trust a name they search
// for. Texts are taken as the readers search them (RetirarComentariosXML of XmlComentarios.h: no comment or
// processing instruction, CDATA escaped), so character data, escaped text and CDATA sections that look like a tag
// are never taken for one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where the first start tag of the element Nome ("<Nome" followed by a blank, "/" or ">") at or after De stands;
// npos when there is none.
size_t InicioDoElemento(std::string_view XML, std::string_view Nome, size_t De = 0);

// How many start tags of the element Nome the text holds.
size_t ContarElementos(std::string_view XML, std::string_view Nome);

// The value of attribute Nome in the start tag of the first element named Elemento (with or without a namespace
// prefix); with Elemento empty, in the first start tag that carries it. The value is what its signature covers: the
// text between its quotes decoded as an element's text is (DecodificarTextoXML of XmlEntidades.h). nullopt when the
// element or its attribute is absent.
std::optional<std::string> AtributoDoElemento(std::string_view XML, std::string_view Nome, std::string_view Elemento);

// An end tag of the element Nome ("</Nome", the blanks XML allows, ">") at or after De: where it starts and just past
// its ">"; both npos when there is none.
struct TFechamentoXml {
    size_t Inicio = std::string_view::npos;
    size_t Fim = std::string_view::npos;
};
TFechamentoXml FechamentoDoElemento(std::string_view XML, std::string_view Nome, size_t De = 0);

// The attributes of the xml namespace (xml:space, xml:lang ...) and the namespace declarations (xmlns, xmlns:p) that
// the element whose start tag stands at Posicao inherits from the elements still open there, as written
// (" xml:space=\"preserve\""), each from the nearest element that carries it, and none the element carries itself:
// what Canonical XML 1.0 writes into the start tag of an element taken without its ancestors. Marcacao is a text
// searched for tags (SoMarcacaoXML).
std::string AtributosHerdados(std::string_view Marcacao, size_t Posicao);

// Refuses a text that holds more than one start tag of any of Elementos, the elements its layout allows once:
// EROZuException "mais de um elemento <name> no arquivo". A reader that took the first of two would read what
// nobody signed.
void RecusarElementosRepetidos(std::string_view XML, std::span<const char* const> Elementos);

// The first excess of the text's markup, in one pass however the attributes and names are spread (comments,
// processing instructions and CDATA sections hold no tag): the element of the first start tag that carries more than
// MaximoDeAtributos attributes, namespace declarations included (the parser compares each with those before it), and
// how many it carries; or, with Atributos 0, the first name past MaximoDeNomes distinct names of elements and
// attributes as written (a prefixed name is one) and namespaces declared (the parser keeps each in a table whose
// lookups slow as it fills). nullopt when the text passes neither limit.
struct TMarcacaoDemais {
    std::string Nome;
    size_t Atributos = 0;
};
std::optional<TMarcacaoDemais> MarcacaoDemais(std::string_view Texto, size_t MaximoDeAtributos, size_t MaximoDeNomes);

// The text with every character of its comments, processing instructions, document type declaration and CDATA
// sections turned into a blank (any text, not only one the readers search): as long as Texto, so that a search for
// tags in it finds only elements, at the positions they hold in Texto. End tags stay as written, blanks before their
// ">" included (FechamentoDoElemento finds them).
std::string SoMarcacaoXML(std::string_view Texto);
