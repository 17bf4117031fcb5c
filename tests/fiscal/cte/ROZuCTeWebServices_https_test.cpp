// The CT-e status service against the fake authority over real HTTPS, with the A1 test certificate.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "FakeAuthority.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/XmlTags.h"

namespace rozu_cte_web_services_https_test {
using namespace cte;
using namespace cte_teste;

namespace {

// The trailing slash matters, because the tests append a bare schema file name:
// PL_CTe_300a_NT2022.001/ plus consStatServCTe_v3.00.xsd.
constexpr const char* PacoteCTe = "PL_CTe_300a_NT2022.001/";
// The fixed opening of each failure message. It is compared as a prefix, so the cause may follow
// it, but its own text must match byte for byte, including the CRLF.
constexpr const char* FalhaStatus = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// span. The result keeps fractions of a second.
double SegundosDesde(std::chrono::steady_clock::time_point Inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count();
}

}  // namespace

TEST(ROZuCTeWebServicesHttps, StatusOfTheAuthorityInHomologation) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    TCTeStatusServico& status = teste.Componente.WebServices().StatusServico();
    ASSERT_TRUE(status.Executar()) << status.Msg;
    EXPECT_EQ(status.cStat(), 107);
    EXPECT_EQ(status.tpAmb(), taHomologacao);
    EXPECT_EQ(status.cUF(), 35);

    // The local list must outlive the reference taken from it below. The size assertion comes
    // first because indexing an empty vector would be undefined.
    const auto requisicoes = autoridade.Requisicoes();
    ASSERT_EQ(requisicoes.size(), 1u);
    const TFakeAuthority::Requisicao& pedido = requisicoes[0];
    EXPECT_EQ(pedido.Caminho, "/CTe_SP_H/CTeStatusServico");
    EXPECT_EQ(pedido.SujeitoCliente, SujeitoA1);
    // The comparison is case-sensitive: the namespace is spelled CteStatusServico, while the path
    // above has CTeStatusServico.
    EXPECT_NE(pedido.CorpoBytes.find("<cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico\">"
                                     "<cUF>35</cUF><versaoDados>3.00</versaoDados></cteCabecMsg>"),
              std::string::npos)
        << pedido.CorpoBytes;
    std::string acao = pedido.Cabecalho("SOAPAction");
    // The action may arrive in quotes, which are dropped here: a quoted text of 10 characters
    // keeps the 8 from index 1. The size test runs first because front() needs a non-empty string
    // and size() - 2 must not wrap.
    if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
    const std::string fimAcao = "/CteStatusServico/cteStatusServicoCT";
    // Must stop the test when it fails: the subtraction on the next line is unsigned, so a shorter
    // action would wrap and make substr throw.
    ASSERT_GE(acao.size(), fimAcao.size());
    EXPECT_EQ(acao.substr(acao.size() - fimAcao.size()), fimAcao);

    const std::string dados = LerConteudoTag(pedido.CorpoBytes, "cteDadosMsg");
    EXPECT_EQ(dados,
              "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
              "<xServ>STATUS</xServ></consStatServCte>");
    // An empty string means the document validated; otherwise the error text itself shows up in
    // the failure output.
    EXPECT_EQ(ErrosDeEsquema(dados, std::string(PacoteCTe) + "consStatServCTe_v3.00.xsd"), "");
    EXPECT_EQ(ErrosDeEsquema(status.RetWS, std::string(PacoteCTe) + "retConsStatServCTe_v3.00.xsd"), "");
}

// The replies the authority builds itself, with the fields a test chooses, stand against the official schema.
TEST(ROZuCTeWebServicesHttps, ChosenStatusRepliesOfTheAuthorityValidate) {
    struct {
        const char* caso;
        nlohmann::json campos;
        bool resultado;
        std::string msg;
    } casos[] = {
        {"107 with tMed and an observation",
         {{"tMed", 3}, {"xObs", "Observação & aviso"}},
         true,
         "Servico em Operacao\r\nObservação & aviso"},
        {"108 returning later",
         {{"cStat", 108},
          {"xMotivo", "Serviço Paralisado Momentaneamente"},
          {"dhRetorno", "2023-03-09T12:00:00-03:00"}},
         false,
         "Serviço Paralisado Momentaneamente\r\n"},
        {"109",
         {{"cStat", 109}, {"xMotivo", "Serviço Paralisado sem Previsão"}},
         false,
         "Serviço Paralisado sem Previsão\r\n"},
    };
    // One component serves the cases in order, so the exact comparison of Msg also shows that
    // nothing of an earlier reply, such as the observation of the first case, is left in a later
    // one.
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The rule applies to the status action and sets only the fields listed. The first case
        // gives no xMotivo, yet its message starts with one, which comes from the authority's own
        // reply.
        autoridade.DefinirRegras(
            nlohmann::json::array({{{"match", {{"action", "cteStatusServicoCT"}}}, {"fields", c.campos}}}));
        TCTeStatusServico& status = teste.Componente.WebServices().StatusServico();
        EXPECT_EQ(status.Executar(), c.resultado);
        // The line break after the reason is there even without an observation, so the 108 and 109
        // messages end in CRLF.
        EXPECT_EQ(status.Msg, c.msg);
        EXPECT_EQ(ErrosDeEsquema(status.RetWS, std::string(PacoteCTe) + "retConsStatServCTe_v3.00.xsd"), "");
    }
}

TEST(ROZuCTeWebServicesHttps, FailuresOfTheAuthorityLeaveTheComponentIdle) {
    const std::string corpo500 = "<falha>Serviço indisponível</falha>";
    struct {
        const char* caso;
        std::string servidor;
        nlohmann::json regras;
        int timeOut;
        std::vector<std::string> trechos;  // the message begins with FalhaStatus and holds each of these
    } casos[] = {
        {"HTTP 500 with a body",
         "server.pem",
         nlohmann::json::array({{{"status", 500}, {"body", corpo500}}}),
         30000,
         {"Erro HTTP: 500", corpo500}},
        {"200 with an empty body",
         "server.pem",
         nlohmann::json::array({{{"status", 200}, {"body", ""}}}),
         30000,
         {"Erro ao obter resposta do webservice."}},
        {"reply held back 10 s",
         "server.pem",
         nlohmann::json::array({{{"delay", 10}, {"fields", nlohmann::json::object()}}}),
         300,
         {"TimeOut de Requisição"}},
        {"server of an unknown CA",
         "server-untrusted.pem",
         nlohmann::json::array(),
         30000,
         {"Certificado raiz não é confiável", "unable to get local issuer certificate"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Built anew for each case, since the server certificate is fixed when the authority is
        // constructed and Mudancas has to start empty for the exact comparison below.
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade({c.servidor, true, 60});
        autoridade.DefinirRegras(c.regras);
        teste.Conectar(autoridade, c.timeOut);
        TCTeStatusServico& status = teste.Componente.WebServices().StatusServico();

        // Taken after the authority is up and connected, so its start-up does not count against
        // the limit.
        const auto inicio = std::chrono::steady_clock::now();
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); });
        // The limit lies well under the 10 s for which one case holds its reply back, so passing
        // shows that the client gave up by itself instead of waiting for the answer.
        EXPECT_LT(SegundosDesde(inicio), 5.0);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(mensagem.rfind(FalhaStatus, 0), 0u) << mensagem;
        for (const std::string& trecho : c.trechos) EXPECT_NE(mensagem.find(trecho), std::string::npos) << mensagem;
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
        // The exact list shows that the component entered the status state once and came back to
        // idle once, although the call ended in an exception.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeStatusServico, stCTeIdle}));
    }
}

}  // namespace rozu_cte_web_services_https_test
