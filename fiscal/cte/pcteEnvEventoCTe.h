#pragma once

// The CT-e event request: writes the eventoCTe XML of one event (every event kind's detail group), reads event
// files back, names event files, and loads events from the INI exchange form.
//
// GerarXML never raises for content: each rule broken becomes one alert in Gerador.ListaDeAlertas, the XML is
// written all the same, and the result is true only when this generation recorded no alert (each call starts
// with an empty alert list). An event read with its signature is written as signed: texts unfolded, date-times
// at the offsets they were read with. ObterNomeArquivo and LerFromIni raise; LerXML and LerXMLFromString raise
// when the file cannot be read or the outside-event check refuses it (VerificarEventoExterno), adding nothing.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

class EventoCTeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One event with its signature values and the first registration result read with it.
struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};
class TInfEventoCollection : public VERIdOrovizIdoz<TInfEventoCollectionItem> {};

class TEventoCTe {
public:
    // Options kept with the component's settings; of these only ValidarInscricoes is read (the GTV parties'
    // state registrations).
    class TGeradorOpcoes {
    public:
        bool AjustarTagNro = true;
        bool NormatizarMunicipios = false;
        TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
        std::string PathArquivoMunicipios;
        bool ValidarInscricoes = false;
        bool ValidarListaServicos = false;
    };

    TGerador Gerador;
    TGeradorOpcoes Opcoes;
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;           // layout version of the event ("3.00")
    std::string XML;              // the text last read by LerXMLFromString
    TVersaoCTe VersaoDF = ve200;  // set by GerarXML from Versao

    // Writes the first item of Evento into Gerador.ArquivoFormatoXML (and sets its Id). With Evento empty,
    // one alert and nothing written.
    bool GerarXML();
    // Reads the file as text and calls LerXMLFromString.
    bool LerXML(const std::string& CaminhoArquivo);
    // Appends one item filled from an event, reply or processed-event text; the result is the reader's. The
    // request's versao, when the item is the first, becomes Versao.
    bool LerXMLFromString(const std::string& AXML);
    // "<idLote>-cce.xml", "<key>-can-eve.xml" or "<key>-ped-epec.xml". The name is made of the first event's
    // key digits only: a key that is not 44 digits, an empty list and any other kind raise EventoCTeException.
    std::string ObterNomeArquivo(TpcnTpEvento tpEvento);
    // Replaces Evento with the events of an INI text or INI file. Raises for a text that is neither (and names
    // no file), for a missing file and for an unreadable date. CCe is accepted for the callers and not used.
    // Always true.
    bool LerFromIni(const std::string& AIniString, bool CCe = false);

private:
    void GerarInfEvento(TInfEventoCollectionItem& Item);
    void GerarDetalhe(const TInfEvento& Evento);
    void GerarCCe(const TInfEvento& Evento);
    void GerarCancelamento(const TInfEvento& Evento);
    void GerarEPEC(const TInfEvento& Evento);
    void GerarTomadorEPEC(const TDetEvento& Det);
    void GerarMultiModal(const TInfEvento& Evento);
    void GerarPrestDesacordo(const TInfEvento& Evento);
    void GerarGTV(const TInfEvento& Evento);
    void GerarInfGTV(const TInfGTVCollectionItem& GTV);
    void GerarRemDest(const TInfRemDest& Parte, const TGrupoLayout& Grupo, int PrimeiroID);
    void GerarComprEntrega(const TInfEvento& Evento);
    void GerarCancComprEntrega(const TInfEvento& Evento);
    // The event's date-time of the field as "yyyy-mm-ddThh:nn:ss" followed by the UTC offset it was read with,
    // else by that of the state at that moment (Gerador.Opcoes.FusoHorario).
    std::string DataHoraComFuso(const TInfEvento& Evento, const TCampoLayout& Campo, TDateTime DataHora,
                                const std::string& UF) const;
};

}  // namespace cte
