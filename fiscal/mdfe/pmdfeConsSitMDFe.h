#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace mdfe {

// The consult of one MDF-e by its access key (consSitMDFe); the request is not signed. GerarXML builds it anew
// into Gerador.ArquivoFormatoXML with an empty alert list, so a call reports only its own alerts; a key that
// fails the access-key check is written as given, with the alert "Chave do MDFe inválida". Nothing here raises.
class TConsSitMDFe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string chMDFe;  // the access key's digits
    std::string Versao;  // versao attribute, "3.00"

    // True when this generation recorded no alert.
    bool GerarXML();
};

}  // namespace mdfe
