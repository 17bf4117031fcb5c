#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal/dfe/ROZuDFeSSLConf.h"
#include "fiscal/dfe/ROZuDFeSSLCrypt.h"
#include "fiscal/dfe/ROZuDFeSSLHttp.h"
#include "fiscal/dfe/ROZuDFeSSLXmlSign.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"

class TStringList;

// Called before every signing with a copy of the text; a hook that changes the copy has signed the document
// itself, and the changed copy is the result.
using TDFeSSLAntesDeAssinar = std::function<void(
    std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& SignatureNode, const std::string& SelectionNamespaces, const std::string& IdSignature)>;

// The one object through which a document component reaches the certificate, signing, validation, digests and
// the HTTPS send. It owns three back-ends (crypto, HTTP, XML signature), chosen by SSLCryptLib, SSLHttpLib and
// SSLXmlSignLib, and forwards to them; the back-ends read its settings (TDFeSSLConf, its base, which a
// component's configuration reads and writes too) whenever they need them.
// cryOpenSSL loads PFX files and bytes, and finds certificates by serial number in the certificate store folder
// PastaCertificados (A1) and on the tokens and smart cards of the PKCS#11 module in use (A3); cryWinCrypt (the
// Windows store, which this system lacks) gets the same back-end. xsLibXml2 signs, validates and checks signatures with
// libxml2; so does xsMsXml, since MSXML does not exist here and stored settings that name it must keep working. Not for
// use by two threads at once, except that sends are serialized. Failures raise VIVOvOVaRuruvizir.
class TDFeSSL : public TDFeSSLConf {
public:
    TDFeSSL();
    ~TDFeSSL() override;
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // Every setting back to its default and the three back-ends back to the base classes.
    void Clear();

    // Back-end choice. Setting the current kind does nothing; a refused kind keeps the current back-end.
    void SetSSLCryptLib(TSSLCryptLib Valor) override;
    void SetSSLHttpLib(TSSLHttpLib Valor) override;
    void SetSSLXmlSignLib(TSSLXmlSignLib Valor) override;

    TDFeSSLAntesDeAssinar AntesDeAssinar;

    // Certificate sources, tried in the order URLPFX, DadosPFX, ArquivoPFX, NumeroSerie. A new non-empty value
    // empties the competing sources and unloads a loaded certificate; an empty value only empties that setting.
    // They are the source in use: a load from a file or an address passes the bytes through DadosPFX, while a
    // configuration keeps the source it was given (the one it saves) and hands each change of it here.
    const std::string& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const std::string& Valor);
    const std::string& DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const std::string& Valor);
    const std::string& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const std::string& Valor);
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const std::string& Valor);  // stored without blanks, upper-cased
    // A changed password unloads a loaded certificate.
    void SetSenha(const std::string& Valor) override;

    // Signing, validation and signature checks, through the XML-signature back-end. Validation compiles each
    // schema file once per process (again when it changes on disk); a signature check uses the certificate the
    // document carries and leaves the loaded one alone.
    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                        const std::string& IdSignature = "", const std::string& IdAttr = "");
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = "",
                             const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                             const std::string& IdSignature = "", const std::string& IdAttr = "");
    // The digest value (its Base64 text as written) of the signature of infElement when VerificarAssinatura finds
    // it valid; empty, with the reason in MsgErro, when it does not. Of several signatures only the one checked
    // tells the digest of the text that was verified.
    std::string DigestDaAssinaturaValida(const std::string& ConteudoXML, std::string& MsgErro,
                                         const std::string& infElement);

    // POST of ConteudoXML (GET when empty) through the HTTP back-end; the reply body. With UseCertificateHTTP
    // the certificate is loaded first and presented; an empty MIME type is "application/soap+xml;
    // charset=utf-8". A failed exchange or a status other than 200-202 raises "Erro Interno: ..." with the
    // codes, the URL, the cause and the reply body. With TimeOutPorThread the send runs on a worker thread:
    // past TimeOut milliseconds it is cut (or, when it had not begun, never begins) and "Timeout - Não foi
    // possível obter a resposta do servidor" is raised; a failure of the worker raises "Erro na thread de
    // envio: " + its message. No send outlives the call.
    std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                       const std::string& AMimeType = "", const std::string& AAuthorizationHeader = "");
    // Requests through the HTTP back-end whose status is not judged (read HTTPResultCode); GET and POST give
    // the reply body. The sends of one facade (these and Enviar) never overlap.
    void HTTPMethod(const std::string& AMethod, const std::string& AURL);
    std::string HTTPGet(const std::string& AURL);
    std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);
    int HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode; }
    int InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode; }

    // Digests: hexadecimal (upper case), Base64 or raw bytes; with Assina the RSA signature of the digest with the
    // certificate's private key. "Stream inválido" for no stream, "Stream vazio" for an empty one.
    std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                         bool Assina = false);
    std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                         bool Assina = false);
    std::string CalcHash(const TStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                         bool Assina = false);
    std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                                bool Assina = false);
    // Hash: raw bytes that contain the digest, or with Assinado a big-endian RSA signature.
    bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
    bool ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
    bool ValidarHash(const TStringList& AStringList, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
    // Whether Assinatura (raw bytes) is a valid signature of the bytes under the certificate a document carries
    // (DER in Base64); false when that is no certificate. The loaded certificate stays as it is.
    bool ValidarAssinaturaComCertificado(const std::string& Dados, TSSLDgst Digest, const std::string& Assinatura,
                                         const std::string& CertificadoBase64);
    // HMAC (RFC 2104) of the bytes under the key; raw bytes.
    std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    // Lets the user pick a certificate of the store (see DefinirSeletorCertificado); loads it and returns its
    // serial number, or an empty text when the choice was cancelled.
    std::string SelecionarCertificado();
    // Replaces the certificate by a public one (Base64 DER, no private key); false when that is no certificate.
    virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
    // Raises when the document's CNPJ is invalid or of another company than the certificate's (same first eight
    // digits: any branch passes). A CPF on either side is not checked.
    void ValidarCNPJCertificado(const std::string& CNPJDocumento);

    bool CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }
    std::string CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
    TDateTime CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
    std::string CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
    std::string CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
    std::string CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
    std::string CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
    std::string CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
    TSSLTipoCertificado CertTipo() { return FSSLCryptClass->CertTipo(); }
    std::string CertPFXData() { return FSSLCryptClass->CertPFXData(); }
    TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
    TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

    TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
    TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }

private:
    std::string EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                                const std::string& AMimeType, const std::string& AAuthorizationHeader);
    // A new HTTP back-end of the kind given.
    std::unique_ptr<TDFeSSLHttpClass> CriarSSLHttpClass(TSSLHttpLib Tipo);

    std::string FArquivoPFX, FDadosPFX, FURLPFX, FNumeroSerie;
    std::timed_mutex FHttpSendCriticalSection;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
};
