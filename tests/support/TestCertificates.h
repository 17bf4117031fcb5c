#pragma once

#include <string>

// Folder of the test certificates (made once per build by tests/peers/make-test-certs; see that script for the
// files and their password "1234"). Safe to call from several test processes at once.
const std::string& PastaCertificadosTeste();

// Path of one file of that folder, for example CertificadoTeste("a1.pfx").
std::string CertificadoTeste(const std::string& Arquivo);

inline constexpr const char* SenhaCertificadoTeste = "1234";

// The test server's certificate and key as PFX bytes (password SenhaCertificadoTeste): a certificate without a
// company number.
std::string PFXSemCNPJTeste();

// The subject the fake authority reports for the A1 test certificate.
inline constexpr const char* SujeitoA1 =
    "commonName=EMPRESA TESTE LTDA:12345678000195, organizationName=ICP-Brasil, "
    "organizationalUnitName=Certificado PJ A1, countryName=BR";
