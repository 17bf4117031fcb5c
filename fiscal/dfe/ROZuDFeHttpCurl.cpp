/*
 * Carries a request from the facade's settings to the transport object and brings the reply back.
 * LimparResposta must run before Execute: it refills the one reused request object and then lets
 * the derived kind adjust it in PrepararRequisicao. Execute runs it, copies the results and, on
 * failure, leaves the error code and the raising to the derived kind.
 */
#include "fiscal/dfe/ROZuDFeHttpCurl.h"

#include <algorithm>

#include "fiscal/dfe/ROZuDFeOpenSSL.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/TextUtil.h"

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& ADFeSSL) : TDFeSSLHttpClass(ADFeSSL) {}

bool TDFeHttpCurl::VersoesTlsDoSSLType(TSSLType Valor, TVersoesTls& Versoes) {
    switch (Valor) {
        case LT_TLSv1_2:
            Versoes = TVersoesTls::SoTls12;
            return true;
        case LT_TLSv1_3:
            Versoes = TVersoesTls::SoTls13;
            return true;
        case LT_SSLv2:
        case LT_SSLv3:
        case LT_TLSv1:
        case LT_TLSv1_1:
            return false;
        // Versoes is not written here, so the Tls12OuSuperior that LimparResposta set beforehand
        // stays in force.
        default:
            return true;
    }
}

std::string TDFeHttpCurl::AcaoEntreAspas(const std::string& Acao, bool DobrarAspas) {
    // With DobrarAspas an inner quote is doubled, so a"b becomes "a""b".
    return "\"" + (DobrarAspas ? StringReplace(Acao, "\"", "\"\"") : Acao) + "\"";
}

void TDFeHttpCurl::LimparResposta() {
    TDFeSSLHttpClass::LimparResposta();
    HeaderResp.Clear();
    FTextoFalha.clear();

    THttpCurl& r = FRequisicao;
    // An abort given to the facade's own back-end ends the request it was aimed at; the next one runs. Under
    // the watchdog the back-end serves one request only, and an abort stays.
    if (!SobVigia) r.Rearmar();
    r.Url = URL;
    r.Metodo = Method.empty() ? "GET" : UpperCase(Method);
    r.Corpo = DataReq;
    r.Cabecalhos = HeaderReq.Linhas();
    r.UserAgent.clear();
    r.HostSemPorta = false;
    r.VersoesTls = TVersoesTls::Tls12OuSuperior;
    r.Proxy = THttpCurl::ProxyHostAndPort(FpDFeSSL.ProxyHost, FpDFeSSL.ProxyPort);
    r.ProxyUsuario = Trim(FpDFeSSL.ProxyUser);
    r.ProxySenha = FpDFeSSL.ProxyPass;
    // Under the watchdog the transport gets 0 whatever the setting says; otherwise a negative
    // time-out counts as 0.
    r.TimeOutMs = SobVigia ? 0 : std::max(0, FpDFeSSL.TimeOut);
    r.ArquivosCA = FpDFeSSL.ArquivosCA;

    // The request object is reused, so a certificate from an earlier request is removed before
    // deciding whether this one presents any.
    r.DefinirCertificadoCliente(nullptr, nullptr);
    if (FpDFeSSL.UseCertificateHTTP && FpDFeSSL.CertificadoLido())
        if (auto* openssl = dynamic_cast<TDFeOpenSSL*>(&FpDFeSSL.SSLCryptClass()))
            r.DefinirCertificadoCliente(openssl->Certificado(), openssl->ChavePrivada());

    // This comes last so that the derived kind can override the defaults set above.
    PrepararRequisicao(r);
}

void TDFeHttpCurl::Execute() {
    TDFeSSLHttpClass::Execute();
    const bool ok = FRequisicao.Executar();
    HTTPResultCode = FRequisicao.Status;
    DataResp = FRequisicao.Resposta;
    if (!ok) {
        Falha = FRequisicao.Falha;
        // The code and the cause must be set before LevantarFalha, whose message is built from
        // them.
        InternalErrorCode = CodigoDaFalha(FRequisicao);
        FTextoFalha = FRequisicao.TextoErro;
        LevantarFalha(FRequisicao);
    }
    for (const std::string& linha : FRequisicao.CabecalhosResposta) HeaderResp.Add(linha);
}

void TDFeHttpCurl::Abortar() { FRequisicao.Abortar(); }
