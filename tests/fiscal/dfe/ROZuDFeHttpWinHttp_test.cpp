/*
 * Covers the error texts, server verification and protocol choice of the WinHTTP kind, with some
 * rows for the other kinds. GetWinInetError is tested alone first, because the later tables expect
 * its output inside the longer text that Enviar throws. In those tables an empty text means that
 * the send must succeed, and the authority's request count confirms whether anything reached it.
 */
#include "fiscal/dfe/ROZuDFeHttpWinHttp.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_http_win_http_test {

// The result is "Erro: code - text", with a non-empty cause in parentheses. A code without a text
// of its own, such as 99999, takes the cause bare after the dash, and code 0 with no cause gives
// an empty string. The cause is cleaned first: " linha\r\nquebrada " loses its outer blanks, and
// CR and LF each become a space, hence the two spaces in "linha  quebrada".
TEST(GetWinInetError, CodeTextAndCause) {
    struct {
        int codigo;
        const char* causa;
        const char* texto;
    } casos[] = {
        {12002, "", "Erro: 12002 - TimeOut de Requisição"},
        {12045, "SSL certificate problem: unable to get local issuer certificate",
         "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança (SSL certificate problem: unable "
         "to get local issuer certificate)"},
        {12157, " linha\r\nquebrada ", "Erro: 12157 - Erro relacionado ao Canal Seguro (linha  quebrada)"},
        {99999, "", "Erro: 99999 - "},
        {99999, "causa", "Erro: 99999 - causa"},
        {0, "", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(GetWinInetError(c.codigo, c.causa), c.texto) << c.codigo;
}

// The server is always verified; a failure names the cause, and the authority never sees the request.
TEST(TDFeHttpWinHttp, TrustTable) {
    struct {
        const char* servidor;
        // True adds other-ca.pem to the facade's CA files. The two server-untrusted.pem rows
        // differ only in this, which shows that trust comes from the list and that the same server
        // passes once its issuer is there.
        bool outraAC;
        int codigo;
        const char* mensagem;  // after "URL: <url>\r\n"; empty: the send succeeds
    } casos[] = {
        {"server-untrusted.pem", false, 12045,
         "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança (SSL certificate problem: unable "
         "to get local issuer certificate)\r\n"},
        {"server-untrusted.pem", true, 0, ""},
        {"server-wronghost.pem", false, 12038,
         "Erro: 12038 - O nome no certificado do servidor não confere com o nome do servidor (SSL: no alternative "
         "certificate subject name matches target host name 'localhost')\r\n"},
        {"server-expired.pem", false, 12037,
         "Erro: 12037 - A data do certificado do servidor é inválida ou expirou (SSL certificate problem: "
         "certificate has expired)\r\n"},
        {"server.pem", false, 0, ""},
    };
    for (const auto& c : casos) {
        TFakeAuthority autoridade({c.servidor, true, 60});
        autoridade.DefinirRegras(nlohmann::json::array({{{"body", "<ok/>"}}}));
        TDFeSSL ssl;
        PrepararFacade(ssl, httpWinHttp);
        // Appended rather than assigned, so whatever PrepararFacade put in the list stays.
        if (c.outraAC) ssl.ArquivosCA.push_back(CertificadoTeste("other-ca.pem"));
        const std::string url = autoridade.Url("/ws");
        const std::string mensagem = MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", url, "acao"); });
        const int codigo = c.codigo;
        // An empty literal starts with its terminator, so this picks the failure branch just for
        // rows that have a text.
        if (*c.mensagem) {
            EXPECT_EQ(mensagem, "Erro Interno: " + std::to_string(codigo) + "\r\nErro HTTP: 0\r\nURL: " + url + "\r\n" +
                                    c.mensagem)
                << c.servidor;
            // Verification comes before the request is sent, so a refused server must have
            // recorded nothing. Each row has its own authority, which is why plain counts of 0 and
            // 1 are enough.
            EXPECT_EQ(autoridade.Requisicoes().size(), 0u) << c.servidor;
        } else {
            EXPECT_EQ(mensagem, "(sem exceção)") << c.servidor;
            EXPECT_EQ(autoridade.Requisicoes().size(), 1u) << c.servidor;
        }
        EXPECT_EQ(ssl.InternalErrorCode(), codigo) << c.servidor;
    }
}

// TLS 1.2 and 1.3 only: an older protocol choice is refused before anything is sent (WinINet takes no choice).
TEST(TDFeHttpWinHttp, ProtocolChoice) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array({{{"body", "<ok/>"}}}));
    // Read from the linked library, since the OpenSSL kind puts this version text into its
    // refusal; a fixed string would stop matching after an upgrade.
    const std::string versao = OpenSSL_version(OPENSSL_VERSION);
    // Two kinds refuse old protocols, each in its own words. The httpWinINet row with LT_SSLv2 and
    // the httpIndy row with LT_TLSv1 succeed, so for them an old choice does not stop the send.
    struct {
        TSSLHttpLib tipo;
        TSSLType ssl;
        std::string causa;  // empty: the send succeeds
    } casos[] = {
        {httpWinHttp, LT_all, ""},
        {httpWinHttp, LT_TLSv1_2, ""},
        {httpWinHttp, LT_TLSv1_3, ""},
        {httpWinHttp, LT_TLSv1,
         "Erro: 12157 - Erro relacionado ao Canal Seguro (LT_TLSv1 não é aceito: só TLS 1.2 "
         "ou posterior)"},
        {httpWinHttp, LT_SSLv3,
         "Erro: 12157 - Erro relacionado ao Canal Seguro (LT_SSLv3 não é aceito: só TLS 1.2 "
         "ou posterior)"},
        {httpWinINet, LT_SSLv2, ""},
        {httpOpenSSL, LT_TLSv1_2, ""},
        {httpOpenSSL, LT_TLSv1_3, ""},
        {httpOpenSSL, LT_TLSv1_1, versao + ", não suporta LT_TLSv1_1"},
        {httpOpenSSL, LT_SSLv3, versao + ", não suporta LT_SSLv3"},
        {httpIndy, LT_TLSv1, ""},
    };
    for (const auto& c : casos) {
        TDFeSSL ssl;
        PrepararFacade(ssl, c.tipo);
        // Set after PrepararFacade, so that the row's protocol is the one in force when Enviar
        // runs.
        ssl.SSLType = c.ssl;
        // All rows share one authority, so the count is compared with its value before the send:
        // one more after a success, unchanged after a refusal.
        const size_t antes = autoridade.Requisicoes().size();
        const std::string url = autoridade.Url("/");
        const std::string mensagem = MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", url, "acao"); });
        if (c.causa.empty()) {
            EXPECT_EQ(mensagem, "(sem exceção)") << c.tipo << " " << c.ssl;
            EXPECT_EQ(autoridade.Requisicoes().size(), antes + 1) << c.tipo << " " << c.ssl;
        } else {
            // The refusals in the table come from httpWinHttp and httpOpenSSL only. The first
            // reports 12157; the second turns the choice down with internal code 0, so there the
            // code alone does not reveal the failure and the text has to be read.
            const int codigo = c.tipo == httpWinHttp ? 12157 : 0;
            EXPECT_EQ(mensagem, "Erro Interno: " + std::to_string(codigo) + "\r\nErro HTTP: 0\r\nURL: " + url + "\r\n" +
                                    c.causa + "\r\n")
                << c.tipo << " " << c.ssl;
            EXPECT_EQ(autoridade.Requisicoes().size(), antes) << c.tipo << " " << c.ssl;
        }
    }
}

}  // namespace rozu_dfe_http_win_http_test
