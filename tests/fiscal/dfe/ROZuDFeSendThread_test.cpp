#include "fiscal/dfe/ROZuDFeSendThread.h"

#include <gtest/gtest.h>

#include <thread>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "TestMensagem.h"
#include "fiscal/dfe/ROZuDFeHttpOpenSSL.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_send_thread_test {
using namespace std::chrono_literals;

namespace {

const char* TextoTimeout = "Timeout - Não foi possível obter a resposta do servidor";

// Answers "/lento" after a long pause and everything else at once.
nlohmann::json RegrasLentoERapido() {
    return nlohmann::json::array({{{"match", {{"path", "/lento"}}}, {"body", "<tarde/>"}, {"delay", 20}},
                                  {{"match", {{"path", "/erro"}}}, {"status", 500}, {"body", "<falha/>"}},
                                  {{"body", "<ok/>"}}});
}

void EsperarRequisicoes(const TFakeAuthority& autoridade, size_t quantas) {
    const auto inicio = std::chrono::steady_clock::now();
    while (autoridade.Requisicoes().size() < quantas && SegundosDesde(inicio) < 10) std::this_thread::sleep_for(10ms);
}

}  // namespace

TEST(TDFeSendThread, RepliesFailuresAndInvalidParameters) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(RegrasLentoERapido());
    TDFeSSL ssl;
    PrepararFacade(ssl, httpWinHttp);
    ssl.TimeOutPorThread = true;

    // The reply; the Authorization header goes with it as with a direct send.
    EXPECT_EQ(ssl.Enviar("<env/>", autoridade.Url("/rapido"), "acao", "", "Bearer abc"), "<ok/>");
    const auto p = autoridade.Requisicoes().at(0);
    EXPECT_EQ(p.Cabecalho("Authorization"), "Bearer abc");
    EXPECT_EQ(p.Cabecalho("User-Agent"), "WinHTTP ROZu/1.0");
    EXPECT_EQ(p.SujeitoCliente, SujeitoA1);
    // The codes belong to the worker's own back-end.
    EXPECT_EQ(ssl.HTTPResultCode(), 0);

    const std::string url = autoridade.Url("/erro");
    EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", url, "acao"); }),
              "Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url + "\r\n\r\n<falha/>");
    EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.Enviar("", url, "acao"); }), "TDFeSendThread, parâmetros inválidos");
    EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", "", "acao"); }),
              "TDFeSendThread, parâmetros inválidos");
    EXPECT_EQ(autoridade.Requisicoes().size(), 2u);
}

// A stalling endpoint: the time-out text after TimeOut milliseconds; a send of the same facade made meanwhile
// from another thread (a plain POST, which has no deadline of its own) waits until the stalled one was cut,
// then goes out.
TEST(TDFeSendThread, AStallingSendTimesOutAndTheNextSendWaitsItsTurn) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(RegrasLentoERapido());
    for (TSSLHttpLib tipo : {httpWinHttp, httpOpenSSL}) {
        TDFeSSL ssl;
        PrepararFacade(ssl, tipo);
        ssl.TimeOutPorThread = true;
        ssl.TimeOut = 2000;
        ssl.CarregarCertificado();
        const size_t antes = autoridade.Requisicoes().size();

        std::string mensagemSegundo, respostaSegundo;
        double fimSegundo = 0;
        const auto inicio = std::chrono::steady_clock::now();
        const double inicioEpoca =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::thread segundo([&] {
            EsperarRequisicoes(autoridade, antes + 1);
            // The stalled send took its deadline at its start; this one gets room for a loaded machine.
            ssl.TimeOut = 30000;
            mensagemSegundo = MensagemDe<EROZuException>(
                [&] { respostaSegundo = ssl.HTTPPost("<env/>", autoridade.Url("/rapido")); });
            fimSegundo = SegundosDesde(inicio);
        });
        const std::string mensagem =
            MensagemDe<EROZuException>([&] { ssl.Enviar("<env/>", autoridade.Url("/lento"), "acao"); });
        const double duracao = SegundosDesde(inicio);
        segundo.join();

        EXPECT_EQ(mensagem, TextoTimeout) << tipo;
        EXPECT_GE(duracao, 1.99) << tipo;
        EXPECT_LT(duracao, 4.0) << tipo;
        EXPECT_EQ(mensagemSegundo, "(sem exceção)") << tipo;
        EXPECT_EQ(respostaSegundo, "<ok/>") << tipo;
        EXPECT_GE(fimSegundo, 1.99) << tipo;
        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), antes + 2) << tipo;
        EXPECT_EQ(pedidos[antes].Caminho, "/lento");
        EXPECT_EQ(pedidos[antes + 1].Caminho, "/rapido");
        // Not before the stalled send's deadline had passed and it was cut.
        EXPECT_GE(pedidos[antes + 1].Chegada - inicioEpoca, 1.99) << tipo;
    }
}

// A watchdog send whose deadline passes while another send holds the facade's send lock is never started, not
// even once the lock comes free; Abortar from another thread ends the blocked send that held it.
TEST(TDFeSendThread, ATimedOutSendIsNeverStartedAfterwards) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(RegrasLentoERapido());
    TDFeSSL ssl;
    PrepararFacade(ssl, httpWinHttp);
    ssl.TimeOut = 60000;
    ssl.CarregarCertificado();

    std::string mensagemBloqueado;
    std::thread bloqueado([&] {
        mensagemBloqueado = MensagemDe<EROZuException>([&] { ssl.HTTPPost("<lento/>", autoridade.Url("/lento")); });
    });
    EsperarRequisicoes(autoridade, 1);
    ssl.TimeOut = 500;
    ssl.TimeOutPorThread = true;
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(MensagemDe<EROZuException>([&] { ssl.Enviar("<nunca/>", autoridade.Url("/rapido"), "acao"); }),
              TextoTimeout);
    const double duracao = SegundosDesde(inicio);
    EXPECT_GE(duracao, 0.49);
    EXPECT_LT(duracao, 2.5);

    ssl.SSLHttpClass().Abortar();
    bloqueado.join();
    EXPECT_EQ(mensagemBloqueado, "Conexão foi abortada");

    // The lock is free now, and the timed-out send stays unsent.
    std::this_thread::sleep_for(300ms);
    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/lento");
    // The facade goes on working.
    ssl.TimeOutPorThread = false;
    ssl.TimeOut = 60000;
    EXPECT_EQ(ssl.Enviar("<env/>", autoridade.Url("/rapido"), "acao"), "<ok/>");
}

// The worker object on its own: abort before the lock comes free, and destruction with a request running.
TEST(TDFeSendThread, AbortAndDestructionEndTheWorker) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(RegrasLentoERapido());
    TDFeSSL ssl;
    PrepararFacade(ssl, httpOpenSSL);
    ssl.CarregarCertificado();
    std::timed_mutex secao;

    {
        std::unique_lock<std::timed_mutex> ocupada(secao);
        TDFeSendThread envio(std::make_unique<TDFeHttpOpenSSL>(ssl), secao, "<a/>", autoridade.Url("/rapido"), "",
                             "text/xml");
        EXPECT_FALSE(envio.EsperarAte(std::chrono::steady_clock::now() + 100ms));
        envio.Abort();
        EXPECT_TRUE(envio.EsperarAte(std::chrono::steady_clock::now() + 1s));
        EXPECT_EQ(envio.Response(), "");
        EXPECT_EQ(envio.ExceptMessage(), "");
    }
    EXPECT_EQ(autoridade.Requisicoes().size(), 0u);

    const auto inicio = std::chrono::steady_clock::now();
    {
        TDFeSendThread envio(std::make_unique<TDFeHttpOpenSSL>(ssl), secao, "<a/>", autoridade.Url("/lento"), "",
                             "text/xml");
        EsperarRequisicoes(autoridade, 1);
        EXPECT_FALSE(envio.Done());
    }
    EXPECT_LT(SegundosDesde(inicio), 5.0);
    EXPECT_TRUE(secao.try_lock());
    secao.unlock();
}

}  // namespace rozu_dfe_send_thread_test
