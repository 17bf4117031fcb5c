/*
 * Gives the OpenSSL and Indy kinds their own headers, error codes and exceptions on top of the
 * shared curl exchange. Both build their SOAP header lines with the same helper while the request
 * is prepared. After a failed exchange the first reports the transport's own error number, the
 * second a WinINet code and text from the functions it shares with the WinHTTP kind.
 */
#include "fiscal/dfe/ROZuDFeHttpOpenSSL.h"

#include <openssl/crypto.h>

#include "fiscal/dfe/ROZuDFeHttpWinHttp.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"

namespace {

// The header lines of both kinds: the back-end's, then the MIME type and the quoted action, each replacing a
// line of the same name.
std::vector<std::string> CabecalhosSoap(const TDFeHttpHeaders& Extras, const std::string& MimeType,
                                        const std::string& AcaoEntreAspas) {
    TDFeHttpHeaders cabecalhos;
    for (const std::string& linha : Extras.Linhas()) cabecalhos.Add(linha);
    if (!MimeType.empty()) cabecalhos.AddHeader("Content-Type", MimeType);
    if (!AcaoEntreAspas.empty()) cabecalhos.AddHeader("SOAPAction", AcaoEntreAspas);
    return cabecalhos.Linhas();
}

}  // namespace

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ADFeSSL) : TDFeHttpCurl(ADFeSSL) {}

void TDFeHttpOpenSSL::LimparResposta() {
    // The base call runs PrepararRequisicao, which may refuse the protocol and set a new message,
    // so the old one goes first.
    LastErrorMsg.clear();
    TDFeHttpCurl::LimparResposta();
}

std::string TDFeHttpOpenSSL::GetLastErrorDesc() { return FTextoFalha.empty() ? LastErrorMsg : FTextoFalha; }

void TDFeHttpOpenSSL::PrepararRequisicao(THttpCurl& Requisicao) {
    // On success this call has also narrowed the request's TLS versions where SSLType names one.
    if (!VersoesTlsDoSSLType(FpDFeSSL.SSLType, Requisicao.VersoesTls)) {
        // The library is built without the protocols broken long ago, and nothing older than TLS 1.2 is used.
        LastErrorMsg = std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta " + NomeSSLType(FpDFeSSL.SSLType);
        throw VIVOvOVaRuruvizir(LastErrorMsg);
    }
    Requisicao.UserAgent = "Synapse OpenSSL ROZu/1.0";
    Requisicao.HostSemPorta = true;
    Requisicao.Cabecalhos =
        CabecalhosSoap(HeaderReq, MimeType, SoapAction.empty() ? "" : AcaoEntreAspas(SoapAction, false));
}

int TDFeHttpOpenSSL::CodigoDaFalha(const THttpCurl& Requisicao) const { return Requisicao.CodigoErro; }

void TDFeHttpOpenSSL::LevantarFalha(const THttpCurl&) {
    // The right side is complete before LastErrorMsg is overwritten, so GetLastErrorDesc can still
    // fall back on its earlier value. Codes 7 and 0 give "Erro Interno: 7" and "Erro HTTP: 0" on
    // the first two lines.
    LastErrorMsg = "Erro Interno: " + std::to_string(InternalErrorCode) +
                   "\r\nErro HTTP: " + std::to_string(HTTPResultCode) + "\r\nURL: " + URL + "\r\n" + GetLastErrorDesc();
    throw VIVOvOVaRuruvizir(LastErrorMsg);
}

std::string TDFeHttpIndy::GetLastErrorDesc() { return GetWinInetError(InternalErrorCode, FTextoFalha); }

// SSLType is not consulted for this kind; the request keeps the TLS 1.2 or later set by
// LimparResposta.
void TDFeHttpIndy::PrepararRequisicao(THttpCurl& Requisicao) {
    Requisicao.Cabecalhos =
        CabecalhosSoap(HeaderReq, MimeType, SoapAction.empty() ? "" : AcaoEntreAspas(SoapAction, false));
}

int TDFeHttpIndy::CodigoDaFalha(const THttpCurl& Requisicao) const { return CodigoWinInet(Requisicao); }

void TDFeHttpIndy::LevantarFalha(const THttpCurl&) { throw EROZuWinReqResp(GetLastErrorDesc()); }
