#pragma once

#include <string>

#include "Xmlsec1.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

// Helpers of the XML-signature tests: a CT-e-shaped document (road modal, accented text, a CDATA supplement),
// and a facade that signs with the test certificate; xmlsec1's check is in the shared support.

inline constexpr const char* ChaveCTeTeste = "35240312345678000195570010000000011123456783";

// The fixture as written in tests/data/dfe/cte-rodoviario.xml (indented, with infCTeSupl), or on one
// line, or without the supplement group.
std::string CTeTeste(bool Indentado = false, bool ComSupl = true);

// A facade with the OpenSSL crypto back-end, the test A1 certificate and the given signing library.
void ConfigurarAssinatura(TDFeSSL& SSL, TSSLXmlSignLib Lib = xsLibXml2);

// Number of occurrences of Trecho in Texto.
size_t Ocorrencias(const std::string& Texto, const std::string& Trecho);
