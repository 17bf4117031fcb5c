#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

namespace nfe {

// The receipt of an NF-e batch received for asynchronous processing: the number its result is fetched with,
// the moment of reception and the authority's mean processing time.
struct TInfREC {
    std::string nRec;
    TDateTime dhRecbto = 0;  // the reply's, as written, any offset dropped
    int32_t tMed = 0;        // seconds
};

// The authority's reply to an asynchronous NF-e submission (retEnviNFe). The caller puts the reply text into
// Leitor.Arquivo and calls LerXml. A synchronous submission's reply is read with TRetConsSitNFe instead.
class TretEnvNFe {
public:
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    int32_t cStat = 0;
    TLeitor Leitor;
    int32_t cUF = 0;
    std::string verAplic;
    std::string xMotivo;
    TInfREC infRec;  // empty and 0 for a rejected batch, which has no infRec

    // False when the text has no retEnviNFe or is over the reply size limit; false, keeping what was read so far,
    // when a value cannot be read. Nothing is cleared first. Never raises.
    bool LerXml();
};

}  // namespace nfe
