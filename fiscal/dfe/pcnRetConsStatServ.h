#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"

// The service-status reply shared by the document kinds: retConsStatServ + the caller's suffix ("Cte" for the
// CT-e). The caller puts the reply text into Leitor.Arquivo and calls LerXml.
class TRetConsStatServ {
public:
    explicit TRetConsStatServ(std::string AtagGrupoMsg);

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    TDateTime dhRecbto = 0;
    int32_t tMed = 0;
    TDateTime dhRetorno = 0;
    std::string xObs;

    // False, with nothing changed, when the reply group is missing or the text is over the size limit; false,
    // keeping the fields read so far, when a field cannot be read. Never raises.
    bool LerXml();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    std::string FtagGrupoMsg;
};
