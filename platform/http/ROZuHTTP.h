#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"

// A failed exchange of TROZuHTTP. The message names the address without its query (which may carry keys and
// passwords) and either the cause or the final status with the reply's text.
class EROZuHTTPException : public EROZuException {
public:
    EROZuHTTPException(const std::string& Msg, int AStatus, const std::string& AResposta)
        : EROZuException(Msg), Status(AStatus), Resposta(AResposta) {}
    int Status;            // the final reply's status; 0 when no reply came
    std::string Resposta;  // the final reply's text
};

// The request object: what the next request sends and, after it, the reply as received.
struct THTTPSend {
    std::vector<std::string> Headers;        // "Name: value" lines sent with the request
    std::string Document;                    // the body a POST sends; after a request, the reply's raw body
    int ResultCode = 0;                      // the final reply's status
    std::vector<std::string> ResultHeaders;  // the final reply's status line and header lines
    void Clear();                            // empties all of the above
};

// The HTTP client the zip-code and localities lookups derive from, over the platform's transport (THttpCurl):
// servers are verified as every HTTPS exchange of the system is, against the system's authorities and the files
// of ArquivosCA. Redirects are followed (never from HTTPS to HTTP); a final status other than 200 raises
// EROZuHTTPException, as does a failed exchange. Requests block the calling thread.
class TROZuHTTP {
public:
    TROZuHTTP() = default;
    virtual ~TROZuHTTP() = default;
    TROZuHTTP(const TROZuHTTP&) = delete;
    TROZuHTTP& operator=(const TROZuHTTP&) = delete;

    // An empty ProxyHost means no proxy, whatever the environment says.
    std::string ProxyHost;
    std::string ProxyPort = "8080";
    std::string ProxyUser, ProxyPass;
    int TimeOut = 90000;                  // ms: THttpCurl::TimeOutMs (stall and connection; ten of them cap the
                                          // exchange); 0 or less: none
    std::vector<std::string> ArquivosCA;  // extra trusted authorities: PEM files or hashed folders
    bool ParseText = false;               // kept for the clients that set it; the requests do not depend on it
    // Called before each request with its address, which it may change.
    std::function<void(std::string& AURL)> OnAntesDaRequisicao;

    THTTPSend HTTPSend;
    // The reply's text: UTF-8 when its Content-Type names utf-8 and the bytes are valid UTF-8, else read from the
    // 8-bit code page. Emptied when a request starts; after a failure it holds the text of the reply, if one came.
    TStringList RespHTTP;

    // Clears the request object, then GET.
    void HTTPGet(const std::string& AURL);
    // POST of the request object's document, with its headers.
    void HTTPPost(const std::string& AURL);
    // Any method, with the request object's current headers (and its document, for all but GET).
    void HTTPMethod(const std::string& Method, const std::string& AURL);
    // The text of a reply body by RespHTTP's rule, for callers that unpack the body first.
    static std::string TextoDaResposta(const std::string& Corpo, const std::string& TipoConteudo);
    // The value of a header of the last reply, the name compared without case; "" when absent.
    std::string GetHeaderValue(const std::string& Nome) const;
};
