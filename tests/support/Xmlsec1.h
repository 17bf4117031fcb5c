#pragma once

#include <string>

// Whether xmlsec1 accepts the signature of a signed document: the certificate chained to the test CA, the
// reference resolved through the Id attribute of ElementoId ("namespace:element"). Pasta receives the file
// checked.
inline constexpr const char* InfCteXmlsec1 = "http://www.portalfiscal.inf.br/cte:infCte";
inline constexpr const char* InfMDFeXmlsec1 = "http://www.portalfiscal.inf.br/mdfe:infMDFe";
bool Xmlsec1Aceita(const std::string& XML, const std::string& Pasta, const std::string& ElementoId = InfCteXmlsec1);

// The signed text signed again by xmlsec1 with the test A1 certificate over what it holds as it stands, its own
// signature element the template: for a text the program's signer would change first (it takes the line ends out of
// the texts). Pasta receives the files.
std::string AssinadoPeloXmlsec1(const std::string& XML, const std::string& Pasta,
                                const std::string& ElementoId = InfCteXmlsec1);
