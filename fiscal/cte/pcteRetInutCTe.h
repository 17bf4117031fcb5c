#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

namespace cte {

// The reply to the inutilization of a range of CT-e numbers (retInutCTe). It also reads a saved processed
// inutilization (the request followed by the reply) and a bare request. The caller puts the text into
// Leitor.Arquivo and calls LerXml.
class TRetInutCTe {
public:
    TLeitor Leitor;
    std::string versao;
    std::string Id;  // the request's infInut Id, when the text holds the request
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string xJust;  // from the first infInut of the text: the request's when both are there
    int32_t cUF = 0;
    // The range and its protocol, read only when the numbers were inutilized (cStat 102).
    int32_t ano = 0;
    std::string CNPJ;
    int32_t Modelo = 0;
    int32_t Serie = 0;
    int32_t nCTIni = 0;
    int32_t nCTFin = 0;
    TDateTime dhRecbto = 0;
    std::string nProt;

    // Reads retInutCTe, else the request's infInut. False when the text holds neither or is over the reply size
    // limit; false, keeping what was read so far, when a field cannot be read. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};

}  // namespace cte
