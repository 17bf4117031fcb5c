#pragma once

#include <string>

// A throwaway A3 token for the life of the object: a SoftHSM2 token made by tests/peers/make-test-token in a
// fresh folder under the build folder (SOFTHSM2_CONF points at it meanwhile), holding a key pair generated on it
// and the certificate TokenTeste::Serie from the test CA. Removed, with the variable, on destruction. The tests
// name Modulo() as the PKCS#11 module in use: it reaches the token and counts the logins.
class TTokenTeste {
public:
    static constexpr const char* Serie = "A30001";
    static constexpr const char* PIN = "1234";
    static constexpr const char* Nome = "TALVI A3 Teste";
    static constexpr const char* CNPJ = "12345678000195";
    static constexpr const char* RazaoSocial = "EMPRESA TESTE A3 LTDA";
    // The subject the fake authority reports for the token's certificate.
    static constexpr const char* Sujeito =
        "countryName=BR, organizationName=ICP-Brasil, "
        "organizationalUnitName=Certificado PJ A3, "
        "commonName=EMPRESA TESTE A3 LTDA:12345678000195";

    TTokenTeste();
    ~TTokenTeste();
    TTokenTeste(const TTokenTeste&) = delete;
    TTokenTeste& operator=(const TTokenTeste&) = delete;

    // The counting module in front of the token's.
    std::string Modulo() const;
    // How often a PIN was offered to the token since it was made.
    int Logins() const;
    // The certificate on the token, as PEM.
    std::string CertificadoPEM() const;

private:
    std::string pasta_;
};
