#pragma once

// What the event services and document components share about an event sent to the authority: the schema
// checks of the signed request and the processed event a registration leaves, and the attachments of its mail.

#include <functional>
#include <sstream>
#include <string>

#include "platform/rtl/StringList.h"

class TDFeSSL;

// The group Elemento of the detEvento of a signed request, alone in the document namespace Namespace under a
// UTF-8 declaration: what the schema of the event's kind checks. Elemento empty: the detEvento content as it is.
std::string DetalheDoEvento(const std::string& Pedido, const std::string& Elemento, const std::string& Namespace);

// Checks the request against the event schema and, when that passes, Detalhe against the schema of its kind
// (not checked when EsquemaDetalhe is empty). Msg := the validator's text of the failure.
bool ValidarEvento(TDFeSSL& SSL, const std::string& Pedido, const std::string& Esquema, const std::string& Detalhe,
                   const std::string& EsquemaDetalhe, std::string& Msg);

// The authority registered the event (134, 135 or 136) and the event service left its processed form XML.
bool EventoRegistrado(int CStat, const std::string& XML);
// The processed event as the event service saved it in NomeArquivo, byte for byte; XML when no file was saved.
std::string EventoProcessado(const std::string& NomeArquivo, const std::string& XML);

// The digits of Id followed by Sufixo.
std::string NomeAnexoDoEvento(const std::string& Id, const std::string& Sufixo);

// The XML attachment of an event's mail into Xml, and its name: once registered, the processed event as the
// service saved it, under "<Id digits>" + SufixoProcessado; before that the request GravarPedido writes, under
// "<Id digits>-ped-eve.xml". TRetorno is the event result of any document kind (cStat, XML, NomeArquivo).
template <class TRetorno>
std::string AnexoXMLDoEvento(const TRetorno& Retorno, const std::string& Id, const std::string& SufixoProcessado,
                             const std::function<void(std::stringstream&)>& GravarPedido, std::stringstream& Xml) {
    if (!EventoRegistrado(Retorno.cStat, Retorno.XML)) {
        GravarPedido(Xml);
        return NomeAnexoDoEvento(Id, "-ped-eve.xml");
    }
    Xml.str(EventoProcessado(Retorno.NomeArquivo, Retorno.XML));
    Xml.clear();
    return NomeAnexoDoEvento(Id, SufixoProcessado);
}
// The files of an event's mail: those of Anexos (when given), then the PDF files the printing component reported,
// one a line.
TStringList AnexosDoEvento(const TStringList* Anexos, const std::string& ArquivosPDF);
