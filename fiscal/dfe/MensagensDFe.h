#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fiscal/xml/pcnTipoCampo.h"
#include "platform/rtl/DateTime.h"

class TGerador;
class TLeitor;

// Steps shared by the request writers and the reply readers of the web-service messages.

// Replies come from outside: a reader refuses (returns false for) a text longer than this. The authorities'
// replies are a few kilobytes; a batch of fifty protocols or a registry listing stays far below it.
inline constexpr size_t TamanhoMaximoRetorno = 8u * 1024u * 1024u;

// The first step of every reader of a reply or of a stored message: Leitor.Arquivo goes through the one entry of
// outside XML (ConteudoXMLExterno of XmlExterno.h, within TamanhoMaximoRetorno) and is replaced by the text the
// readers search. Throws its EROZuException ("Retorno: ..."), which a reader that answers false catches.
void PrepararRetorno(TLeitor& Leitor);

// Empties the writer's text, its alert list and its group path, so that a new request reports only its own
// alerts. Options and the indentation level are kept.
void ReiniciarGerador(TGerador& Gerador);

// A request's justification as the authorities want it: through the writer's text filter (PrepararTextoXML) with
// the given options and line breaks replaced by ";", then unescaped again, because the writer's own filter in
// wCampo escapes the markup characters afterwards: "&" reaches the XML as "&amp;", once.
std::string JustificativaFiltrada(const std::string& Texto, bool RetirarEspacos = true, bool RetirarAcentos = true);

// The successive groups Tag of Texto, in document order, cut exactly as TLeitor::rExtrai cuts its first, second,
// ... item (comments and processing instructions are not searched). Each cut looks only at the text from the end
// of the previous group to the next closing tag, so the walk stays linear in the size of the text however many
// groups it holds.
std::vector<std::string> GruposRepetidos(const std::string& Texto, const std::string& Tag);

// Typed reads of one field of Leitor.Grupo (absent fields read as "", 0 and the zero date).
std::string LerTexto(TLeitor& Leitor, const std::string& Tag);
int32_t LerInteiro(TLeitor& Leitor, const std::string& Tag);
// Tipo is tcDat or tcDatHor. A text that is no date raises EConvertError.
TDateTime LerData(TLeitor& Leitor, TpcnTipoCampo Tipo, const std::string& Tag);
