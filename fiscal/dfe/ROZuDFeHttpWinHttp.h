#pragma once

#include <string>

#include "fiscal/dfe/ROZuDFeHttpCurl.h"
#include "platform/rtl/Excecoes.h"

// The failure of one step of a WinHTTP / WinINet kind request ("Falha Enviando a Requisição. Erro: ...").
class EROZuWinReqResp : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// The text of a WinHTTP / WinINet error code: "Erro: <code> - <text>", the text followed by the cause the
// transport reported, in parentheses, when one is given; an unknown code gives "Erro: <code> - "; code 0
// without a cause gives an empty text.
std::string GetWinInetError(int ErrorCode, const std::string& Causa = "");

// The back-end of the kinds httpWinHttp and httpWinINet (chosen by the facade's SSLHttpLib at creation): user
// agent "WinHTTP ROZu/1.0" or "WinINet ROZu/1.0"; the request carries the back-end's header lines, then
// "Content-Type" (the MIME type, with "; charset=utf-8" unless it names a charset already), "Accept-Charset:
// utf-8" and the quoted "SOAPAction", each replacing a line of the same name. Error codes are the libraries'
// (12002 time-out, 12045 untrusted root, ...). The WinHTTP kind follows SSLType (TLS 1.2 or 1.3 only; LT_all
// any of them); older protocols are refused with "Falha ajustando SSL. ...". WinINet takes no protocol choice.
class TDFeHttpWinHttp : public TDFeHttpCurl {
public:
    explicit TDFeHttpWinHttp(TDFeSSL& ADFeSSL);

    std::string ClassName() const override { return "TDFeHttpWinHttp"; }
    std::string GetLastErrorDesc() override;
    bool WinINet() const { return FWinINet; }

protected:
    void PrepararRequisicao(THttpCurl& Requisicao) override;
    int CodigoDaFalha(const THttpCurl& Requisicao) const override;
    [[noreturn]] void LevantarFalha(const THttpCurl& Requisicao) override;

private:
    bool FWinINet;
};

// The WinINet error code of a failed exchange, shared with the SOAP-client kind (which runs over WinINet).
int CodigoWinInet(const THttpCurl& Requisicao);
