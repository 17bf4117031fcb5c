// A caller-built NF-e request sent raw to the fake authority over real HTTPS.

#include "fiscal/nfe/ROZuNFeWebServices_envio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlTags.h"

namespace rozu_nfe_web_services_envio_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// Used twice by the raw send: as the SOAP action and as the namespace of nfeDadosMsg.
constexpr const char* AcaoStatus = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
// Kept on one line without spaces between tags, because the test looks for this exact text inside
// the body that was sent.
constexpr const char* PedidoStatus =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";

}  // namespace

TEST(ROZuNFeEnvioHttps, TheRequestTravelsUnchangedAndTheReplyBodyComesBack) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    // Every save switch on: the raw send still writes nothing.
    teste.Config().Geral().Salvar = true;
    teste.Config().WebServices().Salvar = true;
    // A reference to the service the component owns. The request, the address and the action are
    // all supplied by the caller and must be set before Executar.
    TNFeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
    envio.XMLEnvio = PedidoStatus;
    envio.URLEnvio = autoridade.Url("/bruto");
    envio.SoapActionEnvio = AcaoStatus;

    ASSERT_TRUE(envio.Executar()) << envio.Msg;

    const auto pedidos = autoridade.Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    // The path is the one given in URLEnvio, not one looked up in a table of services.
    EXPECT_EQ(pedidos[0].Caminho, "/bruto");
    EXPECT_EQ(PedidosDaAcao(autoridade, "nfeStatusServicoNF").size(), 1u);
    EXPECT_EQ(pedidos[0].CorpoBytes.find(":Header"), std::string::npos) << pedidos[0].CorpoBytes;
    // The request must sit unaltered inside nfeDadosMsg, whose namespace is the whole action,
    // method name included.
    EXPECT_NE(pedidos[0].CorpoBytes.find(std::string("<soap12:Body><nfeDadosMsg xmlns=\"") + AcaoStatus + "\">" +
                                         PedidoStatus + "</nfeDadosMsg></soap12:Body>"),
              std::string::npos)
        << pedidos[0].CorpoBytes;
    // Agrees with the versao attribute of the request; the test sets no version anywhere else.
    EXPECT_EQ(envio.Versao(), "4.00");
    const std::string corpo = LerConteudoTag(envio.RetornoWS, "Body");
    // Fatal, so that the equality below cannot pass by comparing two empty texts.
    ASSERT_NE(corpo.find("<retConsStatServ"), std::string::npos) << envio.RetornoWS;
    EXPECT_EQ(envio.RetWS, corpo);
    EXPECT_EQ(ArquivosAbaixo(teste.Pasta + "/docs"), std::vector<std::string>{});
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stEnvioWebService, stIdle}));
}

// The address and the reply without Body: EnvioBruto_test.cpp, over the three components.
TEST(ROZuNFeEnvioHttps, AFailedCallNamesTheAction) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    // A rule with no action: the HTTP status and the body alone make the call fail.
    autoridade.DefinirRegras(json::array({{{"status", 500}, {"body", "<falha/>"}}}));
    TNFeEnvioWebService& envio = teste.Componente.WebServices().EnvioWebService();
    envio.XMLEnvio = PedidoStatus;
    envio.URLEnvio = autoridade.Url("/bruto");
    envio.SoapActionEnvio = AcaoStatus;

    const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { envio.Executar(); });
    // With no service name to show, the message carries the full SOAP action. Only its start is
    // compared.
    const std::string esperado =
        std::string("WebService: ") + AcaoStatus + "\r\n- Inativo ou Inoperante tente novamente.";
    EXPECT_EQ(mensagem.substr(0, esperado.size()), esperado) << mensagem;
    // Exactly one request: an HTTP 500 is not followed by a second attempt.
    EXPECT_EQ(autoridade.Requisicoes().size(), 1u);
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

}  // namespace rozu_nfe_web_services_envio_test
