#pragma once

// The authorization protocol of one CT-e (the protCTe group) and the inputs of the processed-file builder.
// Data only for now: the builder that joins the signed document with its protocol is added beside it.

#include <cstdint>
#include <string>

#include "fiscal/xml/DateTime.h"
#include "fiscal/xml/pcnConversao.h"

namespace cte {

struct TProcCTe {
    std::string PathCTe;             // read only when XML_CTe and XML_prot are both empty
    std::string PathRetConsReciCTe;  // saved batch-receipt reply holding protCTe groups
    std::string PathRetConsSitCTe;   // saved status-query reply
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chCTe;
    TDateTime dhRecbto = 0;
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
};

}  // namespace cte
