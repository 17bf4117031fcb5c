#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace mdfe {

// The query of an issuer's manifests not closed yet (consMDFeNaoEnc); the request is not signed. GerarXML builds
// it anew into Gerador.ArquivoFormatoXML with an empty alert list; the service text keeps its accent ("CONSULTAR
// NÃO ENCERRADOS", as the schema fixes it) whatever the writer options say. The issuer goes as CNPJ when its
// digits are none or more than 11, else as CPF, zero-filled to 14 or 11; a wrong check digit is the writer's
// alert. Nothing here raises.
class TConsMDFeNaoEnc {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJCPF;  // punctuation allowed
    std::string Versao;   // versao attribute, "3.00"

    // True when this generation recorded no alert.
    bool GerarXML();
};

}  // namespace mdfe
