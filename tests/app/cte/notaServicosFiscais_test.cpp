/*
 * Drives the fiscal service buttons of the main window against a fake authority and checks both
 * ends: the request that arrived and what the window then shows. The usual order is to queue the
 * expected prompts on prompter_, click, then read the recorded actions, the last request and the
 * memos. Prompts come first because the click handler consumes them while it runs. The remaining
 * tests cover validation of files on disk, the portal links and screenshots. Two helpers bring a
 * control's page to the front and pick the environment by mouse, for the test where the settings
 * shown and the settings applied differ.
 */
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "platform/rtl/Arquivos.h"

namespace {

// Matches a whole line, not a part of one: "cStat: 107" is not found in a line "cStat: 1070".
bool Contem(const std::vector<std::string>& Linhas, const std::string& Linha) {
    return std::find(Linhas.begin(), Linhas.end(), Linha) != Linhas.end();
}

// Gathers paths, not contents: comparing two results shows files that were added, removed or
// renamed. The folder must exist, as the iterator throws otherwise.
std::set<std::string> ArquivosAbaixo(const std::string& Pasta) {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Pasta))
        if (e.is_regular_file()) r.insert(e.path().string());
    return r;
}

// Pairs of caption and pattern separated by "|", three in all. The text is compared literally with
// the recorded file prompt, so spacing and case matter.
constexpr const char* FiltroCTe =
    "Arquivos CTe (*-CTe.XML)|*-CTe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";

using ServicosJanela = ServicosFiscais;

// The status button applies the settings first (a tries count typed in the settings reaches the component),
// then shows the replies and the summary lines.
TEST_F(ServicosJanela, StatusServico) {
    // Only the edit box is changed here. The component can get the 7 only if the button's handler
    // applies the settings, which is what the check after the click relies on.
    J().edtTentativas->setText("7");
    // Old text that must be gone afterwards: the first line of the memo is expected to hold the
    // reply's root element, so appending to "anterior" would fail.
    J().MemoResp->setPlainText("anterior");
    Clicar(J().btnStatusServ);
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().Tentativas(), 7);
    EXPECT_EQ(Acoes(), std::vector<std::string>{"cteStatusServicoCT"});
    const std::vector<std::string> linhas = Linhas(J().MemoResp);
    ASSERT_FALSE(linhas.empty());
    EXPECT_NE(linhas.front().find("retConsStatServCte"), std::string::npos);
    for (const char* l : {"Status Serviço", "tpAmb: 2", "cStat: 107", "xMotivo: Servico em Operacao", "cUF: 31"}) {
        SCOPED_TRACE(l);
        EXPECT_TRUE(Contem(linhas, l));
    }
    EXPECT_NE(J().memoRespWS->toPlainText().indexOf("Envelope"), -1);
    EXPECT_NE(J().WBResposta->toPlainText().indexOf("retConsStatServCte"), -1);
    EXPECT_TRUE(J().btnStatusServ->isEnabled());
    EXPECT_TRUE(prompter_.Registro.empty());
}

// A CPF typed with dots and a hyphen goes as its 11 digits; the summary goes to MemoDados.
TEST_F(ServicosJanela, ConsultaCadastroPorCPF) {
    // The trailing space is part of the caption the handler passes, and the prompt is matched with
    // it.
    const char* titulo = "WebServices Consulta Cadastro ";
    prompter_.EsperarPergunta(titulo, "UF do Documento a ser Consultado:", "", "MG");
    prompter_.EsperarPergunta(titulo, "Documento(CPF/CNPJ)", "", "123.456.789-09");
    Clicar(J().BitBtn21);
    const std::string pedido = UltimoPedido("consultaCadastro");
    EXPECT_NE(pedido.find("<CPF>12345678909</CPF>"), std::string::npos) << pedido;
    EXPECT_NE(pedido.find("<UF>MG</UF>"), std::string::npos) << pedido;
    // The document must go in one element only: 11 digits select CPF, so a CNPJ element beside it
    // would be wrong.
    EXPECT_EQ(pedido.find("<CNPJ>"), std::string::npos);
    const std::vector<std::string> dados = Linhas(J().MemoDados);
    // ASSERT rather than EXPECT, because the lines below index into the vector and must not run on
    // a shorter one.
    ASSERT_EQ(dados.size(), 7u) << J().MemoDados->toPlainText().toStdString();
    EXPECT_EQ(dados[0], "");
    EXPECT_EQ(dados[1], "Consulta Cadastro");
    EXPECT_EQ(dados[4], "cStat: 111");
}

// An empty specific NSU asks by the last NSU; nothing reaches the database or the folders.
TEST_F(ServicosJanela, DistribuicaoPorUltimoNSU) {
    // Saving is switched off and applied before the two snapshots are taken, so anything that
    // applying the settings writes is already in them and cannot be mistaken for an effect of the
    // query.
    J().ckSalvar->setChecked(false);
    J().AplicarConfiguracao();
    const std::string notas = Conteudo("notassai");
    const std::set<std::string> arquivos = ArquivosAbaixo(estacao_.Instalacao());
    const char* titulo = "WebServices Distribuição Documentos Fiscais";
    prompter_.EsperarPergunta(titulo, "Código da UF do Autor", "31", "31");
    prompter_.EsperarPergunta(titulo, "CNPJ/CPF do interessado no DF-e", CnpjEmpresa, CnpjEmpresa);
    prompter_.EsperarPergunta(titulo, "Último NSU recebido pelo ator", "", "0");
    prompter_.EsperarPergunta(titulo, "NSU específico", "", "");
    Clicar(J().BitBtn19);
    const std::string pedido = UltimoPedido("cteDistDFeInteresse");
    // The pattern accepts any number of zeros, so the typed "0" passes whether it is sent as "0"
    // or padded. It also requires ultNSU to be the sole content of distNSU.
    EXPECT_TRUE(std::regex_search(pedido, std::regex("<distNSU><ultNSU>0+</ultNSU></distNSU>"))) << pedido;
    EXPECT_NE(J().MemoResp->toPlainText().indexOf("<cStat>137</cStat>"), -1);
    EXPECT_EQ(Conteudo("notassai"), notas);
    EXPECT_EQ(ArquivosAbaixo(estacao_.Instalacao()), arquivos);
}

// Six boxes under one caption, and the range confirmed with its environment; a year that is no whole number ends the
// handler before anything is sent.
TEST_F(ServicosJanela, Inutilizacao) {
    const char* titulo = "WebServices Inutilização ";
    const char* rotulos[] = {"Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"};
    struct Caso {
        const char* Ano;
        bool Enviado;
    };
    // The refused year runs first on purpose. Its check that no action was recorded, and the later
    // check for exactly one action, both depend on nothing having been sent before.
    for (const Caso& c : {Caso{"abc", false}, Caso{"2030", true}}) {
        SCOPED_TRACE(c.Ano);
        const std::string respostas[] = {c.Ano, "57", "1", "10", "12", "Numeração pulada por falha Ação"};
        // All six boxes are queued for either year, so "abc" is rejected only after the last
        // answer has been given, not at the first box.
        for (size_t i = 0; i < std::size(rotulos); ++i) prompter_.EsperarPergunta(titulo, rotulos[i], "", respostas[i]);
        if (!c.Enviado)
            prompter_.EsperarErro("Inutilizar CTE: 'abc' não é um número inteiro válido");
        else {
            prompter_.EsperarConfirmacao(
                "Inutilizar na SEFAZ de homologação os números 10 a 12 da série 1 do modelo "
                "57 (ano 2030)? Um número inutilizado não pode mais ser emitido.",
                true);
            // Only the beginning of the message is fixed here; the rest is checked below through
            // the last entry of the prompter's record.
            prompter_.EsperarMensagemIniciada("A SEFAZ de ");
        }
        Clicar(J().btnInutilizar);
        if (!c.Enviado) {
            EXPECT_TRUE(Acoes().empty());
            continue;
        }
        // The authority's answer is told, no record holding those numbers.
        EXPECT_NE(prompter_.Registro.back().find(", em homologação, inutilizou os números 10 a 12 da série 1 (102 - "),
                  std::string::npos)
            << prompter_.Registro.back();
        EXPECT_TRUE(prompter_.Registro.back().ends_with("). Nenhum CT-e desta empresa tem esses números."))
            << prompter_.Registro.back();
        EXPECT_EQ(Acoes(), std::vector<std::string>{"cteInutilizacaoCT"});
        const std::vector<std::string> linhas = Linhas(J().MemoResp);
        for (const char* l : {"Inutilização", "cStat: 102", "Ano: 2030", "CNPJ: 12345678000195", "Modelo: 57",
                              "Serie: 1", "NumeroInicial: 10", "NumeroFinal: 12"}) {
            SCOPED_TRACE(l);
            EXPECT_TRUE(Contem(linhas, l));
        }
    }
}

// Shows the page of every tab and stack that holds Controle, as the clerk brings it to the screen.
void MostrarPagina(QWidget* Controle) {
    // Climbs from the control to the top window. Whenever the parent is a stack, w is the page to
    // select. A QTabWidget keeps its pages in an inner QStackedWidget, so the stack's own parent
    // is checked too and the change goes through the tab widget, which keeps the tab bar in step
    // with the page.
    for (QWidget* w = Controle; w && w->parentWidget(); w = w->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentWidget(w);
            else
                pilha->setCurrentWidget(w);
        }
    // Pending show and layout events are handled before visibility is tested and before a caller
    // clicks at a position. A failed ASSERT here leaves this helper but not the test that called
    // it.
    QApplication::processEvents();
    ASSERT_TRUE(Controle->isVisible()) << Controle->objectName().toStdString();
}

// "Produção" or "Homologação" of the settings tab chosen with the mouse, not saved.
void EscolherAmbiente(TRadioGroup* Grupo, int Indice) {
    // Buttons are matched by caption instead of by position, so the order in which findChildren
    // returns them does not matter. The final check on ItemIndex proves that the click took
    // effect.
    for (QRadioButton* r : Grupo->findChildren<QRadioButton*>())
        if (r->text() == Grupo->Item(Indice)) {
            MostrarPagina(r);
            // On its round mark: the button's width runs past its caption, where a click does nothing.
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->height() / 2, r->height() / 2));
        }
    ASSERT_EQ(Grupo->ItemIndex(), Indice);
}

// The CT-e component was last given one environment and the settings tab shows the other, chosen with the mouse and
// not saved: every request the tab sends goes to the one it shows, at its address in the services table and with its
// tpAmb; the inutilization asks first, naming it, and a "Não" sends nothing.
TEST_F(ServicosJanela, PedidosVaoAoAmbienteDaAba) {
    const std::string servicos = J().ROZuCTe1().Configuracoes().Arquivos().IniServicos();
    // Appends the production entries to the services table already on disk, built with the fake
    // authority's address, so production requests in this test also reach the fake one. It has to
    // be in place before the first request of the loop.
    GravarArquivoTexto(servicos, LerArquivoBytes(servicos) + TextoServicosCTeTesteProducao(autoridade_.Url("")));
    const char* inutilizacao = "WebServices Inutilização ";
    const char* cadastro = "WebServices Consulta Cadastro ";
    const char* distribuicao = "WebServices Distribuição Documentos Fiscais";
    // Shared by the confirmed and the declined inutilization, which differ only in the answer to
    // the confirmation that follows these six boxes.
    const auto perguntasInutilizacao = [&] {
        const char* rotulos[] = {"Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"};
        const char* respostas[] = {"2030", "57", "1", "10", "12", "Numeração pulada por falha Ação"};
        for (size_t i = 0; i < std::size(rotulos); ++i)
            prompter_.EsperarPergunta(inutilizacao, rotulos[i], "", respostas[i]);
    };
    const struct {
        const char* Caso;
        QPushButton* Botao;
        const char* Acao;  // the SOAP action the request goes with
        // Queues the prompts of one button. It receives the environment's name because the
        // inutilization confirmation must name it; the other entries ignore it.
        std::function<void(const std::string& Ambiente)> Perguntas;
        bool Enviado;
    } pedidos[] = {
        {"Status Serviço", J().btnStatusServ, "cteStatusServicoCT", [](const std::string&) {}, true},
        {"Inutilizar CTE", J().btnInutilizar, "cteInutilizacaoCT",
         [&](const std::string& Ambiente) {
             perguntasInutilizacao();
             prompter_.EsperarConfirmacao("Inutilizar na SEFAZ de " + Ambiente +
                                              " os números 10 a 12 da série 1 do modelo 57 (ano 2030)? Um número "
                                              "inutilizado não pode mais ser emitido.",
                                          true);
             prompter_.EsperarMensagemIniciada("A SEFAZ de ");
         },
         true},
        {"Inutilizar CTE, declined", J().btnInutilizar, "cteInutilizacaoCT",
         [&](const std::string& Ambiente) {
             perguntasInutilizacao();
             prompter_.EsperarConfirmacao("Inutilizar na SEFAZ de " + Ambiente +
                                              " os números 10 a 12 da série 1 do modelo 57 (ano 2030)? Um número "
                                              "inutilizado não pode mais ser emitido.",
                                          false);
         },
         false},
        {"Consultar Documentos", J().BitBtn21, "consultaCadastro",
         [&](const std::string&) {
             prompter_.EsperarPergunta(cadastro, "UF do Documento a ser Consultado:", "", "MG");
             prompter_.EsperarPergunta(cadastro, "Documento(CPF/CNPJ)", "", CnpjEmpresa);
         },
         true},
        {"Distribuicao de documentos fiscais", J().BitBtn19, "cteDistDFeInteresse",
         [&](const std::string&) {
             prompter_.EsperarPergunta(distribuicao, "Código da UF do Autor", "31", "31");
             prompter_.EsperarPergunta(distribuicao, "CNPJ/CPF do interessado no DF-e", CnpjEmpresa, CnpjEmpresa);
             prompter_.EsperarPergunta(distribuicao, "Último NSU recebido pelo ator", "", "0");
             prompter_.EsperarPergunta(distribuicao, "NSU específico", "", "");
         },
         true},
    };
    const struct {
        const char* Caso;
        // Item indexes of the radio group: 0 is produção and 1 is homologação. In both rows the
        // two differ, so a request that used the applied value instead of the shown one would be
        // caught.
        int Aplicado, Mostrado;
        // Nome is the word expected in the confirmation, Secao a piece of the request path that
        // tells the two sets of addresses apart, and tpAmb the element expected in the request
        // body.
        std::string Nome, Secao, tpAmb;
    } ambientes[] = {
        {"homologação applied, produção shown", 1, 0, "produção", "_P/", "<tpAmb>1</tpAmb>"},
        {"produção applied, homologação shown", 0, 1, "homologação", "_H/", "<tpAmb>2</tpAmb>"},
    };
    // Two environments by five buttons gives ten rounds: eight that send one request and two that
    // are declined.
    for (const auto& a : ambientes)
        for (const auto& p : pedidos) {
            SCOPED_TRACE(std::string(a.Caso) + ": " + p.Caso);
            // The starting state is rebuilt every round, because a request that is sent leaves the
            // component in the environment shown. The order matters: set and apply one value, then
            // choose the other without applying it.
            J().rgTipoAmb->SetItemIndex(a.Aplicado);
            J().AplicarConfiguracao();
            EscolherAmbiente(J().rgTipoAmb, a.Mostrado);
            // The authority keeps the requests of earlier rounds, so each round is judged by
            // growth: one more if sent, the same number if declined.
            const size_t antes = autoridade_.Requisicoes().size();
            p.Perguntas(a.Nome);
            // Choosing the environment may have brought another page to the front, and a mouse
            // click needs the button to be visible.
            MostrarPagina(p.Botao);
            ClicarComMouse(p.Botao);
            // The request runs through the window's executor, so the test waits for it to finish
            // before reading what the authority received. This also makes the declined case
            // meaningful, as a late request would otherwise be missed.
            J().ExecutorFiscal().AguardarTermino();
            const std::vector<TFakeAuthority::Requisicao> requisicoes = autoridade_.Requisicoes();
            if (!p.Enviado) {
                EXPECT_EQ(requisicoes.size(), antes);
                continue;
            }
            ASSERT_EQ(requisicoes.size(), antes + 1);
            EXPECT_EQ(Acoes().back(), p.Acao);
            EXPECT_NE(requisicoes.back().Caminho.find(a.Secao), std::string::npos) << requisicoes.back().Caminho;
            const std::string pedido = UltimoPedido(p.Acao);
            // Some requests may carry no tpAmb, so it is checked only when present. The path check
            // above covers every request that was sent.
            if (pedido.find("<tpAmb>") != std::string::npos) EXPECT_NE(pedido.find(a.tpAmb), std::string::npos);
            // After sending, the component itself holds the environment shown, although the
            // settings were never applied by the test.
            EXPECT_EQ(J().ROZuCTe1().Configuracoes().WebServices().Ambiente,
                      a.Mostrado == 0 ? taProducao : taHomologacao);
        }
}

// The business rules of a valid file: "Tudo OK" with the elapsed time (the test's clock stands still).
TEST_F(ServicosJanela, ValidarRegrasDeNegocio) {
    const std::string arquivo = PastaCTe() + "valido-cte.xml";
    GravarCTe(arquivo, 8);
    prompter_.EsperarArquivo("Selecione a CTe", arquivo);
    prompter_.EsperarMensagem("Tudo OK\nTempo: 00:00:00:000");
    Clicar(J().btnValidarRegrasNegocio);
    ASSERT_FALSE(prompter_.Registro.empty());
    // The record joins the kind of prompt, its caption, the starting folder, the filter and the
    // extension with " | ". Comparing the whole entry fixes that the dialog starts in the
    // component's PathSalvar folder.
    EXPECT_EQ(prompter_.Registro[0], "arquivo: Selecione a CTe | " +
                                         J().ROZuCTe1().Configuracoes().Arquivos().PathSalvar() + " | " + FiltroCTe +
                                         " | XML");
    // A file that passes the rules is reported by the message alone; the memo for errors stays
    // empty.
    EXPECT_TRUE(Linhas(J().MemoDados).empty());
}

// Schema validation: a valid file gives the message and leaves MemoDados; a broken one gives the error lines and
// no box. The alert format stays changed.
TEST_F(ServicosJanela, ValidarXML) {
    // Without the schema package there is nothing to validate against, so the test is skipped
    // instead of failing.
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    const std::string valido = PastaCTe() + "valido-cte.xml", quebrado = PastaCTe() + "quebrado-cte.xml";
    GravarCTe(valido, 8);
    // The function changes the CT-e before it is written: CFOP 0 makes it invalid. The check below
    // looks for CFOP in the error, so a failure for some other reason does not pass.
    GravarCTe(quebrado, 9, "", [](cte::TCTe& c) { c.ide.CFOP = 0; });
    prompter_.EsperarArquivo("Selecione a CTe", valido);
    prompter_.EsperarMensagem("Conhecimento de Transporte Eletrônico Valido");
    Clicar(J().btnValidarXML);
    EXPECT_TRUE(Linhas(J().MemoDados).empty());

    prompter_.EsperarArquivo("Selecione a CTe", quebrado);
    Clicar(J().btnValidarXML);
    const std::string dados = J().MemoDados->toPlainText().toStdString();
    // [^]* also matches line breaks, which "." does not, so each part may span several lines. The
    // three labels must appear in this order, with the field named in the complete error.
    EXPECT_TRUE(std::regex_search(dados, std::regex("^Exception: [^]*\nErro: [^]*\nErro Completo: [^]*CFOP"))) << dados;
    // Read after both validations, to show that the values the handler sets on the component are
    // not put back when it ends.
    const cte::TGeralConfCTe& geral = J().ROZuCTe1().Configuracoes().Geral();
    EXPECT_FALSE(geral.ExibirErroSchema);
    EXPECT_EQ(geral.FormatoAlerta(), "Campo:%DESCRICAO% - %MSG%");
}

// The CT-e labels open the complete query of the CT-e portal, the NF-e labels the summary query of the NF-e
// portal; a link activated on the label runs its handler.
TEST_F(ServicosJanela, PortaisDeConsulta) {
    std::vector<std::string> abertos;
    // Addresses go into the vector instead of to the system's browser, so the test can read them
    // and opens nothing.
    DefinirAbridorEndereco([&](const std::string& Url) { abertos.push_back(Url); });
    struct Caso {
        QLabel* Rotulo;
        const char* Host;
        const char* TipoConsulta;
    };
    const Caso casos[] = {{J().Label101, "www.cte.fazenda.gov.br", "completa"},
                          {J().Label35, "www.cte.fazenda.gov.br", "completa"},
                          {J().Label38, "www.nfe.fazenda.gov.br", "resumo"},
                          {J().Label138, "www.nfe.fazenda.gov.br", "resumo"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Rotulo->objectName().toStdString());
        abertos.clear();
        // Emits the signal directly, without a click on the text. The "#" is only the link's
        // target; the address that gets opened comes from the handler.
        c.Rotulo->linkActivated("#");
        ASSERT_EQ(abertos.size(), 1u);
        // Parsing the address lets host, path and parameter be compared separately, so other
        // parameters or their order would not matter.
        const QUrl url(QString::fromStdString(abertos[0]));
        EXPECT_EQ(url.host().toStdString(), c.Host);
        EXPECT_EQ(url.path().toStdString(), "/portal/consultaRecaptcha.aspx");
        EXPECT_EQ(QUrlQuery(url).queryItemValue("tipoConsulta").toStdString(), c.TipoConsulta);
    }
    // The recording function holds a reference to abertos, so it must be replaced before that
    // vector goes out of scope, or a later opening would write to a dead object.
    DefinirAbridorEndereco({});
}

// Pictures of the settings tab's fiscal components page with a status reply, and of the maintenance page.
TEST_F(ServicosJanela, ImagensDaConfiguracao) {
    // The status query runs first so that its reply is on the page when the picture is taken.
    Clicar(J().btnStatusServ);
    J().resize(1280, 800);
    J().PageControl->setCurrentIndex(2);
    auto* paginas = J().findChild<QTabWidget*>("PageControlConfig");
    ASSERT_NE(paginas, nullptr);
    const std::pair<int, const char*> imagens[] = {{2, "configuracoes-servicos-fiscais"},
                                                   {3, "configuracoes-manutencao"}};
    for (const auto& [indice, nome] : imagens) {
        SCOPED_TRACE(nome);
        paginas->setCurrentIndex(indice);
        // Lets the newly selected page lay itself out and paint before it is captured.
        QApplication::processEvents();
        // The picture is loaded back from the path that GravarImagem returns. If the file were
        // missing or unreadable, QImage would be null with size 0 x 0 and the comparison with the
        // window would fail.
        const QImage imagem(QString::fromStdString(GravarImagem(&J(), nome)));
        EXPECT_EQ(imagem.size(), J().size());
    }
    // Returns to the first page for a last picture, which is written without a size check.
    J().PageControl->setCurrentIndex(0);
    QApplication::processEvents();
    GravarImagem(&J(), "principal-portal");
}

}  // namespace
