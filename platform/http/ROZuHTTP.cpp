/*
 * Runs each request as one blocking exchange on a fresh THttpCurl and turns its result into either
 * a stored reply or an exception. HTTPGet and HTTPPost both end in HTTPMethod, which fills the
 * transport from the properties and from HTTPSend, then writes the reply back into that same
 * HTTPSend. The helpers build the exception messages, keeping user, password and query out of the
 * address shown.
 */
#include "platform/http/ROZuHTTP.h"

#include <algorithm>

#include "platform/http/HttpCurl.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t TamanhoMaximoResumo = 2000;

struct TCausaFalha {
    TFalhaHttp Falha;
    const char* Texto;
};

constexpr TCausaFalha Causas[] = {
    {TFalhaHttp::Abortada, "conexão abortada"},
    {TFalhaHttp::TempoEsgotado, "tempo de espera esgotado"},
    {TFalhaHttp::NomeNaoResolvido, "servidor não encontrado"},
    {TFalhaHttp::ConexaoFalhou, "não foi possível conectar ao servidor"},
    {TFalhaHttp::ConexaoEncerrada, "o servidor encerrou a conexão"},
    {TFalhaHttp::CadeiaNaoConfiavel, "o certificado do servidor não é de uma autoridade confiável"},
    {TFalhaHttp::NomeCertificadoInvalido, "o certificado do servidor é de outro endereço"},
    {TFalhaHttp::DataCertificadoInvalida, "o certificado do servidor está vencido ou ainda não é válido"},
    {TFalhaHttp::CertificadoServidorInvalido, "o certificado do servidor é inválido"},
    {TFalhaHttp::CertificadoCliente, "o certificado cliente ou as autoridades não puderam ser usados"},
    {TFalhaHttp::CanalSeguro, "falha ao estabelecer o canal seguro (TLS)"},
};

// Kinds without a row in Causas, such as Outra, get the general text.
std::string Causa(TFalhaHttp Falha) {
    for (const TCausaFalha& c : Causas)
        if (c.Falha == Falha) return c.Texto;
    return "falha de comunicação";
}

// The address as messages may show it: scheme, host, port and path, without user, query or fragment.
std::string EnderecoVisivel(const std::string& Url) {
    std::string visivel = Url.substr(0, Url.find_first_of("?#"));
    const size_t inicio = visivel.find("://");
    const size_t autoridade = inicio == std::string::npos ? 0 : inicio + 3;
    const size_t fimAutoridade = std::min(visivel.find('/', autoridade), visivel.size());
    // The search runs backwards from the end of the authority: an @ in the path is left alone, and
    // a password that itself holds an @ is still removed whole.
    const size_t arroba = visivel.rfind('@', fimAutoridade);
    if (arroba != std::string::npos && arroba >= autoridade) visivel.erase(autoridade, arroba + 1 - autoridade);
    return visivel;
}

// The library's text of a failure, with the query cut out should it ever quote the address.
std::string SemConsulta(std::string Texto, const std::string& Url) {
    const size_t interrogacao = Url.find('?');
    // The second test skips an address ending in "?", so the text to replace is never empty.
    if (interrogacao != std::string::npos && interrogacao + 1 < Url.size())
        Texto = StringReplace(Texto, Url.substr(interrogacao + 1), "");
    return Texto;
}

}  // namespace

std::string TROZuHTTP::TextoDaResposta(const std::string& Corpo, const std::string& TipoConteudo) {
    return ContainsText(TipoConteudo, "utf-8") && Utf8Valido(Corpo) ? Corpo : AnsiParaUtf8(Corpo);
}

void THTTPSend::Clear() {
    Headers.clear();
    Document.clear();
    ResultCode = 0;
    ResultHeaders.clear();
}

void TROZuHTTP::HTTPGet(const std::string& AURL) {
    // Headers set before the call are dropped too; a GET that needs its own headers must go
    // through HTTPMethod.
    HTTPSend.Clear();
    HTTPMethod("GET", AURL);
}

// Nothing is cleared here, and after an exchange Document holds the reply, so it must be filled
// again before the next POST.
void TROZuHTTP::HTTPPost(const std::string& AURL) { HTTPMethod("POST", AURL); }

void TROZuHTTP::HTTPMethod(const std::string& Method, const std::string& AURL) {
    RespHTTP.Clear();
    std::string url = AURL;
    // The hook edits a local copy; the changed address is the one requested and the one named in
    // error messages.
    if (OnAntesDaRequisicao) OnAntesDaRequisicao(url);

    THttpCurl requisicao;
    requisicao.Url = url;
    requisicao.Metodo = UpperCase(Method);
    requisicao.Corpo = HTTPSend.Document;
    requisicao.Cabecalhos = HTTPSend.Headers;
    // A negative TimeOut becomes 0, which the transport takes as no limit.
    requisicao.TimeOutMs = std::max(0, TimeOut);
    requisicao.Proxy = THttpCurl::ProxyHostAndPort(ProxyHost, ProxyPort);
    requisicao.SemProxy = true;
    requisicao.ProxyUsuario = Trim(ProxyUser);
    requisicao.ProxySenha = ProxyPass;
    requisicao.ArquivosCA = ArquivosCA;
    const bool respondeu = requisicao.Executar();

    // Stored before any throw, so a caller that catches the exception can still read what arrived;
    // GetHeaderValue below also reads these headers.
    HTTPSend.ResultCode = requisicao.Status;
    HTTPSend.ResultHeaders = requisicao.CabecalhosResposta;
    HTTPSend.Document = requisicao.Resposta;
    const std::string endereco = EnderecoVisivel(url);
    // The exception carries status 0 here, even when ResultCode holds the status of a reply that
    // was cut short.
    if (!respondeu)
        throw EROZuHTTPException("Falha na comunicação com " + endereco + ": " + Causa(requisicao.Falha) + " (" +
                                     SemConsulta(requisicao.TextoErro, url) + ")",
                                 0, "");
    const std::string texto = TextoDaResposta(requisicao.Resposta, GetHeaderValue("Content-Type"));
    RespHTTP.SetText(texto);
    // Any status but 200 raises, other successes such as 204 included; RespHTTP is already filled
    // by then.
    if (requisicao.Status != 200) {
        // A whole error page would not fit a message box; the exception keeps the whole text.
        std::string resumo = Trim(texto);
        if (Utf8Length(resumo) > TamanhoMaximoResumo) resumo = Utf8Prefixo(resumo, TamanhoMaximoResumo) + "...";
        throw EROZuHTTPException("Erro HTTP " + std::to_string(requisicao.Status) + " em " + endereco +
                                     (resumo.empty() ? "" : ":\r\n" + resumo),
                                 requisicao.Status, texto);
    }
}

std::string TROZuHTTP::GetHeaderValue(const std::string& Nome) const {
    for (const std::string& linha : HTTPSend.ResultHeaders) {
        const size_t doisPontos = linha.find(':');
        if (doisPontos != std::string::npos && SameText(Trim(linha.substr(0, doisPontos)), Nome))
            return Trim(linha.substr(doisPontos + 1));
    }
    return "";
}
