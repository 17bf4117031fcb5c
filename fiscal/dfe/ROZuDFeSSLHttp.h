#pragma once

#include <string>
#include <vector>

#include "fiscal/xml/ROZuException.h"
#include "platform/http/HttpCurl.h"

class TDFeSSL;

// Header lines "Name: value", one per name: adding a header whose name starts an existing line replaces it.
class TDFeHttpHeaders {
public:
    void AddHeader(const std::string& Nome, const std::string& Valor);
    void Add(const std::string& Linha);
    void Clear() { linhas_.clear(); }
    int Count() const { return static_cast<int>(linhas_.size()); }
    const std::string& operator[](int Index) const { return linhas_.at(Index); }
    const std::vector<std::string>& Linhas() const { return linhas_; }

private:
    std::vector<std::string> linhas_;
};

// Base of the HTTP back-ends of the facade: one request and its reply. The base sends nothing (Execute only
// empties the reply), so a facade without a transport fails every send with status 0. A transport overrides
// Execute (send DataReq to URL with Method, MimeType, SoapAction and HeaderReq; fill DataResp, HeaderResp and
// the two codes; never judge the status; raise only when the exchange itself failed) and Abortar (safe to call
// from another thread while Execute runs: it cuts the running request). The facade outlives this object.
class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLHttpClass() = default;
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }

    virtual void LimparResposta();
    virtual std::string GetLastErrorDesc() { return ""; }
    virtual void Execute() { LimparResposta(); }
    virtual void Abortar() {}

    void Clear();
    void HTTPMethod(const std::string& AMethod, const std::string& AURL);
    // POST of ConteudoXML (GET when empty) with the SOAP action, MIME type and an optional "Authorization"
    // header; the reply body. A failed exchange or a status other than 200-202 raises EFalhaComunicacaoDFe
    // "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: %s" + CR LF + LastErrorDesc + CR LF + the reply body, its stage
    // read from Falha and the status (EtapaDaFalha).
    std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                       const std::string& AMimeType, const std::string& AAuthorizationHeader);

    std::string LastErrorDesc() { return GetLastErrorDesc(); }

    std::string DataReq;   // request body bytes
    std::string DataResp;  // reply body bytes
    TDFeHttpHeaders HeaderReq;
    TDFeHttpHeaders HeaderResp;
    std::string URL;
    std::string Method;
    std::string MimeType;
    std::string SoapAction;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;
    // What went wrong with the last exchange, by the transport's kinds (Nenhuma: none, or the back-end failed
    // before the exchange began).
    TFalhaHttp Falha = TFalhaHttp::Nenhuma;
    // Set by the watchdog on the back-end it runs a send with: the watchdog's deadline is the only time limit,
    // and an Abortar, even one that comes before the request began, ends it for good.
    bool SobVigia = false;

protected:
    TDFeSSL& FpDFeSSL;
};

// The stage of a failed exchange: the client certificate refused by the transport counts as the certificate's;
// the server's certificate and the handshake, as the secure link's, as does a back-end that failed before the
// exchange began (its protocol choice); everything else (no name, no connection, no answer in time, the connection
// cut, a status other than 200-202) as the authority's.
TEtapaFalhaDFe EtapaDaFalha(TFalhaHttp Falha, int HTTPResultCode);
