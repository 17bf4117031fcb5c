#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace nfe {

// The situation query of one NF-e by its access key (consSitNFe); the request is not signed. GerarXML builds it
// anew into Gerador.ArquivoFormatoXML with an empty alert list, so a call reports only its own alerts. A key that
// is not digits only, or not 44 of them, is written as given and alerted by the writer. Nothing here raises.
class TConsSitNFe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string chNFe;   // the access key, written as stored
    std::string Versao;  // versao attribute, "4.00"

    // True when this generation recorded no alert.
    bool GerarXML();
    // The key's digits followed by "-ped-sit.xml".
    std::string ObterNomeArquivo() const;
};

}  // namespace nfe
