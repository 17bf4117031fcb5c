#pragma once

#include <chrono>
#include <string>

#include "TestCertificates.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

// Helpers of the send tests against the fake authority.

// The facade with the A1 test certificate (cryOpenSSL), the test CA trusted for the servers, a 30-second
// TimeOut, and the kind given.
void PrepararFacade(TDFeSSL& ssl, TSSLHttpLib Tipo, const char* ArquivoPFX = "a1.pfx");

// Seconds since Inicio.
double SegundosDesde(std::chrono::steady_clock::time_point Inicio);
