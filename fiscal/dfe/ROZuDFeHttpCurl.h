#pragma once

#include <string>

#include "fiscal/dfe/ROZuDFeSSLHttp.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "platform/http/HttpCurl.h"

// The ground every HTTP back-end of the facade shares: one request object of the transport layer, filled for
// each request from the back-end (URL, method, body, extra headers) and from the facade (proxy, time-out, extra
// certificate authorities, and the loaded certificate as client certificate when UseCertificateHTTP is on).
// The server is always verified (chain, host name, dates) with TLS 1.2 or later. Each kind adds its user agent,
// its header lines, its TLS choice, its error codes and its failure; the facade judges the status.
// The certificate is loaded by the facade before a request; the back-end presents what is loaded.
class TDFeHttpCurl : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpCurl(TDFeSSL& ADFeSSL);

    // Empties the reply and prepares the request object for the request now set.
    void LimparResposta() override;
    // Runs the request; afterwards, also after a failure, HTTPResultCode and InternalErrorCode hold its codes
    // and DataResp what arrived. A failed exchange raises the kind's failure (LevantarFalha).
    void Execute() override;
    // Cuts a running Execute; safe from any thread.
    void Abortar() override;

protected:
    // The kind's part of the request object: user agent, header lines, TLS versions. May raise (a protocol
    // choice the kind refuses).
    virtual void PrepararRequisicao(THttpCurl& Requisicao) = 0;
    // The kind's error code for a failed exchange.
    virtual int CodigoDaFalha(const THttpCurl& Requisicao) const = 0;
    [[noreturn]] virtual void LevantarFalha(const THttpCurl& Requisicao) = 0;

    // The TLS versions the facade's SSLType asks for: TLS 1.2, TLS 1.3, else the default of 1.2 or later. False for
    // the protocols broken long ago (SSL 2 and 3, TLS 1.0 and 1.1), which are never offered; Versoes is then
    // left as it was.
    static bool VersoesTlsDoSSLType(TSSLType Valor, TVersoesTls& Versoes);
    // The SOAP action in double quotes.
    static std::string AcaoEntreAspas(const std::string& Acao, bool DobrarAspas);

    // What the last failed exchange reported, naming the cause; empty after a success.
    std::string FTextoFalha;

private:
    THttpCurl FRequisicao;
};
