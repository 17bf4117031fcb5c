#pragma once

// The authorization protocol of one NF-e or NFC-e (the protNFe group the authority returns) and the builder of
// the processed file: the signed NFe element joined with its protocol under nfeProc, the form in which an
// authorized document is stored. Each TNFe holds one, and so does the protocol-query reply.
//
// GerarXML writes the processed file into Gerador.ArquivoFormatoXML and returns true when Gerador.ListaDeAlertas
// is empty at the end. It never raises for a missing file or value: each becomes an alert and nothing is written
// (the output keeps what an earlier call left). Only a file that exists but cannot be read raises EInOutError.
//
// Inputs, in the order they are used:
// - XML_NFe and XML_prot given (how the web services call it): nothing is loaded. The NFe element (the one that
//   declares its namespace, whatever the order of its attributes, to its "</NFe>") is copied byte for byte but
//   for comments, which no signature covers, so its signature stays valid, whatever surrounds it; XML_prot is
//   copied as it stands. Only one of them given, an XML_NFe without that element, with a second NFe element or
//   whose signature references another Id than the document's: an alert (XR01, its message saying which). A
//   document whose Id is not "NFe" + the protocol's chNFe: an alert naming both (IdDocumento.h).
// - Both empty: the document is read from PathNFe (chNFe becomes its key) and the protocol taken from the saved
//   receipt-query reply (PathRetConsReciNFe: the protNFe whose chNFe is the document's, copied verbatim), or
//   composed from the saved protocol-query reply (PathRetConsSitNFe: the reply's own tags copied verbatim), or,
//   with neither path, composed from the fields below with every value escaped for XML. Give at most one reply
//   path. The loading overwrites XML_NFe and XML_prot (and the receipt search nProt), so a later call on the same
//   object joins the same texts again.
// A composed protocol leaves out nProt, digVal and the message pair (cMsg, xMsg) when it has no value for them,
// as the schema of the processed file requires. Its dhRecbto carries the UTC offset of the authority's state
// (FusoHorarioUF, by the first two letters of verAplic, or for a national "SV..." authority by the key's state
// code) when Versao is "3.10" or later.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/DateTime.h"

class TLeitor;

namespace nfe {

class TProcNFe {
public:
    TGerador Gerador;                // receives the processed file and the alerts
    std::string PathNFe;             // read only when XML_NFe and XML_prot are both empty
    std::string PathRetConsReciNFe;  // saved receipt-query reply holding protNFe groups
    std::string PathRetConsSitNFe;   // saved protocol-query reply
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chNFe;
    TDateTime dhRecbto = 0;
    std::string nProt;  // a number holding "ID" is also the infProt Id as it stands
    std::string digVal;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string Versao;  // versao attribute of protNFe and nfeProc ("4.00")
    std::string Id;      // Id attribute of infProt as read (a document's protocol writes it back)
    int32_t cMsg = 0;    // the authority's message to the taxpayer
    std::string xMsg;
    std::string XML_NFe;   // the document text to be joined
    std::string XML_prot;  // the protNFe text to be joined

    // Copies every value from PathNFe to XML_prot; the writer and what it holds stay this object's own.
    void Assign(const TProcNFe& Source);
    bool GerarXML();
};

// Reads the protocol's fields from Leitor.Grupo (a protNFe group or its infProt) into Protocolo, each the first
// of its tag: tpAmb, verAplic, chNFe, dhRecbto (the local time as written, its offset recorded in Leitor.Fusos),
// nProt, digVal, cStat, xMotivo, cMsg and xMsg, and the Id of infProt's start tag; an absent one reads as empty
// or 0. The version is not read. Raises what the
// reader raises for a value it cannot read (a dhRecbto that is no date).
void LerProtocoloNFe(TLeitor& Leitor, TProcNFe& Protocolo);

}  // namespace nfe
