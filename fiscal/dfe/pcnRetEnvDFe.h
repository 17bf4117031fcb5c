#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

// The receipt of a received batch: the number to poll with, when it was received and the mean processing time.
struct TInfREC {
    std::string nRec;
    TDateTime dhRecbto = 0;
    int32_t tMed = 0;  // seconds
};

// The authority's reply to a batch reception, shared by the document kinds: the root is the kind's (retEnviCte,
// retEnviMDFe). Each field is the first of its tag anywhere in the root, so infRec's are found without descending.
// The caller puts the reply text into Leitor.Arquivo and calls LerXml.
class TRetEnvDFe {
public:
    explicit TRetEnvDFe(std::string ARaiz) : FRaiz(std::move(ARaiz)) {}

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    TInfREC infRec;

    // False when the text has no root group or is over the reply size limit; false, keeping what was read so far,
    // when a field cannot be read. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    std::string FRaiz;
};
