#pragma once

// The authority's result for one event as the event replies of the CT-e and the MDF-e give it; each stack's
// result adds the key of its own document.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"

struct TRetInfEventoDFe {
    std::string Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cOrgao = 0;
    int32_t cStat = 0;
    std::string xMotivo;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int32_t nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    TDateTime dhRegEvento = 0;
    std::string nProt;
    std::string XML;  // the text of the result group (the processed event)
    std::string NomeArquivo;
};
