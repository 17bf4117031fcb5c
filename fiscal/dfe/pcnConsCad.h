#pragma once

#include <string>

#include "fiscal/xml/pcnGerador.h"

// The namespace of the registry messages and of their web services' WSDL.
inline constexpr const char* NamespaceConsCad = "http://www.portalfiscal.inf.br/nfe";

// The query of a state's taxpayer registry (ConsCad). It always carries the NF-e namespace, whichever document
// component sends it, and exactly one identifier: IE, else CNPJ, else CPF (none when all are empty); a CNPJ or
// CPF goes out as CPF up to 11 digits, as CNPJ otherwise. Bad content becomes alerts.
class TConsCad {
public:
    TGerador Gerador;  // its ArquivoFormatoXML is the request
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string Versao;

    // Builds the request anew; true when this generation recorded no alert.
    bool GerarXML();
};
