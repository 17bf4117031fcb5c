// The recipient-manifestation window against the fake authority over real HTTPS and the test server: the capture
// by last NSU, its stopping, a refused query, the check query, the reload with its carried columns, the filters and
// marks, the closing rule and the window's tabs.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "FakeAuthority.h"
#include "ManifestFixture.h"
#include "app/JanelasTeste.h"
#include "app/base/GradeDados.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/ListasArquivos.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/mdfe/JanelasMdfe.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "print/FerramentasPdf.h"

namespace manifest_test {

using nlohmann::json;

namespace {

constexpr const char* Acao = "nfeDistDFeInteresse";
constexpr const char* Demorado = "DEPENDENDO DA QUANTIDADE DE NOTAS ESTE PROCESSO PODE SER DEMORADO.";
constexpr const char* Aguarde = "Aguarde o término da operação em andamento.";

// One document of a distribution reply, in the form the fake authority's "docs" list takes.
json Doc(const std::string& Xml) { return {{"schema", "resNFe_v1.01.xsd"}, {"xml", Xml}}; }

// Two summaries after NSU 0, the service announcing NSU 5 as its highest.
json DuasNotas(int Vezes = 0) {
    // Two documents bring the last NSU to 2 while the service announces 5, so 3 still seem to be
    // waiting. Beta, with the higher key, arrives before Alfa, which lets a test tell arrival
    // order from key order.
    json regra =
        RegraDaAcao(Acao, {{"docs", json::array({Doc(JanelaManifest::Resumo(JanelaManifest::Chave(2), "Beta")),
                                                 Doc(JanelaManifest::Resumo(JanelaManifest::Chave(1), "Alfa"))})},
                           {"maxNSU", 5}});
    // With Vezes at 0 the rule carries no limit. With 1 it answers one request and leaves the next
    // to the rule after it.
    if (Vezes) regra["times"] = Vezes;
    return regra;
}

json Nenhuma() { return RegraDaAcao(Acao, {{"docs", json::array()}}); }

std::vector<std::string> NsusPedidos(const TFakeAuthority& Autoridade) {
    std::vector<std::string> nsus;
    for (const auto& pedido : PedidosDaAcao(Autoridade, Acao)) {
        // The 8 skips the length of "<ultNSU>" and the 15 takes the zero-padded number. A request
        // without the tag adds an empty string, so the list keeps one entry per request and its
        // size can be used as the query count.
        const size_t inicio = pedido.Corpo.find("<ultNSU>");
        nsus.push_back(inicio == std::string::npos ? "" : pedido.Corpo.substr(inicio + 8, 15));
    }
    return nsus;
}

std::vector<std::string> Chaves(const std::vector<std::vector<std::string>>& Linhas) {
    std::vector<std::string> chaves;
    for (const auto& l : Linhas) chaves.push_back(l.at(0));
    return chaves;
}

class Manifest : public JanelaManifest {};

TEST_F(Manifest, TheRegistryMakesTheWindowAndMakingItOpensNothing) {
    RegistrarJanelasMdfe();
    // The table is closed first, so that finding it inactive afterwards shows that making the
    // window did not open it.
    DS("TBLMANIFEST").Close();
    QWidget* janela = CriarJanela("TFRMMANIFEST", "MANIFESTAÇÃO DESTINATARIO MDe ver 4.78", &J());
    auto* manifest = dynamic_cast<TFRMMANIFEST*>(janela);
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->windowTitle().toStdString(), "MANIFESTAÇÃO DESTINATARIO MDe ver 4.78");
    EXPECT_FALSE(DS("TBLMANIFEST").Active());
    delete janela;
    // The registry is reached through a free function and not through the fixture, so the entry is
    // replaced by an empty maker before the test ends.
    RegistrarJanela("TFRMMANIFEST", {});
}

TEST_F(Manifest, TheLaunchButtonOpensANewWindowEachTimeFreedOnClose) {
    RegistrarJanelasMdfe();
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the windows were freed.
    QPointer<QWidget> primeira = J().Lancar("MANIFEST DESTINATARIO");
    QPointer<QWidget> outra = J().Lancar("MANIFEST DESTINATARIO");
    ASSERT_FALSE(primeira.isNull());
    ASSERT_FALSE(outra.isNull());
    EXPECT_NE(primeira.data(), outra.data());
    for (QWidget* janela : {primeira.data(), outra.data()}) {
        EXPECT_EQ(janela->objectName(), "TFRMMANIFEST");
        EXPECT_TRUE(janela->isVisible());
        EXPECT_FALSE(janela->isModal());
        EXPECT_TRUE(janela->windowState() & Qt::WindowMaximized);
        janela->close();
    }
    // Closing only schedules the deletion. No event loop runs here to carry it out, so the
    // deferred deletes are sent by hand before the pointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(outra.isNull());
    RegistrarJanela("TFRMMANIFEST", {});
}

TEST_F(Manifest, TheFirstCaptureStartsFromZeroAndKeepsTheLastNsu) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(json::array({DuasNotas()}));
    // An empty box must go out as NSU zero, padded to 15 digits.
    M().Edit2->clear();
    // Unticked, the capture makes one query and stops, although the reply says that more documents
    // wait (2 of 5).
    M().CheckBox2->setChecked(false);
    // Dialogs are answered from a script, so each expected one is queued before the click that
    // raises it.
    prompter_.EsperarMensagem(Demorado);

    Clicar(M().btnCapturar);

    EXPECT_EQ(NsusPedidos(autoridade), std::vector<std::string>{"000000000000000"});
    EXPECT_EQ(M().Edit2->text().toStdString(), "2");
    EXPECT_EQ(M().Edit4->text().toStdString(), "5");
    EXPECT_EQ(Ultacesso(), "2");
    // Evento numbers the rows in key order and not in order of arrival: Beta came first in the
    // reply but gets 2.
    EXPECT_EQ(Linhas("`Chave_acesso`, `Evento`, `Razao`"),
              (std::vector<std::vector<std::string>>{{Chave(1), "1", "Alfa"}, {Chave(2), "2", "Beta"}}));
    // There is only the 1000 ms wait that goes with a query. The 5000 ms wait belongs between two
    // queries, and here no second one follows.
    EXPECT_EQ(aguardas_, std::vector<int>{1000});
    EXPECT_EQ(M().Label10->text().toStdString(), "2");
    EXPECT_NE(M().memoLog->toPlainText().toStdString().find(
                  "SNU ATUAL  000000000000002 MAXSNU 000000000000005 total de notas encontradas = 2"),
              std::string::npos);
}

TEST_F(Manifest, TickedTheCaptureQueriesAgainUntilNothingIsLeft) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    // The first query gets the two notes and uses up that rule; the second falls to the empty
    // reply, which ends the repetition.
    autoridade.DefinirRegras(json::array({DuasNotas(1), Nenhuma()}));
    M().CheckBox2->setChecked(true);
    prompter_.EsperarMensagem(Demorado);
    prompter_.EsperarMensagem("Carregou todos os documentos");

    Clicar(M().btnCapturar);

    EXPECT_EQ(NsusPedidos(autoridade), (std::vector<std::string>{"000000000000000", "000000000000002"}));
    // The waits tell the path: 1000 with the first query, 5000 before asking again, 1000 with the
    // second. The second query starts from 2, the NSU the first one reached.
    EXPECT_EQ(aguardas_, (std::vector<int>{1000, 5000, 1000}));
    EXPECT_EQ(Linhas("`Evento`").size(), 2u);
    // The empty reply must leave the stored NSU at 2 and not reset it.
    EXPECT_EQ(Ultacesso(), "2");
}

TEST_F(Manifest, UntickedDuringTheWaitTheCaptureEndsWithTheReload) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    // This rule has no limit, so a second query would be answered with notes again. A single
    // request in the log therefore shows that the untick ended the capture.
    autoridade.DefinirRegras(json::array({DuasNotas()}));
    M().CheckBox2->setChecked(true);
    QCheckBox* caixa = M().CheckBox2;
    // This hook takes the place of the one that records the waits, so it has to record them
    // itself.
    M().ROZuNFe1().OnAguardar = [this, caixa](int Ms) {
        aguardas_.push_back(Ms);
        // The hook runs on the capture's working thread, while a widget may only be touched on the
        // main thread. The untick is therefore queued there, and it has to take effect before the
        // wait is over and the box is read again.
        if (Ms == 5000) EnfileirarPrincipal([caixa] { caixa->setChecked(false); });
    };
    prompter_.EsperarMensagem(Demorado);

    Clicar(M().btnCapturar);

    EXPECT_EQ(NsusPedidos(autoridade).size(), 1u);
    EXPECT_EQ(aguardas_, (std::vector<int>{1000, 5000}));
    // Stopping skips the further queries but not the reload, so the notes already received reach
    // the table.
    EXPECT_EQ(Linhas("`Evento`").size(), 2u);
}

TEST_F(Manifest, ATypedNsuGoesOutAndLeavingTheBoxStoresIt) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(json::array({Nenhuma()}));
    Digitar(M().Edit2, "40");
    // Leaving the box is what stores the number, before any query is made.
    SairDoControle(M().Edit2);
    EXPECT_EQ(Ultacesso(), "40");
    prompter_.EsperarMensagem(Demorado);
    prompter_.EsperarMensagem("Carregou todos os documentos");

    Clicar(M().btnCapturar);

    EXPECT_EQ(NsusPedidos(autoridade), std::vector<std::string>{"000000000000040"});
    EXPECT_EQ(M().Edit2->text().toStdString(), "40");
}

TEST_F(Manifest, ARefusedQueryShowsItsReasonAndChangesNothing) {
    // The summary of key 7 lies on disk while the table holds only key 9. Were the reload to run
    // after the refusal, it would rebuild the table from the disk and put 7 in place of 9.
    GravarResumo(Chave(7), Resumo(Chave(7), "Antiga"));
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(9))}, {"Evento", "1"}});
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(
        json::array({RegraDaAcao(Acao, {{"cStat", 656}, {"xMotivo", "Rejeicao: Consumo Indevido"}})}));
    // The text is set without leaving the box, so 12 is not stored. Ultacesso must still be empty
    // after the refusal.
    M().Edit2->setText("12");
    prompter_.EsperarMensagem(Demorado);
    prompter_.EsperarErroIniciado("");

    Clicar(M().btnCapturar);

    // The registry is checked first because back() on an empty one is undefined.
    ASSERT_FALSE(prompter_.Registro.empty());
    EXPECT_NE(prompter_.Registro.back().find("Rejeicao: Consumo Indevido"), std::string::npos);
    EXPECT_EQ(M().Edit2->text().toStdString(), "12");
    EXPECT_EQ(Ultacesso(), "");
    EXPECT_EQ(Chaves(Linhas("`Chave_acesso`")), std::vector<std::string>{Chave(9)});
}

TEST_F(Manifest, TheCheckShowsTheDistanceBetweenTheNsusAndTouchesNothing) {
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(9))}, {"Evento", "1"}});
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(json::array({DuasNotas()}));
    // Here the total is the distance between the numbers, 5 - 2 = 3. In the capture's log the same
    // sentence counts the documents received, which are 2 for the same reply.
    const std::string texto = "SNU ATUAL  000000000000002 MAXSNU 000000000000005 total de notas encontradas = 3";
    prompter_.EsperarMensagem(texto);

    Clicar(M().btnVerificar);

    EXPECT_EQ(M().Edit2->text().toStdString(), "2");
    EXPECT_EQ(M().Edit4->text().toStdString(), "5");
    // The box moves on to 2 but the stored number does not, so a check cannot make a later capture
    // skip notes.
    EXPECT_EQ(Ultacesso(), "");
    EXPECT_EQ(Chaves(Linhas("`Chave_acesso`")), std::vector<std::string>{Chave(9)});
    EXPECT_NE(M().memoLog->toPlainText().toStdString().find(texto), std::string::npos);
}

TEST_F(Manifest, TheFreeQueryAsksAndShowsTheReply) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(json::array({DuasNotas()}));
    const std::string titulo = "Distribuição DF-e por último NSU";
    // Each scripted question gives the title, the label, the value the window must offer and the
    // answer typed. The last answer differs from its offer, 3 against 0, so the request shows
    // which of the two was sent.
    prompter_.EsperarPergunta(titulo, "Código Ibge da UF do Emitente", "31", "31");
    prompter_.EsperarPergunta(titulo, "CNPJ/CPF do interessado no DF-e", "12345678000195", "12345678000195");
    prompter_.EsperarPergunta(titulo, "Último NSU recebido pelo ator", "0", "3");

    Clicar(M().BitBtn15);

    EXPECT_EQ(NsusPedidos(autoridade), std::vector<std::string>{"000000000000003"});
    EXPECT_NE(M().MemoResp->toPlainText().toStdString().find("retDistDFeInt"), std::string::npos);
    EXPECT_NE(M().WBResposta->toPlainText().toStdString().find("retDistDFeInt"), std::string::npos);
    // The reply held two notes, yet the free query only displays it: no row is written and no NSU
    // is stored.
    EXPECT_TRUE(Linhas("`Evento`").empty());
    EXPECT_EQ(Ultacesso(), "");

    // Cancelling a prompt ends it without a query.
    prompter_.EsperarPergunta(titulo, "Código Ibge da UF do Emitente", "31", std::nullopt);
    Clicar(M().BitBtn15);
    EXPECT_EQ(NsusPedidos(autoridade).size(), 1u);
}

TEST_F(Manifest, TheReloadReadsEachSummaryOrLogsWhyNot) {
    // The first summary has an escaped "&" and a third decimal, so the row must show "Alfa & Cia"
    // and 1234.57.
    GravarResumo(Chave(1), Resumo(Chave(1), "Alfa &amp; Cia", "1234.567", "2023-03-09T10:00:00-03:00"));
    GravarResumo(Chave(2), Resumo(Chave(2), "Pessoa Física", "10", "2023-03-10T10:00:00-03:00", true));
    // Issued one second before midnight at -03:00, this note is already in 2023 by UTC. The row
    // must keep the date as written, 31/12/2022.
    GravarResumo(Chave(3), Resumo(Chave(3), "Gama", "0.5", "2022-12-31T23:59:59-03:00"));
    // This XML is cut off before its closing tags, so it cannot be read as a document.
    GravarResumo(Chave(4), "<resNFe><chNFe>" + Chave(4));

    Clicar(M().btnRecarregar);

    // Evento counts only the rows written: key 2 is rejected, so key 3 gets number 2.
    EXPECT_EQ(Linhas("`Chave_acesso`, `Evento`, `Razao`, `Valor_nf`, DATE_FORMAT(`Dtemissao`, '%d/%m/%Y'), "
                     "`Cnpj_emitente`, `IE`, `Tipo_OP`, `Situacao_NF`, `Protocolo`"),
              (std::vector<std::vector<std::string>>{{Chave(1), "1", "Alfa & Cia", "1234.57", "09/03/2023",
                                                      "11222333000181", "0623079040081", "1", "1", "131230000000001"},
                                                     {Chave(3), "2", "Gama", "0.5", "31/12/2022", "11222333000181",
                                                      "0623079040081", "1", "1", "131230000000001"}}));
    const std::string log = M().memoLog->toPlainText().toStdString();
    EXPECT_NE(log.find("erro carregando xml " + Chave(2) + " cliente Pessoa Física"), std::string::npos);
    // The key and the name are blank here because nothing could be read from the broken file.
    EXPECT_NE(log.find("erro carregando xml  cliente "), std::string::npos);
    EXPECT_EQ(M().Label10->text().toStdString(), "2");
    // The file list still shows the four files, including the two that gave no row.
    EXPECT_EQ(M().FileListBox1->Itens().size(), 4u);
}

TEST_F(Manifest, AFilteredReloadRebuildsTheWholeTableAndKeepsTheManifestations) {
    // Three summaries lie on disk, but only keys 2 and 3 have an earlier row. Key 2 brings a full
    // manifestation and key 3 just its mark, so the rebuild is seen with everything, something and
    // nothing to carry over.
    for (int n : {1, 2, 3}) GravarResumo(Chave(n), Resumo(Chave(n), "Emitente " + std::to_string(n)));
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(2))},
                             {"Evento", "7"},
                             {"Situacao_Manifest", "Confirmacao da Operacao"},
                             {"Protocolo", "891230000000002"},
                             {"Tpevento", "210200"},
                             {"Nseqevento", "1"},
                             {"Xmotivo", "Evento registrado e vinculado a NF-e"},
                             {"Xorgao", "91"},
                             {"Dhregevento", "09/03/2023 10:30:00"},
                             {"Op1", "S"}});
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(3))}, {"Evento", "8"}, {"Op1", "S"}});
    // Key 2 is "Confirmacao" and key 3 has no situation, so this filter shows neither. Their
    // columns survive only if the reload takes them from the whole table and not from the rows on
    // show.
    M().RadioGroup1->SetItemIndex(2);  // "Ciencia"
    M().Exibir();

    Clicar(M().btnRecarregar);

    // COALESCE turns null into empty text, so that columns never filled can be compared. Evento is
    // renumbered from 7 and 8 to 2 and 3. Protocolo keeps the manifestation's number for key 2,
    // while keys 1 and 3 take the one from their summary.
    EXPECT_EQ(Linhas("`Chave_acesso`, `Evento`, COALESCE(`Situacao_Manifest`, ''), `Protocolo`, "
                     "COALESCE(`Tpevento`, ''), COALESCE(`Nseqevento`, ''), COALESCE(`Xmotivo`, ''), "
                     "COALESCE(`Xorgao`, ''), COALESCE(`Dhregevento`, ''), COALESCE(`Op1`, '')"),
              (std::vector<std::vector<std::string>>{
                  {Chave(1), "1", "", "131230000000001", "", "", "", "", "", ""},
                  {Chave(2), "2", "Confirmacao da Operacao", "891230000000002", "210200", "1",
                   "Evento registrado e vinculado a NF-e", "91", "09/03/2023 10:30:00", "S"},
                  {Chave(3), "3", "", "131230000000001", "", "", "", "", "", "S"}}));
    EXPECT_TRUE(DS("TBLMANIFEST").IsEmpty());  // "Ciencia" still shown: none of them

    M().RadioGroup1->SetItemIndex(0);
    M().Exibir();
    Clicar(M().btnRecarregar);
    // A second reload, now with the full list on show, must replace the rows and not add to them.
    EXPECT_EQ(Linhas("`Evento`").size(), 3u);
}

TEST_F(Manifest, EachFilterListsItsRowsAndTheMarksReachTheTable) {
    const struct {
        int Numero;
        const char* Situacao;
    } linhas[] = {{1, "Confirmacao da Operacao"},
                  {2, "Ciencia da Operacao"},
                  {3, ""},
                  {4, "Desconhecimento da Operacao"},
                  {5, "Operacao nao Realizada"}};
    for (const auto& l : linhas)
        Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(l.Numero))},
                                 {"Evento", QString::number(l.Numero)},
                                 {"Situacao_Manifest", QString::fromUtf8(l.Situacao)}});
    // Leaving the column out stores null, where row 3 holds empty text. The filter for notes
    // without a manifestation (item 3) must list both.
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(6))}, {"Evento", "6"}});  // null
    const struct {
        int Item;
        std::vector<int> Numeros;
    } casos[] = {{0, {1, 2, 3, 4, 5, 6}}, {1, {1}}, {2, {2}}, {3, {3, 6}}, {4, {4}}};
    // The data set is the one the grid shows, so walking it gives what the user sees under each
    // filter.
    TDataSet& tabela = DS("TBLMANIFEST");
    for (const auto& caso : casos) {
        SCOPED_TRACE(M().RadioGroup1->Item(caso.Item).toStdString());
        M().RadioGroup1->SetItemIndex(caso.Item);
        M().Exibir();
        std::vector<std::string> mostradas, esperadas;
        for (tabela.First(); !tabela.Eof(); tabela.Next())
            mostradas.push_back(tabela.FieldByName("Chave_acesso").AsString());
        for (int n : caso.Numeros) esperadas.push_back(Chave(n));
        // Only membership matters here. These keys first differ at the note number, so sorting
        // them gives the ascending order in which the expected ones are built.
        std::sort(mostradas.begin(), mostradas.end());
        EXPECT_EQ(mostradas, esperadas);
    }

    // The full list is put back before marking, so the mark is expected on the six rows.
    M().RadioGroup1->SetItemIndex(0);
    M().Exibir();
    M().RadioGroup2->SetItemIndex(0);
    M().MarcarNotas();
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `manifestacao` WHERE `Op1` = 'S'")[0][0], "6");

    ASSERT_TRUE(tabela.Locate("Chave_acesso", {QString::fromStdString(Chave(3))}));
    // RecNo counts from 1 and the grid model's rows from 0.
    const QModelIndex celula = M().DBGrid1->model()->index(tabela.RecNo() - 1, 0);
    // The signals are emitted directly, without a mouse. A click copies the row's key to Edit6,
    // and a double click flips that row's mark, here from S to N, leaving five of the six.
    Q_EMIT M().DBGrid1->clicked(celula);
    EXPECT_EQ(M().Edit6->text().toStdString(), Chave(3));
    Q_EMIT M().DBGrid1->doubleClicked(celula);
    EXPECT_EQ(Consultar("SELECT `Op1` FROM `manifestacao` WHERE `Chave_acesso` = '" + Chave(3) + "'")[0][0], "N");
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `manifestacao` WHERE `Op1` = 'S'")[0][0], "5");
}

TEST_F(Manifest, TheOperationButtonsReachTheirOperations) {
    // The later date has the lower Evento. The usual listing thus starts with key 2 and the one by
    // date with key 1, so the first grid row tells which of them is shown.
    Inserir("manifestacao",
            {{"Chave_acesso", QString::fromStdString(Chave(2))}, {"Evento", "1"}, {"Dtemissao", "2023-03-09"}});
    Inserir("manifestacao",
            {{"Chave_acesso", QString::fromStdString(Chave(1))}, {"Evento", "2"}, {"Dtemissao", "2023-03-08"}});
    M().Exibir();
    const QModelIndex celula = M().DBGrid1->model()->index(0, 0);
    Q_EMIT M().DBGrid1->clicked(celula);
    // The prompt must offer the key of the row just clicked. Cancelling it ends the operation, so
    // no authority is needed in this test.
    prompter_.EsperarPergunta("Confirmar Operacao", "CHAVE DE ACESSO", Chave(2), std::nullopt);
    Clicar(M().btnProcessarAtual);

    // The recorder has to be in place before the click, as it receives the preview that the
    // listing asks for.
    TComServicoGravador impressao;
    M().btnPorData->click();
    ASSERT_EQ(impressao->Pedidos.size(), 1u);
    EXPECT_EQ(impressao->Pedidos[0].Tipo, "visualizar");
    // The addresses are compared, because what matters is which source object feeds the grid: a
    // listing moves it to the query and btnLimpar brings it back to the table.
    EXPECT_EQ(&M().ModeloGrade->Fonte(), &M().dtsqmanifest());
    EXPECT_EQ(M().DBGrid1->model()->index(0, 8).data().toString().toStdString(), Chave(1));
    M().btnLimpar->click();
    EXPECT_EQ(&M().ModeloGrade->Fonte(), &M().DTSMANIFEST());
}

TEST_F(Manifest, ClearingDeletesTheRowsAndCreatingTheTableIgnoresItsFailure) {
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(1))}});
    Inserir("manifestacao", {{"Chave_acesso", QString::fromStdString(Chave(2))}});
    M().LimparTudo();
    EXPECT_TRUE(Linhas("`Evento`").empty());
    // The table already exists, so the statement fails. No dialog is scripted for it, and the call
    // must simply return.
    M().CriarTabela();
    EXPECT_TRUE(Linhas("`Evento`").empty());
}

TEST_F(Manifest, TheWindowDoesNotCloseWhileACaptureRuns) {
    TFakeAuthority autoridade;
    Configurar(autoridade);
    autoridade.DefinirRegras(json::array({DuasNotas()}));
    M().CheckBox2->setChecked(false);
    // These two flags are shared between the capture's thread and the test's, hence atomic.
    std::atomic<bool> esperando = false, liberado = false;
    // The hook holds the capture in its first wait: it reports that it got there, then spins until
    // released. It refers to local variables, so the capture must have ended before the test
    // returns.
    M().ROZuNFe1().OnAguardar = [&](int) {
        esperando = true;
        while (!liberado) std::this_thread::yield();
    };
    prompter_.EsperarMensagem(Demorado);
    // A plain click returns while the capture is still going. The loop after it keeps handling
    // events until the hook is reached.
    M().btnCapturar->click();
    while (!esperando) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    prompter_.EsperarMensagem(Aguarde);

    EXPECT_FALSE(M().close());
    EXPECT_TRUE(M().isVisible());

    // The release must come before the wait for the runner, which would otherwise never end.
    liberado = true;
    EsperarExecutor();
    EXPECT_TRUE(M().close());
}

TEST_F(Manifest, EveryTabFitsASmallScreen) {
    for (int n : {1, 2, 3}) GravarResumo(Chave(n), Resumo(Chave(n), "Comércio Ação Ltda " + std::to_string(n)));
    Clicar(M().btnRecarregar);
    M().MemoResp->setPlainText("Confirmacao da Operacao");
    M().WBResposta->setPlainText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retDistDFeInt/>");
    M().memoRespWS->setPlainText("<soap:Envelope/>");
    // The window leaves any maximized state first, so that the size set next is the one it takes.
    M().setWindowState(Qt::WindowNoState);
    M().resize(1366, 768);
    // A layout whose minimum is above 1366 x 768 would push the window past the edges of such a
    // screen.
    EXPECT_LE(M().minimumSizeHint().width(), 1366);
    EXPECT_LE(M().minimumSizeHint().height(), 768);
    // The names follow the order of the tabs and are indexed by tab number, so a new tab needs a
    // name here or the loop reads past the end.
    const char* nomes[] = {"notas", "respostas", "xml-resposta", "log", "retorno", "arquivos"};
    for (int i = 0; i < M().PageControl1->count(); ++i) {
        M().PageControl1->setCurrentIndex(i);
        GravarImagem(&M(), std::string("manifest-") + nomes[i]);
    }
}

}  // namespace

}  // namespace manifest_test
