#pragma once

#include <iosfwd>
#include <string>

#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

class TDFeSSL;

// What the system knows of a certificate. Setting SubjectName also fills RazaoSocial and CNPJ, setting
// IssuerName fills Certificadora (each only when the text changes).
class TDadosCertificado {
public:
    std::string NumeroSerie;  // upper-case hexadecimal, most significant byte first
    std::string Certificadora;
    TDateTime DataVenc = 0;  // end of validity, local time
    std::string RazaoSocial;
    std::string CNPJ;  // 14 digits, or the 11 of a CPF for a person's certificate; empty when unknown
    TSSLTipoCertificado Tipo = tpcDesconhecido;
    std::string DERBase64;
    std::string ThumbPrint;  // SHA-1 of the DER, upper-case hexadecimal

    const std::string& IssuerName() const { return issuerName_; }
    void SetIssuerName(const std::string& Valor);
    const std::string& SubjectName() const { return subjectName_; }
    void SetSubjectName(const std::string& Valor);

    void Clear();

private:
    std::string issuerName_;
    std::string subjectName_;
};

// The certificates of the store, as read by LerCertificadosStore.
class TListaCertificados : public VERIdOrovizIdoz<TDadosCertificado> {
public:
    TDadosCertificado& Objects(int Index) { return GetItem(Index); }
    const TDadosCertificado& Objects(int Index) const { return GetItem(Index); }
};

// Base of the crypto back-ends of the facade. It decides where the certificate comes from (URLPFX, DadosPFX,
// ArquivoPFX, NumeroSerie of the facade, in that order), reads a PFX file, and holds the data of the loaded
// certificate. Everything that needs a cryptographic library fails here with "\"<operation>\" não suportado em:
// <class>". The facade (which owns this object and outlives it) is read whenever a setting is needed.
// Failures raise VIVOvOVaRuruvizir; a failed load leaves no certificate loaded.
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLCryptClass() = default;
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

    // PFX bytes of the loaded certificate, opened by the facade's Senha; base: the facade's DadosPFX.
    virtual std::string GetCertPFXData();
    virtual void Clear();
    virtual std::string Versao() { return ""; }
    // Digest of the whole stream (read from its start), or with Assina the RSA PKCS#1 v1.5 signature of it with
    // the certificate's private key, big-endian. Raw bytes.
    virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
    // Without Assinado: the stream's digest occurs inside Hash. With it: Hash is a valid signature of the stream
    // under the loaded certificate's public key.
    virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado);
    // Whether Assinatura is a valid signature of the bytes under the public key of the certificate given (DER in
    // Base64, as a signed document carries it); false when that is no certificate. The loaded certificate is
    // neither used nor touched, so checking a document's signature leaves the company's certificate loaded.
    virtual bool ValidarAssinaturaComCertificado(const std::string& Dados, TSSLDgst Digest,
                                                 const std::string& Assinatura, const std::string& CertificadoBase64);
    // HMAC (RFC 2104, with the digest's own block size) of the bytes under the key.
    virtual std::string CalcHMAC(const std::string& Dados, const std::string& Chave, TSSLDgst Digest);
    virtual void DescarregarCertificado();
    virtual std::string SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

    // Unloads, then loads from the first source set; "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não
    // especificados !" when none is.
    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();

    // Each loads the certificate first when nothing is loaded and the record has no serial number yet.
    std::string CertNumeroSerie();
    std::string CertIssuerName();
    std::string CertCertificadora();
    TDateTime CertDataVenc();
    std::string CertSubjectName();
    std::string CertRazaoSocial();
    std::string CertCNPJ();
    TSSLTipoCertificado CertTipo();
    std::string CertPFXData() { return GetCertPFXData(); }

    bool CertificadoLido() const { return FpCertificadoLido; }
    TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados& ListaCertificados() { return FpListaCertificados; }

protected:
    virtual void CarregarCertificadoDeArquivoPFX();
    // Downloads the PFX from the facade's URLPFX (without client certificate) unless the local copy named by
    // ArquivoPFX has more than 15 days left or was written today; the download replaces the copy once it loads
    // and belongs to the copy's holder. Raises "Http erro %d, baixando Certificado de %s", "Certificado obtido
    // de %s é inválido" or "CNPJ do Certificado obtido de %s é diferente do CNPJ atual", keeping the copy.
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void AposCarregarCertificado() {}

    [[noreturn]] void NaoSuportado(const std::string& Operacao) const;
    const TDadosCertificado& DadosLidos();

    TDFeSSL& FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;
};
