#pragma once

#include <string>

#include "fiscal/dfe/ROZuDFeSSLCrypt.h"
#include "platform/certstore/PFX.h"

// The crypto back-end on OpenSSL: certificate and private key from PFX bytes (or a PFX file), the certificate's
// data, digests, RSA PKCS#1 v1.5 signatures and their checks, HMAC. The store (a serial number) is its
// descendant's (TDFeOpenSSLStore), which the facade makes for every OpenSSL kind. Owns the loaded certificate and key;
// unloads on destruction. Failures raise VIVOvOVaRuruvizir.
class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
    ~TDFeOpenSSL() override;

    std::string ClassName() const override { return "TDFeOpenSSL"; }
    void Clear() override;
    std::string Versao() override;
    std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
    bool ValidarAssinaturaComCertificado(const std::string& Dados, TSSLDgst Digest, const std::string& Assinatura,
                                         const std::string& CertificadoBase64) override;
    std::string CalcHMAC(const std::string& Dados, const std::string& Chave, TSSLDgst Digest) override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

    // The library's version text, and whether it is older than 1.1.0.
    std::string OpenSSLVersion();
    bool OpenSSLOldVersion();

    // The loaded certificate and key, for a transport that presents them; null when none is loaded.
    X509* Certificado() const { return FCert.get(); }
    EVP_PKEY* ChavePrivada() const { return FPrivKey.get(); }

protected:
    void CarregarCertificadoDeDadosPFX() override;
    // Loads key and certificate from PFX bytes with their password and reads the certificate's data; raises the
    // wrong-password text when they do not open.
    void CarregarPFX(const std::string& Dados, const std::string& Senha);

    X509Ptr FCert;
    EVP_PKEYPtr FPrivKey;

private:
    void CalcularVersao();

    std::string FVersion;
    bool FOldVersion = false;
    // The certificate of the last signature checked, decoded, with its Base64 text: documents of one issuer
    // come in runs, and decoding is a good part of a check.
    std::string FCertVerificacaoBase64;
    X509Ptr FCertVerificacao;
};

// "sha256" and the other names the library's digest lookup takes.
const char* NomeDigestOpenSSL(TSSLDgst Digest);

// Fills Dados from the certificate: serial, SHA-1 thumbprint, subject (with company name and CNPJ, the CNPJ
// from the ICP-Brasil other-name 2.16.76.1.3.3 when the subject has none, else the CPF of 2.16.76.1.3.1),
// validity end in local time, issuer, DER in Base64, and Tipo A1.
void LerDadosCertificadoOpenSSL(const X509& Certificado, TDadosCertificado& Dados);
