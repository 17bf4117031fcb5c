// The national distribution of NF-e documents against the fake authority over real HTTPS: the request, the files
// a reply leaves, the names a reply cannot choose, and what the component makes of the answers.

#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "EventoNFeFixture.h"
#include "TestMensagem.h"
#include "WebServicesFixture.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_web_services_distribuicao_test {
using namespace nfe;
using namespace nfe_teste;

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The trailing slash belongs to the value: the tests append a schema file name directly to it.
constexpr const char* Pacote = "PL_NFeDistDFe_103/";
constexpr const char* Acao = "nfeDistDFeInteresse";
constexpr const char* NS = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* IE = "110042490114";
constexpr const char* Emitente = "COMÉRCIO AÇÃO LTDA";
// Expected only as the start of the failure text: the HTTP 500 case cuts the real message to this
// length before comparing.
constexpr const char* FalhaDistribuicao = "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";

std::string Chave() { return ChaveNFe(35); }
// Six digits of event type, the key and a two-digit sequence. It has to agree with the tpEvento
// 210210 and nSeqEvento 1 written in ResEvento, because the expected file name is built from it.
std::string IdManifestacao() { return "210210" + Chave() + "01"; }
// Carries no "ID" prefix: callers put it in front for the Id attribute, while the expected file
// name uses the bare digits.
std::string IdCCe() { return "110110" + Chave() + "01"; }

// The key is a parameter so that a test can spoil it and leave the rest of the summary intact. The
// issuer, IE and emission date also matter to callers: the first two feed the expected folder, and
// 2023-11 is the month folder looked for.
std::string ResNFe(const std::string& ChaveDoc = Chave()) {
    return std::string("<resNFe versao=\"1.01\" xmlns=\"") + NS + "\"><chNFe>" + ChaveDoc + "</chNFe><CNPJ>" +
           CNPJAutor + "</CNPJ><xNome>" + Emitente + "</xNome><IE>" + IE +
           "</IE><dhEmi>2023-11-06T08:30:00-03:00</dhEmi><tpNF>1</tpNF><vNF>100.00</vNF>"
           "<digVal>YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnc=</digVal><dhRecbto>2023-11-06T08:31:00-03:00</dhRecbto>"
           "<nProt>135230000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

// This summary has no Id attribute, so the name expected for it can come only from its fields:
// tpEvento 210210, then chNFe, then nSeqEvento 1 written as 01.
std::string ResEvento() {
    return std::string("<resEvento versao=\"1.01\" xmlns=\"") + NS + "\"><cOrgao>91</cOrgao><CNPJ>" + CNPJAutor +
           "</CNPJ><chNFe>" + Chave() +
           "</chNFe><dhEvento>2023-11-07T10:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
           "<dhRecbto>2023-11-07T10:00:05-03:00</dhRecbto><nProt>191230000000001</nProt></resEvento>";
}

// A processed NF-e as the service hands it out; IdNFe is the Id attribute of infNFe.
std::string NfeProc(const std::string& IdNFe, const std::string& xNome = Emitente) {
    // Only the Id attribute follows IdNFe; chNFe in the protocol stays the good key. A case that
    // passes a bad Id therefore shows that the component does not fall back on the protocol's key
    // for the file name.
    return std::string("<nfeProc versao=\"4.00\" xmlns=\"") + NS + "\"><NFe><infNFe versao=\"4.00\" Id=\"" + IdNFe +
           "\"><ide><cUF>35</cUF><mod>55</mod><dhEmi>2023-11-06T08:30:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
           "<emit><CNPJ>" +
           CNPJAutor + "</CNPJ><xNome>" + xNome + "</xNome><IE>" + IE +
           "</IE></emit><total><ICMSTot><vNF>100.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\">"
           "<infProt><tpAmb>2</tpAmb><chNFe>" +
           Chave() + "</chNFe><nProt>135230000000001</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// A correction letter as the service hands it out; Id is the Id attribute of its infEvento.
std::string ProcEvento(const std::string& Id) {
    // As with the NF-e, a bad Id stands beside a valid chNFe, tpEvento and nSeqEvento, so a
    // refusal can come only from the Id itself.
    return std::string("<procEventoNFe versao=\"1.00\" xmlns=\"") + NS + "\"><evento versao=\"1.00\"><infEvento Id=\"" +
           Id + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + CNPJAutor + "</CNPJ><chNFe>" + Chave() +
           "</chNFe><dhEvento>2023-11-08T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de "
           "Correcao</descEvento><xCorrecao>Ação corrigida</xCorrecao></detEvento></infEvento></evento>"
           "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
           "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo></infEvento></retEvento></procEventoNFe>";
}

// The schema name travels separately from the XML, which lets a test announce one kind of document
// and deliver another.
json Doc(const std::string& Schema, const std::string& XML) { return {{"schema", Schema}, {"xml", XML}}; }

// One rule bound to the distribution action. An empty Docs is legitimate and makes the authority
// answer 137 instead of 138.
json RegraDocumentos(const json& Docs) { return json::array({RegraDaAcao(Acao, {{"docs", Docs}})}); }

// The order counts: the list of names is compared in this sequence, and the four documents account
// for the last NSU of 000000000000004 expected in the log.
json QuatroDocumentos() {
    return json::array({Doc("resNFe_v1.01.xsd", ResNFe()), Doc("resEvento_v1.01.xsd", ResEvento()),
                        Doc("procNFe_v4.00.xsd", NfeProc("NFe" + Chave())),
                        Doc("procEventoNFe_v1.00.xsd", ProcEvento("ID" + IdCCe()))});
}

// Downloads go to Pasta + "/download/" (emptied), under the party's CNPJ and the kind of document.
std::string PrepararDownload(ComponenteServicosTeste& Teste) {
    // Works on the component's live configuration, so it must run before the call under test, and
    // a test may still override single switches afterwards, as the month test does with
    // SepararPorCNPJ.
    TArquivosConfNFe& arquivos = Teste.Config().Arquivos();
    arquivos.Salvar = true;
    arquivos.DownloadDFe.PathDownload = Teste.Pasta + "/download/";
    // Files left by an earlier run would otherwise show up in the exact listings the tests
    // compare. Removing a folder that does not exist is not an error here.
    fs::remove_all(arquivos.DownloadDFe.PathDownload);
    arquivos.SepararPorCNPJ = true;
    arquivos.AdicionarLiteral = true;
    return arquivos.DownloadDFe.PathDownload;
}

// Matches a fragment inside a line rather than a whole line, and gives false for an empty list.
bool Contem(const std::vector<std::string>& Linhas, const std::string& Trecho) {
    return std::any_of(Linhas.begin(), Linhas.end(),
                       [&](const std::string& l) { return l.find(Trecho) != std::string::npos; });
}

}  // namespace

// Checks the two hand-written summaries without any network, so that a failure in the HTTPS tests
// below is not mistaken for a badly formed fixture.
TEST(ROZuNFeDistribuicao, TheScriptedSummariesAreValid) {
    EXPECT_EQ(ErrosDeEsquema(ResNFe(), std::string(Pacote) + "resNFe_v1.01.xsd"), "");
    EXPECT_EQ(ErrosDeEsquema(ResEvento(), std::string(Pacote) + "resEvento_v1.01.xsd"), "");
}

TEST(ROZuNFeDistribuicaoHttps, AReplyOf138NamesEveryItemAndWritesTheEventsOnlyWhenAsked) {
    // Both passes use the same four documents. The list of names must come out the same each time;
    // only the files on disk may differ.
    for (bool salvarEvento : {true, false}) {
        SCOPED_TRACE(salvarEvento ? "SalvarEvento on" : "SalvarEvento off");
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        const std::string download = PrepararDownload(teste);
        TArquivosConfNFe& arquivos = teste.Config().Arquivos();
        arquivos.SalvarEvento = salvarEvento;
        autoridade.DefinirRegras(RegraDocumentos(QuatroDocumentos()));

        ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));

        const TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
        // Names are listed in the order of the reply, and the two events appear even in the pass
        // where SalvarEvento is off and they are not written.
        EXPECT_EQ(distribuicao.ListaArqs().Linhas(),
                  (std::vector<std::string>{Chave() + "-resNFe.xml", IdManifestacao() + "-resEventoNFe.xml",
                                            Chave() + "-nfe.xml", IdCCe() + "-procEventoNFe.xml"}));
        // The folder is computed by the component's own path function from the name, CNPJ and IE
        // found inside the documents, so the test follows the configuration instead of repeating a
        // folder layout.
        const std::string pastaDocumento = CaminhoComBarra(arquivos.GetPathDownload(Emitente, CNPJAutor, IE));
        const std::string resumo = pastaDocumento + Chave() + "-resNFe.xml";
        const std::string nota = pastaDocumento + Chave() + "-nfe.xml";
        // The name and IE are passed blank because the event documents carry neither, only the
        // CNPJ. The event kind selects the folder, so the awareness and the correction letter are
        // asked for separately.
        const std::string resumoEvento =
            CaminhoComBarra(arquivos.GetPathDownloadEvento(teManifDestCiencia, "", CNPJAutor, "")) + IdManifestacao() +
            "-resEventoNFe.xml";
        const std::string evento =
            CaminhoComBarra(arquivos.GetPathDownloadEvento(teCCe, "", CNPJAutor, "")) + IdCCe() + "-procEventoNFe.xml";
        std::vector<std::string> esperados{resumo, nota};
        // With the switch on, the two event files join the summary and the NF-e; otherwise the
        // shorter list above stands.
        if (salvarEvento) esperados = {resumo, resumoEvento, nota, evento};
        std::vector<std::string> achados = ArquivosAbaixo(download);
        // Both sides are sorted because the order of a folder listing is of no interest. The
        // equality that follows also fails on an extra file, not just on a missing one.
        std::sort(achados.begin(), achados.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(achados, esperados);
        // Compares bytes: the saved file is the UTF-8 declaration followed by the document exactly
        // as the authority was given it, accents of the issuer's name included.
        EXPECT_EQ(LerArquivoBytes(resumo), DeclaracaoXMLUTF8 + ResNFe());
        EXPECT_EQ(LerArquivoBytes(nota), DeclaracaoXMLUTF8 + NfeProc("NFe" + Chave()));
        if (salvarEvento) {
            EXPECT_EQ(LerArquivoBytes(resumoEvento), DeclaracaoXMLUTF8 + ResEvento());
            EXPECT_EQ(LerArquivoBytes(evento), DeclaracaoXMLUTF8 + ProcEvento("ID" + IdCCe()));
        }
        EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, std::string(Pacote) + "retDistDFeInt_v1.01.xsd"), "");
        // The exact sequence matters: one change into the distribution status and one back to
        // idle, with nothing in between.
        EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuNFe>{stDistDFeInt, stIdle}));
        EXPECT_TRUE(Contem(teste.Log, "Status Código: 138 \r\n"));
        // An NSU is shown padded to 15 digits. Four documents were served, so the last and the
        // maximum are both 4, written 000000000000004.
        EXPECT_TRUE(Contem(teste.Log, "Último NSU: 000000000000004 \r\nMáximo NSU: 000000000000004 \r\n"));
    }
}

TEST(ROZuNFeDistribuicaoHttps, WithEmissaoPathNFeASummaryLandsUnderItsEmissionMonth) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    const std::string download = PrepararDownload(teste);
    TArquivosConfNFe& arquivos = teste.Config().Arquivos();
    // Undoes the split by CNPJ set in PrepararDownload and splits by month instead; EmissaoPathNFe
    // then decides which date supplies the month.
    arquivos.SepararPorCNPJ = false;
    arquivos.SetSepararPorMes(true);
    arquivos.EmissaoPathNFe = true;
    autoridade.DefinirRegras(RegraDocumentos(json::array({Doc("resNFe_v1.01.xsd", ResNFe())})));

    ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));

    const std::vector<std::string> achados = ArquivosAbaixo(download);
    // Fatal on purpose: the checks below index the first element, which must exist.
    ASSERT_EQ(achados.size(), 1u);
    // The summary's dhEmi is 2023-11-06, which gives the folder 202311. The next check rules out
    // the month of the download itself, the other date that could have been used.
    EXPECT_NE(achados[0].find("/202311/"), std::string::npos) << achados[0];
    EXPECT_EQ(achados[0].find("/" + FormatDateTime("yyyymm", Now()) + "/"), std::string::npos) << achados[0];
}

TEST(ROZuNFeDistribuicaoHttps, NothingNewOrAPacketWithoutXMLGivesNoName) {
    // One component and one authority serve both rounds, so the second reply has to replace what
    // the first one left.
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    const std::string download = PrepararDownload(teste);
    // A packet holding no document this system knows is read with an empty XML.
    for (const json& docs : {json::array(), json::array({Doc("resNFe_v1.01.xsd", "<outro versao=\"1.00\"/>")})}) {
        SCOPED_TRACE(docs.dump());
        autoridade.DefinirRegras(RegraDocumentos(docs));
        ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));
        const TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
        // An empty list is answered with 137. The packet with an unknown root still counts as a
        // delivered document and gives 138, yet it must yield no name and no file.
        EXPECT_EQ(distribuicao.retDistDFeInt().cStat, docs.empty() ? 137 : 138);
        EXPECT_TRUE(distribuicao.ListaArqs().Empty());
        EXPECT_EQ(distribuicao.NomeArq(), "");
        EXPECT_EQ(ArquivosAbaixo(download), std::vector<std::string>{});
    }
}

TEST(ROZuNFeDistribuicaoHttps, TheRequestGoesWithoutHeaderToTheNationalAddress) {
    using Chamada = std::function<bool(TROZuNFe&)>;
    // Each case pairs a way of asking with the group it must produce. An NSU is trimmed and padded
    // to 15 digits: " 41 " becomes 000000000000041 and "7" becomes 000000000000007. When the last
    // NSU, an NSU and a key all arrive together, only consNSU is sent. The last case repeats the
    // first kind of query under a contingency emission.
    struct {
        const char* caso;
        TpcnTipoEmissao emissao;
        Chamada chamar;
        std::string escolha;  // the group after the party, with its content
    } casos[] = {
        {"by last NSU", teNormal, [](TROZuNFe& c) { return c.DistribuicaoDFePorUltNSU(35, CNPJAutor, " 41 "); },
         "<distNSU><ultNSU>000000000000041</ultNSU></distNSU>"},
        {"by NSU", teNormal, [](TROZuNFe& c) { return c.DistribuicaoDFePorNSU(35, CNPJAutor, "7"); },
         "<consNSU><NSU>000000000000007</NSU></consNSU>"},
        {"by key", teNormal, [](TROZuNFe& c) { return c.DistribuicaoDFePorChaveNFe(35, CNPJAutor, Chave()); },
         "<consChNFe><chNFe>" + Chave() + "</chNFe></consChNFe>"},
        {"last NSU, NSU and key: the NSU wins", teNormal,
         [](TROZuNFe& c) { return c.DistribuicaoDFe(35, CNPJAutor, "41", "7", Chave()); },
         "<consNSU><NSU>000000000000007</NSU></consNSU>"},
        {"in contingency SVC-AN", teSVCAN, [](TROZuNFe& c) { return c.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"); },
         "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        // Set before the call because the form of emission could steer the address. The same
        // national address is expected in each case, so contingency must not divert the
        // distribution.
        teste.Config().Geral().FormaEmissao = c.emissao;

        ASSERT_TRUE(c.chamar(teste.Componente));

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        const TFakeAuthority::Requisicao& pedido = pedidos[0];
        // The expected address is looked up with an empty first argument and the NFe_AN_H section,
        // with no state involved even though the author's state is 35.
        EXPECT_EQ(pedido.Caminho, UrlServicoNFeTeste("", "NFe_AN_H", "NFeDistribuicaoDFe"));
        EXPECT_EQ(PedidosDaAcao(autoridade, "NFeDistribuicaoDFe/nfeDistDFeInteresse").size(), 1u);
        // Searching for ":Header" finds a SOAP header whatever namespace prefix it has.
        EXPECT_EQ(pedido.CorpoBytes.find(":Header"), std::string::npos) << pedido.CorpoBytes;
        // Written out as one literal string, so the order of the elements, the attributes and the
        // absence of extra spaces are all part of the check.
        const std::string pedidoDist = std::string("<distDFeInt xmlns=\"") + NS +
                                       "\" versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>" + CNPJAutor +
                                       "</CNPJ>" + c.escolha + "</distDFeInt>";
        EXPECT_NE(pedido.CorpoBytes.find(std::string("<soap12:Body><nfeDistDFeInteresse xmlns=\"") + NS +
                                         "/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg>" + pedidoDist +
                                         "</nfeDadosMsg></nfeDistDFeInteresse></soap12:Body>"),
                  std::string::npos)
            << pedido.CorpoBytes;
        // The expectation itself is validated, so the test cannot agree with the component on a
        // request that the schema would refuse.
        EXPECT_EQ(ErrosDeEsquema(pedidoDist, std::string(Pacote) + "distDFeInt_v1.01.xsd"), "");
    }
}

TEST(ROZuNFeDistribuicaoHttps, ANameTheReplyCannotVouchForWritesNothing) {
    // One digit short of a full 44-digit key: all digits, yet still not acceptable as a file name.
    const std::string chave43 = Chave().substr(0, 43);
    // Two kinds of bad name are tried: text that would climb out of the folder, and a key of the
    // wrong length that looks harmless. They cover the NF-e, its summary and the processed event.
    struct {
        const char* caso;
        json doc;
    } recusados[] = {
        {"NF-e key ../../x", Doc("procNFe_v4.00.xsd", NfeProc("NFe../../x"))},
        {"NF-e key of 43 digits", Doc("procNFe_v4.00.xsd", NfeProc("NFe" + chave43))},
        {"summary key ../../x", Doc("resNFe_v1.01.xsd", ResNFe("../../x"))},
        {"summary key of 43 digits", Doc("resNFe_v1.01.xsd", ResNFe(chave43))},
        {"event Id ../../x", Doc("procEventoNFe_v1.00.xsd", ProcEvento("ID../../x"))},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        const std::string download = PrepararDownload(teste);
        // Without this switch the event would not be written anyway, and its case would pass
        // without proving that the name was refused.
        teste.Config().Arquivos().SalvarEvento = true;
        autoridade.DefinirRegras(RegraDocumentos(json::array({r.doc})));

        // A refused document does not fail the call: the query succeeded, and the document is
        // passed over.
        ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));

        const TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
        // Shows that the packet did arrive and was read, so the empty list below comes from the
        // refusal and not from an empty reply.
        ASSERT_EQ(distribuicao.retDistDFeInt().docZip.Count(), 1);
        EXPECT_TRUE(distribuicao.ListaArqs().Empty());
        EXPECT_EQ(ArquivosAbaixo(download), std::vector<std::string>{});
        // The refusal leaves a trace identifying the document by its NSU; a single document was
        // served, hence number 1.
        EXPECT_TRUE(Contem(teste.Log, "Documento do NSU 000000000000001 ignorado"));
    }
}

TEST(ROZuNFeDistribuicaoHttps, ANameOfThePartyStaysInsideTheDownloadFolder) {
    ComponenteServicosTeste teste;
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    const std::string download = PrepararDownload(teste);
    // Makes the issuer's name part of the folder, which is how the "../../x" below reaches the
    // path. The key is valid here, so the document must still be saved.
    teste.Config().Arquivos().DownloadDFe.SepararPorNome = true;
    autoridade.DefinirRegras(
        RegraDocumentos(json::array({Doc("procNFe_v4.00.xsd", NfeProc("NFe" + Chave(), "../../x"))})));

    ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));

    const std::string arquivo =
        teste.Componente.WebServices().DistribuicaoDFe().retDistDFeInt().docZip.Items(0).NomeArq;
    // The path the component recorded must be the one file found below the download folder.
    EXPECT_EQ(ArquivosAbaixo(download), std::vector<std::string>{arquivo});
    // Resolves any ".." and symbolic links before comparing, since a raw path could begin with the
    // download folder and still lead elsewhere. The slash added to the folder keeps a sibling with
    // a longer name, such as "download2", from matching.
    const std::string real = fs::weakly_canonical(arquivo).string();
    EXPECT_EQ(real.rfind(fs::weakly_canonical(download).string() + "/", 0), 0u) << real;
}

TEST(ROZuNFeDistribuicaoHttps, OnlyAnAnswerOf137Or138IsASuccess) {
    // The text in mensagem does double duty: it is compared with the message, and it tells whether
    // the call should return true. "(sem exceção)" is what MensagemDe gives when nothing was
    // thrown.
    struct {
        const char* caso;
        json regras;
        std::string mensagem;  // "(sem exceção)", the message, or the start of it
    } casos[] = {
        {"nothing published: 137", json::array(), "(sem exceção)"},
        {"656", json::array({RegraDaAcao(Acao, {{"cStat", 656}, {"xMotivo", "Rejeição: Consumo Indevido"}})}),
         "Rejeição: Consumo Indevido"},
        {"HTTP 500", json::array({{{"status", 500}, {"body", "<falha>Serviço indisponível</falha>"}}}),
         FalhaDistribuicao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste;
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        // Declared outside the lambda so that it can be read afterwards. If the call throws, the
        // assignment never happens and it stays false, which is the value expected for the
        // failures.
        bool resultado = false;
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>(
            [&] { resultado = teste.Componente.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"); });
        // Cuts the real message to the expected length, because the text for HTTP 500 may go on
        // after the fixed part.
        EXPECT_EQ(mensagem.substr(0, c.mensagem.size()), c.mensagem) << mensagem;
        EXPECT_EQ(resultado, c.mensagem == "(sem exceção)");
        // The status has to return to idle on the failing paths too, not just after a success.
        EXPECT_EQ(teste.Componente.Status(), stIdle);
    }
}

// The built-in table sends the distribution of both models to the national address of the environment.
TEST(ROZuNFeDistribuicao, TheBuiltInTableHasTheNationalService) {
    for (TpcnModeloDF modelo : {moNFe, moNFCe}) {
        SCOPED_TRACE(ModeloDFToNome(modelo));
        ComponenteNFeTeste teste(modelo);
        teste.Config().Arquivos().SetIniServicos("");
        std::string url;
        // The handler answers the call itself, filling the reply and the HTTP code, and keeps the
        // address it was given. The envelope holds just enough for a 137, which counts as success.
        // It captures url by reference, so url must be declared before the call and outlive it.
        teste.Componente.OnTransmit = [&](const std::string&, const std::string& U, const std::string&,
                                          const std::string&, std::string& Resposta, int& Http, int&) {
            url = U;
            Http = 200;
            Resposta =
                "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                "<nfeDistDFeInteresseResult><retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><cStat>137</cStat>"
                "<xMotivo>Nenhum documento localizado</xMotivo></retDistDFeInt></nfeDistDFeInteresseResult>"
                "</soap:Body></soap:Envelope>";
        };
        EXPECT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJAutor, "0"));
        // One address for both models: the loop would fail if the second model had an entry of its
        // own.
        EXPECT_EQ(url, "https://hom1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
    }
}

}  // namespace rozu_nfe_web_services_distribuicao_test
