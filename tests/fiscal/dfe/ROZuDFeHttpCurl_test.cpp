/*
 * Runs the four HTTP kinds of TDFeSSL against a local fake authority and checks both ends of each
 * exchange: what went over the wire and what the caller gets back. Tests take the kind from a
 * table, set up a new facade through PrepararFacade, call Enviar and then read the last entry of
 * Requisicoes. Replies are steered with DefinirRegras, which has to come before the send it is
 * meant for. Failures are compared as whole exception texts, with "(sem exceção)" standing for a
 * call that did not throw. The abort test adds a second thread that shares the facade with the
 * blocked send.
 */
#include "fiscal/dfe/ROZuDFeHttpCurl.h"

#include <gtest/gtest.h>

#include <thread>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_http_curl_test {
using namespace std::chrono_literals;

namespace {

const std::string Acao = "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT";
const std::string Envelope =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><consStatServCte versao=\"3.00\">"
    "<xServ>STATUS</xServ><obs>Ação</obs></consStatServCte></soap12:Body></soap12:Envelope>";

// What each kind puts on the wire besides the body.
struct TKind {
    // Selects the kind in PrepararFacade. Two values can lead to the same Classe: httpWinHttp and
    // httpWinINet both give TDFeHttpWinHttp and differ here only in their User-Agent.
    TSSLHttpLib Tipo;
    const char* Classe;
    const char* UserAgent;
    // Empty when no such header is expected. The MIME type test also reads it as a flag: a
    // non-empty value means that the kind appends "; charset=utf-8" to a type given without one.
    const char* AcceptCharset;
    // False for the kind whose Host header is plain "localhost", even though the authority listens
    // on a port that has to be in the URL.
    bool HostComPorta;
};
constexpr TKind Kinds[] = {
    {httpWinHttp, "TDFeHttpWinHttp", "WinHTTP ROZu/1.0", "utf-8", true},
    {httpWinINet, "TDFeHttpWinHttp", "WinINet ROZu/1.0", "utf-8", true},
    {httpOpenSSL, "TDFeHttpOpenSSL", "Synapse OpenSSL ROZu/1.0", "", false},
    {httpIndy, "TDFeHttpIndy", "", "", true},
};

}  // namespace

// One authority serves all kinds, so its request list grows by one per pass; back() is the request
// just sent, and the closing size check shows that no kind sent twice. No rules are set here, so
// the reply is the authority's default status answer.
TEST(TDFeHttpCurl, EachKindPostsTheExactBytesWithItsHeadersAndTheClientCertificate) {
    TFakeAuthority autoridade;
    for (const TKind& k : Kinds) {
        TDFeSSL ssl;
        PrepararFacade(ssl, k.Tipo);
        EXPECT_EQ(ssl.SSLHttpClass().ClassName(), k.Classe);
        const std::string url = autoridade.Url("/ws/CteStatusServico.asmx");
        const std::string resposta = ssl.Enviar(Envelope, url, Acao, "", "Bearer abc");
        EXPECT_NE(resposta.find("<cStat>107</cStat>"), std::string::npos) << k.Classe << resposta;
        // A match at position 0 means that the reply starts with the XML declaration, so no
        // response header has leaked into the text.
        EXPECT_EQ(resposta.rfind("<?xml", 0), 0u) << k.Classe;
        EXPECT_EQ(ssl.HTTPResultCode(), 200) << k.Classe;
        EXPECT_EQ(ssl.InternalErrorCode(), 0) << k.Classe;
        const auto& cabecalhos = ssl.SSLHttpClass().HeaderResp.Linhas();
        ASSERT_FALSE(cabecalhos.empty()) << k.Classe;
        EXPECT_EQ(cabecalhos[0].rfind("HTTP/1.1 200", 0), 0u) << k.Classe << cabecalhos[0];

        const auto p = autoridade.Requisicoes().back();
        EXPECT_EQ(p.Metodo, "POST") << k.Classe;
        EXPECT_EQ(p.Caminho, "/ws/CteStatusServico.asmx") << k.Classe;
        // The envelope holds "Ação", whose accented letters take more than one byte in UTF-8, so a
        // conversion on the way out would break this equality.
        EXPECT_EQ(p.CorpoBytes, Envelope) << k.Classe;
        EXPECT_EQ(p.Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8") << k.Classe;
        EXPECT_EQ(p.Cabecalho("SOAPAction"), "\"" + Acao + "\"") << k.Classe;
        EXPECT_EQ(p.Cabecalho("Authorization"), "Bearer abc") << k.Classe;
        EXPECT_EQ(p.Cabecalho("User-Agent"), k.UserAgent) << k.Classe;
        EXPECT_EQ(p.Cabecalho("Accept-Charset"), k.AcceptCharset) << k.Classe;
        EXPECT_EQ(p.Cabecalho("Host"),
                  k.HostComPorta ? "localhost:" + std::to_string(autoridade.Porta()) : std::string("localhost"))
            << k.Classe;
        EXPECT_EQ(p.SujeitoCliente, SujeitoA1) << k.Classe;
    }
    EXPECT_EQ(autoridade.Requisicoes().size(), std::size(Kinds));
}

TEST(TDFeHttpCurl, AnEmptyBodyMakesAGetAndAnotherMimeTypeGoesAsGiven) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array({{{"match", {{"method", "GET"}}}, {"body", "<get/>"}}}));
    for (const TKind& k : Kinds) {
        TDFeSSL ssl;
        PrepararFacade(ssl, k.Tipo);
        // With an empty first argument Enviar sends a GET. The query string has to survive in the
        // path, and the empty action must not show up as a SOAPAction value.
        EXPECT_EQ(ssl.Enviar("", autoridade.Url("/consulta?chave=1"), ""), "<get/>") << k.Classe;
        const auto p = autoridade.Requisicoes().back();
        EXPECT_EQ(p.Metodo, "GET") << k.Classe;
        EXPECT_EQ(p.Caminho, "/consulta?chave=1") << k.Classe;
        EXPECT_EQ(p.CorpoBytes, "") << k.Classe;
        EXPECT_EQ(p.Cabecalho("SOAPAction"), "") << k.Classe;
    }
    // A MIME type without charset gets one from the WinHTTP kinds only.
    autoridade.DefinirRegras(nlohmann::json::array({{{"body", "<ok/>"}}}));
    for (const TKind& k : Kinds) {
        TDFeSSL ssl;
        PrepararFacade(ssl, k.Tipo);
        ssl.Enviar("<a/>", autoridade.Url("/"), "", "text/xml");
        // The first character of AcceptCharset decides: "utf-8" gives a true value, so "text/xml;
        // charset=utf-8" is expected, while "" starts with the terminator and leaves "text/xml" as
        // given.
        EXPECT_EQ(autoridade.Requisicoes().back().Cabecalho("Content-Type"),
                  *k.AcceptCharset ? "text/xml; charset=utf-8" : "text/xml")
            << k.Classe;
    }
}

TEST(TDFeHttpCurl, Status200To202SucceedAndOthersFailWithCodesAddressAndBody) {
    TFakeAuthority autoridade;
    struct {
        int status;
        // Success is narrower than the 2xx class: 203 is expected to raise just like 404 and 500.
        bool sucesso;
    } casos[] = {{200, true}, {201, true}, {202, true}, {203, false}, {404, false}, {500, false}};
    for (const TKind& k : Kinds) {
        TDFeSSL ssl;
        PrepararFacade(ssl, k.Tipo);
        for (const auto& c : casos) {
            const std::string corpo = "<resposta status=\"" + std::to_string(c.status) + "\">Ação</resposta>";
            // The rules are set again for each status, so the body names the case it belongs to
            // and a reply left over from the previous pass would not match.
            autoridade.DefinirRegras(nlohmann::json::array({{{"status", c.status}, {"body", corpo}}}));
            const std::string url = autoridade.Url("/ws");
            std::string resposta;
            const std::string mensagem =
                MensagemDe<EROZuException>([&] { resposta = ssl.Enviar("<env/>", url, Acao); });
            if (c.sucesso) {
                EXPECT_EQ(mensagem, "(sem exceção)") << k.Classe << c.status;
                EXPECT_EQ(resposta, corpo) << k.Classe << c.status;
            } else {
                // For 404 the text reads "Erro Interno: 0", "Erro HTTP: 404", the URL, a blank
                // line and then the body. The internal code stays 0 because the exchange itself
                // completed; only the status was refused.
                EXPECT_EQ(mensagem, "Erro Interno: 0\r\nErro HTTP: " + std::to_string(c.status) + "\r\nURL: " + url +
                                        "\r\n\r\n" + corpo)
                    << k.Classe << c.status;
            }
            // Checked after failures too: the code must be readable once Enviar has thrown, and
            // must change with each send, as one facade goes through all the statuses.
            EXPECT_EQ(ssl.HTTPResultCode(), c.status) << k.Classe;
        }
    }
}

// Abortar, called from another thread, ends the request blocked in Enviar at once; the next send runs.
TEST(TDFeHttpCurl, AbortarFromAnotherThreadEndsABlockedRequest) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"path", "/lento"}}}, {"body", "<tarde/>"}, {"delay", 20}}, {{"body", "<ok/>"}}}));
    struct {
        TSSLHttpLib tipo;
        const char* mensagem;
    } casos[] = {
        {httpWinHttp,
         "Erro Interno: 12017\r\nErro HTTP: 0\r\nURL: {url}\r\nErro: 12017 - A operação foi cancelada "
         "(Conexão foi abortada)\r\n"},
        {httpOpenSSL, "Erro Interno: 42\r\nErro HTTP: 0\r\nURL: {url}\r\nConexão foi abortada\r\n"},
    };
    for (const auto& c : casos) {
        TDFeSSL ssl;
        PrepararFacade(ssl, c.tipo);
        // Set high so that the time limit is not what ends the request before Abortar does.
        ssl.TimeOut = 60000;
        // Must be read before the thread starts. Counted inside it, the request might already be
        // included and the loop would wait for one more that never comes. The value is 0 in the
        // first case and 2 in the second, after the slow and the quick request of the first.
        const size_t antes = autoridade.Requisicoes().size();
        std::thread corte([&] {
            while (autoridade.Requisicoes().size() == antes) std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(100ms);
            ssl.SSLHttpClass().Abortar();
        });
        const std::string url = autoridade.Url("/lento");
        const auto inicio = std::chrono::steady_clock::now();
        const std::string mensagem = MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", url, Acao); });
        const double duracao = SegundosDesde(inicio);
        // Joined before ssl and antes go out of scope, since the thread holds references to them;
        // destroying a thread that is still joinable would also end the program.
        corte.join();
        std::string esperada = c.mensagem;
        // The port is known only at run time, so the table carries a placeholder; 5 is the length
        // of "{url}".
        esperada.replace(esperada.find("{url}"), 5, url);
        EXPECT_EQ(mensagem, esperada);
        EXPECT_LT(duracao, 5.0);
        EXPECT_EQ(ssl.SSLHttpClass().ClassName() == "TDFeHttpWinHttp" ? 12017 : 42, ssl.InternalErrorCode());
        // Sent through the same facade, so an abort that stayed in force would make this fail. The
        // path does not match "/lento" and falls to the second rule, which has no delay.
        EXPECT_EQ(ssl.Enviar("<env/>", autoridade.Url("/rapido"), Acao), "<ok/>");
    }
}

}  // namespace rozu_dfe_http_curl_test
