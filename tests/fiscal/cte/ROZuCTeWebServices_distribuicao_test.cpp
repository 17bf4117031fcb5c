// The national distribution of CT-e documents against the fake authority over real HTTPS: the request, the files
// a reply leaves, the names a reply cannot choose, and what the component makes of the answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ConsultaEventoFixture.h"
#include "EsquemaFixture.h"
#include "EventoFixture.h"
#include "TestMensagem.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_web_services_distribuicao_test {
using namespace cte;
using namespace cte_teste;

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The trailing slash is part of the value because schema file names are appended straight after
// it, as in PL_CTeDistDFe_100/distDFeInt_v1.00.xsd.
constexpr const char* PacoteDistribuicao = "PL_CTeDistDFe_100/";
constexpr const char* AcaoDistribuicao = "cteDistDFeInteresse";
// CteProc writes this value into the emit group and the first test hands it to GetPathDownload, so
// the expected folder and the document have to share it.
constexpr const char* IE = "110042490114";
// Expected messages are compared from their first character, so the CRLF and the accents have to
// match exactly. The HTTP 500 case stops after this text, while the docZip case goes on with a
// second line that names the NSU.
constexpr const char* FalhaDistribuicao = "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";

// The tests call this once for the reply and again for the expected file names, so each call has
// to yield the same key.
std::string Chave() { return ChaveCTe(35); }
// The parts are the event type 110110, the key of 44 digits and the sequence 01, which makes 6 +
// 44 + 2 = 52 digits. The "ID" in front is left to the callers, so that they can also pass a wrong
// prefix.
std::string IdEvento() { return "110110" + Chave() + "01"; }

// A processed CT-e as the service hands it out; IdCte is the Id attribute of infCte.
std::string CteProc(const std::string& IdCte, const std::string& xNome = NomeEmitenteAcentuado) {
    // IdCte goes in as given, while chCTe in the protocol stays the valid key. A case with a bad
    // Id therefore also shows that the good key further down does not rescue the document.
    return "<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe "
           "xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" Id=\"" +
           IdCte + "\"><ide><cUF>35</cUF><mod>57</mod><dhEmi>2024-05-06T08:30:00-03:00</dhEmi></ide><emit><CNPJ>" +
           CNPJEmitente + "</CNPJ><IE>" + IE + "</IE><xNome>" + xNome +
           "</xNome></emit><vPrest><vTPrest>1234.56</vTPrest></vPrest></infCte></CTe><protCTe versao=\"3.00\">"
           "<infProt><tpAmb>2</tpAmb><chCTe>" +
           Chave() +
           "</chCTe><nProt>135240000000001</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
           "</infProt></protCTe></cteProc>";
}

// A correction letter as the service hands it out; Id is the Id attribute of its infEvento.
std::string ProcEvento(const std::string& Id) {
    // Just the first infEvento takes the Id under test. Its key, type and sequence stay valid, and
    // the infEvento of the reply part has a different Id, so an expected file name built from
    // IdEvento can come from the first Id.
    return "<procEventoCTe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><eventoCTe versao=\"3.00\">"
           "<infEvento Id=\"" +
           Id + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + CNPJEmitente + "</CNPJ><chCTe>" + Chave() +
           "</chCTe><dhEvento>2024-05-07T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evCCeCTe><descEvento>Carta de Correcao"
           "</descEvento><infCorrecao><grupoAlterado>compl</grupoAlterado><campoAlterado>xObs</campoAlterado>"
           "<valorAlterado>Ação</valorAlterado></infCorrecao></evCCeCTe></detEvento></infEvento></eventoCTe>"
           "<retEventoCTe versao=\"3.00\"><infEvento Id=\"ID135240000000002\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
           "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
           "</infEvento></retEventoCTe></procEventoCTe>";
}

// The summary carries a valid key and a CNPJ, yet the tests expect no file from it. It sits in the
// reply next to the full documents to show that a key alone does not lead to a download.
std::string ResCTe() {
    return "<resCTe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><chCTe>" + Chave() + "</chCTe><CNPJ>" +
           CNPJEmitente + "</CNPJ><xNome>TRANSPORTES AÇÃO LTDA</xNome><cSitCTe>1</cSitCTe></resCTe>";
}

// The XML is given here as plain text under "xml". The case with the unreadable docZip does not
// use this helper, because it has to set the "docZip" field itself.
json Doc(const std::string& Schema, const std::string& XML) { return {{"schema", Schema}, {"xml", XML}}; }

// The number of documents decides the answer: the first test gets 138 with three of them and 137
// with an empty array.
json RegraDocumentos(const json& Docs) { return json::array({RegraDaAcao(AcaoDistribuicao, {{"docs", Docs}})}); }

// Downloads go to Pasta + "/download/", under the party's CNPJ and the kind of document.
std::string PrepararDownload(ComponenteServicosTeste& Teste) {
    // This is a reference into the component's own configuration, so the switches below take
    // effect there. Call the helper before the query, because the folders are worked out while the
    // reply is handled.
    TArquivosConfCTe& arquivos = Teste.Config().Arquivos();
    arquivos.DownloadDFe.PathDownload = Teste.Pasta + "/download/";
    arquivos.SepararPorCNPJ = true;
    // With this switch the path gets a "Down" folder after the CNPJ, as the expected path in the
    // test of the party's name shows.
    arquivos.AdicionarLiteral = true;
    return arquivos.DownloadDFe.PathDownload;
}

// The files of the test's folder that the test itself did not put there (the authority's records, the services
// table).
std::vector<std::string> ArquivosDoComponente(const ComponenteServicosTeste& Teste) {
    std::vector<std::string> arquivos;
    // The search covers the whole folder of the test and not just the download folder, so a file
    // that ended up beside the download folder would be listed too.
    for (const std::string& arquivo : ArquivosAbaixo(Teste.Pasta))
        if (arquivo.find("/fake-authority/") == std::string::npos && !EndsStr("/ServicosCTe.ini", arquivo))
            arquivos.push_back(arquivo);
    return arquivos;
}

// Log entries can span several lines and hold more than a test cares about, so a fragment anywhere
// in one entry is enough. The fragment has to lie within a single entry.
bool Contem(const std::vector<std::string>& Linhas, const std::string& Trecho) {
    return std::any_of(Linhas.begin(), Linhas.end(),
                       [&](const std::string& l) { return l.find(Trecho) != std::string::npos; });
}

}  // namespace

TEST(ROZuCTeDistribuicaoHttps, AReplyOf138WritesTheDocumentAndTheEventIntoTheirDownloadFolders) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    const std::string download = PrepararDownload(teste);
    // The order of the documents matters to the checks: it fixes the order of ListaArqs and the
    // indexes in docZip, and it puts the summary last.
    autoridade.DefinirRegras(RegraDocumentos(json::array({Doc("procCTe_v3.00.xsd", CteProc("CTe" + Chave())),
                                                          Doc("procEventoCTe_v3.00.xsd", ProcEvento("ID" + IdEvento())),
                                                          Doc("resCTe_v1.00.xsd", ResCTe())})));

    ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));

    // The reference is read again after the second query, so the test also relies on both queries
    // working on the same service object.
    const TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
    // ListaArqs holds bare file names, while NomeArq of each docZip item, checked further down,
    // holds the full path.
    EXPECT_EQ(distribuicao.ListaArqs().Linhas(),
              (std::vector<std::string>{Chave() + "-cte.xml", IdEvento() + "-procEventoCTe.xml"}));
    EXPECT_EQ(distribuicao.NomeArq(), "");  // the summary came last
    TArquivosConfCTe& arquivos = teste.Config().Arquivos();
    // The expected folder comes from the configuration itself, fed with the same name, CNPJ and IE
    // that CteProc puts into the emit group. The added separator lets the file name be appended
    // directly.
    const std::string pastaDocumento =
        CaminhoComBarra(arquivos.GetPathDownload(NomeEmitenteAcentuado, CNPJEmitente, IE));
    // The event's XML holds a CNPJ but neither a party name nor an IE, so the CNPJ is what the
    // folder can be built from.
    const std::string pastaEvento = CaminhoComBarra(arquivos.GetPathDownloadEvento(teCCe, "", CNPJEmitente, ""));
    // If both folders were the same, the path checks below could not show that the event was filed
    // apart from the document.
    ASSERT_NE(pastaDocumento, pastaEvento);
    const std::string documento = pastaDocumento + Chave() + "-cte.xml";
    const std::string evento = pastaEvento + IdEvento() + "-procEventoCTe.xml";
    // The full list is compared, so a file written for the summary or under any other name below
    // the download folder would fail here.
    EXPECT_EQ(ArquivosAbaixo(download), (std::vector<std::string>{documento, evento}));
    // The stored bytes are the XML declaration followed by the document exactly as the authority
    // gave it. Any reformatting or change of encoding on the way would show.
    EXPECT_EQ(LerArquivoBytes(documento), DeclaracaoXMLUTF8 + CteProc("CTe" + Chave()));
    EXPECT_EQ(LerArquivoBytes(evento), DeclaracaoXMLUTF8 + ProcEvento("ID" + IdEvento()));

    const TRetDistDFeInt& retorno = distribuicao.retDistDFeInt();
    EXPECT_EQ(retorno.cStat, 138);
    // The summary counts as an item of the reply although no file came of it, so the number of
    // items and the number of files differ: three against two.
    ASSERT_EQ(retorno.docZip.Count(), 3);
    EXPECT_EQ(retorno.docZip.Items(0).NomeArq, documento);
    EXPECT_EQ(retorno.docZip.Items(1).NomeArq, evento);
    EXPECT_EQ(retorno.docZip.Items(2).NomeArq, "");
    EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, std::string(PacoteDistribuicao) + "retDistDFeInt_v1.00.xsd"), "");
    EXPECT_EQ(teste.Mudancas, (std::vector<TStatusROZuCTe>{stCTeDistDFeInt, stCTeIdle}));
    // Three documents were handed out, so both the last and the highest NSU are 3, written with 15
    // digits. The lines of the entry end in a space and a CRLF, which is part of the comparison.
    EXPECT_TRUE(Contem(teste.Log,
                       "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: FAKE-1.0 \r\nStatus Código: 138 \r\n"
                       "Status Descrição: Documento(s) localizado(s) \r\nResposta: 09/03/2023 14:05:00 \r\n"
                       "Último NSU: 000000000000003 \r\nMáximo NSU: 000000000000003 \r\n"));

    // Nothing new: 137, and the list of the previous reply is gone.
    autoridade.DefinirRegras(RegraDocumentos(json::array()));
    // The query goes on from NSU 3, where the previous reply ended.
    ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "3"));
    EXPECT_EQ(distribuicao.retDistDFeInt().cStat, 137);
    EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, std::string(PacoteDistribuicao) + "retDistDFeInt_v1.00.xsd"), "");
    EXPECT_TRUE(distribuicao.ListaArqs().Empty());
    // The list in memory was emptied, but the two files of the first reply have to stay on disk.
    EXPECT_EQ(ArquivosAbaixo(download).size(), 2u);
}

TEST(ROZuCTeDistribuicaoHttps, TheRequestGoesWithoutHeaderToTheNationalSectionOfEveryModel) {
    // The third case sets all three selectors, with ultNSU 41, NSU 7 and a key. The expected group
    // holds just the NSU, which shows that it takes precedence over the other two. Numbers are
    // padded to 15 digits, so 41 becomes 000000000000041, and a number that already has 15 goes
    // unchanged.
    struct {
        const char* caso;
        TModeloCTe modelo;
        std::string ultNSU, NSU, chCTe;
        std::string escolha;  // the group after the party, with its content
    } casos[] = {
        {"CT-e from the beginning", moCTe, "", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"CT-e after NSU 41", moCTe, "41", "", "", "<distNSU><ultNSU>000000000000041</ultNSU></distNSU>"},
        {"CT-e OS, NSU and key both set", moCTeOS, "41", "7", Chave(), "<consNSU><NSU>000000000000007</NSU></consNSU>"},
        {"GTV-e by NSU", moGTVe, "", "123456789012345", "", "<consNSU><NSU>123456789012345</NSU></consNSU>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets a component and an authority of its own, which is why the count of
        // requests below can be exactly one.
        ComponenteServicosTeste teste("", {}, c.modelo);
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
        // Executar is called on the service directly here, so the test fills in the fields itself
        // instead of passing the values to one of the component's DistribuicaoDFePor calls.
        distribuicao.cUFAutor = 35;
        distribuicao.CNPJCPF = CNPJEmitente;
        distribuicao.ultNSU = c.ultNSU;
        distribuicao.NSU = c.NSU;
        distribuicao.chCTe = c.chCTe;

        ASSERT_TRUE(distribuicao.Executar()) << distribuicao.Msg;

        const auto pedidos = autoridade.Requisicoes();
        ASSERT_EQ(pedidos.size(), 1u);
        const TFakeAuthority::Requisicao& pedido = pedidos[0];
        // The path is the same for the three models and does not follow the state 35 set in
        // cUFAutor.
        EXPECT_EQ(pedido.Caminho, "/CTe_AN_H/CTeDistribuicaoDFe");
        EXPECT_EQ(PedidosDaAcao(autoridade, "CTeDistribuicaoDFe/cteDistDFeInteresse").size(), 1u);
        // The search leaves out the namespace prefix, so a header under any prefix would be found.
        EXPECT_EQ(pedido.CorpoBytes.find(":Header"), std::string::npos) << pedido.CorpoBytes;
        // The order of the elements is fixed: environment, state, party, then one selector group.
        // The 14 digits in CNPJCPF come out in a CNPJ element.
        const std::string pedidoDist =
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><tpAmb>2</tpAmb>"
            "<cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ>" +
            c.escolha + "</distDFeInt>";
        // The text runs from the opening to the closing of the Body in one piece, so nothing else
        // can stand between those tags.
        EXPECT_NE(pedido.CorpoBytes.find(
                      "<soap12:Body><cteDistDFeInteresse "
                      "xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe\"><cteDadosMsg>" +
                      pedidoDist + "</cteDadosMsg></cteDistDFeInteresse></soap12:Body>"),
                  std::string::npos)
            << pedido.CorpoBytes;
        // The schema describes the request alone, so the bare request is validated and not the
        // envelope. The comparison above has already tied this text to the bytes that were sent.
        EXPECT_EQ(ErrosDeEsquema(pedidoDist, std::string(PacoteDistribuicao) + "distDFeInt_v1.00.xsd"), "");
        // The distribution has a layout version of its own, 1.00, although the documents it
        // carries are of version 3.00.
        EXPECT_EQ(distribuicao.VersaoServico, "1.00");
    }
}

// The built-in table sends every model to the national address of its environment.
TEST(ROZuCTeDistribuicao, TheBuiltInTableHasTheNationalServiceForEveryModel) {
    for (TModeloCTe modelo : {moCTe, moCTeOS, moGTVe}) {
        SCOPED_TRACE(ModeloCTeToNome(modelo));
        ComponenteCTeTeste teste(modelo);
        teste.Config().WebServices().Ambiente = taHomologacao;
        std::string url;
        // The hook stands in for the transport: it records the address and supplies the reply
        // itself, so this test needs no authority. Setting the HTTP status to 200 and giving an
        // answer of 137 lets the call below return true.
        teste.Componente.OnTransmit = [&](const std::string&, const std::string& U, const std::string&,
                                          const std::string&, std::string& Resposta, int& Http, int&) {
            url = U;
            Http = 200;
            Resposta =
                "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                "<cteDistDFeInteresseResult><retDistDFeInt versao=\"1.00\"><tpAmb>2</tpAmb><cStat>137</cStat>"
                "<xMotivo>Nenhum documento localizado</xMotivo></retDistDFeInt></cteDistDFeInteresseResult>"
                "</soap:Body></soap:Envelope>";
        };
        EXPECT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));
        EXPECT_EQ(url, "https://hom1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
    }
}

TEST(ROZuCTeDistribuicaoHttps, ANameTheReplyCannotVouchForWritesNothing) {
    // This is the key without its last digit.
    const std::string chave43 = Chave().substr(0, 43);
    // Each case spoils one thing. The key of 43 digits plus a slash is 44 characters long, so a
    // check of the length alone would let it pass. The event Id of 51 digits has lost its leading
    // 1, and the one with "XX" has all 52 digits right but the wrong prefix.
    struct {
        const char* caso;
        json doc;
    } recusados[] = {
        {"document key ../../x", Doc("procCTe_v3.00.xsd", CteProc("CTe../../x"))},
        {"document key of 43 digits", Doc("procCTe_v3.00.xsd", CteProc("CTe" + chave43))},
        {"CT-e OS key with a slash", Doc("procCTeOS_v3.00.xsd", CteProc("CTe" + chave43 + "/"))},
        {"event Id ../../x", Doc("procEventoCTe_v3.00.xsd", ProcEvento("ID../../x"))},
        {"event Id of 51 digits", Doc("procEventoCTe_v3.00.xsd", ProcEvento("ID" + IdEvento().substr(1)))},
        {"event Id without ID", Doc("procEventoCTe_v3.00.xsd", ProcEvento("XX" + IdEvento()))},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        PrepararDownload(teste);
        autoridade.DefinirRegras(RegraDocumentos(json::array({r.doc})));

        // Leaving out a document does not make the query fail: the call still returns true and the
        // reason goes to the log.
        ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));

        const TDistribuicaoDFe& distribuicao = teste.Componente.WebServices().DistribuicaoDFe();
        ASSERT_EQ(distribuicao.retDistDFeInt().docZip.Count(), 1);
        EXPECT_TRUE(distribuicao.ListaArqs().Empty());
        EXPECT_EQ(distribuicao.NomeArq(), "");
        // Checking the whole folder of the test also covers a file that "../../x" might have
        // placed outside the download folder.
        EXPECT_EQ(ArquivosDoComponente(teste), std::vector<std::string>{});
        EXPECT_TRUE(Contem(teste.Log, "Documento do NSU 000000000000001 ignorado"));
    }
}

TEST(ROZuCTeDistribuicaoHttps, ANameOfThePartyStaysInsideTheDownloadFolder) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    const std::string download = PrepararDownload(teste);
    // This switch makes the party's name a folder of the path, which is what gives the name in the
    // reply a chance to influence it.
    teste.Config().Arquivos().DownloadDFe.SepararPorNome = true;
    autoridade.DefinirRegras(
        RegraDocumentos(json::array({Doc("procCTe_v3.00.xsd", CteProc("CTe" + Chave(), "../../x"))})));

    ASSERT_TRUE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));

    const std::string arquivo =
        teste.Componente.WebServices().DistribuicaoDFe().retDistDFeInt().docZip.Items(0).NomeArq;
    EXPECT_EQ(ArquivosDoComponente(teste), std::vector<std::string>{arquivo});
    // Of the name "../../x" just "x" is left as a folder, followed by the CNPJ and "Down".
    EXPECT_EQ(arquivo, download + "x/" + CNPJEmitente + "/Down/" + Chave() + "-cte.xml");
    // Resolving both paths first removes any ".." and symbolic links, so the comparison is between
    // real locations. The slash appended to the folder keeps a sibling whose name merely begins
    // with "download" from matching.
    const std::string real = fs::weakly_canonical(arquivo).string();
    EXPECT_EQ(real.rfind(fs::weakly_canonical(download).string() + "/", 0), 0u) << real;
}

TEST(ROZuCTeDistribuicaoHttps, OnlyAnAnswerOf137Or138IsASuccess) {
    // For 656 the message is the authority's own reason, while a failed transport and an
    // unreadable docZip give the general text of the service. The unreadable docZip fails the
    // whole query, unlike a document with a bad name, which is just left out.
    struct {
        const char* caso;
        json regras;
        bool porNSU;
        std::string mensagem;  // "(sem exceção)", the message, or the start of it
    } casos[] = {
        {"nothing published: 137", json::array(), false, "(sem exceção)"},
        {"one NSU that does not exist: 137", json::array(), true, "(sem exceção)"},
        {"656",
         json::array({RegraDaAcao(AcaoDistribuicao, {{"cStat", 656}, {"xMotivo", "Rejeição: Consumo Indevido"}})}),
         false, "Rejeição: Consumo Indevido"},
        {"HTTP 500", json::array({{{"status", 500}, {"body", "<falha>Serviço indisponível</falha>"}}}), false,
         FalhaDistribuicao},
        {"a docZip that is no Base64",
         RegraDocumentos(json::array({{{"schema", "procCTe_v3.00.xsd"}, {"docZip", "não é Base64"}}})), false,
         std::string(FalhaDistribuicao) + "\r\ndocZip do NSU 000000000000001 ilegível"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ComponenteServicosTeste teste("");
        TFakeAuthority autoridade;
        teste.Conectar(autoridade);
        autoridade.DefinirRegras(c.regras);
        bool resultado = false;
        // The result starts as false and an exception skips the assignment, so it stays false
        // whenever a message is caught.
        const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] {
            resultado = c.porNSU ? teste.Componente.DistribuicaoDFePorNSU(35, CNPJEmitente, "99")
                                 : teste.Componente.DistribuicaoDFePorUltNSU(35, "12345678000195", "0");
        });
        // Cutting the message to the expected length makes this a comparison of the start, because
        // a failure may append details after it.
        EXPECT_EQ(mensagem.substr(0, c.mensagem.size()), c.mensagem) << mensagem;
        EXPECT_EQ(resultado, c.mensagem == "(sem exceção)");
        if (!resultado) {
            EXPECT_TRUE(Contem(teste.Log, "ERRO: " + c.mensagem));
        }
        // The status has to return to idle after a failure too.
        EXPECT_EQ(teste.Componente.Status(), stCTeIdle);
    }
}

// With the log hook handling the error, the refusal comes back as false.
TEST(ROZuCTeDistribuicaoHttps, AHandledRefusalReturnsFalse) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    teste.Conectar(autoridade);
    // Without this the same kind of refusal raises an exception, as the 656 case of the previous
    // test shows.
    teste.TratarErros = true;
    autoridade.DefinirRegras(
        json::array({RegraDaAcao(AcaoDistribuicao, {{"cStat", 593}, {"xMotivo", "Rejeição: CNPJ"}})}));
    EXPECT_FALSE(teste.Componente.DistribuicaoDFePorUltNSU(35, CNPJEmitente, "0"));
    EXPECT_TRUE(Contem(teste.Log, "ERRO: Rejeição: CNPJ"));
}

}  // namespace rozu_cte_web_services_distribuicao_test
