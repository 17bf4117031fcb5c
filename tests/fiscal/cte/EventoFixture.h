#pragma once

#include <string>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

// Helpers of the CT-e event tests.

inline constexpr const char* CNPJEmitente = "12345678000195";
inline constexpr const char* EsquemasCTe = "PL_CTe_300a_NT2022.001/";

// A correct CT-e access key of the state (March 2024, the issuer above, series 1, number 123).
std::string ChaveCTe(int cUF);

// 10 March 2024, 10:00.
TDateTime DataEvento();

// The element Tag cut out of Xml, given the CT-e namespace so that it can be checked against its own schema.
std::string DetalheComNamespace(const std::string& Xml, const std::string& Tag);

// Fills the item's signature with values of the right shape for the schema: the test certificate's DER in
// Base64, a SHA-1 digest of the event text and an RSA signature made with the certificate's key. They are not a
// verifiable enveloped signature (no canonical form is computed): only the shape is checked.
void PreencherAssinaturaDeTeste(cte::TInfEventoCollectionItem& Item, const std::string& TextoAssinado);
// A facade that signs for real with the test A1 certificate on libxml2.
TDFeSSL& AssinadorDeTeste();
