#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <openssl/obj_mac.h>

#include "TestCertificates.h"

// A PFX made for one test from a fresh self-signed certificate and EC key, with the password
// SenhaCertificadoTeste. Round counts above 2048 are written into the structure after it was made, so that a file
// asking for millions of rounds is made without deriving them: such a file only serves to test the bound (the
// password does not open it).
struct TPFXGerado {
    std::string Serie = "1004";  // hexadecimal
    std::string Titular = "EMPRESA GERADA LTDA:12345678000195";
    std::string Emissor = "AC GERADA";
    bool ComChave = true;
    bool ComCertificado = true;
    bool CertificadoDeOutraChave = false;  // the certificate made for another key than the one stored beside it
    bool ChaveNaParteCifrada = false;      // the key beside the certificate, in the encrypted part
    int CifraChave = NID_aes_256_cbc;      // PBES2; a PKCS#12 scheme (NID_pbe_...) gives its own parameters
    int64_t RodadasMAC = 2048;
    int64_t RodadasChave = 2048;
    int64_t RodadasParteCifrada = 2048;
    // Above 0: the key's, or the encrypted part's, PBES2 derives by scrypt with N 16384, r 8 and this p, written in
    // after it was made (the password does not open it).
    uint64_t ScryptChave = 0;
    uint64_t ScryptParteCifrada = 0;
};

// The PFX bytes.
std::string GerarPFX(const TPFXGerado& Opcoes);

// The A1 test certificate and its key (serial 1004) exported by the openssl tool with the password Senha (its
// bytes as given, empty included) and the export options given ("-legacy": certificates under RC2-40, key under
// 3DES, SHA-1 MAC; "-nomac": no MAC), through files in Pasta. The PFX bytes.
std::string ExportarPFXPeloOpenSSL(const std::string& Pasta, const std::vector<std::string>& Opcoes,
                                   const std::string& Senha = SenhaCertificadoTeste);
