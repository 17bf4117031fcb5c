// Asking a state's taxpayer registry at the fake authority over real HTTPS: the NF-e registry message in its own
// envelope, the states and layouts that change it, and the replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EsquemaFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/pcnRetConsCad.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_web_services_cadastro_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

// The registry speaks the NF-e message, so request and reply are checked against these schemas and
// not the CT-e ones.
constexpr const char* ConsCadEsquema = "PL_009k_NT2023_001_v110a/consCad_v2.00.xsd";
constexpr const char* RetConsCadEsquema = "PL_009k_NT2023_001_v110a/retConsCad_v2.00.xsd";
constexpr const char* Wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* CNPJ = "12345678000195";
// Kept as exact text because the first test compares the whole request byte by byte; a changed
// space or attribute order would fail it.
constexpr const char* Envelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>";

// The registry's addresses for the tests: SP and MT each at their own address, MG naming a service and an action
// of its own through the table's pointer sections; each for layouts 2.00 and 3.00.
std::string ServicosCadastro(const std::string& UrlBase) {
    // Builds the text of an INI file: one section per state, then the two pointer sections that MG
    // refers to.
    std::string texto;
    for (const char* secao : {"CTe_SP_H", "CTe_MT_H", "CTe_MG_H"}) {
        const std::string url = UrlServicoCTeTeste(UrlBase, secao, "CTeConsultaCadastro");
        texto += std::string("[") + secao + "]\r\nCTeConsultaCadastro_2.00=" + url +
                 "\r\nCTeConsultaCadastro_3.00=" + url + "\r\n";
        // MG's section gives no service name itself but the names of two other sections, where the
        // value is looked up under the same layout key.
        if (std::string(secao) == "CTe_MG_H") texto += "WSDL=Cadastro_WSDL\r\nSoapAction=Cadastro_Acao\r\n";
        texto += "\r\n";
    }
    for (const std::string& ponteiro : {std::string("Cadastro_WSDL"), std::string("Cadastro_Acao")}) {
        // Both pointers share the service name, and the action adds its method:
        // CadConsultaCadastroMG against CadConsultaCadastroMG/consultaCadastroMG.
        const std::string valor =
            std::string(Wsdl) + "CadConsultaCadastroMG" + (ponteiro == "Cadastro_Acao" ? "/consultaCadastroMG" : "");
        texto += "[" + ponteiro + "]\r\nCTeConsultaCadastro_2.00=" + valor + "\r\nCTeConsultaCadastro_3.00=" + valor +
                 "\r\n\r\n";
    }
    return texto;
}

// A component connected to the authority, with the registry's addresses.
void Conectar(ComponenteServicosTeste& Teste, const TFakeAuthority& Autoridade) {
    // The authority's address goes into the file, and the file has to exist before the
    // configuration is pointed at it. Tests call this before they run the service, otherwise no
    // registry section would be found.
    Teste.Conectar(Autoridade);
    const std::string arquivo = Teste.Pasta + "/ServicosCadastro.ini";
    GravarArquivoAtomico(arquivo, ServicosCadastro(Autoridade.Url("")));
    Teste.Config().Arquivos().SetIniServicos(arquivo);
}

// Tag is the identifier's element name, such as CNPJ or CPF, and just one is written. The values
// go in unescaped, so callers pass plain text.
std::string ConsCad(const std::string& UF, const std::string& Tag, const std::string& Valor) {
    return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ>"
           "<UF>" +
           UF + "</UF><" + Tag + ">" + Valor + "</" + Tag + "></infCons></ConsCad>";
}

// The namespace ends in the service name, so a wrong service shows up in the body as well as in
// the SOAPAction header.
std::string Corpo(const std::string& Servico, const std::string& Pedido) {
    return "<nfeDadosMsg xmlns=\"" + std::string(Wsdl) + Servico + "\">" + Pedido + "</nfeDadosMsg>";
}

// The header may come in quotes: with "abc" the length is 5, and three characters from position 1
// leave abc. A closing quote is taken for granted once an opening one is seen.
std::string AcaoDe(const TFakeAuthority::Requisicao& Pedido) {
    std::string acao = Pedido.Cabecalho("SOAPAction");
    if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
    return acao;
}

// Applies the given fields to the answer of requests whose path matches the registry service; an
// empty object leaves the authority's usual answer.
json Regra(const json& Campos) { return {{"match", {{"path", "CTeConsultaCadastro"}}}, {"fields", Campos}}; }

}  // namespace

// Follows one query from the setters to the saved files for three replies: one record, two records
// and a rejection. The rejection is still a full answer, so its status, message, log line and
// files are checked just like the others.
TEST(ROZuCTeConsultaCadastroHttps, TheRegistryAnswersWithItsRecordsInTheNFeMessage) {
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
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        Conectar(teste, autoridade);
        // Without saving switched on, the file check at the end of the case would have nothing to
        // find.
        teste.Config().Geral().Salvar = true;
        autoridade.DefinirRegras(json::array({Regra({{"cStat", c.cStat}})}));
        TCTeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
        cadastro.SetUF("SP");
        cadastro.SetCNPJ(CNPJ);

        // The result tells whether records came back, not whether the authority answered: 111 and
        // 112 give true, 259 gives false.
        EXPECT_EQ(cadastro.Executar(), !c.inscricoes.empty());

        const auto pedidos = autoridade.Requisicoes();
        // An assertion that stops the test, since the lines below index the first request.
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, "/CTe_SP_H/CTeConsultaCadastro");
        const std::string pedido = ConsCad("SP", "CNPJ", CNPJ);
        // The whole envelope is compared, so anything added around the message, such as a SOAP
        // header, would fail here.
        EXPECT_EQ(pedidos[0].CorpoBytes,
                  Envelope + Corpo("CadConsultaCadastro4", pedido) + "</soap12:Body></soap12:Envelope>");
        EXPECT_EQ(AcaoDe(pedidos[0]), std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro");
        EXPECT_EQ(ErrosDeEsquema(pedido, ConsCadEsquema), "");
        EXPECT_EQ(ErrosDeEsquema(cadastro.RetWS, RetConsCadEsquema), "");

        EXPECT_EQ(cadastro.cStat(), c.cStat);
        EXPECT_EQ(cadastro.Msg, c.xMotivo);
        EXPECT_EQ(cadastro.versao(), "2.00");
        // The state comes back as its number: SP is 35.
        EXPECT_EQ(cadastro.cUF(), 35);
        const TRetConsCad& retorno = cadastro.RetConsCad();
        if (c.inscricoes.empty()) {
            ASSERT_EQ(retorno.InfCad.Count(), 1);  // the reader's one empty record
            EXPECT_EQ(retorno.InfCad[0].IE, "");
        } else {
            // Stops on a different count, because the loop below uses the same index for the
            // expected registrations.
            ASSERT_EQ(retorno.InfCad.Count(), static_cast<int>(c.inscricoes.size()));
            for (int i = 0; i < retorno.InfCad.Count(); ++i) {
                SCOPED_TRACE(i);
                const TInfCadCollectionItem& item = retorno.InfCad[i];
                EXPECT_EQ(item.IE, c.inscricoes[i]);
                EXPECT_EQ(item.CNPJ, CNPJ);
                EXPECT_EQ(item.xNome, "TRANSPORTES AÇÃO LTDA");
                EXPECT_EQ(item.xMun, "SÃO PAULO");
                // CEP is held as a number, so a leading zero of the eight digits cannot appear in
                // the comparison.
                EXPECT_EQ(item.CEP, 1001000);
                // The records carry 1 and 2 here, which shows that each was read from its own
                // element and in the order of the reply.
                EXPECT_EQ(item.indCredCTe, i + 1);
            }
        }

        // The status enters the registry query once and goes back to idle, also when the reply is
        // a rejection.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeCadastro, stCTeIdle}));
        // Each log line ends in a space before the line break, and the entry is matched as a
        // whole, so the spacing counts.
        const std::string log =
            "Versão Layout: 2.00 \r\nVersão Aplicativo: FAKE-1.0 \r\nStatus Código: " + std::to_string(c.cStat) +
            " \r\nStatus Descrição: " + c.xMotivo + " \r\nUF: SP \r\nConsulta: 09/03/2023 14:05:00 \r\n";
        EXPECT_NE(std::find(teste.Log.begin(), teste.Log.end(), log), teste.Log.end());
        // Named by the clock, as the registry's request carries no number of its own.
        std::vector<std::string> sufixos;
        for (const std::string& arquivo : ArquivosAbaixo(teste.Pasta + "/docs")) {
            const std::string nome = std::filesystem::path(arquivo).filename();
            // Dropping the non-digits must leave all 14 characters, which proves that the name
            // starts with a full date and time. A name such as 20230309140500-cad.xml then leaves
            // the suffix -cad.xml.
            EXPECT_EQ(SomenteDigitos(nome.substr(0, 14)).size(), 14u) << nome;
            sufixos.push_back(nome.substr(14));
        }
        // A folder listing has no promised order, so the suffixes are sorted before they are
        // compared.
        std::sort(sufixos.begin(), sufixos.end());
        EXPECT_EQ(sufixos, (std::vector<std::string>{"-cad.xml", "-ped-cad.xml"}));
    }
}

// Each row changes one thing about the query and states the section asked, the body, the action
// and the UF left in the service. Between them the rows show that the layout picks the service
// name, that the table can replace it under 3.00, and that the identifier set last is the one
// sent.
TEST(ROZuCTeConsultaCadastroHttps, StateLayoutIdentifierAndReplyElementTable) {
    const auto porCNPJ = [](TCTeConsultaCadastro& c) { c.SetCNPJ(CNPJ); };
    const struct {
        const char* caso;
        TVersaoCTe versao;
        const char* uf;  // given to the service
        std::function<void(TCTeConsultaCadastro&)> identificar;
        json campos;        // of the authority's answer
        const char* secao;  // that the request went to
        std::string corpo;  // the SOAP body sent
        std::string acao;
        // Differs from the UF given in the last row alone: an empty one is replaced by the
        // configured SP.
        const char* ufDepois;  // the service's UF afterwards
    } casos[] = {
        {"MT wraps the request once more", ve300, "MT", porCNPJ, json::object(), "CTe_MT_H",
         Corpo("CadConsultaCadastro4", "<nfeDadosMsg>" + ConsCad("MT", "CNPJ", CNPJ) + "</nfeDadosMsg>"),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro", "MT"},
        {"layout 2.00 adds no wrap, and its action is the service", ve200, "MT", porCNPJ, json::object(), "CTe_MT_H",
         Corpo("CadConsultaCadastro2", ConsCad("MT", "CNPJ", CNPJ)), std::string(Wsdl) + "CadConsultaCadastro2", "MT"},
        {"layout 2.00 whatever the table names", ve200, "MG", porCNPJ, json::object(), "CTe_MG_H",
         Corpo("CadConsultaCadastro2", ConsCad("MG", "CNPJ", CNPJ)), std::string(Wsdl) + "CadConsultaCadastro2", "MG"},
        {"layout 3.00 takes what the table names", ve300, "MG", porCNPJ, json::object(), "CTe_MG_H",
         Corpo("CadConsultaCadastroMG", ConsCad("MG", "CNPJ", CNPJ)),
         std::string(Wsdl) + "CadConsultaCadastroMG/consultaCadastroMG", "MG"},
        {"a reply under nfeResultMsg",
         ve300,
         "SP",
         porCNPJ,
         {{"elemento", "nfeResultMsg"}},
         "CTe_SP_H",
         Corpo("CadConsultaCadastro4", ConsCad("SP", "CNPJ", CNPJ)),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro",
         "SP"},
        {"CNPJ set after IE", ve300, "SP",
         [](TCTeConsultaCadastro& c) {
             // Setting the CNPJ must drop the IE, as the expected body holds the CNPJ element and
             // no IE.
             c.SetIE("110220334410");
             c.SetCNPJ(CNPJ);
         },
         json::object(), "CTe_SP_H", Corpo("CadConsultaCadastro4", ConsCad("SP", "CNPJ", CNPJ)),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro", "SP"},
        {"IE set to nothing keeps the CNPJ", ve300, "SP",
         [](TCTeConsultaCadastro& c) {
             // An empty value does not count as a new identifier; were it to clear the others, the
             // request would go out without the CNPJ.
             c.SetCNPJ(CNPJ);
             c.SetIE("");
         },
         json::object(), "CTe_SP_H", Corpo("CadConsultaCadastro4", ConsCad("SP", "CNPJ", CNPJ)),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro", "SP"},
        {"CPF set after CNPJ", ve300, "SP",
         [](TCTeConsultaCadastro& c) {
             // The later CPF replaces the CNPJ, so the request carries the CPF element by itself.
             c.SetCNPJ(CNPJ);
             c.SetCPF("12345678909");
         },
         json::object(), "CTe_SP_H", Corpo("CadConsultaCadastro4", ConsCad("SP", "CPF", "12345678909")),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro", "SP"},
        {"no UF asks the configured state", ve300, "", porCNPJ, json::object(), "CTe_SP_H",
         Corpo("CadConsultaCadastro4", ConsCad("SP", "CNPJ", CNPJ)),
         std::string(Wsdl) + "CadConsultaCadastro4/consultaCadastro", "SP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        Conectar(teste, autoridade);
        // The layout chooses the table key, _2.00 or _3.00, and with it the service:
        // CadConsultaCadastro2 for the older one, CadConsultaCadastro4 for the newer unless the
        // table names another.
        teste.Config().Geral().VersaoDF = c.versao;
        autoridade.DefinirRegras(json::array({Regra(c.campos)}));
        TCTeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
        cadastro.SetUF(c.uf);
        c.identificar(cadastro);

        EXPECT_TRUE(cadastro.Executar()) << cadastro.Msg;

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].Caminho, std::string("/") + c.secao + "/CTeConsultaCadastro");
        // Cuts out just the body's content, since the envelope around it is already compared in
        // the test above.
        EXPECT_EQ(TextoEntreMarcas(pedidos[0].CorpoBytes, "<soap12:Body>", "</soap12:Body>"), c.corpo);
        EXPECT_EQ(AcaoDe(pedidos[0]), c.acao);
        EXPECT_EQ(cadastro.UF(), c.ufDepois);
        // A filled name proves that the reply was found and read, whatever element it came in.
        EXPECT_EQ(cadastro.RetConsCad().InfCad[0].xNome, "TRANSPORTES AÇÃO LTDA");
    }
}

// The reply is a well-formed envelope whose result element holds nothing, so the service has no
// message to read and must raise an error instead of reporting an empty registry.
TEST(ROZuCTeConsultaCadastroHttps, AnEmptyReplyElementIsRefusedWithTheWholeReply) {
    const std::string resposta =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<consultaCadastro4Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
        "</consultaCadastro4Result></soap:Body></soap:Envelope>";
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    Conectar(teste, autoridade);
    // A rule with a body replaces the complete answer, unlike the fields used elsewhere, which
    // alter parts of the usual one.
    autoridade.DefinirRegras(json::array({{{"match", {{"path", "CTeConsultaCadastro"}}}, {"body", resposta}}}));
    TCTeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
    // No UF is set, so the query goes to the configured state, which has an address in the table.
    cadastro.SetCNPJ(CNPJ);

    const std::string esperado = "Erro ao obter resposta do webservice.\r\n" + resposta;
    // The message is a fixed first line, a line break and the reply exactly as received.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { cadastro.Executar(); }), esperado);
    // The same text is the last log entry, with a prefix, so the failure is both logged and
    // raised.
    EXPECT_EQ(teste.Log.back(), "ERRO: " + esperado);
    // The status must return to idle although the call leaves by an exception; otherwise the
    // component would look busy afterwards.
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeCadastro, stCTeIdle}));
}

// The test table has sections for SP, MT and MG, so RS has none. The lookup fails before the
// status changes and before a connection is made, which is why both the request list and the
// status list stay empty.
TEST(ROZuCTeConsultaCadastroHttps, AStateWithoutRegistryAddressSendsNothing) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    Conectar(teste, autoridade);
    TCTeConsultaCadastro& cadastro = teste.Componente.WebServices().ConsultaCadastro();
    cadastro.SetUF("RS");
    cadastro.SetCNPJ(CNPJ);

    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { cadastro.Executar(); }),
              "Sessão \"CTe_RS_H\", não encontrada no arquivo \"ROZuCTeServicos\"");
    EXPECT_TRUE(autoridade.Requisicoes().empty());
    EXPECT_TRUE(teste.Mudancas.empty());
}

}  // namespace rozu_cte_web_services_cadastro_test
