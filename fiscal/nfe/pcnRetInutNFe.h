#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

namespace nfe {

// The reply to the inutilization of a range of NF-e numbers (retInutNFe). It also reads a stored processed
// inutilization (the request followed by the reply) and a bare request. The caller puts the text into
// Leitor.Arquivo and calls LerXml.
class TRetInutNFe {
public:
    std::string versao;
    std::string Id;  // the request's infInut Id, when the text holds the request; empty for a bare reply
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    TLeitor Leitor;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string xJust;  // from the first infInut of the text: the request's when both are there
    int32_t cUF = 0;
    int32_t ano = 0;
    std::string CNPJ;  // for state 51 the CPF when the CNPJ is blank
    int32_t Modelo = 0;
    int32_t Serie = 0;
    int32_t nNFIni = 0;
    int32_t nNFFin = 0;
    TDateTime dhRecbto = 0;  // as written, any offset dropped
    std::string nProt;

    // Reads retInutNFe, else the first infInut (a bare request, whose status reads 0). False when the text holds
    // neither or is over the reply size limit; false, keeping what was read so far, when a value cannot be read.
    // Nothing is cleared first. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};

// The issuer's document of an inutilization group in Leitor.Grupo: state 51 allows a CPF in place of the CNPJ.
std::string LerDocumentoInutilizacao(TLeitor& Leitor, int32_t cUF);

}  // namespace nfe
