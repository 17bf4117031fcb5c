#pragma once

// The NF-e event batch (envEvento): writes a batch of events of every kind, names the file it is saved under,
// and fills a batch from a stored event (XML) or from the INI exchange form.
//
// GerarXML never raises for content: each rule broken becomes one alert in Gerador.ListaDeAlertas, the XML is
// written all the same, and the result is true only when this run recorded no alert (each run starts with an
// empty alert list, so a corrected batch passes on the next run). The batch never signs: an event that already
// carries a signature gets it copied after its infEvento, and is written as signed (texts unfolded). An event
// read keeps its description and the offsets of its date-times; the correction letter's conditions of use are
// fixed text, never folded; a text the user typed that the accent option changes gives an alert.
// ObterNomeArquivo and LerFromIni raise; LerXML(FromString) raise for a file unread or refused, adding nothing.

#include <cstdint>
#include <string>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

// Failures of the batch; a general runtime failure, not one of the fiscal components.
class EventoException : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// One event of a batch with its signature values and the first result read with it.
struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    std::string XML;  // the event's text when it was read from XML
};
class TInfEventoCollection : public VERIdOrovizIdoz<TInfEventoCollectionItem> {};

class TEventoNFe {
public:
    TGerador Gerador;
    int64_t idLote = 0;
    TInfEventoCollection Evento;  // in sending order
    std::string Versao;           // of the event service: every versao attribute and verEvento

    // Writes the envEvento message into Gerador.ArquivoFormatoXML and stores each event's id.
    bool GerarXML();
    // "<idLote>-cce.xml", "-can-eve.xml", "-man-des.xml"; or the first event's key digits followed by
    // "-ped-epec.xml", "-ped-prorr.xml", "-can-prorr.xml". Raises EventoException for any other kind, for an
    // empty batch and for a first key that is not 44 digits.
    std::string ObterNomeArquivo(TpcnTpEvento tpEvento) const;
    // Reads the file as text and returns LerXMLFromString's result for it.
    bool LerXML(const std::string& CaminhoArquivo);
    // Appends one event read from an evento or procEventoNFe text (even when nothing could be read); the result
    // is the reply reader's. The request's versao, when the event is the first, becomes Versao.
    bool LerXMLFromString(const std::string& AXML);
    // Replaces the events with those of an INI text or INI file. CCe makes every event a correction letter.
    // Raises EROZuException for a text that is neither INI text nor an existing file's name, and EConvertError
    // for a date-time it cannot read (the events read before stay). Always true.
    bool LerFromIni(const std::string& AIniString, bool CCe = false);

private:
    void GerarEvento(TInfEventoCollectionItem& Item);
    void GerarDocumentoAutor(const TInfEvento& Evento);
    void GerarBlocoAutor(const TDetEvento& Det);
    void GerarDetalhe(const TInfEvento& Evento);
    void GerarCCe(const TDetEvento& Det);
    void GerarCancSubst(const TDetEvento& Det);
    void GerarProrrogacao(const TDetEvento& Det);
    void GerarEPEC(const TInfEvento& Evento);
    void GerarDestinatarioEPEC(const TDestinatario& Dest);
    void GerarComprEntrega(const TInfEvento& Evento);
    void GerarAtorInteressado(const TDetEvento& Det);
    // The event's date-time of the field as "yyyy-mm-ddThh:nn:ss" followed by the offset it was read with, else
    // by that of the organ's state at that moment.
    std::string DataHoraComFuso(const TInfEvento& Evento, const TCampoLayout& Campo, TDateTime DataHora,
                                int32_t cOrgao) const;
};

}  // namespace nfe
