#pragma once

#include <string>

// Folder of the test certificates (made once per build by tests/peers/make-test-certs; see that script for the
// files and their password "1234"). Safe to call from several test processes at once.
const std::string& PastaCertificadosTeste();

// Path of one file of that folder, for example CertificadoTeste("a1.pfx").
std::string CertificadoTeste(const std::string& Arquivo);

inline constexpr const char* SenhaCertificadoTeste = "1234";
