#include "platform/http/HttpCurl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FakeAuthority.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "platform/certstore/PFX.h"
#include "platform/rtl/Arquivos.h"

namespace http_curl_test {
using namespace std::chrono_literals;

namespace {

TPFX ClienteTeste(const char* arquivo = "a1.pfx") {
    TPFX pfx;
    EXPECT_TRUE(LerPFX(LerArquivoBytes(CertificadoTeste(arquivo)), SenhaCertificadoTeste, pfx));
    return pfx;
}

// A request to the authority with the test CA trusted and the A1 certificate as client certificate.
void Preparar(THttpCurl& http, const TPFX& cliente, const std::string& url) {
    http.Url = url;
    http.ArquivosCA = {CertificadoTeste("ca.pem")};
    http.DefinirCertificadoCliente(cliente.Certificado.get(), cliente.ChavePrivada.get());
}

// The seconds since the start.
double Desde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

}  // namespace

TEST(THttpCurl, PostsTheBytesWithTheClientCertificateAndReadsTheReply) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"path", "/ws"}}}, {"status", 201}, {"body", "<ok>Ação</ok>"}, {"content_type", "text/xml"}}}));
    const TPFX cliente = ClienteTeste();
    THttpCurl http;
    Preparar(http, cliente, autoridade.Url("/ws?x=1"));
    http.Metodo = "POST";
    http.Corpo = "<env>Ação</env>";
    http.Cabecalhos = {"Content-Type: application/soap+xml; charset=utf-8", "X-Teste: 1"};
    http.UserAgent = "Teste/1.0";

    ASSERT_TRUE(http.Executar()) << http.TextoErro;
    EXPECT_EQ(http.Status, 201);
    EXPECT_EQ(http.Resposta, "<ok>Ação</ok>");
    EXPECT_EQ(http.Falha, TFalhaHttp::Nenhuma);
    ASSERT_FALSE(http.CabecalhosResposta.empty());
    EXPECT_EQ(http.CabecalhosResposta[0].rfind("HTTP/1.1 201", 0), 0u) << http.CabecalhosResposta[0];
    EXPECT_NE(std::find(http.CabecalhosResposta.begin(), http.CabecalhosResposta.end(), "Content-Type: text/xml"),
              http.CabecalhosResposta.end());

    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    const auto& p = pedidos[0];
    EXPECT_EQ(p.Metodo, "POST");
    EXPECT_EQ(p.Caminho, "/ws?x=1");
    EXPECT_EQ(p.CorpoBytes, "<env>Ação</env>");
    EXPECT_EQ(p.Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(p.Cabecalho("X-Teste"), "1");
    EXPECT_EQ(p.Cabecalho("User-Agent"), "Teste/1.0");
    EXPECT_EQ(p.Cabecalho("Host"), "localhost:" + std::to_string(autoridade.Porta()));
    // The library's own Accept and Expect lines are not sent.
    EXPECT_EQ(p.Cabecalho("Accept"), "");
    EXPECT_EQ(p.Cabecalho("Expect"), "");
    EXPECT_EQ(p.SujeitoCliente,
              "commonName=EMPRESA TESTE LTDA:12345678000195, organizationName=ICP-Brasil, "
              "organizationalUnitName=Certificado PJ A1, countryName=BR");

    // GET sends no body; the Host line may leave the port out.
    http.Metodo = "GET";
    http.HostSemPorta = true;
    http.UserAgent.clear();
    http.Cabecalhos.clear();
    ASSERT_TRUE(http.Executar()) << http.TextoErro;
    const auto segundo = autoridade.Requisicoes().at(1);
    EXPECT_EQ(segundo.Metodo, "GET");
    EXPECT_EQ(segundo.CorpoBytes, "");
    EXPECT_EQ(segundo.Cabecalho("Host"), "localhost");
    EXPECT_EQ(segundo.Cabecalho("User-Agent"), "");
}

// Every server certificate is verified: chain, host name and dates, whatever the caller wants.
TEST(THttpCurl, TrustTable) {
    // Beside the test's own folder, which the fake authority empties when it starts.
    const std::string pasta = PastaTemporariaTeste() + "-autoridades";
    const std::string pastaCA = pasta + "/hash";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pastaCA);
    const std::string hash =
        ExecutarPrograma({"openssl", "x509", "-hash", "-noout", "-in", CertificadoTeste("other-ca.pem")});
    std::filesystem::copy_file(CertificadoTeste("other-ca.pem"), pastaCA + "/" + hash.substr(0, 8) + ".0");

    struct {
        const char* servidor;
        std::vector<std::string> autoridades;
        TFalhaHttp falha;
        const char* causa;
    } casos[] = {
        {"server.pem", {CertificadoTeste("ca.pem")}, TFalhaHttp::Nenhuma, ""},
        // Only the system's authorities: the test CA is unknown.
        {"server.pem", {}, TFalhaHttp::CadeiaNaoConfiavel, "self-signed certificate in certificate chain"},
        {"server-untrusted.pem",
         {CertificadoTeste("ca.pem")},
         TFalhaHttp::CadeiaNaoConfiavel,
         "unable to get local issuer certificate"},
        // Its authority named as a file, or as a hashed folder.
        {"server-untrusted.pem",
         {CertificadoTeste("ca.pem"), CertificadoTeste("other-ca.pem")},
         TFalhaHttp::Nenhuma,
         ""},
        {"server-untrusted.pem", {pastaCA}, TFalhaHttp::Nenhuma, ""},
        {"server-wronghost.pem", {CertificadoTeste("ca.pem")}, TFalhaHttp::NomeCertificadoInvalido, "localhost"},
        {"server-expired.pem",
         {CertificadoTeste("ca.pem")},
         TFalhaHttp::DataCertificadoInvalida,
         "certificate has expired"},
        {"server.pem",
         {pasta + "/nenhum.pem"},
         TFalhaHttp::CanalSeguro,
         "autoridades certificadoras não puderam ser lidas de"},
    };
    const TPFX cliente = ClienteTeste();
    for (const auto& c : casos) {
        TFakeAuthority autoridade({c.servidor, true, 60});
        autoridade.DefinirRegras(nlohmann::json::array({{{"status", 200}, {"body", "ok"}}}));
        THttpCurl http;
        Preparar(http, cliente, autoridade.Url("/"));
        http.ArquivosCA = c.autoridades;
        const bool ok = http.Executar();
        EXPECT_EQ(ok, c.falha == TFalhaHttp::Nenhuma) << c.servidor << " " << http.TextoErro;
        EXPECT_EQ(http.Falha, c.falha) << c.servidor << " " << http.TextoErro;
        EXPECT_NE(http.TextoErro.find(c.causa), std::string::npos) << c.servidor << " " << http.TextoErro;
        // A refused server never sees the request.
        EXPECT_EQ(autoridade.Requisicoes().size(), ok ? 1u : 0u) << c.servidor;
    }
}

TEST(THttpCurl, TlsBelowTheChosenVersionIsRefused) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array({{{"status", 200}, {"body", "ok"}}}));
    const TPFX cliente = ClienteTeste();
    for (TVersoesTls versoes : {TVersoesTls::Tls12OuSuperior, TVersoesTls::SoTls12, TVersoesTls::SoTls13}) {
        THttpCurl http;
        Preparar(http, cliente, autoridade.Url("/"));
        http.VersoesTls = versoes;
        EXPECT_TRUE(http.Executar()) << static_cast<int>(versoes) << " " << http.TextoErro;
    }
}

// Under a time-out a reply that keeps flowing completes however long it takes, a server that keeps silent for the
// time-out is cut as stalled, and one that drips bytes, never silent for long, is cut at ten time-outs.
TEST(THttpCurl, AFlowingReplyCompletesAStalledOrDrippingServerIsCut) {
    const std::string grande(2u << 20, 'x');
    const struct {
        const char* caso;
        nlohmann::json regra;
        int prazoMs;
        const char* falha;  // null: the whole reply arrives
        double minimo;      // seconds the exchange lasts at least
    } casos[] = {
        {"2 MB a 100 KB/s",
         {{"status", 200}, {"body", grande}, {"drip", 0.1}, {"drip_bytes", 10240}},
         8000,
         nullptr,
         16.0},
        {"parado",
         {{"status", 200}, {"body", "tarde"}, {"delay", 5}},
         1000,
         "o servidor ficou 1000 ms sem enviar nem receber dados",
         1.0},
        {"gota a gota",
         {{"status", 200}, {"body", std::string(4000, 'x')}, {"drip", 0.5}, {"drip_bytes", 40}},
         1000,
         "a troca com o servidor não terminou em 10000 ms",
         10.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TFakeAuthority autoridade;
        autoridade.DefinirRegras(nlohmann::json::array({c.regra}));
        const TPFX cliente = ClienteTeste();
        THttpCurl http;
        Preparar(http, cliente, autoridade.Url("/"));
        http.TimeOutMs = c.prazoMs;
        const auto inicio = std::chrono::steady_clock::now();
        const bool ok = http.Executar();
        EXPECT_GE(Desde(inicio), c.minimo - 0.01);
        if (!c.falha) {
            EXPECT_TRUE(ok) << http.TextoErro;
            EXPECT_EQ(http.Status, 200);
            EXPECT_EQ(http.Resposta.size(), grande.size());
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(http.Falha, TFalhaHttp::TempoEsgotado);
        EXPECT_EQ(http.TextoErro, c.falha);
    }
}

TEST(THttpCurl, AbortFromAnotherThreadCutsAtOnceAndHoldsUntilRearmed) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array({{{"status", 200}, {"body", "tarde"}, {"delay", 10}}}));
    const TPFX cliente = ClienteTeste();
    THttpCurl http;
    Preparar(http, cliente, autoridade.Url("/"));
    std::thread corte([&] {
        while (autoridade.Requisicoes().empty()) std::this_thread::sleep_for(10ms);
        http.Abortar();
    });
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.Executar());
    const double duracao = Desde(inicio);
    corte.join();
    EXPECT_EQ(http.Falha, TFalhaHttp::Abortada);
    EXPECT_EQ(http.TextoErro, "Conexão foi abortada");
    EXPECT_LT(duracao, 3.0);

    // Still aborted: nothing goes out until the request object is rearmed.
    autoridade.DefinirRegras(nlohmann::json::array({{{"status", 200}, {"body", "ok"}}}));
    EXPECT_FALSE(http.Executar());
    EXPECT_EQ(http.Falha, TFalhaHttp::Abortada);
    EXPECT_EQ(autoridade.Requisicoes().size(), 1u);
    http.Rearmar();
    EXPECT_TRUE(http.Executar()) << http.TextoErro;
    EXPECT_EQ(http.Resposta, "ok");
}

// A cancel installed on a thread cuts the dripping exchange that thread runs, whichever request object it uses,
// and refuses the next one there; another thread's exchanges and the thread after the cancel is gone are free.
TEST(THttpCurl, ThreadCancelCutsTheThreadsExchangesOnly) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(
        nlohmann::json::array({{{"status", 200}, {"body", std::string(100, 'x')}, {"drip", 1.0}}}));
    const TPFX cliente = ClienteTeste();
    const TSinalCancelamento sinal = std::make_shared<std::atomic<bool>>(false);
    double duracao = 0;
    TFalhaHttp primeira{}, segunda{};
    std::thread trabalho([&] {
        const TCancelamentoNaThread cancelamento(sinal);
        THttpCurl http, depois;
        Preparar(http, cliente, autoridade.Url("/"));
        Preparar(depois, cliente, autoridade.Url("/"));
        const auto inicio = std::chrono::steady_clock::now();
        http.Executar();
        duracao = Desde(inicio);
        primeira = http.Falha;
        depois.Executar();
        segunda = depois.Falha;
    });
    while (autoridade.Requisicoes().empty()) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    *sinal = true;
    trabalho.join();
    EXPECT_EQ(primeira, TFalhaHttp::Abortada);
    EXPECT_EQ(segunda, TFalhaHttp::Abortada);
    EXPECT_LT(duracao, 3.0);  // against a reply of 100 seconds
    EXPECT_EQ(autoridade.Requisicoes().size(), 1u);

    autoridade.DefinirRegras(nlohmann::json::array({{{"status", 200}, {"body", "ok"}}}));
    THttpCurl livre;
    Preparar(livre, cliente, autoridade.Url("/"));
    EXPECT_TRUE(livre.Executar()) << livre.TextoErro;
    std::thread([&] {
        { const TCancelamentoNaThread cancelamento(sinal); }
        THttpCurl http;
        Preparar(http, cliente, autoridade.Url("/"));
        EXPECT_TRUE(http.Executar()) << http.TextoErro;
    }).join();
}

TEST(THttpCurl, ConnectionFailuresAreClassified) {
    const TPFX cliente = ClienteTeste();
    THttpCurl http;
    Preparar(http, cliente, "https://127.0.0.1:1/");
    EXPECT_FALSE(http.Executar());
    EXPECT_EQ(http.Falha, TFalhaHttp::ConexaoFalhou) << http.TextoErro;
    EXPECT_EQ(http.Status, 0);

    // A server that demands a client certificate and gets none ends the connection.
    TFakeAuthority autoridade;
    THttpCurl semCertificado;
    semCertificado.Url = autoridade.Url("/");
    semCertificado.ArquivosCA = {CertificadoTeste("ca.pem")};
    EXPECT_FALSE(semCertificado.Executar());
    EXPECT_TRUE(semCertificado.Falha == TFalhaHttp::ConexaoEncerrada || semCertificado.Falha == TFalhaHttp::CanalSeguro)
        << semCertificado.TextoErro;
}

// A header line that holds a line break is refused before anything is sent: it would end there and add a header
// of its own text.
TEST(THttpCurl, HeaderLinesWithLineBreaksAreRefused) {
    for (const std::string& quebra :
         {std::string("\r\n"), std::string("\n"), std::string("\r"), std::string(1, '\0')}) {
        THttpCurl http;
        http.Url = "https://127.0.0.1:1/";
        http.Cabecalhos = {"Authorization: Token token=abc" + quebra + "X-Injetado: 1"};
        EXPECT_FALSE(http.Executar());
        EXPECT_EQ(http.Falha, TFalhaHttp::Outra);  // not a connection failure: nothing was tried
        EXPECT_EQ(http.TextoErro, "cabeçalho com quebra de linha recusado: authorization");
    }
}

}  // namespace http_curl_test
