// The NF-e service status: over real HTTPS against the fake authority with the A1 test certificate (the request,
// the saved files and the failures), and through OnTransmit (the endpoint choice by layout, place and emission
// form, and the replies).

#include "fiscal/nfe/ROZuNFeWebServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "RelogioFixo.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/nfe/ROZuNFe.h"

namespace rozu_nfe_web_services_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// Each key is written as section/key, such as "NFe_SP_H/NfeStatusServico", and names an entry to
// leave out of the generated service table. All the other options keep their defaults.
TOpcoesServicosNFe Sem(std::set<std::string> Chaves) {
    TOpcoesServicosNFe opcoes;
    opcoes.Omitidas = std::move(Chaves);
    return opcoes;
}

// Matched at position 0 of the exception text, so wording, accents and the CR LF must agree byte
// for byte with what the component raises.
constexpr const char* FalhaStatus = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
constexpr const char* Wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

std::string Esquema(const std::string& Arquivo) { return "PL_009k_NT2023_001_v110a/" + Arquivo; }

// steady_clock never goes backwards, so a change of the system time during a slow call cannot
// distort the measured interval.
double SegundosDesde(std::chrono::steady_clock::time_point Inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count();
}

// What the component handed to OnTransmit, and the reply it gets back.
struct Transmissor {
    // Read when the handler runs, not when it is attached, so it may be set before or after Ligar
    // as long as that is before Executar.
    std::string Resposta;
    // The three lists grow together, one entry per transmission: the same index describes the same
    // call, and the size tells how many calls were made.
    std::vector<std::string> Urls, Acoes, Envelopes;

    // The handler captures this, so the object must stay alive at the same address for as long as
    // the component may transmit. The fourth argument is ignored and the last int is left as the
    // component set it.
    void Ligar(TROZuNFe& Componente) {
        Componente.OnTransmit = [this](const std::string& D, const std::string& U, const std::string& A,
                                       const std::string&, std::string& R, int& Http, int&) {
            Envelopes.push_back(D);
            Urls.push_back(U);
            Acoes.push_back(A);
            R = Resposta;
            // With the transport reported as successful, the outcome depends on the text of the
            // reply alone.
            Http = 200;
        };
    }
};

// Builds a 4.00 reply whatever layout the request used. 107 gives the "in operation" reason and
// any other code the "paused" one. xObs is left out when empty, and is inserted unescaped, so the
// caller must pass "&amp;" for an ampersand.
std::string RespostaStatus(int cStat, const std::string& dhRecbto, int tMed = 1, const std::string& xObs = "") {
    return std::string("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>") +
           "<nfeResultMsg xmlns=\"" + Wsdl + "NFeStatusServico4\"><retConsStatServ versao=\"4.00\" " +
           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>" +
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
           (cStat == 107 ? "Servico em Operacao" : "Servico Paralisado Momentaneamente") +
           "</xMotivo><cUF>35</cUF><dhRecbto>" + dhRecbto + "</dhRecbto><tMed>" + std::to_string(tMed) + "</tMed>" +
           (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") +
           "</retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>";
}

}  // namespace

TEST(ROZuNFeWebServices, StatusOverHttpsInHomologation) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    // Both saving switches are on for this test; the file list at its end expects request and
    // reply, each with and without the -soap suffix.
    teste.Config().Geral().Salvar = true;
    teste.Config().WebServices().Salvar = true;
    TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();
    {
        // The fixed time becomes the 20240310100000 prefix of the saved files. The inner block
        // ends the clock's life right after the call, before the assertions.
        RelogioFixo relogio(EncodeDateTime(2024, 3, 10, 10, 0, 0));
        ASSERT_TRUE(status.Executar()) << status.Msg;
    }
    EXPECT_EQ(status.cStat(), 107);
    EXPECT_EQ(status.versao(), "4.00");
    EXPECT_EQ(status.cUF(), 35);
    // The helper returns the validation errors as text, so an empty string means the extracted
    // reply conforms to its schema.
    EXPECT_EQ(ErrosDeEsquema(status.RetWS, Esquema("retConsStatServ_v4.00.xsd")), "");

    const auto pedidos = PedidosDaAcao(autoridade, "NFeStatusServico4/nfeStatusServicoNF");
    // Stops the test unless exactly one request arrived, because the next line indexes the list.
    ASSERT_EQ(pedidos.size(), 1u);
    const TFakeAuthority::Requisicao& pedido = pedidos[0];
    EXPECT_EQ(pedido.Caminho, "/NFe_SP_H/NfeStatusServico");
    // The server saw this subject, which shows that the client certificate was presented during
    // the TLS handshake.
    EXPECT_EQ(pedido.SujeitoCliente, SujeitoA1);
    // A 4.00 request carries no SOAP header. The search covers the raw body, so the word must not
    // occur anywhere in it.
    EXPECT_EQ(pedido.CorpoBytes.find("Header"), std::string::npos) << pedido.CorpoBytes;
    EXPECT_NE(pedido.CorpoBytes.find(std::string("<nfeDadosMsg xmlns=\"") + Wsdl + "NFeStatusServico4\">"),
              std::string::npos)
        << pedido.CorpoBytes;
    const std::string dados = DadosDoPedido(pedido);
    // Compared as a whole string: element order, attribute order and the absence of whitespace
    // between tags all count.
    EXPECT_EQ(dados,
              "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consStatServ_v4.00.xsd")), "");

    const std::string pasta = teste.Pasta + "/docs/";
    // The whole list is compared, so an extra file fails as surely as a missing one.
    // "ped-sta-soap.xml" comes before "ped-sta.xml" because '-' sorts before '.'.
    EXPECT_EQ(ArquivosAbaixo(pasta),
              (std::vector<std::string>{pasta + "20240310100000-ped-sta-soap.xml", pasta + "20240310100000-ped-sta.xml",
                                        pasta + "20240310100000-sta-soap.xml", pasta + "20240310100000-sta.xml"}));
}

TEST(ROZuNFeWebServices, EndpointByLayoutPlaceAndEmissionForm) {
    struct {
        const char* caso;
        TpcnVersaoDF versao;
        TpcnModeloDF modelo;
        // The configured state still supplies cUF when another section supplies the address: Bahia
        // is sent as 29 although its request goes to the NFe_MG_H path.
        std::string uf;
        TpcnTipoEmissao forma;
        std::string caminho;  // of the address, after the table's base
        // For 3.10 the action depends on place and emission form together: Bahia issuing normally
        // gets NfeStatusServico/NfeStatusServicoNF, while Bahia under SVC-AN gets the same
        // NfeStatusServico2 as SP. The 4.00 rows share one action.
        std::string acao;
        std::string trecho;  // of the envelope
    } casos[] = {
        {"3.10 in SP", ve310, moNFe, "SP", teNormal, "/NFe_SP_H/NfeStatusServico",
         std::string(Wsdl) + "NfeStatusServico2",
         std::string("<nfeCabecMsg xmlns=\"") + Wsdl +
             "NfeStatusServico2\"><cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg>"},
        {"3.10 in Bahia, NF-e issued normally", ve310, moNFe, "BA", teNormal, "/NFe_MG_H/NfeStatusServico",
         std::string(Wsdl) + "NfeStatusServico/NfeStatusServicoNF", "<cUF>29</cUF><versaoDados>3.10</versaoDados>"},
        {"3.10 in Bahia under SVC-AN", ve310, moNFe, "BA", teSVCAN, "/NFe_SVC-AN_H/NfeStatusServico",
         std::string(Wsdl) + "NfeStatusServico2", "<versaoDados>3.10</versaoDados>"},
        {"4.00 under SVC-RS", ve400, moNFe, "SP", teSVCRS, "/NFe_SVC-RS_H/NfeStatusServico",
         std::string(Wsdl) + "NFeStatusServico4/nfeStatusServicoNF", "<consStatServ"},
        {"4.00 under SVC-AN", ve400, moNFe, "SP", teSVCAN, "/NFe_SVC-AN_H/NfeStatusServico",
         std::string(Wsdl) + "NFeStatusServico4/nfeStatusServicoNF", "<consStatServ"},
        {"4.00 NFC-e", ve400, moNFCe, "SP", teNormal, "/NFCe_SP_H/NfeStatusServico",
         std::string(Wsdl) + "NFeStatusServico4/nfeStatusServicoNF", "<consStatServ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(c.modelo);
        // Bahia answers through the Minas Gerais section of the test table.
        teste.Config().Arquivos().SetIniServicos(
            GravarServicosTeste(teste.Pasta, "ServicosNFeBA.ini",
                                TextoServicosNFeTeste(UrlBaseServicosNFe) + "[NFe_BA_H]\r\nUsar=NFe_MG_H\r\n"));
        teste.Config().Geral().VersaoDF = c.versao;
        teste.Config().Geral().FormaEmissao = c.forma;
        teste.Config().WebServices().SetUF(c.uf);
        Transmissor transmissor;
        // The 3.10 rows receive this 4.00 reply too, and Executar is expected to succeed with it.
        transmissor.Resposta = RespostaStatus(107, "2024-03-10T10:00:00-03:00");
        transmissor.Ligar(teste.Componente);
        TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();

        EXPECT_TRUE(status.Executar()) << status.Msg;
        ASSERT_EQ(transmissor.Urls.size(), 1u);
        EXPECT_EQ(transmissor.Urls[0], UrlBaseServicosNFe + c.caminho);
        EXPECT_EQ(transmissor.Acoes[0], c.acao);
        EXPECT_NE(transmissor.Envelopes[0].find(c.trecho), std::string::npos) << transmissor.Envelopes[0];
        // Both sides are booleans: a header must be present for 3.10 and absent for 4.00.
        EXPECT_EQ(transmissor.Envelopes[0].find("Header") != std::string::npos, c.versao != ve400)
            << transmissor.Envelopes[0];
        // Holds after the 4.00 rows as well, although their envelopes had no header.
        EXPECT_EQ(status.HeaderElement, "nfeCabecMsg");
    }
}

TEST(ROZuNFeWebServices, TableWithoutTheKeySendsNothing) {
    ComponenteServicosTeste teste;
    // Both the normal and the SVC-RS entries are removed, so neither section can supply an
    // address.
    teste.Config().Arquivos().SetIniServicos(GravarServicosNFeTeste(
        teste.Pasta, UrlBaseServicosNFe, Sem({"NFe_SP_H/NfeStatusServico", "NFe_SVC-RS_H/NfeStatusServico"})));
    Transmissor transmissor;
    transmissor.Ligar(teste.Componente);
    TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();

    // The message has to name both the missing key and the section searched, so that a user can
    // find the gap in the table.
    const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); });
    EXPECT_NE(mensagem.find("\"NfeStatusServico\" não encontrada na sessão \"NFe_SP_H\""), std::string::npos)
        << mensagem;
    // The lookup fails before OnTransmit is reached, and the component still returns to idle.
    EXPECT_TRUE(transmissor.Urls.empty());
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

TEST(ROZuNFeWebServices, VersionReadAtTheConfiguredStateInContingency) {
    ComponenteServicosTeste teste;
    // Only the contingency entry is missing; the SP section stays complete. That tells apart which
    // section each of the two lookups below uses.
    teste.Config().Arquivos().SetIniServicos(
        GravarServicosNFeTeste(teste.Pasta, UrlBaseServicosNFe, Sem({"NFe_SVC-RS_H/NfeStatusServico"})));
    teste.Config().Geral().FormaEmissao = teSVCRS;
    teste.Config().Geral().VersaoDF = ve310;
    // Succeeds under SVC-RS because the version comes from the configured state's section, whereas
    // the address lookup in Executar goes to NFe_SVC-RS_H and raises.
    EXPECT_EQ(teste.Componente.LerVersaoDeParams(LayNfeStatusServico), "3.10");
    TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();
    EXPECT_NE(MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); }).find("\"NFe_SVC-RS_H\""), std::string::npos);
}

TEST(ROZuNFeWebServices, StatusReplies) {
    struct {
        const char* caso;
        std::string resposta;
        bool ajustar;      // AjustaAguardaConsultaRet
        std::string svrs;  // HostSVRS; "" keeps the default
        // 107 yields true and 108 yields false; a paused service is an ordinary result, not an
        // exception.
        bool resultado;
        // The reason, a CR LF and the observation. The line break remains when there is no
        // observation, and entities arrive decoded, "&amp;" as "&".
        std::string msg;
        // With the adjustment on, tMed in seconds becomes milliseconds: 3 gives 3000. With it off,
        // 777 survives even though the reply carries tMed.
        int aguardar;  // AguardarConsultaRet afterwards, from 777
        // For the SVRS host, a time more than 50 minutes ahead of the clock loses one hour: 10:55
        // against 10:00 becomes 09:55. Exactly 50 minutes ahead stays 10:50, and another host
        // keeps 10:55.
        TDateTime recebimento;
    } casos[] = {
        {"107 with tMed and an observation, wait adjusted",
         RespostaStatus(107, "2024-03-10T10:00:00-03:00", 3, "Observação &amp; aviso"), true, "", true,
         "Servico em Operacao\r\nObservação & aviso", 3000, EncodeDateTime(2024, 3, 10, 10, 0, 0)},
        {"107 with tMed, wait kept", RespostaStatus(107, "2024-03-10T10:00:00-03:00", 3), false, "", true,
         "Servico em Operacao\r\n", 777, EncodeDateTime(2024, 3, 10, 10, 0, 0)},
        {"108 paused", RespostaStatus(108, "2024-03-10T10:00:00-03:00", 0), false, "", false,
         "Servico Paralisado Momentaneamente\r\n", 777, EncodeDateTime(2024, 3, 10, 10, 0, 0)},
        {"SVRS 55 min ahead", RespostaStatus(107, "2024-03-10T10:55:00-03:00"), false, "nfe.teste.invalid", true,
         "Servico em Operacao\r\n", 777, EncodeDateTime(2024, 3, 10, 9, 55, 0)},
        {"SVRS exactly 50 min ahead", RespostaStatus(107, "2024-03-10T10:50:00-03:00"), false, "nfe.teste.invalid",
         true, "Servico em Operacao\r\n", 777, EncodeDateTime(2024, 3, 10, 10, 50, 0)},
        {"another host 55 min ahead", RespostaStatus(107, "2024-03-10T10:55:00-03:00"), false, "", true,
         "Servico em Operacao\r\n", 777, EncodeDateTime(2024, 3, 10, 10, 55, 0)},
    };
    // The SVRS rows measure the reply against the current time, so the clock must stay at 10:00
    // for the whole loop.
    RelogioFixo relogio(EncodeDateTime(2024, 3, 10, 10, 0, 0));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        teste.Config().WebServices().AjustaAguardaConsultaRet = c.ajustar;
        teste.Config().WebServices().AguardarConsultaRet = 777;
        Transmissor transmissor;
        transmissor.Resposta = c.resposta;
        transmissor.Ligar(teste.Componente);
        TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();
        if (!c.svrs.empty()) status.HostSVRS = c.svrs;

        // Starts as the opposite of the expected value, so a call that never assigns it fails the
        // comparison.
        bool resultado = !c.resultado;
        EXPECT_EQ(MensagemDe([&] { resultado = status.Executar(); }), "(sem exceção)");
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(status.Msg, c.msg);
        EXPECT_EQ(teste.Config().WebServices().AguardarConsultaRet, c.aguardar);
        // Compared as text to the second, so the check does not rest on the exact internal value
        // of the two dates.
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", status.dhRecbto()),
                  FormatDateTime("dd/mm/yyyy hh:nn:ss", c.recebimento));
        ASSERT_EQ(teste.Log.size(), 2u);
        EXPECT_EQ(teste.Log[0], "Inicio TNFeStatusServico");
        // Just the beginning of the entry is checked; what follows the application version label
        // is left open.
        EXPECT_EQ(teste.Log[1].rfind("Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: ", 0), 0u)
            << teste.Log[1];
        EXPECT_EQ(teste.Componente.Status(), stIdle);
    }
}

TEST(ROZuNFeWebServices, FailuresOfTheAuthorityLeaveTheComponentIdle) {
    const std::string corpo500 = "<falha>Serviço indisponível</falha>";
    struct {
        const char* caso;
        std::string servidor;
        json regras;
        // In milliseconds. The 300 of the delayed row is far below the 10 s for which the server
        // holds its reply.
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
        TFakeAuthority autoridade({c.servidor, true, 60});
        autoridade.DefinirRegras(c.regras);
        teste.Conectar(autoridade, c.timeOut);
        TNFeStatusServico& status = teste.Componente.WebServices().StatusServico();

        const auto inicio = std::chrono::steady_clock::now();
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { status.Executar(); });
        // The bound lies between the 300 ms timeout and the 10 s delay, so passing shows that the
        // call was cut short instead of waiting for the reply.
        EXPECT_LT(SegundosDesde(inicio), 5.0);
        EXPECT_EQ(mensagem.rfind(FalhaStatus, 0), 0u) << mensagem;
        for (const std::string& trecho : c.trechos) EXPECT_NE(mensagem.find(trecho), std::string::npos) << mensagem;
        EXPECT_EQ(teste.Componente.Status(), stIdle);
        // The full history is compared: one change into the service status and one back to idle,
        // even though an exception left the call.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeStatusServico, stIdle}));
        EXPECT_EQ(status.HeaderElement, "nfeCabecMsg");
    }
}

TEST(ROZuNFeWebServices, TransportSettingsComeBackAfterTheCall) {
    ComponenteServicosTeste teste;
    // A value different from the one set inside the handler, so the restoration can be observed.
    teste.Componente.SSL().SSLType = LT_TLSv1_2;
    teste.Componente.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                      std::string& Resposta, int& Http, int&) {
        // During a 4.00 transmission the header element is blank; it gets its name back once the
        // call ends.
        EXPECT_EQ(teste.Componente.WebServices().StatusServico().HeaderElement, "");
        EXPECT_EQ(teste.Componente.Status(), stNFeStatusServico);
        // Changes the setting in the middle of the call. Executar must put back the value from
        // before it, TLS 1.2, and not keep this one.
        teste.Componente.SSL().SSLType = LT_TLSv1_3;
        Resposta = RespostaStatus(107, "2024-03-10T10:00:00-03:00");
        Http = 200;
    };
    EXPECT_TRUE(teste.Componente.WebServices().StatusServico().Executar());
    EXPECT_EQ(teste.Componente.SSL().SSLType, LT_TLSv1_2);
    EXPECT_EQ(teste.Componente.WebServices().StatusServico().HeaderElement, "nfeCabecMsg");
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

TEST(ROZuNFeWebServices, ModelOfAnAccessKey) {
    struct {
        // The model is digits 21 and 22 of the key: 55 gives moNFe and 65 gives moNFCe.
        // Surrounding blanks do not shift that position.
        const char* chave;
        // The fallback when the key yields neither model, as with 57 or an empty key. The first
        // two rows configure the opposite of what they expect, so a fallback there would be
        // noticed.
        TpcnModeloDF configurado;
        TpcnModeloDF esperado;
    } casos[] = {
        {"35240312345678000195550010000001231123456785", moNFCe, moNFe},
        {" 35240312345678000195650010000001231123456785 ", moNFe, moNFCe},
        {"35240312345678000195570010000001231123456785", moNFCe, moNFCe},  // a CT-e key: no NF-e model
        {"", moNFCe, moNFCe},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        ComponenteServicosTeste teste(c.configurado);
        EXPECT_EQ(teste.Componente.WebServices().StatusServico().ModeloDFDaChave(c.chave), c.esperado);
    }
}

}  // namespace rozu_nfe_web_services_test
