/*
 * Makes the curl exchange look like WinHTTP or WinINet to the caller. A transport failure is first
 * turned into a library code by CodigoWinInet, and GetWinInetError then turns that code and the
 * transport's cause into the text that is raised. One class serves both libraries, and a flag
 * taken at construction decides the user agent and whether SSLType is enforced.
 */
#include "fiscal/dfe/ROZuDFeHttpWinHttp.h"

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The libraries' error codes and their texts.
struct TErroWinInet {
    int Codigo;
    const char* Texto;
};
constexpr TErroWinInet ErrosWinInet[] = {
    {12002, "TimeOut de Requisição"},
    {12004, "Ocorreu um erro interno"},
    {12007, "O nome do servidor não pode ser resolvido"},
    {12017, "A operação foi cancelada"},
    {12029, "Conexão com o Servidor falhou"},
    {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
    {12031, "A conexão com o servidor foi redefinida"},
    {12037, "A data do certificado do servidor é inválida ou expirou"},
    {12038, "O nome no certificado do servidor não confere com o nome do servidor"},
    {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
    {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
    {12157, "Erro relacionado ao Canal Seguro"},
    {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
    {12185,
     "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado de "
     "cliente pode ter sido importado para o computador sem a chave privada"},
    {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
};

// The code the libraries give for each kind of failure.
struct TCodigoFalha {
    TFalhaHttp Falha;
    int Codigo;
};
// Each code used here has its text in ErrosWinInet. A failure without a row gets code 0 from
// CodigoWinInet, and the message then holds the cause alone.
constexpr TCodigoFalha CodigosFalha[] = {
    {TFalhaHttp::Abortada, 12017},
    {TFalhaHttp::TempoEsgotado, 12002},
    {TFalhaHttp::NomeNaoResolvido, 12007},
    {TFalhaHttp::ConexaoFalhou, 12029},
    {TFalhaHttp::ConexaoEncerrada, 12030},
    {TFalhaHttp::CadeiaNaoConfiavel, 12045},
    {TFalhaHttp::NomeCertificadoInvalido, 12038},
    {TFalhaHttp::DataCertificadoInvalida, 12037},
    {TFalhaHttp::CertificadoServidorInvalido, 12175},
    {TFalhaHttp::CertificadoCliente, 12186},
    {TFalhaHttp::CanalSeguro, 12157},
    {TFalhaHttp::Outra, 12004},
};

constexpr int ErroCanalSeguro = 12157;

}  // namespace

// Code 12029 with the cause "refused" gives "Erro: 12029 - Conexão com o Servidor falhou
// (refused)". An unlisted code shows its number and the bare cause, code 0 shows no number, and
// code 0 without a cause gives an empty string. Line breaks in the cause become spaces to keep the
// message on one line.
std::string GetWinInetError(int ErrorCode, const std::string& Causa) {
    std::string texto;
    for (const auto& e : ErrosWinInet)
        if (e.Codigo == ErrorCode) texto = e.Texto;
    const std::string causa = Trim(StringReplace(StringReplace(Causa, "\r", " "), "\n", " "));
    if (!causa.empty()) texto += texto.empty() ? causa : " (" + causa + ")";
    if (ErrorCode != 0) texto = std::to_string(ErrorCode) + " - " + texto;
    return texto.empty() ? "" : "Erro: " + texto;
}

int CodigoWinInet(const THttpCurl& Requisicao) {
    for (const auto& c : CodigosFalha)
        if (c.Falha == Requisicao.Falha) return c.Codigo;
    return 0;
}

// The choice is fixed here, so a later change of SSLHttpLib in the facade does not alter this
// object.
TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ADFeSSL)
    : TDFeHttpCurl(ADFeSSL), FWinINet(ADFeSSL.SSLHttpLib() == httpWinINet) {}

std::string TDFeHttpWinHttp::GetLastErrorDesc() { return GetWinInetError(InternalErrorCode, FTextoFalha); }

void TDFeHttpWinHttp::PrepararRequisicao(THttpCurl& Requisicao) {
    Requisicao.UserAgent = FWinINet ? "WinINet ROZu/1.0" : "WinHTTP ROZu/1.0";
    const bool https = StartsText("https://", URL);
    // For plain HTTP and for WinINet the test stops before VersoesTlsDoSSLType, so the request
    // keeps the default of TLS 1.2 or later.
    if (https && !FWinINet && !VersoesTlsDoSSLType(FpDFeSSL.SSLType, Requisicao.VersoesTls)) {
        // The setting is named so it can be mended.
        InternalErrorCode = ErroCanalSeguro;
        // Both fields are filled by hand because no exchange has run, and GetLastErrorDesc on the
        // next line reads them.
        FTextoFalha = NomeSSLType(FpDFeSSL.SSLType) + " não é aceito: só TLS 1.2 ou posterior";
        throw EROZuWinReqResp("Falha ajustando SSL. " + GetLastErrorDesc());
    }

    // The charset goes once: a MIME type that names one already is sent as it is.
    const std::string charsets = "utf-8";
    TDFeHttpHeaders cabecalhos;
    for (const std::string& linha : HeaderReq.Linhas()) cabecalhos.Add(linha);
    // "text/xml" is sent as "text/xml; charset=utf-8"; an empty MIME type adds no Content-Type
    // line.
    if (!MimeType.empty())
        cabecalhos.AddHeader("Content-Type",
                             ContainsText(MimeType, "charset=") ? MimeType : MimeType + "; charset=" + charsets);
    cabecalhos.AddHeader("Accept-Charset", charsets);
    // Unlike the other kinds, this one doubles quotes inside the action.
    if (!SoapAction.empty()) cabecalhos.AddHeader("SOAPAction", AcaoEntreAspas(SoapAction, true));
    Requisicao.Cabecalhos = cabecalhos.Linhas();
}

int TDFeHttpWinHttp::CodigoDaFalha(const THttpCurl& Requisicao) const { return CodigoWinInet(Requisicao); }

void TDFeHttpWinHttp::LevantarFalha(const THttpCurl& Requisicao) {
    // An abort is told apart first, as its message carries neither a step nor a code.
    if (Requisicao.Falha == TFalhaHttp::Abortada) throw EROZuWinReqResp("Conexão foi abortada");
    // The prefix tells how far the exchange got: a request already started failed while receiving,
    // any other while sending.
    const char* passo = Requisicao.RequisicaoIniciada ? "Falha ao Receber Resposta. " : "Falha Enviando a Requisição. ";
    throw EROZuWinReqResp(passo + GetLastErrorDesc());
}
