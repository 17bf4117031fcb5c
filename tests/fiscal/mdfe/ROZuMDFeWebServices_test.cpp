// The MDF-e service status against the fake authority over real HTTPS, with the A1 test certificate: the request,
// the replies, the saved files and the failures.

#include "fiscal/mdfe/ROZuMDFeWebServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "RelogioFixo.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_mdfe_web_services_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

// The part shared by all the transport failures of this service. The detail of each failure
// follows it in the message.
constexpr const char* FalhaStatus = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// Uses the steady clock, so an adjustment of the system time during a test cannot distort the
// measured duration.
double SegundosDesde(std::chrono::steady_clock::time_point Inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count();
}

}  // namespace

TEST(ROZuMDFeWebServices, StatusOfTheAuthorityInHomologation) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.Config().Geral().Salvar = true;
    // This second option adds the -soap files with the whole envelopes. Geral().Salvar alone
    // writes just the data of the request and the reply.
    teste.Config().WebServices().Salvar = true;
    TMDFeStatusServico& status = teste.Componente.WebServices().StatusServico();
    {
        // The saved files are named after the current time, so the clock is held at 14:05:00 to
        // give the prefix 20240309140500. The inner block releases it as soon as the request is
        // done.
        RelogioFixo relogio(EncodeDateTime(2024, 3, 9, 14, 5, 0));
        ASSERT_TRUE(status.Executar()) << status.Msg;
    }
    EXPECT_EQ(status.cStat(), 107);
    EXPECT_EQ(status.tpAmb(), taHomologacao);
    EXPECT_EQ(status.cUF(), 35);

    const auto pedidos = PedidosDaAcao(autoridade, "MDFeStatusServico/mdfeStatusServicoMDF");
    ASSERT_EQ(pedidos.size(), 1u);
    const TFakeAuthority::Requisicao& pedido = pedidos[0];
    EXPECT_EQ(pedido.Caminho, "/MDFe_SVRS_H/MDFeStatusServico");
    // The subject is the one the authority saw in the TLS handshake, which proves that the client
    // certificate was really presented.
    EXPECT_EQ(pedido.SujeitoCliente, SujeitoA1);
    EXPECT_NE(
        pedido.CorpoBytes.find("<mdfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico\">"
                               "<cUF>35</cUF><versaoDados>3.00</versaoDados></mdfeCabecMsg>"),
        std::string::npos)
        << pedido.CorpoBytes;
    const std::string dados = DadosDoPedido(pedido);
    EXPECT_EQ(dados,
              "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
              "<xServ>STATUS</xServ></consStatServMDFe>");
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consStatServMDFe_v3.00.xsd")), "");
    EXPECT_EQ(ErrosDeEsquema(status.RetWS, Esquema("retConsStatServMDFe_v3.00.xsd")), "");

    const std::string pasta = teste.Pasta + "/docs/";
    // The comparison includes the order: the -soap name comes before the plain one because '-'
    // sorts ahead of '.'.
    EXPECT_EQ(ArquivosAbaixo(pasta),
              (std::vector<std::string>{pasta + "20240309140500-ped-sta-soap.xml", pasta + "20240309140500-ped-sta.xml",
                                        pasta + "20240309140500-sta-soap.xml", pasta + "20240309140500-sta.xml"}));
}

TEST(ROZuMDFeWebServices, StatusReplies) {
    // The average time arrives in seconds and is stored in milliseconds, so a tMed of 3 gives
    // 3000. A tMed of 0 is stored as well and replaces the 777. In the message the observation
    // follows the reason after a line break, and that break stays even when there is no
    // observation.
    struct {
        const char* caso;
        json campos;
        bool resultado;
        std::string msg;
        int aguardar;  // AguardarConsultaRet afterwards, from 777 with AjustaAguardaConsultaRet on
    } casos[] = {
        {"107 with tMed and an observation",
         {{"tMed", 3}, {"xObs", "Observação & aviso"}},
         true,
         "Servico em Operacao\r\nObservação & aviso",
         3000},
        {"108 paused",
         {{"cStat", 108}, {"xMotivo", "Serviço Paralisado Momentaneamente"}, {"tMed", 0}},
         false,
         "Serviço Paralisado Momentaneamente\r\n",
         0},
    };
    // One component serves both cases, so the second reply also has to replace all that the first
    // one left in the service.
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    teste.Config().WebServices().AjustaAguardaConsultaRet = true;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Reset for each case, as the previous reply has overwritten it. A value still at 777
        // afterwards would mean that no adjustment was made.
        teste.Config().WebServices().AguardarConsultaRet = 777;
        teste.Log.clear();
        autoridade.DefinirRegras(json::array({RegraDaAcao("mdfeStatusServicoMDF", c.campos)}));
        TMDFeStatusServico& status = teste.Componente.WebServices().StatusServico();
        bool resultado = !c.resultado;
        // A paused service is a valid answer, so Executar reports it through a false result and
        // does not raise.
        EXPECT_EQ(MensagemDe([&] { resultado = status.Executar(); }), "(sem exceção)");
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(status.Msg, c.msg);
        EXPECT_EQ(teste.Config().WebServices().AguardarConsultaRet, c.aguardar);
        EXPECT_EQ(ErrosDeEsquema(status.RetWS, Esquema("retConsStatServMDFe_v3.00.xsd")), "");
        ASSERT_EQ(teste.Log.size(), 2u);
        EXPECT_EQ(teste.Log[0], "Inicio TMDFeStatusServico");
        // Only the start and one middle part of the entry are compared. The lines here end without
        // the space that the other services put before the break.
        EXPECT_EQ(teste.Log[1].rfind("Versão Layout: 3.00 \r\nAmbiente: 2\r\n", 0), 0u) << teste.Log[1];
        EXPECT_NE(teste.Log[1].find("\r\nUF: SP\r\nRecebimento: 09/03/2024 14:05:00\r\n"), std::string::npos)
            << teste.Log[1];
    }
}

TEST(ROZuMDFeWebServices, FailuresOfTheAuthorityLeaveTheComponentIdle) {
    const std::string corpo500 = "<falha>Serviço indisponível</falha>";
    // Each case fails at another stage: the HTTP status, the empty body, the time limit and the
    // check of the server certificate. The certificate is chosen by servidor and the limit in
    // milliseconds by timeOut.
    struct {
        const char* caso;
        std::string servidor;
        json regras;
        int timeOut;
        std::vector<std::string> trechos;  // the message begins with FalhaStatus and holds each of these
    } casos[] = {
        {"HTTP 500 with a body",
         "server.pem",
         json::array({{{"status", 500}, {"body", corpo500}}}),
         30000,
         {"Erro HTTP: 500", corpo500}},
        {"200 with an empty body",
         "server.pem",
         json::array({{{"status", 200}, {"body", ""}}}),
         30000,
         {"Erro ao obter resposta do webservice."}},
        {"reply held back 10 s",
         "server.pem",
         json::array({{{"delay", 10}, {"fields", json::object()}}}),
         300,
         {"TimeOut de Requisição"}},
        {"server of an unknown CA",
         "server-untrusted.pem",
         json::array(),
         30000,
         {"Certificado raiz não é confiável", "unable to get local issuer certificate"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        // The certificate is fixed when the authority is created, so each case needs an authority
        // of its own.
        TFakeAuthority autoridade({c.servidor, true, 60});
        autoridade.DefinirRegras(c.regras);
        teste.Conectar(autoridade, c.timeOut);
        TMDFeStatusServico& status = teste.Componente.WebServices().StatusServico();

        const auto inicio = std::chrono::steady_clock::now();
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); });
        // Matters most for the reply held back 10 s: with a limit of 300 ms the call must end by
        // its own timeout, well before the answer could arrive.
        EXPECT_LT(SegundosDesde(inicio), 5.0);
        EXPECT_EQ(mensagem.rfind(FalhaStatus, 0), 0u) << mensagem;
        // For the unknown CA both texts are required, the translated explanation and the original
        // words of the TLS library.
        for (const std::string& trecho : c.trechos) EXPECT_NE(mensagem.find(trecho), std::string::npos) << mensagem;
        EXPECT_EQ(teste.Componente.Status(), stMDFeIdle);
        // The return to idle is reported even though Executar left by an exception, so a failed
        // call does not leave the component marked as busy.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeStatusServico, stMDFeIdle}));
    }
}

}  // namespace rozu_mdfe_web_services_test
