// A caller-built MDF-e request sent raw to the fake authority over real HTTPS.

#include "fiscal/mdfe/ROZuMDFeWebServices_envio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/XmlTags.h"

namespace rozu_mdfe_web_services_envio_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

constexpr const char* AcaoStatus = "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico/mdfeStatusServicoMDF";
// An action outside the MDF-e services, so its answer has to come from a rule given by the test.
constexpr const char* AcaoPropria = "http://servico.teste/wsdl/Consulta/consultaPropria";
// The accents and the escaped ampersand show whether the body comes back as sent: decoding &amp;
// on the way would break the comparison.
constexpr const char* Resposta = "<resposta xmlns=\"http://servico.teste\"><texto>Ação &amp; reação</texto></resposta>";

// Only the prefix changes, the SOAP 1.2 namespace stays. For "env" the result starts with
// <env:Envelope xmlns:env=, so a reader that looks for one fixed prefix would fail.
std::string RespostaComPrefixo(const std::string& Prefixo) {
    return "<" + Prefixo + ":Envelope xmlns:" + Prefixo + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + Prefixo +
           ":Body>" + Resposta + "</" + Prefixo + ":Body></" + Prefixo + ":Envelope>";
}

json RegraPropria(const std::string& Corpo) {
    // The rule is keyed by the last segment of AcaoPropria.
    return json::array({{{"match", {{"action", "consultaPropria"}}}, {"body", Corpo}}});
}

}  // namespace

// The caller supplies XML, address and action. The test follows the XML into the SOAP request and
// the content of the reply's Body back into RetWS.
TEST(ROZuMDFeEnvioHttps, TheRequestTravelsUnchangedAndTheReplyBodyComesBack) {
    const std::string status =
        "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
        "<xServ>STATUS</xServ></consStatServMDFe>";
    // The expected versao is read from the caller's XML: "3.00" whether the attribute is in double
    // or single quotes, and empty when the root has none. An empty rule list leaves the answer to
    // the authority itself.
    const struct {
        const char* caso;
        std::string acao, xml;
        json regras;
        std::string versao;  // versaoDados of the header
        std::string retWS;   // "": the status service's reply element
    } casos[] = {
        {"the authority's status service", AcaoStatus, status, json::array(), "3.00", ""},
        {"a reply prefixed soap", AcaoPropria, "<pedido versao='3.00'><nome>Ação</nome></pedido>",
         RegraPropria(RespostaComPrefixo("soap")), "3.00", Resposta},
        {"a reply prefixed env", AcaoPropria, "<pedido><nome>Ação</nome></pedido>",
         RegraPropria(RespostaComPrefixo("env")), "", Resposta},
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
        TMDFeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
        envio.XMLEnvio = c.xml;
        envio.URLEnvio = autoridade.Url("/bruto");
        envio.SoapActionEnvio = c.acao;

        ASSERT_TRUE(envio.Executar()) << envio.Msg;

        // The requests are not filtered by action, so this also shows that nothing else was sent.
        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/bruto");
        // The complete action serves as the namespace of header and data alike. Without a version
        // the versaoDados element is still sent, but empty.
        EXPECT_NE(pedidos[0].CorpoBytes.find("<mdfeCabecMsg xmlns=\"" + c.acao + "\"><cUF>35</cUF><versaoDados>" +
                                             c.versao + "</versaoDados></mdfeCabecMsg>"),
                  std::string::npos)
            << pedidos[0].CorpoBytes;
        // The caller's text is searched for as it was given, single quotes included, so parsing
        // and rewriting it would be noticed.
        EXPECT_NE(pedidos[0].CorpoBytes.find("<mdfeDadosMsg xmlns=\"" + c.acao + "\">" + c.xml + "</mdfeDadosMsg>"),
                  std::string::npos)
            << pedidos[0].CorpoBytes;
        EXPECT_EQ(envio.Versao(), c.versao);
        // The status reply is made by the authority and not known beforehand, so the expected
        // element is cut out of the raw envelope in RetornoWS.
        const std::string esperado =
            c.retWS.empty() ? LerConteudoTag(envio.RetornoWS, "mdfeStatusServicoMDFResult", true) : c.retWS;
        // An empty expectation would match an empty RetWS and prove nothing.
        ASSERT_FALSE(esperado.empty()) << envio.RetornoWS;
        EXPECT_EQ(envio.RetWS, esperado);
        EXPECT_EQ(ArquivosAbaixo(teste.Pasta + "/docs"), std::vector<std::string>{});
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeEnvioWebService, stMDFeIdle}));
    }
}

// Each case must raise an error and still leave the component idle.
TEST(ROZuMDFeEnvioHttps, WithoutAddressNothingIsSentAndAFailureNamesTheAction) {
    // A raw send has no service name to show, so the message gives the action in its place.
    const std::string prefixo =
        std::string("WebService: ") + AcaoPropria + "\r\n- Inativo ou Inoperante tente novamente.";
    // The pedidos column tells the failures apart: a missing address stops the call before any
    // request, while the other two fail on a reply to the one request made. A reply without a Body
    // is quoted at the end of the message.
    const struct {
        const char* caso;
        bool comUrl;
        json regras;
        std::string mensagem;  // the message, or the start of it
        size_t pedidos;
    } casos[] = {
        {"no address", false, json::array(), "URL não definida para: TMDFeEnvioWebService", 0},
        {"HTTP 500", true, json::array({{{"status", 500}, {"body", "<falha/>"}}}), prefixo + "\r\n", 1},
        {"a reply without Body", true, json::array({{{"status", 200}, {"body", "<nada/>"}}}),
         prefixo + "\r\nErro ao obter resposta do webservice.\r\n<nada/>", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        TMDFeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
        envio.XMLEnvio = "<pedido versao=\"3.00\"/>";
        envio.URLEnvio = c.comUrl ? autoridade.Url("/bruto") : "";
        envio.SoapActionEnvio = AcaoPropria;

        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { envio.Executar(); });
        // Just the length of the expected text is compared, since more may follow it, as after
        // HTTP 500. A message shorter than expected fails too.
        EXPECT_EQ(mensagem.substr(0, c.mensagem.size()), c.mensagem) << mensagem;
        EXPECT_EQ(autoridade.Requisicoes().size(), c.pedidos);
        // The status must return to idle even though Executar left through an exception.
        EXPECT_EQ(teste.Componente.Status(), stMDFeIdle);
    }
}

}  // namespace rozu_mdfe_web_services_envio_test
