#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

namespace cte {

// The receipt of a received batch: the number to poll with, when it was received and the mean processing time.
struct TInfREC {
    std::string nRec;
    TDateTime dhRecbto = 0;
    int32_t tMed = 0;  // seconds
};

// The authority's reply to a batch reception (retEnviCte, spelled so by the layout). The caller puts the reply
// text into Leitor.Arquivo and calls LerXml.
class TretEnvCTe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    TInfREC infRec;

    // False when the text has no retEnviCte group or is over the reply size limit; false, keeping what was read
    // so far, when a field cannot be read. Never raises.
    bool LerXml();
};

}  // namespace cte
