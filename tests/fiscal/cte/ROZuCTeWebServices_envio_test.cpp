// A caller-built request sent raw to the fake authority over real HTTPS.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_envio.h"
#include "fiscal/xml/XmlTags.h"

namespace rozu_cte_web_services_envio_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// The test takes the part after the last slash, here cteStatusServicoCT, to find the request among
// those the authority recorded.
constexpr const char* AcaoStatus = "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT";
constexpr const char* AcaoPropria = "http://servico.teste/wsdl/Consulta/consultaPropria";
// The Header and its aviso element are there to be dropped, since the expected result holds just
// the content of the Body. The escaped ampersand has to come back still escaped.
constexpr const char* RespostaPropria =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Header><aviso>h</aviso>"
    "</soap:Header><soap:Body><resposta xmlns=\"http://servico.teste\"><texto>Ação &amp; reação</texto></resposta>"
    "</soap:Body></soap:Envelope>";

}  // namespace

TEST(ROZuCTeEnvioHttps, TheRequestTravelsUnchangedAndTheReplyBodyComesBack) {
    // The cases pin down how the version for the header is read from the caller's XML. In the
    // second one xversao="9.99" comes first and must not be taken for versao, whose value 4.00
    // stands in single quotes.
    struct {
        const char* caso;
        std::string acao, xml;
        json regras;
        std::string versao;  // versaoDados of the header
        std::string retWS;   // "": the status service's reply element
    } casos[] = {
        {"status request of the authority's own service", AcaoStatus,
         "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>2</tpAmb>"
         "<xServ>STATUS</xServ></consStatServCte>",
         json::array(), "3.00", ""},
        {"a service of the caller's, accents kept, versao in single quotes after xversao", AcaoPropria,
         "<pedido xversao=\"9.99\" versao='4.00'><nome>Ação</nome></pedido>",
         json::array({{{"match", {{"action", "consultaPropria"}}}, {"body", RespostaPropria}}}), "4.00",
         "<resposta xmlns=\"http://servico.teste\"><texto>Ação &amp; reação</texto></resposta>"},
        {"no versao attribute", AcaoPropria, "<pedido><nome>Ação</nome></pedido>",
         json::array({{{"match", {{"action", "consultaPropria"}}}, {"body", RespostaPropria}}}), "",
         "<resposta xmlns=\"http://servico.teste\"><texto>Ação &amp; reação</texto></resposta>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        // Every save switch on: the raw send still writes nothing.
        teste.Config().Geral().Salvar = true;
        teste.Config().WebServices().Salvar = true;
        // The service takes its XML, address and action from these three fields, so they have to
        // be set before Executar. The address comes from the caller and not from the services
        // table.
        TCTeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
        envio.XMLEnvio = c.xml;
        envio.URLEnvio = autoridade.Url("/bruto");
        envio.SoapActionEnvio = c.acao;

        ASSERT_TRUE(envio.Executar()) << envio.Msg;

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        const TFakeAuthority::Requisicao& pedido = pedidos[0];
        EXPECT_EQ(pedido.Caminho, "/bruto");
        // The last segment of the action is what the authority's records are searched by:
        // consultaPropria for the caller's own service.
        EXPECT_EQ(PedidosDaAcao(autoridade, c.acao.substr(c.acao.rfind('/') + 1)).size(), 1u);
        // The action doubles as the namespace of the header and of the data element. The state 35
        // comes from the component, since the caller's XML does not name one.
        EXPECT_NE(
            pedido.CorpoBytes.find("<soap12:Header><cteCabecMsg xmlns=\"" + c.acao + "\"><cUF>35</cUF><versaoDados>" +
                                   c.versao + "</versaoDados></cteCabecMsg></soap12:Header>"),
            std::string::npos)
            << pedido.CorpoBytes;
        // The caller's XML has to appear byte for byte, with its quotes and accents as they were.
        // Parsing it and writing it out again could change the single quotes of the second case.
        EXPECT_NE(pedido.CorpoBytes.find("<soap12:Body><cteDadosMsg xmlns=\"" + c.acao + "\">" + c.xml +
                                         "</cteDadosMsg></soap12:Body>"),
                  std::string::npos)
            << pedido.CorpoBytes;
        EXPECT_EQ(envio.Versao(), c.versao);
        // The status reply is produced by the authority, so its expected text is cut out of the
        // raw reply in RetornoWS instead of being written down here.
        const std::string esperado =
            c.retWS.empty() ? LerConteudoTag(envio.RetornoWS, "cteStatusServicoCTResult", true) : c.retWS;
        // If the result element were not found, two empty texts could compare equal below, so this
        // stops the test first.
        ASSERT_FALSE(esperado.empty()) << envio.RetornoWS;
        EXPECT_EQ(envio.RetWS, esperado);
        EXPECT_EQ(ArquivosAbaixo(teste.Pasta + "/docs"), std::vector<std::string>{});
        // The raw send does not announce a status of its own, unlike the distribution, which
        // reports stCTeDistDFeInt and then idle.
        EXPECT_TRUE(teste.Mudancas.empty());
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

TEST(ROZuCTeEnvioHttps, WithoutAddressOrActionNothingIsSentAndAFailureNamesTheAction) {
    // The first two cases each leave out one of the two settings, and their messages name the
    // service class. Once a request has gone out, the messages name the action instead. The reply
    // without a Body arrives with HTTP 200 and still counts as a failure, with the reply quoted at
    // the end of the message.
    struct {
        const char* caso;
        bool comUrl;
        std::string acao;
        json regras;
        std::string mensagem;  // the message, or the start of it
        size_t pedidos;
    } casos[] = {
        {"no address", false, AcaoPropria, json::array(), "URL não definida para: TCTeEnvioWebService", 0},
        {"no action", true, "", json::array(), "Servico não definido para: TCTeEnvioWebService", 0},
        {"HTTP 500", true, AcaoPropria, json::array({{{"status", 500}, {"body", "<falha/>"}}}),
         std::string("WebService: ") + AcaoPropria + "\r\n- Inativo ou Inoperante tente novamente.\r\n", 1},
        {"a reply without Body", true, AcaoPropria, json::array({{{"status", 200}, {"body", "<nada/>"}}}),
         std::string("WebService: ") + AcaoPropria +
             "\r\n- Inativo ou Inoperante tente novamente.\r\nErro ao obter resposta do webservice.\r\n<nada/>",
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        TCTeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
        envio.XMLEnvio = "<pedido versao=\"1.00\"/>";
        envio.URLEnvio = c.comUrl ? autoridade.Url("/bruto") : "";
        envio.SoapActionEnvio = c.acao;

        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { envio.Executar(); });
        // This compares the start of the message, as the HTTP 500 case lists just the part before
        // the details.
        EXPECT_EQ(mensagem.substr(0, c.mensagem.size()), c.mensagem) << mensagem;
        // The count separates the two groups: 0 means the refusal came before any transmission, 1
        // means the request went out once and was not repeated.
        EXPECT_EQ(autoridade.Requisicoes().size(), c.pedidos);
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

}  // namespace rozu_cte_web_services_envio_test
