#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace cte {

// The status query of one CT-e by its access key (consSitCTe). The request is not signed. GerarXML builds it
// anew into Gerador.ArquivoFormatoXML with an empty alert list, so a call reports only its own alerts; a key
// that fails the access-key check is written all the same and recorded as "Chave do CTe inválida".
class TConsSitCTe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string chCTe;   // the access key; only its digits are written
    std::string Versao;  // versao attribute, "3.00"

    // True when this generation recorded no alert.
    bool GerarXML();
};

}  // namespace cte
