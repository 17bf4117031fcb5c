// The NF-e services with a payment integrator attached: an NFC-e call goes to the stand-in integrator and its SOAP
// reply is read; an NF-e call goes over HTTPS with the integrator attached again afterwards; and each service names
// its integrator method and parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

#include "FakeAuthority.h"
#include "NotaFiscalFixture.h"
#include "PeerIntegrador.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"
#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"
#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "fiscal/nfe/integrador/ROZuIntegrador.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"

namespace rozu_nfe_web_services_integrador_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// The test below reads cStat 107 and verAplic SP_NFCE back out of this envelope, so a change here
// has to be made in its expectations too.
constexpr const char* RespostaStatusSoap =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><retConsStatServ versao=\"4.00\" "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><cStat>107</cStat>"
    "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>"
    "<tMed>1</tMed></retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>";

// The value of parameter Nome in a generic request.
std::string ValorParametro(const std::string& Pedido, const std::string& Nome) {
    // Valor has to follow Nome with nothing between them, and the capture ends at the next "<". A
    // parameter that is absent gives "", so a comparison fails with a readable value instead of
    // throwing. Nome goes into the pattern as it stands, so it must hold no regex metacharacters.
    std::smatch achado;
    if (!std::regex_search(Pedido, achado, std::regex("<Nome>" + Nome + "</Nome><Valor>([^<]*)</Valor>"))) return "";
    return achado[1].str();
}

// An integrator that notes what the service set and then refuses the call.
class IntegradorGravador : public TIntegradorDFe {
public:
    // Copies taken at the moment of sending. Clear empties the inherited fields but leaves these
    // alone, so a test can still read them once the call is over.
    std::string Componente, Metodo;
    TStringList Enviados;

    void Clear() override {
        NomeComponente.clear();
        NomeMetodo.clear();
        Parametros.Clear();
    }
    std::string Enviar(bool) override {
        Componente = NomeComponente;
        Metodo = NomeMetodo;
        Enviados = Parametros;
        // Throwing spares the recorder from having to invent a reply. The word "gravado" travels
        // inside the service's own exception, which is how a test knows that the call got this
        // far.
        throw std::runtime_error("gravado");
    }
};

}  // namespace

// No fake authority is started here, so the status can only come from the reply scripted for the
// integrator.
TEST(ROZuNFeIntegrador, NFCeStatusGoesThroughTheIntegrator) {
    TPeerIntegrador peer;
    // Base64 has neither "<" nor "|" in its alphabet, so the SOAP envelope can sit inside the
    // reply's XML and after the pipe-separated fields without being mistaken for either.
    const std::string conteudo = "0|1|||||" + CodificarBase64(RespostaStatusSoap);
    peer.DefinirRoteiro(json::array(
        {{{"replies",
           json::array({{{"text", "<Integrador><Identificador><Valor>{id}</Valor></Identificador><Resposta><retorno>" +
                                      conteudo + "</retorno></Resposta></Integrador>"}}})}}}));
    ComponenteServicosTeste teste(moNFCe);
    teste.Config().Arquivos().SetIniServicos(GravarServicosNFeTeste(teste.Pasta, "http://127.0.0.1:9/"));
    nfe::TROZuIntegrador integrador;
    integrador.ComandoIntegrador().DefinirPastaIntegrador(peer.Pasta());
    // Waits really sleep, which gives the peer time to answer, but are capped at 20 ms: a wait of
    // 1000 lasts 20, and one of 5 stays 5.
    integrador.OnAguardar = [](int Milissegundos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Milissegundos, 20)));
    };
    // The component is handed the address of a local object, which has to stay alive while the
    // service runs.
    teste.Componente.SetIntegrador(&integrador);
    TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();

    ASSERT_TRUE(status.Executar()) << status.Msg;

    EXPECT_EQ(status.cStat(), 107);
    EXPECT_EQ(status.verAplic(), "SP_NFCE");
    const std::vector<std::string> pedidos = peer.Pedidos();
    // An assertion that stops the test, because the next line indexes the first request.
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string& pedido = pedidos[0];
    EXPECT_NE(pedido.find("<Componente Nome=\"NFCE\"><Metodo Nome=\"HNfeStatusServico2Soap12\">"), std::string::npos)
        << pedido;
    EXPECT_EQ(ValorParametro(pedido, "versaoDados"), "4.00");
    EXPECT_EQ(ValorParametro(pedido, "cUF"), "35");
    // The envelope travels Base64-encoded in the "dados" parameter, so it is decoded before its
    // text is searched.
    const std::string envelope = DecodificarBase64(ValorParametro(pedido, "dados"));
    EXPECT_NE(envelope.find("<consStatServ"), std::string::npos) << envelope;
    EXPECT_EQ(teste.Componente.Integrador(), &integrador);
}

// The integrator has to be attached again on both ways out of the call, the normal return and the
// exception, hence one case for each.
TEST(ROZuNFeIntegrador, NFeCallsGoOverHttpsAndTheIntegratorComesBack) {
    const struct {
        const char* caso;
        json regras;
        bool sucesso;
    } casos[] = {
        {"the authority answers", json::array(), true},
        {"the authority fails", json::array({{{"status", 500}, {"body", "<falha/>"}}}), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(moNFe);
        TFakeAuthority autoridade;
        autoridade.DefinirRegras(c.regras);
        teste.Conectar(autoridade);
        IntegradorGravador integrador;
        teste.Componente.SetIntegrador(&integrador);
        TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();

        // MensagemDe gives "(sem exceção)" when nothing was thrown, so the failing case asks for
        // an exception without fixing its text.
        if (c.sucesso)
            EXPECT_TRUE(status.Executar()) << status.Msg;
        else
            EXPECT_NE(MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); }), "(sem exceção)");

        EXPECT_EQ(autoridade.Requisicoes().size(), 1u);
        EXPECT_EQ(integrador.Metodo, "");  // never asked to send
        // The pointer itself is compared: the same object must be back, not merely some
        // integrator.
        EXPECT_EQ(teste.Componente.Integrador(), &integrador);
    }
}

// Each call is cut short by the recorder's exception, so only what a service hands to the
// integrator is checked here, never how a reply is read.
TEST(ROZuNFeIntegrador, EachServiceNamesItsMethod) {
    ComponenteServicosTeste teste(moNFCe);
    teste.Config().Arquivos().SetIniServicos(GravarServicosNFeTeste(teste.Pasta, "http://127.0.0.1:9/"));
    NotaFiscal& nota = teste.NovaNota(5);
    // Signing comes before the services run because the batch, the query by key and the event
    // below all work on this one NF-e.
    teste.Componente.NotasFiscais().Assinar();
    IntegradorGravador integrador;
    teste.Componente.SetIntegrador(&integrador);
    TWebServices& ws = teste.Componente.WebServices();

    // The calls are stored as functions and run inside the loop, so that each one starts with the
    // recorded method name already cleared.
    const struct {
        const char* metodo;
        std::function<void()> chamar;
    } casos[] = {
        {"HNfeStatusServico2Soap12", [&] { ws.StatusServico().Executar(); }},
        {"HNfeAutorizacaoLote12",
         [&] {
             ws.Enviar().SetLote("1");
             ws.Enviar().Executar();
         }},
        {"HNfeRetAutorizacaoLote12",
         [&] {
             // The receipt number is made up: the recorder refuses the call before anyone could
             // look it up.
             ws.Recibo().SetRecibo("351000000000001");
             ws.Recibo().Executar();
         }},
        {"HNfeInutilizacao2Soap12",
         [&] { ws.Inutiliza(CNPJCertificado, "Numeracao pulada por falha no sistema", 26, 65, 1, 10, 20); }},
        {"HCadConsultaCadastro2Soap12",
         [&] {
             ws.ConsultaCadastro().SetUF("SP");
             ws.ConsultaCadastro().SetCNPJ(CNPJCertificado);
             ws.ConsultaCadastro().Executar();
         }},
        {"HNfeConsulta2Soap12",
         [&] {
             ws.Consulta().SetNFeChave(nota.NumID());
             ws.Consulta().Executar();
         }},
        {"HRecepcaoEvento",
         [&] {
             // The event is added to the component's own list, which EnvEvento then sends without
             // being given any argument.
             TInfEvento& evento = teste.Componente.EventoNFe().Evento.New().InfEvento;
             evento.chNFe = nota.NumID();
             evento.CNPJ = CNPJCertificado;
             evento.tpEvento = teCancelamento;
             evento.nSeqEvento = 1;
             evento.tpAmb = taHomologacao;
             evento.dhEvento = EncodeDateTime(2026, 3, 10, 14, 0, 0);
             evento.detEvento.nProt = "135240000000001";
             evento.detEvento.xJust = "Cancelada por erro de digitacao";
             ws.EnvEvento().Executar();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metodo);
        // Without this, a service that never reached the integrator would leave the name of the
        // previous case standing.
        integrador.Metodo.clear();
        // Finding "gravado" in the message shows that the failure came from the recorder and not
        // from an earlier check in the service.
        EXPECT_NE(MensagemDe<VIVOvOVaRuruvizir>(c.chamar).find("gravado"), std::string::npos);
        EXPECT_EQ(integrador.Componente, "NFCE");
        EXPECT_EQ(integrador.Metodo, c.metodo);
        EXPECT_EQ(integrador.Enviados.Values("versaoDados"), "4.00");
        EXPECT_EQ(integrador.Enviados.Values("cUF"), "35");
        EXPECT_FALSE(integrador.Enviados.Values("dados").empty());
    }

    // The batch also names its first NFC-e.
    MensagemDe<VIVOvOVaRuruvizir>([&] { ws.Enviar().Executar(); });
    // The batch had to run once more because Enviados still held the parameters of the last case,
    // the event.
    EXPECT_EQ(integrador.Enviados.Values("NumeroNFCe"), nota.NumID());
    // Fourteen digits without separators: 10 March 2026 at 14:00:00 would read 20260310140000.
    EXPECT_EQ(integrador.Enviados.Values("DataHoraNFCeGerado"), FormatDateTime("yyyymmddhhnnss", nota.NFe.Ide.dEmi));
    // Two decimals with a point, so an amount of 10.5 is expected as 10.50.
    EXPECT_EQ(integrador.Enviados.Values("ValorNFCe"), FormatarDecimal(nota.NFe.Total.ICMSTot.vNF, 2, '.'));
}

}  // namespace rozu_nfe_web_services_integrador_test
