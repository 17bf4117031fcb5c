#pragma once

#include <string>

// Whether xmlsec1 accepts the signature of a signed document: the certificate chained to the test CA, the
// reference resolved through the Id attribute of ElementoId ("namespace:element"). Pasta receives the file
// checked.
inline constexpr const char* InfCteXmlsec1 = "http://www.portalfiscal.inf.br/cte:infCte";
inline constexpr const char* InfMDFeXmlsec1 = "http://www.portalfiscal.inf.br/mdfe:infMDFe";
bool Xmlsec1Aceita(const std::string& XML, const std::string& Pasta, const std::string& ElementoId = InfCteXmlsec1);
