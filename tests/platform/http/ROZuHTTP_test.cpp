#include "platform/http/ROZuHTTP.h"

#include <gtest/gtest.h>

#include "PeerConsulta.h"

namespace {

using nlohmann::json;

}  // namespace

TEST(TROZuHTTP, Defaults) {
    TROZuHTTP http;
    EXPECT_EQ(http.TimeOut, 90000);
    EXPECT_EQ(http.ProxyPort, "8080");
    EXPECT_EQ(http.ProxyHost, "");
    EXPECT_FALSE(http.ParseText);
}

// The reply text is UTF-8 only when the reply says so and its bytes are; otherwise it is read from the 8-bit code
// page. The raw body stays in the request object's document.
TEST(TROZuHTTP, ReplyTextFollowsTheDeclaredCharacterSet) {
    const struct {
        const char* Caso;
        std::string TipoConteudo, Bytes, Texto;
    } casos[] = {
        {"utf-8 declarado", "text/xml; charset=UTF-8", "São Paulo", "São Paulo"},
        {"iso-8859-1", "text/xml; charset=iso-8859-1", "S\xE3o Paulo", "São Paulo"},
        {"utf-8 declarado, bytes não", "application/json; charset=utf-8", "S\xE3o Paulo", "São Paulo"},
        {"sem charset", "text/plain", "S\xE3o Paulo", "São Paulo"},
        {"sem charset, bytes UTF-8", "text/plain", "Ação", "A\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o"},
    };
    TPeerConsulta peer;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        peer.DefinirRegras(json::array(
            {{{"body_file", peer.ArquivoResposta("resposta", c.Bytes)}, {"content_type", c.TipoConteudo}}}));
        TROZuHTTP http;
        http.HTTPGet(peer.Url("/texto"));
        EXPECT_EQ(http.RespHTTP.Text(), c.Texto + "\r\n");
        EXPECT_EQ(http.HTTPSend.Document, c.Bytes);
        EXPECT_EQ(http.HTTPSend.ResultCode, 200);
        EXPECT_EQ(http.GetHeaderValue("content-TYPE"), c.TipoConteudo);
    }
}

// A compressed reply reaches the caller as sent: the lookups unpack what they asked for themselves.
TEST(TROZuHTTP, CompressedBodiesStayAsSent) {
    TPeerConsulta peer;
    peer.DefinirRegras(json::array({{{"body", "[]"}, {"compress", "gzip"}}}));
    TROZuHTTP http;
    http.HTTPSend.Headers = {"Accept-Encoding: deflate, gzip"};
    http.HTTPMethod("GET", peer.Url("/estados"));
    ASSERT_GE(http.HTTPSend.Document.size(), 3u);
    EXPECT_EQ(http.HTTPSend.Document.substr(0, 3), "\x1F\x8B\x08");
    EXPECT_EQ(http.GetHeaderValue("Content-Encoding"), "gzip");
    EXPECT_EQ(peer.Requisicoes().at(0).Cabecalho("Accept-Encoding"), "deflate, gzip");
}

// HTTPGet starts from an empty request object; HTTPMethod and HTTPPost send its headers, and its document as the
// body; the event before the request may change the address.
TEST(TROZuHTTP, RequestsCarryTheRequestObject) {
    TPeerConsulta peer;
    peer.DefinirRegras(json::array({{{"body", "ok"}}}));
    TROZuHTTP http;
    std::vector<std::string> vistos;
    http.OnAntesDaRequisicao = [&](std::string& url) {
        vistos.push_back(url);
        if (url.find("/trocar") != std::string::npos) url = peer.Url("/trocado?x=1");
    };

    http.HTTPSend.Headers = {"X-Antes: 1"};
    http.HTTPGet(peer.Url("/a?cep=1"));
    http.HTTPSend.Headers = {"Authorization: Token token=\"k\""};
    http.HTTPMethod("get", peer.Url("/b"));
    http.HTTPSend.Clear();
    http.HTTPSend.Headers = {"SoapAction: \"urn:x\""};
    http.HTTPSend.Document = "<env>Ação</env>";
    http.HTTPPost(peer.Url("/c"));
    http.HTTPSend.Document = "{}";
    http.HTTPMethod("PUT", peer.Url("/trocar"));

    const auto pedidos = peer.Requisicoes();
    ASSERT_EQ(pedidos.size(), 4u);
    const struct {
        const char *Metodo, *Caminho, *Cabecalho, *Valor, *Corpo;
    } esperados[] = {
        {"GET", "/a?cep=1", "X-Antes", "", ""},
        {"GET", "/b", "Authorization", "Token token=\"k\"", ""},
        {"POST", "/c", "SoapAction", "\"urn:x\"", "<env>Ação</env>"},
        {"PUT", "/trocado?x=1", "SoapAction", "\"urn:x\"", "{}"},
    };
    for (size_t i = 0; i < pedidos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pedidos[i].Metodo, esperados[i].Metodo);
        EXPECT_EQ(pedidos[i].Caminho, esperados[i].Caminho);
        EXPECT_EQ(pedidos[i].Cabecalho(esperados[i].Cabecalho), esperados[i].Valor);
        EXPECT_EQ(pedidos[i].Corpo, esperados[i].Corpo);
    }
    EXPECT_EQ(vistos,
              (std::vector<std::string>{peer.Url("/a?cep=1"), peer.Url("/b"), peer.Url("/c"), peer.Url("/trocar")}));
}

// A status other than 200 raises with the status and the reply's text; the message shows no query, user or
// fragment of the address.
TEST(TROZuHTTP, AStatusOtherThan200Raises) {
    TPeerConsulta peer;
    peer.DefinirRegras(json::array({{{"status", 404}, {"body", "  não existe  "}}}));
    TROZuHTTP http;
    try {
        http.HTTPGet("http://usuario:segredo@127.0.0.1:" + std::to_string(peer.Porta()) +
                     "/ws/consulta?chave=s3cr3t#parte");
        FAIL() << "sem erro";
    } catch (const EROZuHTTPException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Erro HTTP 404 em http://127.0.0.1:" + std::to_string(peer.Porta()) + "/ws/consulta:\r\nnão existe");
        EXPECT_EQ(e.Status, 404);
        EXPECT_EQ(e.Resposta, "  não existe  ");
    }
    EXPECT_EQ(http.RespHTTP.Text(), "  não existe  \r\n");
}
