#pragma once

#include <string>

#include "fiscal/dfe/ROZuDFeHttpCurl.h"

// The back-end of the kind httpOpenSSL: user agent "Synapse OpenSSL ROZu/1.0", "Content-Type" the MIME type as
// given, the quoted "SOAPAction", the back-end's header lines, and a Host header without port. SSLType picks
// TLS 1.2 or 1.3 only (LT_all: either); an older protocol raises "<library version>, não suporta <value name>"
// before anything is sent. InternalErrorCode is the transport's error number; a failed exchange raises
// VIVOvOVaRuruvizir "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: %s" + CR LF + the cause (kept in LastErrorMsg).
class TDFeHttpOpenSSL : public TDFeHttpCurl {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL& ADFeSSL);

    std::string ClassName() const override { return "TDFeHttpOpenSSL"; }
    void LimparResposta() override;
    // The failed exchange's cause, or LastErrorMsg when there is none.
    std::string GetLastErrorDesc() override;

    std::string LastErrorMsg;

protected:
    void PrepararRequisicao(THttpCurl& Requisicao) override;
    int CodigoDaFalha(const THttpCurl& Requisicao) const override;
    [[noreturn]] void LevantarFalha(const THttpCurl& Requisicao) override;
};

// The back-end of the kind httpIndy (the SOAP client): "Content-Type" the MIME type as given and the quoted
// "SOAPAction", no user agent. It reports the real HTTP status and the WinINet error codes and texts, like the
// library it stands for.
class TDFeHttpIndy : public TDFeHttpCurl {
public:
    using TDFeHttpCurl::TDFeHttpCurl;

    std::string ClassName() const override { return "TDFeHttpIndy"; }
    std::string GetLastErrorDesc() override;

protected:
    void PrepararRequisicao(THttpCurl& Requisicao) override;
    int CodigoDaFalha(const THttpCurl& Requisicao) const override;
    [[noreturn]] void LevantarFalha(const THttpCurl& Requisicao) override;
};
