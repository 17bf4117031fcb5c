// The distribution of MDF-e documents and events against the fake authority over real HTTPS: the files of a reply,
// the request, names the reply cannot steer, and the failures.

#include "fiscal/mdfe/ROZuMDFeWebServices_distribuicao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_web_services_distribuicao_test {
using namespace mdfe;
using namespace mdfe_teste;

using nlohmann::json;

namespace {

// The schema folder ends in a slash because the tests append the bare file name to it.
constexpr const char* PacoteDistribuicao = "PL_MDFeDistDFe_100/";
// One constant both sets the fake authority's rule and picks out the recorded requests, so the two
// cannot drift apart.
constexpr const char* AcaoDistribuicao = "MDFeDistribuicaoDFe/mdfeDistDFeInteresse";
constexpr const char* CNPJ = "12345678000195";
constexpr const char* IE = "0623079040081";
const std::string Chave = ChaveMDFeTeste;
// Event type, key of 44 digits and sequence "01" make 6 + 44 + 2 = 52 digits. The "ID" that the
// XML attribute carries is left off because the saved file is named by the digits alone.
const std::string IdEvento = "110112" + Chave + "01";

// A processed MDF-e as the service hands it out, of the key given.
std::string MdfeProc(const std::string& ChaveDoc) {
    // The key goes into both the Id attribute and chMDFe, so a malformed one is malformed in both
    // places. No XML declaration is added here: the test puts it in front when comparing with the
    // saved file. The accented issuer name also has to match the one passed to GetPathDownload.
    return "<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><MDFe><infMDFe versao=\"3.00\" "
           "Id=\"MDFe" +
           ChaveDoc + "\"><ide><cUF>31</cUF><mod>58</mod><dhEmi>2024-03-09T10:00:00-03:00</dhEmi></ide><emit><CNPJ>" +
           CNPJ + "</CNPJ><IE>" + IE + "</IE><xNome>" + NomeEmitenteAcentuado +
           "</xNome></emit></infMDFe></MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><chMDFe>" + ChaveDoc +
           "</chMDFe><nProt>931240000000123</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"
           "</infProt></protMDFe></mdfeProc>";
}

// A closing as the service hands it out; Id is the Id attribute of its infEvento.
std::string ProcEvento(const std::string& Id) {
    // Id is the full attribute value, "ID" included, while chMDFe stays at Chave, so a test can
    // spoil the Id and leave the key valid. The reply half has an infEvento with an Id of its own,
    // and the expected file name must come from the first one.
    return "<procEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><eventoMDFe "
           "versao=\"3.00\"><infEvento Id=\"" +
           Id + "\"><cOrgao>31</cOrgao><tpAmb>2</tpAmb><CNPJ>" + CNPJ + "</CNPJ><chMDFe>" + Chave +
           "</chMDFe><dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110112</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento"
           "</descEvento><nProt>931240000000123</nProt><dtEnc>2024-03-10</dtEnc><cUF>31</cUF><cMun>3106200</cMun>"
           "</evEncMDFe></detEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento "
           "Id=\"ID931240000000124\"><tpAmb>2</tpAmb><verAplic>MG</verAplic><cOrgao>31</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado e vinculado a MDF-e</xMotivo></infEvento></retEventoMDFe></procEventoMDFe>";
}

std::string ResMDFe() {
    // A summary of a manifest, not the manifest itself. It is put among the documents of a reply
    // to show that no file and no list entry come from it.
    return "<resMDFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><chMDFe>" + Chave +
           "</chMDFe><CNPJ>" + CNPJ + "</CNPJ><xNome>TRANSPORTES AÇÃO LTDA</xNome></resMDFe>";
}

json Doc(const std::string& Schema, const std::string& XML) { return {{"schema", Schema}, {"xml", XML}}; }

// Downloads go to Pasta + "/download/", under the party's CNPJ and the kind of document.
struct Distribuicao {
    // Members are destroyed in reverse order, so the authority goes away before the component that
    // was connected to it.
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    std::string download;

    // Campos goes into the rule for the distribution action, for example "docs" or "cStat". With
    // the default empty object the authority answers from what it holds itself, which the last
    // test of this group depends on.
    explicit Distribuicao(const json& Campos = json::object()) {
        teste.Conectar(autoridade);
        TArquivosConfMDFe& arquivos = teste.Config().Arquivos();
        download = teste.Pasta + "/download/";
        arquivos.DownloadDFe.PathDownload = download;
        arquivos.SepararPorCNPJ = true;
        arquivos.AdicionarLiteral = true;
        autoridade.DefinirRegras(json::array({RegraDaAcao(AcaoDistribuicao, Campos)}));
    }
    // This is the component's own service object, so after a call through the component the reply
    // and the file list can be read here.
    TDistribuicaoDFe& Servico() { return teste.Componente.WebServices().DistribuicaoDFe(); }
};

}  // namespace

// Three replies run one after another on the same component, so the later ones also show that
// nothing from the earlier reply stays behind.
TEST(ROZuMDFeDistribuicaoHttps, AReplyOf138WritesTheManifestAndTheEventIntoTheirDownloadFolders) {
    // Three documents go in but two files are expected, since the summary yields none.
    Distribuicao d(json{{"docs", json::array({Doc("procMDFe_v3.00.xsd", MdfeProc(Chave)),
                                              Doc("procEventoMDFe_v3.00.xsd", ProcEvento("ID" + IdEvento)),
                                              Doc("resMDFe_v1.00.xsd", ResMDFe())})}});

    ASSERT_TRUE(d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "0"));

    // The list holds bare file names in the order of the reply, without their folders.
    EXPECT_EQ(d.Servico().ListaArqs().Linhas(),
              (std::vector<std::string>{Chave + "-mdfe.xml", IdEvento + "-procEventoMDFe.xml"}));
    // The expected folders come from the same configuration calls with the party's data: name,
    // CNPJ and IE for the manifest, but the CNPJ alone for the event.
    TArquivosConfMDFe& arquivos = d.teste.Config().Arquivos();
    const std::string documento =
        CaminhoComBarra(arquivos.GetPathDownload(NomeEmitenteAcentuado, CNPJ, IE)) + Chave + "-mdfe.xml";
    const std::string evento = CaminhoComBarra(arquivos.GetPathDownloadEvento(teEncerramento, "", CNPJ, "")) +
                               IdEvento + "-procEventoMDFe.xml";
    // Comparing the complete listing also catches a stray file, such as one written for the
    // summary.
    EXPECT_EQ(ArquivosAbaixo(d.download), (std::vector<std::string>{documento, evento}));
    // Saved bytes are the declaration followed by the document exactly as handed out, so the
    // accented name must survive transport and saving unchanged.
    EXPECT_EQ(LerArquivoBytes(documento), DeclaracaoXMLUTF8 + MdfeProc(Chave));
    EXPECT_EQ(LerArquivoBytes(evento), DeclaracaoXMLUTF8 + ProcEvento("ID" + IdEvento));
    EXPECT_EQ(ErrosDeEsquema(d.Servico().RetWS, std::string(PacoteDistribuicao) + "retDistDFeInt_v1.00.xsd"), "");
    // This has to be checked before the next call, which would add its own status changes to the
    // list.
    EXPECT_EQ(d.teste.Mudancas, (std::vector<TStatusROZuMDFe>{stMDFeDistDFeInt, stMDFeIdle}));

    // Nothing new: 137 and an empty list; another status is refused with its reason.
    d.autoridade.DefinirRegras(json::array({RegraDaAcao(AcaoDistribuicao, {{"docs", json::array()}})}));
    // The service object is the one used before, so an empty list here means the two names of the
    // first reply were cleared.
    ASSERT_TRUE(d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "3"));
    EXPECT_EQ(d.Servico().retDistDFeInt().cStat, 137);
    EXPECT_TRUE(d.Servico().ListaArqs().Empty());
    d.autoridade.DefinirRegras(
        json::array({RegraDaAcao(AcaoDistribuicao, {{"cStat", 593}, {"xMotivo", "Rejeição: CNPJ não autorizado"}})}));
    // The same refusal shows in two ways: the component's method raises with the authority's
    // reason as the whole message, while Executar on the service gives false.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "3"); }),
              "Rejeição: CNPJ não autorizado");
    EXPECT_FALSE(d.Servico().Executar());
}

TEST(ROZuMDFeDistribuicaoHttps, TheRequestCarriesTheStateOfTheAuthorAndOneChoice) {
    // Each case sets the three possible selectors and names the one group expected. Numbers are
    // padded with zeros to 15 digits, so "7" becomes 000000000000007 and an empty ultNSU becomes
    // fifteen zeros. With NSU, key and ultNSU all set, the NSU wins.
    const struct {
        const char* caso;
        std::string ultNSU, NSU, chMDFe;
        std::string escolha;
    } casos[] = {
        {"from the beginning", "", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"NSU and key both set", "41", "7", Chave, "<consNSU><NSU>000000000000007</NSU></consNSU>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new fixture for each case keeps the request count at one and leaves no selector over
        // from the case before.
        Distribuicao d;
        TDistribuicaoDFe& servico = d.Servico();
        // The fields are set directly on the service because the second case needs several
        // selectors at once, which the component's call by ultNSU does not take.
        servico.CNPJCPF = CNPJ;
        servico.ultNSU = c.ultNSU;
        servico.NSU = c.NSU;
        servico.chMDFe = c.chMDFe;

        ASSERT_TRUE(servico.Executar());

        const auto pedidos = PedidosDaAcao(d.autoridade, AcaoDistribuicao);
        ASSERT_EQ(pedidos.size(), 1u);
        // The header's versaoDados is 1.00, the layout of the distribution, and not the 3.00 of
        // the manifest. Its cUF is the same 35 that goes out as cUFAutor.
        EXPECT_NE(pedidos[0].CorpoBytes.find("<mdfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/"
                                             "MDFeDistribuicaoDFe\"><cUF>35</cUF><versaoDados>1.00</versaoDados>"),
                  std::string::npos)
            << pedidos[0].CorpoBytes;
        const std::string dados = DadosDoPedido(pedidos[0]);
        // The whole message is compared, so element order is fixed and a second selector group
        // would fail the test.
        EXPECT_EQ(dados,
                  "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                  "<cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ>" +
                      c.escolha + "</distDFeInt>");
        EXPECT_EQ(ErrosDeEsquema(dados, std::string(PacoteDistribuicao) + "distDFeInt_v1.00.xsd"), "");
    }
}

// First come documents whose identifiers are unfit for a file name, then replies that fail as a
// whole, and last the query by key.
TEST(ROZuMDFeDistribuicaoHttps, NamesTheReplyCannotSteerAndTheFailures) {
    // As part of a file name this key would lead two folders up, out of the download folder.
    const std::string inseguro = MdfeProc("../../x");
    // One digit short of the 44 that a key has.
    const std::string curta = MdfeProc(Chave.substr(0, 43));
    // Dropping the first digit of IdEvento leaves 51 digits after "ID" where 52 are needed.
    Distribuicao d(
        json{{"docs", json::array({Doc("procMDFe_v3.00.xsd", inseguro), Doc("procMDFe_v3.00.xsd", curta),
                                   Doc("procEventoMDFe_v3.00.xsd", ProcEvento("ID" + IdEvento.substr(1)))})}});
    d.teste.Config().Geral().Salvar = false;

    // The call still succeeds: an unusable document is skipped and does not make the whole reply
    // fail.
    ASSERT_TRUE(d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "0"));
    EXPECT_TRUE(d.Servico().ListaArqs().Empty());
    EXPECT_TRUE(ArquivosAbaixo(d.download).empty());
    // Skipping must leave a trace. A line counts when it starts with "Documento do NSU " and
    // contains " ignorado: ", and three documents must give three such lines.
    size_t ignorados = 0;
    for (const std::string& linha : d.teste.Log)
        if (linha.rfind("Documento do NSU ", 0) == 0 && linha.find(" ignorado: ") != std::string::npos) ++ignorados;
    EXPECT_EQ(ignorados, 3u);

    // The common start of the message when the service cannot be reached or answers with an HTTP
    // error.
    const std::string falha = "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
    // A message must start with inicio and contain contem. An empty string is found at position 0
    // of anything, so a case leaves blank the check it does not need. The second reply is a
    // well-formed envelope that merely lacks the expected element.
    const struct {
        const char* caso;
        json regras;
        std::string inicio;
        std::string contem;
    } casos[] = {
        {"HTTP 500", json::array({{{"status", 500}, {"body", "<falha/>"}}}), falha, ""},
        {"no retDistDFeInt",
         json::array({{{"match", {{"action", "mdfeDistDFeInteresse"}}},
                       {"body",
                        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                        "<soap12:Body><mdfeDistDFeInteresseResult><outro/></mdfeDistDFeInteresseResult>"
                        "</soap12:Body></soap12:Envelope>"}}}),
         "", "Erro ao obter resposta do webservice."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The new rules replace the earlier ones, so the same component can be reused for each
        // failure.
        d.autoridade.DefinirRegras(c.regras);
        const std::string mensagem =
            MensagemDe<VIVOvOVaRuruvizir>([&] { d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "0"); });
        EXPECT_EQ(mensagem.rfind(c.inicio, 0), 0u) << mensagem;
        EXPECT_NE(mensagem.find(c.contem), std::string::npos) << mensagem;
    }
    // Distribution by key ends in a fixed message, compared here in full.
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { d.teste.Componente.DistribuicaoDFePorChaveMDFe(CNPJ, Chave); }),
              "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

// No documents are scripted here: the authority hands out what it received earlier in the test.
// The order therefore matters: authorize the manifest, register the closing, then ask for the
// distribution.
TEST(ROZuMDFeDistribuicaoHttps, TheAuthorityHandsOutTheManifestsItAuthorizedAndTheirEvents) {
    Distribuicao d;
    d.teste.ManifestoAssinado();
    ASSERT_TRUE(d.teste.Componente.Enviar(1, false, true));
    // Held by reference, so the Id read further down is the one the event has after sending.
    const TInfEvento& encerramento = EventoNaFila(d.teste.Componente, teEncerramento);
    ASSERT_TRUE(d.teste.Componente.EnviarEvento(2));

    ASSERT_TRUE(d.teste.Componente.DistribuicaoDFePorUltNSU(CNPJ, "0"));

    // Leaves out the "ID" prefix, as the file name does.
    const std::string idEvento = SomenteDigitos(encerramento.Id);
    EXPECT_EQ(d.Servico().ListaArqs().Linhas(),
              (std::vector<std::string>{Chave + "-mdfe.xml", idEvento + "-procEventoMDFe.xml"}));
    EXPECT_EQ(ErrosDeEsquema(d.Servico().RetWS, std::string(PacoteDistribuicao) + "retDistDFeInt_v1.00.xsd"), "");
    const TRetDistDFeInt& retorno = d.Servico().retDistDFeInt();
    // Stops the test here if the count is wrong, because the next lines index both items.
    ASSERT_EQ(retorno.docZip.Count(), 2);
    // NomeArq opens the file directly, so it carries the path, unlike the bare names in ListaArqs.
    // The saved documents are checked against the manifest's schemas, not those of the
    // distribution.
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(retorno.docZip.Items(0).NomeArq),
                             std::string(EsquemasMDFe) + "procMDFe_v3.00.xsd"),
              "");
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(retorno.docZip.Items(1).NomeArq),
                             std::string(EsquemasMDFe) + "procEventoMDFe_v3.00.xsd"),
              "");
}

}  // namespace rozu_mdfe_web_services_distribuicao_test
