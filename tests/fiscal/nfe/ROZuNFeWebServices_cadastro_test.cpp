// Asking a state's taxpayer registry through the NF-e component at the fake authority over real HTTPS: the
// request and its wrapping by state and layout, the identifier rule, and the replies.

#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "WebServicesFixture.h"
#include "fiscal/nfe/ROZuNFe.h"

namespace rozu_nfe_web_services_cadastro_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

constexpr const char* ConsCadEsquema = "PL_009k_NT2023_001_v110a/consCad_v2.00.xsd";
constexpr const char* RetConsCadEsquema = "PL_009k_NT2023_001_v110a/retConsCad_v2.00.xsd";
// The cases append a service name such as CadConsultaCadastro4 to this prefix to form the
// namespace of the request's wrapper.
constexpr const char* Wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* CNPJ = "12345678000195";

// The result is compared as exact text inside the envelope, so element order and the lack of white
// space matter. It has room for one identifier, named by Tag: a request that also carried a second
// one would not match.
std::string ConsCad(const std::string& UF, const std::string& Tag, const std::string& Valor) {
    return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ>"
           "<UF>" +
           UF + "</UF><" + Tag + ">" + Valor + "</" + Tag + "></infCons></ConsCad>";
}

// The registry of Mato Grosso answers at the Minas Gerais addresses of the test table; Rio Grande do Sul's
// registry is listed at 4.00 only.
void Conectar(ComponenteServicosTeste& Teste, const TFakeAuthority& Autoridade) {
    // The test table is extended with two sections. Mato Grosso has just a redirection, so its
    // query arrives at a path under /NFe_MG_H. Rio Grande do Sul has an address of its own under a
    // 4.00 key, with a path that ends in NfeConsultaCadastro4 so that the request shows which key
    // was used.
    Teste.Conectar(Autoridade);
    const std::string url = Autoridade.Url("");
    Teste.Config().Arquivos().SetIniServicos(
        GravarServicosTeste(Teste.Pasta, "ServicosCadastro.ini",
                            TextoServicosNFeTeste(url) + "[NFe_MT_H]\r\nUsar=NFe_MG_H\r\n\r\n[NFe_RS_H]\r\n" +
                                "NfeConsultaCadastro_4.00=" + url + "/NFe_RS_H/NfeConsultaCadastro4\r\n"));
}

}  // namespace

// Each case gives the setters to call and then the path, the action, the body and the state
// expected. At 4.00 most of the states here get consultaCadastro around a plain nfeDadosMsg, while
// Mato Grosso gets a namespaced nfeDadosMsg directly around ConsCad.
TEST(ROZuNFeConsultaCadastroHttps, TheRequestByStateLayoutAndIdentifier) {
    const struct {
        const char* caso;
        TpcnVersaoDF versao;
        std::function<void(TNFeConsultaCadastro&)> preencher;
        std::string caminho;
        std::string acao;
        std::string corpo;  // the SOAP body's content
        std::string uf;     // UF after the call
    } casos[] = {
        {"SP in 4.00: consultaCadastro around a plain nfeDadosMsg", ve400,
         [](TNFeConsultaCadastro& c) {
             c.SetUF("SP");
             c.SetCNPJ(CNPJ);
         },
         "/NFe_SP_H/NfeConsultaCadastro", "CadConsultaCadastro4/consultaCadastro",
         std::string("<consultaCadastro xmlns=\"") + Wsdl + "CadConsultaCadastro4\"><nfeDadosMsg>" +
             ConsCad("SP", "CNPJ", CNPJ) + "</nfeDadosMsg></consultaCadastro>",
         "SP"},
        {"Mato Grosso in any letter case: nfeDadosMsg holds ConsCad", ve400,
         [](TNFeConsultaCadastro& c) {
             // The lower-case "mt" must come out as MT in the message, in the choice of wrapper
             // and section, and from UF() after the call.
             c.SetUF("mt");
             c.SetCNPJ(CNPJ);
         },
         "/NFe_MG_H/NfeConsultaCadastro", "CadConsultaCadastro4/consultaCadastro",
         std::string("<nfeDadosMsg xmlns=\"") + Wsdl + "CadConsultaCadastro4\">" + ConsCad("MT", "CNPJ", CNPJ) +
             "</nfeDadosMsg>",
         "MT"},
        {"a registry listed at 4.00 only is asked with the message's 2.00", ve400,
         [](TNFeConsultaCadastro& c) {
             // The address is found under a 4.00 key, yet the message still says versao 2.00: the
             // version of the service and that of the message are separate.
             c.SetUF("RS");
             c.SetCNPJ(CNPJ);
         },
         "/NFe_RS_H/NfeConsultaCadastro4", "CadConsultaCadastro4/consultaCadastro",
         std::string("<consultaCadastro xmlns=\"") + Wsdl + "CadConsultaCadastro4\"><nfeDadosMsg>" +
             ConsCad("RS", "CNPJ", CNPJ) + "</nfeDadosMsg></consultaCadastro>",
         "RS"},
        {"CNPJ set after IE, then CPF emptied: only the CNPJ", ve400,
         [](TNFeConsultaCadastro& c) {
             // The last identifier set to a real value wins: SetCNPJ drops the IE set before it,
             // and the empty CPF that follows must not drop the CNPJ. A caller can therefore pass
             // on blank fields without losing the one that is filled.
             c.SetUF("SP");
             c.SetIE("110220334412");
             c.SetCNPJ(CNPJ);
             c.SetCPF("");
         },
         "/NFe_SP_H/NfeConsultaCadastro", "CadConsultaCadastro4/consultaCadastro",
         std::string("<consultaCadastro xmlns=\"") + Wsdl + "CadConsultaCadastro4\"><nfeDadosMsg>" +
             ConsCad("SP", "CNPJ", CNPJ) + "</nfeDadosMsg></consultaCadastro>",
         "SP"},
        {"no state: the configured one", ve400, [](TNFeConsultaCadastro& c) { c.SetIE("110220334412"); },
         "/NFe_SP_H/NfeConsultaCadastro", "CadConsultaCadastro4/consultaCadastro",
         std::string("<consultaCadastro xmlns=\"") + Wsdl + "CadConsultaCadastro4\"><nfeDadosMsg>" +
             ConsCad("SP", "IE", "110220334412") + "</nfeDadosMsg></consultaCadastro>",
         "SP"},
        {"3.10: the older service, a header naming the state asked", ve310,
         [](TNFeConsultaCadastro& c) {
             // The 3.10 layout adds a SOAP header. It must carry 31, the code of Minas Gerais,
             // because the header names the state asked and not the configured one.
             c.SetUF("MG");
             c.SetCPF("12345678909");
         },
         "/NFe_MG_H/NfeConsultaCadastro", "CadConsultaCadastro2",
         std::string("<nfeDadosMsg xmlns=\"") + Wsdl + "CadConsultaCadastro2\">" + ConsCad("MG", "CPF", "12345678909") +
             "</nfeDadosMsg>",
         "MG"},
    };
    // A new component and a new authority for each case keep the request count and the list of
    // status changes to what this one query caused.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        Conectar(teste, autoridade);
        // The layout is set before the call because it decides the service name, the wrapper and
        // whether a header is sent.
        teste.Config().Geral().VersaoDF = c.versao;
        TNFeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
        c.preencher(cadastro);

        EXPECT_TRUE(cadastro.Executar()) << cadastro.Msg;

        const auto pedidos = PedidosDaAcao(autoridade, c.acao);
        // An assertion that stops the test is needed here, since the lines below index the first
        // request.
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, c.caminho);
        const std::string& envelope = pedidos[0].CorpoBytes;
        // Including the Body tags in the text searched for makes this a comparison of the whole
        // body, so nothing extra can stand before or after the expected content.
        EXPECT_NE(envelope.find("<soap12:Body>" + c.corpo + "</soap12:Body>"), std::string::npos) << envelope;
        // One comparison covers both directions: the envelope has a header exactly when the layout
        // is not 4.00.
        EXPECT_EQ(envelope.find("Header") != std::string::npos, c.versao != ve400) << envelope;
        if (c.versao != ve400) {
            EXPECT_NE(envelope.find("<cUF>31</cUF><versaoDados>2.00</versaoDados>"), std::string::npos) << envelope;
        }
        // DadosMsg may hold the wrapper around the message, so ConsCad is cut out before it is
        // checked against its schema. The 10 is the length of "</ConsCad>", which keeps the
        // closing tag in the piece.
        EXPECT_EQ(ErrosDeEsquema(cadastro.DadosMsg.substr(
                                     cadastro.DadosMsg.find("<ConsCad"),
                                     cadastro.DadosMsg.find("</ConsCad>") + 10 - cadastro.DadosMsg.find("<ConsCad")),
                                 ConsCadEsquema),
                  "");
        EXPECT_EQ(cadastro.UF(), c.uf);
        // Whichever wrapper the state needed, BodyElement reads nfeDadosMsg after the call, so a
        // query for another state starts from the same value.
        EXPECT_EQ(cadastro.BodyElement, "nfeDadosMsg");
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stNFeCadastro, stIdle}));
    }
}

// The return value tells whether records came: 111 and 112 give true, 259 gives false. In each
// case the status, the reason and the reply stay readable.
TEST(ROZuNFeConsultaCadastroHttps, TheRegistryAnswersWithItsRecords) {
    const struct {
        int cStat;
        const char* xMotivo;
        std::vector<std::string> inscricoes;  // IE of each record; none when not found
    } casos[] = {
        {111, "Consulta cadastro com uma ocorrência", {"11022033441"}},
        {112, "Consulta cadastro com mais de uma ocorrência", {"11022033441", "11022033442"}},
        {259, "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        Conectar(teste, autoridade);
        // The rule makes the authority answer with the chosen status; the number of records in its
        // reply follows from that status.
        autoridade.DefinirRegras(json::array({RegraDaAcao("consultaCadastro", {{"cStat", c.cStat}})}));
        TNFeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
        cadastro.SetUF("SP");
        cadastro.SetCNPJ(CNPJ);

        EXPECT_EQ(cadastro.Executar(), !c.inscricoes.empty());

        EXPECT_EQ(ErrosDeEsquema(cadastro.RetWS, RetConsCadEsquema), "");
        EXPECT_EQ(cadastro.cStat(), c.cStat);
        EXPECT_EQ(cadastro.Msg, c.xMotivo);
        EXPECT_EQ(cadastro.versao(), "2.00");
        EXPECT_EQ(cadastro.cUF(), 35);
        const TRetConsCad& retorno = cadastro.RetConsCad();
        if (c.inscricoes.empty()) {
            // A count of 1 does not mean that a taxpayer was found. With status 259 the list still
            // has one record whose IE is empty, so callers must go by the result or the status.
            ASSERT_EQ(retorno.InfCad.Count(), 1);  // the reader's one empty record
            EXPECT_EQ(retorno.InfCad[0].IE, "");
        }
        for (size_t n = 0; n < c.inscricoes.size(); ++n) {
            // The count is asserted before the record is read, so a short reply stops the test
            // instead of indexing past the end.
            ASSERT_EQ(retorno.InfCad.Count(), static_cast<int>(c.inscricoes.size()));
            EXPECT_EQ(retorno.InfCad[n].IE, c.inscricoes[n]);
            EXPECT_EQ(retorno.InfCad[n].CNPJ, CNPJ);
            // The accented name must come through the HTTPS reply and the XML reader unchanged.
            EXPECT_EQ(retorno.InfCad[n].xNome, "TRANSPORTES AÇÃO LTDA");
        }
        EXPECT_EQ(cadastro.BodyElement, "nfeDadosMsg");
    }
}

// The taxpayer window fills the query once per taxpayer: UF and the identifier stay between calls, the reply not.
TEST(ROZuNFeConsultaCadastroHttps, EachQueryStartsWithAnEmptyReply) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    Conectar(teste, autoridade);
    TNFeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
    cadastro.SetUF("SP");
    cadastro.SetCNPJ(CNPJ);
    // The first query must succeed and fill the reply; otherwise an empty record after the second
    // would prove nothing.
    ASSERT_TRUE(cadastro.Executar()) << cadastro.Msg;
    // The rule changes between the two calls on the same component, so a record that remained from
    // the first answer would show up in the second.
    autoridade.DefinirRegras(json::array({RegraDaAcao("consultaCadastro", {{"cStat", 259}})}));

    EXPECT_FALSE(cadastro.Executar());

    EXPECT_EQ(cadastro.UF(), "SP");
    EXPECT_EQ(cadastro.CNPJ(), CNPJ);
    ASSERT_EQ(cadastro.RetConsCad().InfCad.Count(), 1);  // the reader's one empty record
    EXPECT_EQ(cadastro.RetConsCad().InfCad[0].IE, "");
    // Two requests show that the second call went to the service and did not reuse the first
    // answer.
    EXPECT_EQ(autoridade.Requisicoes().size(), 2u);
}

}  // namespace rozu_nfe_web_services_cadastro_test
