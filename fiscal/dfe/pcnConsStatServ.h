#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

// The service-status request shared by the document kinds: consStatServ + the caller's suffix ("Cte" for the
// CT-e), with the namespace attribute text and the version given at construction. Bad content becomes alerts.
class TConsStatServ {
public:
    // ANameSpace is the whole attribute text (xmlns="..."); cUF is written only when AGerarcUF.
    TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF);

    TGerador Gerador;  // its ArquivoFormatoXML is the request
    TpcnTipoAmbiente tpAmb = taProducao;
    int32_t cUF = 0;

    // Builds the request anew; true when this generation recorded no alert.
    bool GerarXML();
    // The current date and time as yyyymmddhhnnss + "-ped-sta.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string FVersao;
    std::string FNameSpace;
    std::string FtagGrupoMsg;
    bool FGerarcUF;
};
