// The NFC-e security-code administration against the fake authority over real HTTPS: the address and action, the
// answers, and codes that never reach a file or the log.

#include "fiscal/nfe/ROZuNFeWebServices_csc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_web_services_csc_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

// The rules and the request lookup match on this action name; the first test also looks for it
// with its service in front, CscNFCe/admCscNFCe.
constexpr const char* Acao = "admCscNFCe";
constexpr const char* Raiz = "12345678";
// Both codes are distinctive texts, so finding one in a file or in the log can only mean that the
// code itself was written there.
constexpr const char* CodigoRevogado = "SEGREDO0123456AB";
constexpr const char* CodigoNovo = "NOVOCODIGO987654";

// Both settings are on so that the plain messages and their SOAP envelopes are written. Without
// files, the search for codes would pass with nothing to search.
void SalvarTudo(ComponenteServicosTeste& Teste) {
    Teste.Config().Geral().Salvar = true;
    Teste.Config().WebServices().Salvar = true;
}

}  // namespace

// Each status from 150 to 153 makes the call return true. The same query is used for all four,
// which shows that success depends on the status and not on the operation asked.
TEST(ROZuNFeAdministrarCSCHttps, EveryAcceptedStatusIsASuccessAtTheNFCeAddress) {
    for (int cStat : {150, 151, 152, 153}) {
        SCOPED_TRACE(cStat);
        ComponenteServicosTeste teste(moNFCe);
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(json::array({RegraDaAcao(Acao, {{"cStat", cStat}})}));

        ASSERT_TRUE(teste.Componente.AdministrarCSC(Raiz, ioConsultaCSC, 0, ""));

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        // With an empty base the fixture's address is reduced to its path, which can be compared
        // with the path received.
        EXPECT_EQ(pedidos[0].Caminho, UrlServicoNFeTeste("", "NFCe_SP_H", "AdministrarCSCNFCe"));
        EXPECT_EQ(PedidosDaAcao(autoridade, "CscNFCe/admCscNFCe").size(), 1u);
        EXPECT_NE(pedidos[0].CorpoBytes.find("<raizCNPJ>12345678</raizCNPJ>"), std::string::npos);
        EXPECT_EQ(teste.Componente.WebServices().AdministrarCSCNFCe().retAdmCSCNFCe().cStat, cStat);
        // The status returns to idle after the call, so a later operation does not start with the
        // administration still showing.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stAdmCSCNFCe, stIdle}));
    }
}

// A rejection is not reported by a false result: the call throws, and the exception's message is
// exactly the reason sent by the service.
TEST(ROZuNFeAdministrarCSCHttps, ARejectionRaisesItsReason) {
    ComponenteServicosTeste teste(moNFCe);
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    autoridade.DefinirRegras(
        json::array({RegraDaAcao(Acao, {{"cStat", 462}, {"xMotivo", "Rejeição: Código de CSC inválido"}})}));

    EXPECT_EQ(
        MensagemDe<VIVOvOVaRuruvizir>([&] { teste.Componente.AdministrarCSC(Raiz, ioRevogaCSC, 1, CodigoRevogado); }),
        "Rejeição: Código de CSC inválido");
    // The idle status must be restored on the way out of the exception too, not just after a
    // normal return.
    EXPECT_EQ(teste.Componente.Status(), stIdle);
}

// The revoked code goes in the request and the new one comes in the reply; the files and the log hold neither.
TEST(ROZuNFeAdministrarCSCHttps, NoCodeReachesTheFilesOrTheLog) {
    struct {
        const char* caso;
        TpcnIndOperacao operacao;
        int idCsc;
        std::string codigo;
        // These fields shape the authority's answer. Each entry of codigos is a pair of identifier
        // and code, so {2, CodigoNovo} sends the new code back under identifier 2.
        json campos;
    } casos[] = {
        {"revocation", ioRevogaCSC, 1, CodigoRevogado, {{"cStat", 152}}},
        {"a new code", ioNovoCSC, 0, "", {{"cStat", 151}, {"codigos", json::array({json::array({2, CodigoNovo})})}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste(moNFCe);
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        // Saving is switched on before the call, because the request and reply files are written
        // while it runs.
        SalvarTudo(teste);
        autoridade.DefinirRegras(json::array({RegraDaAcao(Acao, c.campos)}));

        ASSERT_TRUE(teste.Componente.AdministrarCSC(Raiz, c.operacao, c.idCsc, c.codigo));

        const std::string enviado = autoridade.Requisicoes().at(0).CorpoBytes;
        const TRetAdmCSCNFCe& retorno = teste.Componente.WebServices().AdministrarCSCNFCe().retAdmCSCNFCe();
        // The request on the wire must hold the real code, since the service needs it to revoke;
        // masking applies to what is saved and logged.
        if (!c.codigo.empty()) {
            EXPECT_NE(enviado.find("<codigoCsc>" + c.codigo + "</codigoCsc>"), std::string::npos);
        }
        if (c.operacao == ioNovoCSC) {
            // The caller must likewise get the real new code from the parsed reply, so masking may
            // not touch the object's own data.
            EXPECT_EQ(retorno.dadosCsc.Items(0).codigoCsc, CodigoNovo);
        }

        const std::vector<std::string> arquivos = ArquivosAbaixo(teste.Pasta + "/docs");
        std::vector<std::string> sufixos;
        std::string todos;
        for (const std::string& arquivo : arquivos) {
            const std::string nome = std::filesystem::path(arquivo).filename().string();
            // The start of the name varies, so only the part from the first hyphen is kept: a name
            // ending in "-ped-csc.xml" gives just that, provided no hyphen comes earlier.
            sufixos.push_back(nome.substr(nome.find('-')));
            const std::string conteudo = LerArquivoBytes(arquivo);
            EXPECT_EQ(conteudo.find(CodigoRevogado), std::string::npos) << arquivo;
            EXPECT_EQ(conteudo.find(CodigoNovo), std::string::npos) << arquivo;
            todos += conteudo;
        }
        // The masked element must appear somewhere; this shows that the code was replaced and that
        // the element was not simply missing from the files.
        EXPECT_NE(todos.find("<codigoCsc>****</codigoCsc>"), std::string::npos);
        // Files may be listed in any order, so the suffixes are sorted. "-csc-soap.xml" comes
        // before "-csc.xml" because the hyphen sorts before the dot.
        std::sort(sufixos.begin(), sufixos.end());
        EXPECT_EQ(sufixos,
                  (std::vector<std::string>{"-csc-soap.xml", "-csc.xml", "-ped-csc-soap.xml", "-ped-csc.xml"}));
        for (const std::string& linha : teste.Log) {
            EXPECT_EQ(linha.find(CodigoRevogado), std::string::npos) << linha;
            EXPECT_EQ(linha.find(CodigoNovo), std::string::npos) << linha;
        }
    }
}

// OcultarCodigosCsc replaces the content of each codigoCsc element with four asterisks, whatever
// its length, and leaves the tags and other elements as they are.
TEST(ROZuNFeAdministrarCSC, TheCodesAreMaskedInMarkupAndInEscapedText) {
    // Two elements in one text are both masked, and the nfe: prefix of the second is accepted and
    // kept.
    EXPECT_EQ(OcultarCodigosCsc("<a><codigoCsc>X1</codigoCsc><nfe:codigoCsc>Y2</nfe:codigoCsc></a>"),
              "<a><codigoCsc>****</codigoCsc><nfe:codigoCsc>****</nfe:codigoCsc></a>");
    // XML carried as text inside other XML has its angle brackets escaped, so the same masking
    // must recognise the &lt; and &gt; form.
    EXPECT_EQ(OcultarCodigosCsc("&lt;codigoCsc&gt;Z3&lt;/codigoCsc&gt;"), "&lt;codigoCsc&gt;****&lt;/codigoCsc&gt;");
    // The identifier is not secret and has a similar name; it must pass through unchanged.
    EXPECT_EQ(OcultarCodigosCsc("<idCsc>1</idCsc>"), "<idCsc>1</idCsc>");
}

}  // namespace rozu_nfe_web_services_csc_test
