// A server that drips its reply a byte at a time, never pausing for long: every HTTPS back-end of the fiscal sends
// still ends the exchange at ten times its TimeOut.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FakeAuthority.h"
#include "HttpFixture.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

namespace prazo_envio_test {

TEST(PrazoEnvio, CadaTransporteCortaATrocaNoPrazo) {
    TFakeAuthority autoridade;
    autoridade.DefinirRegras(nlohmann::json::array({{{"body", std::string(200, 'x')}, {"drip", 0.1}}}));
    for (const TSSLHttpLib tipo : {httpWinINet, httpWinHttp, httpOpenSSL, httpIndy}) {
        SCOPED_TRACE(static_cast<int>(tipo));
        TDFeSSL ssl;
        PrepararFacade(ssl, tipo);
        ssl.TimeOut = 500;
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_ANY_THROW(ssl.Enviar("<env/>", autoridade.Url("/gotas"), "acao"));
        EXPECT_GE(SegundosDesde(inicio), 4.99);
        EXPECT_LT(SegundosDesde(inicio), 6.0);
    }
    EXPECT_EQ(autoridade.Requisicoes().size(), 4u);
}

}  // namespace prazo_envio_test
