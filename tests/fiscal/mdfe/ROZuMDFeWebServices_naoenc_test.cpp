// The query of the manifests not closed against the fake authority over real HTTPS.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace rozu_mdfe_web_services_naoenc_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// A key of the test company (MG, March 2024, series 1) with number nMDF.
std::string ChaveDoNumero(int nMDF) {
    // Only nMDF varies, so the same number gives the same key again. The tests lean on this when
    // they build the key of 304 or 305 once for the manifest and once more for its event.
    return MontarChaveAcesso(31, EncodeDate(2024, 3, 9), "12345678000195", 1, nMDF, 1, 87654321, 58, -1);
}

// Keeps the order of the collection, so comparing the result with a list of keys checks the reply
// order as well as the content.
std::vector<std::string> Chaves(const TRetInfMDFeCollection& Itens) {
    std::vector<std::string> chaves;
    for (const TRetInfMDFeCollectionItem& item : Itens) chaves.push_back(item.chMDFe);
    return chaves;
}

}  // namespace

TEST(ROZuMDFeNaoEncerrados, TheRequestAndTheManifestsInReplyOrder) {
    const std::vector<std::string> abertos = {ChaveDoNumero(301), ChaveDoNumero(302), ChaveDoNumero(303)};
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    // Accent removal is on, yet the request expected below still says NÃO: the service text is
    // fixed by the schema and must not pass through the option.
    teste.Config().Geral().RetirarAcentos = true;
    // Five manifests are seeded: 301 to 303 without events, 304 closed and 305 cancelled. The
    // first three are the ones that may come back.
    json semear = json::array();
    for (const std::string& chave : abertos) semear.push_back(ManifestoAutorizado(chave, ""));
    semear.push_back(ManifestoAutorizado(ChaveDoNumero(304), "", {EventoAssinado(ChaveDoNumero(304), teEncerramento)}));
    semear.push_back(ManifestoAutorizado(ChaveDoNumero(305), "", {EventoAssinado(ChaveDoNumero(305), teCancelamento)}));
    autoridade.DefinirRegras(json::array({RegraDaAcao("mdfeConsNaoEnc", {{"semear", semear}})}));

    // The CNPJ goes in with punctuation and has to leave as bare digits, 12345678000195, in the
    // request compared below.
    ASSERT_TRUE(teste.Componente.ConsultarMDFeNaoEnc("12.345.678/0001-95"));

    const auto pedidos = PedidosDaAcao(autoridade, "MDFeConsNaoEnc/mdfeConsNaoEnc");
    // An ASSERT, because the next lines index the first request and would read past an empty list.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Caminho, "/MDFe_SVRS_H/MDFeConsNaoEnc");
    // The header carries 35, the state of the component that the log shows as UF: SP, and not the
    // 31 with which the seeded keys begin.
    EXPECT_NE(pedidos[0].CorpoBytes.find("<cUF>35</cUF><versaoDados>3.00</versaoDados>"), std::string::npos);
    const std::string dados = DadosDoPedido(pedidos[0]);
    EXPECT_EQ(dados,
              "<consMDFeNaoEnc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
              "<xServ>CONSULTAR NÃO ENCERRADOS</xServ><CNPJ>12345678000195</CNPJ></consMDFeNaoEnc>");
    // ErrosDeEsquema returns the validation errors as text, so an empty string means the document
    // matches its schema.
    EXPECT_EQ(ErrosDeEsquema(dados, Esquema("consMDFeNaoEnc_v3.00.xsd")), "");

    const TMDFeConsultaMDFeNaoEnc& servico = teste.Componente.WebServices().ConsMDFeNaoEnc();
    EXPECT_EQ(ErrosDeEsquema(servico.RetWS, Esquema("retConsMDFeNaoEnc_v3.00.xsd")), "");
    EXPECT_EQ(servico.cStat(), 111);
    EXPECT_EQ(Chaves(servico.InfMDFe()), abertos);
    // The authority makes up the protocol number, so the test can hold only its length of 15 to
    // account.
    EXPECT_EQ(servico.InfMDFe().Items(0).nProt.size(), 15u);
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeConsulta, stMDFeIdle}));
    ASSERT_EQ(teste.Log.size(), 2u);
    // The second entry is the one written after the reply. Its text is compared whole, down to the
    // space before each line break.
    EXPECT_EQ(teste.Log[1],
              "Versão Layout: 3.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-MDFe-1.0 \r\nStatus Código: 111 \r\n"
              "Status Descrição: Consulta MDF-e nao encerrados localizou MDF-e nessa situacao \r\nUF: SP \r\n");
}

TEST(ROZuMDFeNaoEncerrados, RepliesAndFailures) {
    // The text "(sem exceção)" is what MensagemDe gives when nothing was raised. It therefore
    // marks the case that must return normally, and the others must raise.
    const struct {
        const char* caso;
        json regras;
        bool resultado;
        std::string mensagem;  // raised; the beginning when it is the transport's
        int cStat;
    } casos[] = {
        {"112 none found", json::array(), true, "(sem exceção)", 112},
        {"another status",
         json::array({RegraDaAcao("mdfeConsNaoEnc", {{"cStat", 215}, {"xMotivo", "Rejeição: Falha"}})}), false,
         "Rejeição: Falha", 215},
        {"HTTP 500", json::array({{{"status", 500}, {"body", "falha"}}}), false,
         "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        // Starts as the opposite of the expected value, so a call that never assigns it cannot
        // pass by chance. For the 112 case it starts false and must become true.
        bool resultado = !c.resultado;
        const std::string mensagem =
            MensagemDe<VIVOvOVaRuruvizir>([&] { resultado = teste.Componente.ConsultarMDFeNaoEnc("12345678000195"); });
        // Searching backwards from position 0 matches at the start or not at all, so this is a
        // prefix test. The transport may then add its own detail after the fixed text.
        EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << mensagem;
        // After an exception the variable still holds the inverted starting value, so the result
        // is compared only when the call returned.
        if (c.mensagem == "(sem exceção)") {
            EXPECT_EQ(resultado, c.resultado);
        }
        const TMDFeConsultaMDFeNaoEnc& servico = teste.Componente.WebServices().ConsMDFeNaoEnc();
        // HTTP 500 brings no reply to read a status from, and cStat stays at 0.
        EXPECT_EQ(servico.cStat(), c.cStat);
        // The 112 case returns true with an empty list, so a true result alone does not tell a
        // caller that any manifest is open.
        EXPECT_TRUE(servico.InfMDFe().Empty());
        EXPECT_EQ(teste.Componente.Status(), stMDFeIdle);
    }
}

}  // namespace rozu_mdfe_web_services_naoenc_test
