/*
 * Checks how the OpenSSL kind reports a failed exchange and when it presents a client certificate.
 * The first test provokes one certificate failure and compares its report with that of the
 * SOAP-client kind, first through Enviar and then through Execute on the HTTP object itself. The
 * second test turns the certificate switch off and tries two authorities, one that accepts clients
 * without a certificate and one that does not.
 */
#include "fiscal/dfe/ROZuDFeHttpOpenSSL.h"

#include <gtest/gtest.h>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeHttpWinHttp.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_http_open_ssl_test {

// The OpenSSL kind reports the transport's error number and cause, and raises the "Erro Interno" text itself;
// the SOAP-client kind reports the WinINet codes.
TEST(TDFeHttpOpenSSL, FailedExchangesNameTheirCause) {
    TFakeAuthority autoridade({"server-untrusted.pem", true, 60});
    // The same refusal seen twice: httpOpenSSL gives the bare cause with code 60, while httpIndy
    // gives 12045 and puts that cause in parentheses after the translated text.
    struct {
        TSSLHttpLib tipo;
        int codigo;
        const char* causa;
    } casos[] = {
        {httpOpenSSL, 60, "SSL certificate problem: unable to get local issuer certificate"},
        {httpIndy, 12045,
         "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança (SSL certificate problem: unable "
         "to get local issuer certificate)"},
    };
    for (const auto& c : casos) {
        TDFeSSL ssl;
        PrepararFacade(ssl, c.tipo);
        const std::string url = autoridade.Url("/ws");
        EXPECT_EQ(
            MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", url, "acao"); }),
            "Erro Interno: " + std::to_string(c.codigo) + "\r\nErro HTTP: 0\r\nURL: " + url + "\r\n" + c.causa + "\r\n")
            << c.tipo;
        EXPECT_EQ(ssl.InternalErrorCode(), c.codigo);
        EXPECT_EQ(ssl.SSLHttpClass().LastErrorDesc(), c.causa);
    }

    // The transport's own failure text, kept for the caller.
    TDFeSSL ssl;
    PrepararFacade(ssl, httpOpenSSL);
    const std::string url = autoridade.Url("/ws");
    // Execute is called without Enviar here, so URL and Method have to be filled in first. The
    // text then ends right after the cause, whereas the one coming out of Enviar has a further
    // line break.
    ssl.SSLHttpClass().URL = url;
    ssl.SSLHttpClass().Method = "GET";
    EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.SSLHttpClass().Execute(); }),
              "Erro Interno: 60\r\nErro HTTP: 0\r\nURL: " + url +
                  "\r\nSSL certificate problem: unable to get local issuer certificate");
    // LastErrorMsg must equal the text just thrown. The cast to a reference throws if the facade
    // holds another class, so the kind chosen above matters.
    EXPECT_EQ(dynamic_cast<TDFeHttpOpenSSL&>(ssl.SSLHttpClass()).LastErrorMsg,
              "Erro Interno: 60\r\nErro HTTP: 0\r\nURL: " + url +
                  "\r\nSSL certificate problem: unable to get local issuer certificate");
}

// Without UseCertificateHTTP no certificate is loaded or presented; a server that demands one refuses.
TEST(TDFeHttpOpenSSL, WithoutTheCertificateSwitchNoClientCertificateIsPresented) {
    TFakeAuthority aberta({"server.pem", false, 60});
    aberta.DefinirRegras(nlohmann::json::array({{{"body", "<ok/>"}}}));
    TDFeSSL ssl;
    ssl.SetSSLHttpLib(httpOpenSSL);
    // Still needed with the switch off: the client certificate is optional here, but the server's
    // own certificate has to chain to a known authority.
    ssl.ArquivosCA = {CertificadoTeste("ca.pem")};
    ssl.UseCertificateHTTP = false;
    EXPECT_EQ(ssl.Enviar("<env/>", aberta.Url("/"), "acao"), "<ok/>");
    EXPECT_EQ(aberta.Requisicoes().at(0).SujeitoCliente, "");
    // Looked at after the send, to show that sending did not load a certificate on its own.
    EXPECT_FALSE(ssl.CertificadoLido());

    TFakeAuthority exigente;
    // Only the fact of a failure is checked, not its wording. The empty request list shows that
    // the connection was refused before a request was recorded.
    EXPECT_NE(MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", exigente.Url("/"), "acao"); }), "(sem exceção)");
    EXPECT_EQ(exigente.Requisicoes().size(), 0u);
}

}  // namespace rozu_dfe_http_open_ssl_test
