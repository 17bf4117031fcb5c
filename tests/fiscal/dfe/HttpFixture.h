#pragma once

#include <chrono>
#include <string>

#include "fiscal/dfe/ROZuDFeSSL.h"

// Helpers of the send tests against the fake authority.

// The facade with the A1 test certificate (cryOpenSSL), the test CA trusted for the servers, a 30-second
// TimeOut, and the kind given.
void PrepararFacade(TDFeSSL& ssl, TSSLHttpLib Tipo, const char* ArquivoPFX = "a1.pfx");

// Seconds since Inicio.
double SegundosDesde(std::chrono::steady_clock::time_point Inicio);

// The subject the fake authority reports for the A1 test certificate.
inline constexpr const char* SujeitoA1 =
    "commonName=EMPRESA TESTE LTDA:12345678000195, organizationName=ICP-Brasil, "
    "organizationalUnitName=Certificado PJ A1, countryName=BR";
