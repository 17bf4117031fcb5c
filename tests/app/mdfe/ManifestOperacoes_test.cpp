// The recipient's manifestation and the download by key against the fake authority over real HTTPS, with the
// table in MariaDB: what reaches the authority, what the rows and "Respostas" get, and the files left.

#include "app/mdfe/ManifestOperacoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QTest>

#include "ArquivosTeste.h"
#include "ManifestacaoFixture.h"
#include "RetransmissorBanco.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"

namespace manifest_operacoes_test {

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The two actions by which PedidosDaAcao picks requests out of the authority's log and RegraDaAcao
// ties a prepared answer to one service.
constexpr const char* AcaoEvento = "nfeRecepcaoEvento";
constexpr const char* AcaoDistribuicao = "nfeDistDFeInteresse";
// A downloaded document is expected on disk with this declaration in front of the XML that the
// authority handed out.
constexpr const char* Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The company's CNPJ: the text the third prompt opens with, the author sent in the event, and part
// of what selects the event folder.
constexpr const char* Autor = "12345678000195";
// The protocol a row holds right after Incluir. Finding it again later shows that no event reply
// has overwritten the column.
constexpr const char* ProtocoloResumo = "131240000000001";

// A processed NF-e as the distribution hands it out.
std::string NfeProc(const std::string& Chave, const std::string& Emitente) {
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe versao=\"4.00\" "
           "Id=\"NFe" +
           Chave +
           "\"><ide><cUF>31</cUF><mod>55</mod><dhEmi>2024-03-05T08:30:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit>"
           "<CNPJ>98765432000110</CNPJ><xNome>" +
           Emitente +
           "</xNome></emit><total><ICMSTot><vNF>100.00</vNF></ICMSTot></total></infNFe></NFe><protNFe "
           "versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" +
           Chave + "</chNFe><nProt>131240000000001</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// Both documents carry the same key and differ in the issuer's name alone, so a test can tell
// whether one file has replaced the other and in which order they were saved.
json DoisDocumentos(const std::string& Chave) {
    return json::array({{{"schema", "procNFe_v4.00.xsd"}, {"xml", NfeProc(Chave, "FORNECEDOR AÇÃO")}},
                        {{"schema", "procNFe_v4.00.xsd"}, {"xml", NfeProc(Chave, "FORNECEDOR SEGUNDO")}}});
}

// Scripts the prompts before an operation starts and lists the files it leaves. A test inserts
// rows, sets the authority's rules and the expected prompts, starts the operation, calls Esperar
// and only then checks requests, replies, rows and files.
class OperacoesManifestacao : public Manifestacao {
protected:
    // The three prompts of "Processar Atual" answered: the key typed, batch Controle, the company's CNPJ.
    void Responder(const std::string& ChaveAtual, const std::string& Digitada, const std::string& Controle = "7") {
        // The third argument is the text the prompt must open with and the fourth is the answer
        // given. The three are queued in the order in which the operation asks them.
        prompter_.EsperarPergunta("Confirmar Operacao", "CHAVE DE ACESSO", ChaveAtual, Digitada);
        prompter_.EsperarPergunta("Confirmação da Operação", "Controle", "1", Controle);
        prompter_.EsperarPergunta("Documento", "CNPJ/cpf", Autor, Autor);
    }
    std::vector<std::string> Downloads() {
        const std::string pasta = PastaEmpresa() + "downloadsxmls";
        // The folder may not exist before a first download, which counts as no files. Otherwise
        // the names come out of a set, hence sorted, and tests can compare the list directly: "0
        // ..." precedes "1 ...".
        if (!fs::exists(pasta)) return {};
        const std::set<std::string> nomes = NomesNaPasta(pasta);
        return {nomes.begin(), nomes.end()};
    }
    // Every file of the company folder whose name holds Trecho.
    std::vector<std::string> ArquivosCom(const std::string& Trecho) {
        // Matches the file name alone, so a folder whose name holds the text does not bring in its
        // contents.
        std::vector<std::string> achados;
        for (const std::string& a : ArquivosAbaixo(PastaEmpresa()))
            if (fs::path(a).filename().string().find(Trecho) != std::string::npos) achados.push_back(a);
        return achados;
    }
};

// The key with blanks and dots typed, reduced to its digits.
std::string Espacada(const std::string& Chave) { return " " + Chave.substr(0, 4) + " " + Chave.substr(4) + ". "; }

// The same row passes through the cases one after another, each overwriting the columns written by
// the one before. The authority's log is not cleared between them, so enviados grows by one per
// case and proves that each case sent exactly one event.
TEST_F(OperacoesManifestacao, EachOperationSendsItsEventAndWritesItsReplyIntoTheRow) {
    // A null Justificativa means that the tag is not checked. "Não Realizado" appears twice to
    // cover both accent settings: with RetirarAcentos the authority receives "Nao", without it the
    // UTF-8 bytes C3 A3 of "ã" arrive unchanged.
    struct {
        const char* Operacao;
        const char* Codigo;
        const char* Situacao;
        const char* Justificativa = nullptr;  // as sent
        bool RetirarAcentos = true;           // the component's default
    } const casos[] = {
        {"Não Realizado", "210240", "Operacao nao Realizada", "Justificativa :Nao Realizado"},
        {"Não Realizado", "210240", "Operacao nao Realizada", "Justificativa :N\xC3\xA3o Realizado", false},
        {"Desconhecimento", "210220", "Desconhecimento da Operacao"},
        {"Conhecimento", "210210", "Ciencia da Operacao"},
        {"Confirmação", "210200", "Confirmacao da Operacao"},
    };
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100});
    size_t enviados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Operacao);
        TDataSet& tabela = modulo_.DataSet("TBLMANIFEST");
        IrPara(chave);
        // Hides the row before the operation starts. The reply must reach it all the same, and the
        // checks at the end of the case expect the filter to be off and the one row to be visible
        // again.
        tabela.SetFilter([](const TRegistro&) { return false; });
        tabela.SetFiltered(true);
        respostas_.clear();
        progresso_.clear();
        nfe_.Configuracoes().Geral().RetirarAcentos = c.RetirarAcentos;
        // A registration kept on disk is never sent again: each case starts without one.
        fs::remove_all(nfe_.Configuracoes().Arquivos().GetPathEvento(TipoDaOperacao(c.Operacao), Autor));
        // The key is typed with blanks and a dot, while the chNFe check below expects the plain
        // key: the typed text is cleaned before the event is built.
        Responder(chave, Espacada(chave));

        ProcessarAtual(Mesa(c.Operacao, chave));
        // The operation is still running when ProcessarAtual returns, so nothing may be checked
        // before this wait.
        Esperar();

        const auto pedidos = PedidosDaAcao(autoridade_, AcaoEvento);
        // An ASSERT, not an EXPECT: with an empty list the back() below would be undefined
        // behaviour.
        ASSERT_EQ(pedidos.size(), ++enviados);
        const std::string& corpo = pedidos.back().CorpoBytes;
        EXPECT_EQ(pedidos.back().Caminho, "/NFe_AN_H/RecepcaoEvento");
        EXPECT_EQ(LerConteudoTag(corpo, "tpEvento"), c.Codigo);
        EXPECT_EQ(LerConteudoTag(corpo, "chNFe"), chave);
        EXPECT_EQ(LerConteudoTag(corpo, "cOrgao"), "91");
        EXPECT_EQ(LerConteudoTag(corpo, "idLote"), "7");
        EXPECT_EQ(LerConteudoTag(corpo, "CNPJ"), Autor);
        if (c.Justificativa) {
            EXPECT_EQ(LerConteudoTag(corpo, "xJust"), c.Justificativa);
        }

        EXPECT_EQ(respostas_, std::vector<std::string>{c.Situacao});
        // The full sequence of progress steps for one event. It is compared exactly, which is why
        // progresso_ is cleared at the start of each case.
        EXPECT_EQ(progresso_, (std::vector<int>{10, 30, 40, 50, 100}));
        EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), c.Situacao);
        EXPECT_EQ(Coluna(chave, "Tpevento"), c.Codigo);
        // The sequence stays 1 even for the second "Não Realizado", which repeats the event code
        // of the first.
        EXPECT_EQ(Coluna(chave, "Nseqevento"), "1");
        EXPECT_EQ(Coluna(chave, "Xorgao"), "91");
        EXPECT_EQ(Coluna(chave, "Xmotivo"), "Evento registrado e vinculado a NF-e");
        EXPECT_FALSE(Coluna(chave, "Dhregevento").empty());
        const std::string protocolo = Coluna(chave, "Protocolo");
        EXPECT_EQ(protocolo.size(), 15u);
        // The row started with the summary's protocol, so a different value shows that the event's
        // own protocol has taken its place.
        EXPECT_NE(protocolo, ProtocoloResumo);
        // The table shows every row again, unfiltered.
        EXPECT_FALSE(tabela.Filtered());
        EXPECT_EQ(tabela.RecordCount(), 1);
    }
}

// An unknown operation text does not stop the prompts: all three are answered, and the refusal
// comes when the event message is validated. No request goes out and the row keeps its empty
// status and the summary's protocol.
TEST_F(OperacoesManifestacao, AnOperationOfAnotherTextIsRefusedBeforeSending) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100});
    Responder(chave, chave);
    prompter_.EsperarErroIniciado("Falha na validação da Mensagem do Evento: ");

    ProcessarAtual(Mesa("Qualquer", chave));
    Esperar();

    EXPECT_TRUE(autoridade_.Requisicoes().empty());
    EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "");
    EXPECT_EQ(Coluna(chave, "Protocolo"), ProtocoloResumo);
    // An unknown text maps to a value of its own instead of failing, which is how it gets as far
    // as the validation above.
    EXPECT_EQ(TipoDaOperacao("Qualquer"), teNaoMapeado);
    EXPECT_EQ(TipoDaOperacao("confirmação"), teNaoMapeado);  // the text is compared exactly
}

// Each round cancels one prompt later than the round before: round 0 cancels the key, round 1 the
// batch number, round 2 the CNPJ. The checks after the loop therefore cover all three rounds at
// once.
TEST_F(OperacoesManifestacao, ACancelledPromptSendsNothing) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100});
    for (int cancelado = 0; cancelado < 3; ++cancelado) {
        SCOPED_TRACE(cancelado);
        const std::optional<std::string> respostas[] = {chave, "1", Autor};
        const char* titulos[][2] = {{"Confirmar Operacao", "CHAVE DE ACESSO"},
                                    {"Confirmação da Operação", "Controle"},
                                    {"Documento", "CNPJ/cpf"}};
        // The key prompt opens empty here because Mesa is called below without a key; in the other
        // tests it opens with the key passed to Mesa.
        const char* iniciais[] = {"", "1", Autor};
        // Queues the prompts up to and including the cancelled one, whose answer is nullopt. With
        // cancelado at 1, the key is answered, "Controle" is cancelled and the CNPJ prompt is not
        // expected.
        for (int i = 0; i <= cancelado; ++i)
            prompter_.EsperarPergunta(titulos[i][0], titulos[i][1], iniciais[i],
                                      i == cancelado ? std::nullopt : respostas[i]);
        ProcessarAtual(Mesa("Não Realizado"));
        Esperar();
    }
    EXPECT_TRUE(autoridade_.Requisicoes().empty());
    EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "");
}

// The dataset stands on one row and the prompt offers that row's key, but another key is typed.
// Both the event and the reply must follow the typed key, leaving the current row as it was.
TEST_F(OperacoesManifestacao, TheReplyGoesIntoTheRowOfTheTypedKey) {
    const std::string atual = Chave(1), outra = Chave(2);
    Incluir({atual, "ATUAL", "2024-03-05", 100});
    Incluir({outra, "OUTRA", "2024-03-06", 50});
    IrPara(atual);
    Responder(atual, outra);

    ProcessarAtual(Mesa("Desconhecimento", atual));
    Esperar();

    EXPECT_EQ(LerConteudoTag(PedidosDaAcao(autoridade_, AcaoEvento).at(0).CorpoBytes, "chNFe"), outra);
    EXPECT_EQ(Coluna(outra, "Situacao_Manifest"), "Desconhecimento da Operacao");
    EXPECT_EQ(Coluna(atual, "Situacao_Manifest"), "");
    EXPECT_EQ(Coluna(atual, "Protocolo"), ProtocoloResumo);
    EXPECT_EQ(Coluna(atual, "Tpevento"), "");
}

// The typed key is not checked against the list before sending: the event reaches the authority
// and is registered. The replies then give the resulting status first and the notice about the
// missing row second, and the current row does not receive the result in its place.
TEST_F(OperacoesManifestacao, AKeyOfNoRowChangesNoRow) {
    const std::string atual = Chave(1), nenhuma = Chave(3);
    Incluir({atual, "ATUAL", "2024-03-05", 100});
    Responder(atual, nenhuma);

    ProcessarAtual(Mesa("Desconhecimento", atual));
    Esperar();

    EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoEvento).size(), 1u);
    EXPECT_EQ(respostas_, (std::vector<std::string>{"Desconhecimento da Operacao",
                                                    "Nenhuma nota da lista tem a chave " + nenhuma + "."}));
    EXPECT_EQ(Coluna(atual, "Situacao_Manifest"), "");
    EXPECT_EQ(Coluna(atual, "Protocolo"), ProtocoloResumo);
}

// The row starts with an earlier status, so the test can see that a rejection keeps the old value
// rather than blanking it. The reason is shown among the replies, with no error prompt expected.
TEST_F(OperacoesManifestacao, ARejectedEventChangesNoRow) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100, "Ciencia da Operacao"});
    autoridade_.DefinirRegras(json::array({RegraDaAcao(AcaoEvento, {{"cStat", 573}})}));
    Responder(chave, chave);

    ProcessarAtual(Mesa("Desconhecimento", chave));
    Esperar();

    EXPECT_EQ(respostas_, std::vector<std::string>{"Evento não registrado: 573 - Rejeição: Duplicidade de evento"});
    EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "Ciencia da Operacao");
    EXPECT_EQ(Coluna(chave, "Protocolo"), ProtocoloResumo);
}

// Downloading a row with no status takes two requests in a fixed order: a confirmation event, then
// a distribution query by key. Once the row is confirmed, a further download skips the event and
// sends the query alone.
TEST_F(OperacoesManifestacao, ARowWithoutManifestationIsConfirmedThenDownloaded) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR AÇÃO LTDA", "2024-03-05", 100});
    autoridade_.DefinirRegras(json::array({RegraDaAcao(AcaoDistribuicao, {{"docs", DoisDocumentos(chave)}})}));
    IrPara(chave);

    // No prompts are scripted, unlike for ProcessarAtual: the download works on the row that
    // IrPara selected.
    BaixarPorChave(Mesa());
    Esperar();

    const auto pedidos = autoridade_.Requisicoes();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(LerConteudoTag(pedidos[0].CorpoBytes, "tpEvento"), "210200");
    EXPECT_EQ(LerConteudoTag(pedidos[0].CorpoBytes, "chNFe"), chave);
    EXPECT_EQ(pedidos[1].Caminho, "/NFe_AN_H/NFeDistribuicaoDFe");
    // Reads chNFe from inside consChNFe, so the check also proves that the query is made by key.
    EXPECT_EQ(LerConteudoTag(LerConteudoTag(pedidos[1].CorpoBytes, "consChNFe"), "chNFe"), chave);
    EXPECT_EQ(LerConteudoTag(pedidos[1].CorpoBytes, "cUFAutor"), "31");
    EXPECT_EQ(respostas_, (std::vector<std::string>{
                              "Confirmacao da Operacao", "nfe reconhecida como  Confirmacao da Operacao",
                              "Confirmacao da Operacao, procurando xml da nf", " buscando dentro do DistribuicaoDFe",
                              "Encontrou DistribuicaoDFe 0", "Encontrou DistribuicaoDFe 1"}));
    // The name comes from the row, not from the XML, whose issuers lack "LTDA". Blanks become
    // underscores, and so does each byte of an accented letter: "Ç" and "Ã" take two bytes each in
    // UTF-8, which gives the four underscores in "A____O".
    const std::string prefixo = "FORNECEDOR_A____O_LTDA " + chave + "-nfe.xml";
    // The leading index is what keeps the two documents apart, since the rest of the name is
    // identical.
    ASSERT_EQ(Downloads(), (std::vector<std::string>{"0 " + prefixo, "1 " + prefixo}));
    const std::string pasta = PastaEmpresa() + "downloadsxmls/";
    // Only the file name is altered; the content keeps its accents, byte for byte.
    EXPECT_EQ(LerArquivoBytes(pasta + "0 " + prefixo), Declaracao + NfeProc(chave, "FORNECEDOR AÇÃO"));
    EXPECT_EQ(LerArquivoBytes(pasta + "1 " + prefixo), Declaracao + NfeProc(chave, "FORNECEDOR SEGUNDO"));
    EXPECT_EQ(ArquivosCom("-dist-dfe"), std::vector<std::string>{});
    EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "Confirmacao da Operacao");
    EXPECT_EQ(Coluna(chave, "Tpevento"), "210200");
    // Here the confirmation updates the status and the event code but leaves the summary's
    // protocol in the row, whereas ProcessarAtual replaces it.
    EXPECT_EQ(Coluna(chave, "Protocolo"), ProtocoloResumo);

    // A second download asks for the document alone: the row is confirmed already.
    respostas_.clear();
    BaixarPorChave(Mesa());
    Esperar();
    EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoEvento).size(), 1u);
    EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoDistribuicao).size(), 2u);
    EXPECT_EQ(respostas_.at(0), "Confirmacao da Operacao, procurando xml da nf");
    // The same two documents are written under the same names again, so the count stays at two
    // instead of growing to four.
    EXPECT_EQ(Downloads().size(), 2u);
    EXPECT_EQ(ArquivosCom("-dist-dfe"), std::vector<std::string>{});
}

TEST_F(OperacoesManifestacao, ARejectedConfirmationDownloadsNothing) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100});
    // Documents are made ready although they must not be fetched: an empty download folder is then
    // due to the rejected event and not to an authority with nothing to give.
    autoridade_.DefinirRegras(json::array(
        {RegraDaAcao(AcaoEvento, {{"cStat", 573}}), RegraDaAcao(AcaoDistribuicao, {{"docs", DoisDocumentos(chave)}})}));
    IrPara(chave);

    BaixarPorChave(Mesa());
    Esperar();

    EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoDistribuicao).size(), 0u);
    EXPECT_EQ(respostas_, std::vector<std::string>{"Evento não registrado: 573 - Rejeição: Duplicidade de evento"});
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
    EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "");
}

// No rule is set for the distribution, so the fake authority answers that it has no document. That
// outcome is a line among the replies; a refused query, tested next, raises an error prompt
// instead.
TEST_F(OperacoesManifestacao, AKeyTheServiceDoesNotHoldIsToldInTheReplies) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100, "Confirmacao da Operacao"});
    IrPara(chave);

    BaixarPorChave(Mesa());
    Esperar();

    EXPECT_EQ(respostas_,
              (std::vector<std::string>{"Confirmacao da Operacao, procurando xml da nf",
                                        " buscando dentro do DistribuicaoDFe", "Nenhum documento localizado"}));
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
    EXPECT_EQ(ArquivosCom("-dist-dfe"), std::vector<std::string>{});
}

TEST_F(OperacoesManifestacao, ARefusedQueryShowsItsReasonAndLeavesNoReplyFile) {
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100, "Confirmacao da Operacao"});
    // The row is confirmed already, so the refusal meets the first and only request, and the
    // single logged query shows that it is not retried.
    autoridade_.DefinirRegras(
        json::array({RegraDaAcao(AcaoDistribuicao, {{"cStat", 656}, {"xMotivo", "Rejeição: Consumo Indevido"}})}));
    IrPara(chave);
    prompter_.EsperarErro("Rejeição: Consumo Indevido");

    BaixarPorChave(Mesa());
    Esperar();

    EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoDistribuicao).size(), 1u);
    EXPECT_EQ(Downloads(), std::vector<std::string>{});
    EXPECT_EQ(ArquivosCom("-dist-dfe"), std::vector<std::string>{});
}

// Slashes and blanks in the issuer's name become underscores while dots stay: "A/B ../C" gives
// "A_B_.._C". Without a separator the ".." is ordinary text within one file name and cannot lead
// to a parent folder.
TEST_F(OperacoesManifestacao, AnIssuerNameNeverLeavesTheDownloadFolder) {
    const std::string chave = Chave(1);
    Incluir({chave, "A/B ../C", "2024-03-05", 100, "Confirmacao da Operacao"});
    autoridade_.DefinirRegras(json::array({RegraDaAcao(AcaoDistribuicao, {{"docs", DoisDocumentos(chave)}})}));
    IrPara(chave);

    BaixarPorChave(Mesa());
    Esperar();

    EXPECT_TRUE(PedidosDaAcao(autoridade_, AcaoEvento).empty());
    EXPECT_EQ(Downloads(),
              (std::vector<std::string>{"0 A_B_.._C " + chave + "-nfe.xml", "1 A_B_.._C " + chave + "-nfe.xml"}));
    // Searches the whole station folder, not just the download folder, so a file written elsewhere
    // would be noticed. Downloaded names contain blanks, as in "0 A_B_.._C ...", and the test for
    // a blank looks for them.
    for (const std::string& arquivo : ArquivosAbaixo(estacao_.Base()))
        if (arquivo.find("-nfe.xml") != std::string::npos && arquivo.find(" ") != std::string::npos) {
            EXPECT_EQ(fs::path(arquivo).parent_path().filename(), "downloadsxmls") << arquivo;
        }
}

// The stored text has eight digits and a blank. It is refused before any request, and the message
// quotes it as stored. The confirmed status rules out an event being sent first.
TEST_F(OperacoesManifestacao, AKeyThatIsNot44DigitsIsNotDownloaded) {
    Incluir({"3124 0398", "FORNECEDOR", "2024-03-05", 100, "Confirmacao da Operacao"});
    IrPara("3124 0398");
    prompter_.EsperarErro("Chave de acesso inválida: \"3124 0398\". A chave tem 44 dígitos.");

    BaixarPorChave(Mesa());
    Esperar();

    EXPECT_TRUE(autoridade_.Requisicoes().empty());
}

// The processed events kept in the folder.
std::vector<std::string> EventosProcessados(const std::string& Pasta) {
    // Returns bare names without the folder, so a caller has to join them to the path before
    // opening a file.
    std::vector<std::string> nomes;
    for (const std::string& nome : NomesNaPasta(Pasta))
        if (nome.ends_with("-procEventoNFe.xml")) nomes.push_back(nome);
    return nomes;
}

// "Confirmacao da Operacao" registered by the authority, then the `UPDATE manifestacao` of its reply lost (run with
// its reply lost, or never delivered) while the server refuses new sessions a few seconds: the clerk is told the
// protocol and that "Processar Atual" finishes it; 6 s later, "Processar Atual" again records the registration
// kept on disk without a second send. The authority holds one event, the row and the event file the first
// protocol.
TEST_F(OperacoesManifestacao, SegundoProcessarGravaOEventoGuardadoSemReenviar) {
    // Seconds during which new database sessions are refused. The wait further down must stay
    // longer than this, or the second attempt would meet the refusal too.
    constexpr int Recusa = 3;
    const std::string chave = Chave(1);
    Incluir({chave, "FORNECEDOR", "2024-03-05", 100});
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    // Kept before the connection is redirected, both to tell the relay where to lead and to
    // restore the direct link at the end of each pass.
    const TParametrosConexao direta = conexao.Parametros();
    for (const bool perderPedido : {false, true}) {
        SCOPED_TRACE(perderPedido ? "UPDATE never delivered" : "UPDATE run, its reply lost");
        const std::string pasta = nfe_.Configuracoes().Arquivos().GetPathEvento(teManifDestConfirmacao, Autor);
        // Removes the registration left by the pass before. With it still on disk the first
        // "Processar Atual" of this pass would send nothing, and the row is reset below for the
        // same fresh start.
        fs::remove_all(pasta);
        empresa_.Conexao().Executar(
            "UPDATE `manifestacao` SET `Situacao_Manifest` = '', `Protocolo` = '131240000000001'");
        // The authority's log runs on across both passes, so requests are counted from here.
        const size_t antes = PedidosDaAcao(autoridade_, AcaoEvento).size();
        // Marca names the statement to interfere with, and PerderPedido chooses whether the
        // statement itself or just its reply is lost.
        TRetransmissor retransmissor(
            {.Marca = "UPDATE `manifestacao`", .PerderPedido = perderPedido, .RecusaSegundos = Recusa});
        Religar(conexao, retransmissor.Atraves(direta));

        Responder(chave, chave);
        // Only the beginning can be given now, as the protocol is not known until the authority
        // answers. The full text is compared below with the protocol read from the file.
        prompter_.EsperarErroIniciado("O evento \"Confirmacao da Operacao\" da NF-e " + chave +
                                      " foi registrado na SEFAZ (protocolo ");
        ProcessarAtual(Mesa("Confirmação", chave));
        Esperar();
        ASSERT_EQ(PedidosDaAcao(autoridade_, AcaoEvento).size(), antes + 1);
        const std::vector<std::string> arquivos = EventosProcessados(pasta);
        ASSERT_EQ(arquivos.size(), 1u);
        const std::string arquivo = CaminhoComBarra(pasta) + arquivos[0];
        // The stored reply is looked up by key, environment, event code and sequence number, and
        // the ASSERT below guards the later uses of its protocol.
        const auto registro = RespostaGuardada(arquivo, {chave, taHomologacao, "210200", 1});
        ASSERT_TRUE(registro);
        EXPECT_EQ(prompter_.Registro.back(),
                  "erro: " + TextoRespostaNaoGravada(
                                 "O evento \"Confirmacao da Operacao\" da NF-e " + chave + " foi registrado na SEFAZ",
                                 registro->nProt, "Processar Atual"));

        // Twice the refusal time, so sessions are accepted again when the operation is repeated.
        QTest::qWait(6000);
        respostas_.clear();
        Responder(chave, chave);
        ProcessarAtual(Mesa("Confirmação", chave));
        Esperar();
        EXPECT_EQ(PedidosDaAcao(autoridade_, AcaoEvento).size(), antes + 1);
        EXPECT_EQ(respostas_,
                  (std::vector<std::string>{"Confirmacao da Operacao", "Evento já registrado na SEFAZ, protocolo " +
                                                                           registro->nProt + ": nada foi enviado."}));
        // Holds in both passes: where just the reply was lost the row may already have these
        // values and writing them again changes nothing, and where the statement was lost this is
        // their first arrival.
        EXPECT_EQ(Coluna(chave, "Protocolo"), registro->nProt);
        EXPECT_EQ(Coluna(chave, "Situacao_Manifest"), "Confirmacao da Operacao");
        EXPECT_EQ(EventosProcessados(pasta), arquivos);
        // Read again from disk, because an unchanged file name alone would not show that the
        // stored protocol is still the first one.
        const auto guardado = RespostaGuardada(arquivo, {chave, taHomologacao, "210200", 1});
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->nProt, registro->nProt);
        // The direct link is restored before the relay goes out of scope at the end of this pass;
        // the connection must not be left pointing at a relay that no longer exists.
        Religar(conexao, direta);
    }
}

}  // namespace

}  // namespace manifest_operacoes_test
