#pragma once

// The MDF-e event request: one event (cancellation, closing, driver inclusion, DF-e inclusion, operation
// payment, service confirmation, payment change) written as the eventoMDFe message, and the name of its saved
// file. The event service copies the component's event into a fresh request, sets Versao, writes it and signs
// infEvento.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "fiscal/dfe/pcnRetInfEvento.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/mdfe/pmdfeMDFe_rodo.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/OpcoesEscritor.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace mdfe {

// Raised for a request that cannot be named or read.
class EventoException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document included after departure.
struct TInfDocCollectionItem {
    int32_t cMunDescarga = 0;
    std::string xMunDescarga;
    std::string chNFe;
};
class TInfDocCollection : public VERIdOrovizIdoz<TInfDocCollectionItem> {};

struct TInfViagens {
    int32_t qtdViagens = 0;
    int32_t nroViagem = 0;
};

// The details of every MDF-e event kind; each kind writes its own fields.
struct TDetEvento {
    std::string descEvento;  // as read; the writer writes the kind's fixed text
    std::string nProt;       // the manifest's authorization protocol
    TDateTime dtEnc = 0;     // closing date
    int32_t cUF = 0;         // state of closing
    int32_t cMun = 0;        // municipality of closing
    std::string xJust;
    std::string xNome;  // the driver included
    std::string CPF;
    int32_t cMunCarrega = 0;  // loading municipality of a DF-e inclusion
    std::string xMunCarrega;
    TInfDocCollection infDoc;
    TInfViagens infViagens;
    TinfPagCollection infPag;
};

class TInfEvento {
public:
    std::string Id;  // "ID" + event code + key digits + sequence, set when the request is written
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJCPF;  // the author's CNPJ or CPF; only its digits are used
    std::string chMDFe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int32_t nSeqEvento = 0;
    std::string versaoEvento;  // carried, never written: the request's version is written instead
    TDetEvento detEvento;
    TFusosLidos Fusos;  // the offsets of the date-times as read, written back with their values

    // The stored code when not 0, else the state code in the first two characters of the key (0 when they are
    // not a number).
    int32_t cOrgao() const;
    void SetcOrgao(int32_t Valor) { FcOrgao = Valor; }
    // The fixed descEvento text of the kind ('' for a kind without one).
    std::string DescEvento() const;
    // The six-digit code of the kind.
    std::string TipoEvento() const;
    // The printed title of a kind ("Não Definido" for a kind without one). Reads no field.
    std::string DescricaoTipoEvento(TpcnTpEvento TipoEvento) const;

private:
    int32_t FcOrgao = 0;
};

// The authority's result for one event.
struct TRetInfEvento : TRetInfEventoDFe {
    std::string chMDFe;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};
class TInfEventoCollection : public VERIdOrovizIdoz<TInfEventoCollectionItem> {};

class TEventoMDFe {
public:
    TGerador Gerador;  // receives the message and the alerts
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;  // versao of the message and versaoEvento ("3.00")

    // Writes the first event as eventoMDFe into Gerador.ArquivoFormatoXML (no declaration) and stores its Id.
    // Content problems are alerts; the message is written whole. Starts from an empty alert list, so a
    // corrected second run is judged on its own. Without an event, or a payment change without a payment, one
    // alert, nothing written and false. True when no alert was recorded.
    bool GerarXML();

    // The first event's key digits followed by the suffix of the kind: "-can-eve.xml" (cancellation),
    // "-ped-eve.xml" (closing), "-inc-eve.xml" (driver or DF-e inclusion). EventoException for any other kind
    // ("Obter nome do arquivo de Evento não Implementado!"), for an empty list and for a key that is not 44
    // digits, so outside text cannot steer the path.
    std::string ObterNomeArquivo(TpcnTpEvento tpEvento) const;

    // Appends one event read from a saved request, answer or processed event (TRetEventoMDFe): the request's
    // fields, details and signature values (a later GerarXML writes the signature again) and the first answer's
    // result, even when the text holds no event; the reading's result. A refused text raises and appends nothing.
    // The request's versao, when the event is the first, becomes Versao.
    bool LerXMLFromString(const std::string& Xml);
    // The same for a saved file, loaded as text (its byte-order mark honoured); the loading's errors pass.
    bool LerXML(const std::string& CaminhoArquivo);

    // Replaces Evento with the events of INI text or an INI file (pmdfeEventoMDFe_ini.cpp); true. The loading's
    // errors pass: "String INI informada não é válida." for a text that is neither, "Arquivo: <name> não
    // encontrado." for a missing file.
    bool LerFromIni(const std::string& AIniString);
};

}  // namespace mdfe
