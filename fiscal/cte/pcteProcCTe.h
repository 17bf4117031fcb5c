#pragma once

// The authorization protocol of one CT-e (the protCTe group the authority returns) and the builder of the
// processed file: the signed document joined with its protocol under cteProc (CT-e, model 57), cteOSProc
// (CT-e OS, model 67) or GTVeProc (GTV-e, model 64), the form in which an authorized document is stored,
// printed and mailed.
//
// GerarXML writes the processed file into Gerador.ArquivoFormatoXML and returns true when Gerador.ListaDeAlertas
// is empty at the end. It never raises for a missing file or value: each becomes an alert and nothing is written
// (the output keeps what an earlier call left). Only a file that exists but cannot be read raises EInOutError.
//
// Inputs, in the order they are used:
// - XML_CTe and XML_prot given (how the web services call it): nothing is loaded; the document element (the one
//   that declares its namespace, whatever the order of its attributes) is copied byte for byte but for
//   comments, which no signature covers, so its signature stays valid, and XML_prot is copied as it stands.
// - Both empty: the document is read from PathCTe and the protocol taken from the saved batch-receipt reply
//   (PathRetConsReciCTe: the protCTe whose chCTe is the document's, copied verbatim), or composed from the
//   saved status-query reply (PathRetConsSitCTe: the reply's own tags copied verbatim), or, with neither path,
//   composed from the fields below with every value escaped for XML. Give at most one reply path.
// The key's model (57 when it is no number) names the document element; a text without that element, with a
// second document element of any kind, or whose signature references another Id than the document's gives the
// alert XR01 with the element's name ("CTe", "CTeOS", "GTVe"), its message saying which, and nothing is written;
// so does a document whose Id is not "CTe" + the protocol's chCTe, with an alert naming both (IdDocumento.h).
// chCTe is always overwritten with the document's key; the loading also overwrites XML_CTe and XML_prot, and
// the receipt search nProt.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/DateTime.h"

namespace cte {

// Namespace of the CT-e national layout, carried by every processed root.
inline constexpr const char* NAME_SPACE_CTE = "http://www.portalfiscal.inf.br/cte";

struct TProcCTe {
    TGerador Gerador;                // receives the processed file and the alerts
    std::string PathCTe;             // read only when XML_CTe and XML_prot are both empty
    std::string PathRetConsReciCTe;  // saved batch-receipt reply holding protCTe groups
    std::string PathRetConsSitCTe;   // saved status-query reply
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chCTe;
    TDateTime dhRecbto = 0;  // written without time zone when the protocol is composed from these fields
    std::string nProt;
    std::string digVal;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string Id;      // Id attribute of infProt
    std::string Versao;  // versao attribute of protCTe and of the processed root
    int32_t cMsg = 0;    // the authority's fiscal message (infFisco)
    std::string xMsg;
    std::string XML_CTe;   // the document text to be joined
    std::string XML_prot;  // the protCTe text to be joined

    bool GerarXML();
};

}  // namespace cte
