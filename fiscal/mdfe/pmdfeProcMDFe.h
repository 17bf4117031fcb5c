#pragma once

// The authorization protocol of one MDF-e (the protMDFe group the authority returns) and the builder of the
// processed file: the signed MDFe element joined with its protocol under mdfeProc, the form in which an
// authorized manifest is stored. Each TMDFe holds one; the writer wraps the document when nProt is filled.
//
// GerarXML writes the processed file into Gerador.ArquivoFormatoXML and returns true when Gerador.ListaDeAlertas
// is empty at the end. It never raises for a missing file or value: each becomes an alert and nothing is written
// (the output keeps what an earlier call left). Only a file that exists but cannot be read raises EInOutError.
//
// Inputs, in the order they are used:
// - XML_MDFe and XML_Prot given (how the web services call it): nothing is loaded. The MDFe element (the one
//   that declares its namespace, whatever the order of its attributes, to its "</MDFe>") is copied byte for byte
//   but for comments, which no signature covers, so its signature stays valid, whatever surrounds it; XML_Prot
//   is copied as it stands. Only one of them given, or an XML_MDFe without that element: an XR01 alert. A
//   manifest whose Id is not "MDFe" + the protocol's chMDFe: an alert naming both (IdDocumento.h).
// - Both empty: the document is read from PathMDFe (chMDFe becomes its key) and the protocol taken from the saved
//   receipt reply (PathRetConsReciMDFe: the protMDFe whose chMDFe is the document's, copied verbatim), or composed
//   from the saved consult reply (PathRetConsSitMDFe: the reply's own tags copied verbatim, the receipt time and
//   number of its infProt, or of its infCanc when the reply's first cStat is 101), or, with neither path,
//   composed from the fields below with every value escaped for XML and dhRecbto without a zone. Give at most
//   one reply path. The loading overwrites XML_MDFe and XML_Prot.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/DateTime.h"

namespace mdfe {

class TProcMDFe {
public:
    TGerador Gerador;                 // receives the processed file and the alerts
    std::string PathMDFe;             // read only when XML_MDFe and XML_Prot are both empty
    std::string PathRetConsReciMDFe;  // saved receipt reply holding protMDFe groups
    std::string PathRetConsSitMDFe;   // saved consult reply
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chMDFe;
    TDateTime dhRecbto = 0;
    std::string nProt;  // filled: the document is authorized
    std::string digVal;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string Versao;  // versao attribute of protMDFe and mdfeProc ("3.00")
    std::string Id;      // the Id attribute of infProt, when the authority gave one
    // The authority's cancellation or closing, read from a procCancMDFe or procEncMDFe that a file carries beside
    // the manifest (the official schema admits neither inside mdfeProc: they are never written back).
    bool Cancelado = false;
    bool Encerrado = false;
    int32_t cMsg = 0;  // the authority's message to the taxpayer (infFisco)
    std::string xMsg;
    std::string XML_MDFe;  // the document text to be joined
    std::string XML_Prot;  // the protMDFe text to be joined

    bool GerarXML();
};

}  // namespace mdfe
