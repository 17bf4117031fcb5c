/*
 * Builds the program's main window and wires its controls to their handlers. The constructor runs
 * one builder method per tab from a small table, then adds the steps that need those tabs'
 * controls: the fiscal buttons, Enter navigation, the guards on record writes and the list of
 * unsaved edits. The builders fill the window's public control pointers, which the handlers read
 * and write later, so a step may use a pointer only after its builder has run. Handlers passed to
 * Executar have their exceptions turned into messages there, while the launch buttons call Lancar
 * directly. Sessao() bundles what other windows need from this one.
 */
#include "app/cte/nota.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/base/Agendador.h"
#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/notaLancamentos.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "app/manutencao/Atualizador.h"
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"
#include "platform/rtl/Excecoes.h"

using controles::Botao;
using controles::Edit;
using controles::Rotulo;

// Members are built in the order the class declares them, and both datasets come before modulo_.
// They therefore take the connection from the parameter Modulo; reading modulo_ in their
// initialisers would use a reference not yet bound.
Tfrmnota::Tfrmnota(Tfrmmodule& Modulo, QWidget* Pai)
    : QMainWindow(Pai),
      tblnotacont("tblnotacont", Modulo.zconection_talvi, "select * from notassai"),
      tblnotacont1("tblnotacont1", Modulo.zconection_talvi, "notassai"),
      modulo_(Modulo),
      componentes_(std::make_unique<TComponentesFiscais>()) {
    setObjectName("frmnota");
    setWindowTitle("CTE v5.08");
    PageControl = new QTabWidget(this);
    // The object name ends in 1 although the member does not, so a lookup by name has to ask for
    // "PageControl1".
    PageControl->setObjectName("PageControl1");
    setCentralWidget(PageControl);
    // A tab whose content is larger than the window scrolls it, so that the window fits a small screen; the CT-e
    // editor scrolls its own form and keeps its buttons in view.
    const struct {
        const char* Titulo;
        // A pointer to the builder, called on this window with the widget that is to hold the
        // page's controls. That widget is the page itself or, when Rolar is true, the inner widget
        // from ConteudoRolavel.
        void (Tfrmnota::*Montar)(QWidget*);
        bool Rolar;
    } paginas[] = {
        {"PRINCIPAL", &Tfrmnota::MontarPrincipal, true},
        {"CTES", &Tfrmnota::MontarCtes, false},
        {"CONFIGURAÇÕES", &Tfrmnota::MontarConfiguracoes, true},
        {"IMPORTAR CTE", &Tfrmnota::MontarImportarCte, true},
        {"REDE", &Tfrmnota::MontarRede, true},
    };
    // The table's order is both the order of the tabs and the order in which the builders run. A
    // new page needs only a new row here and its builder.
    for (const auto& p : paginas) {
        auto* pagina = new QWidget(PageControl);
        // The name is derived from the caption: "PRINCIPAL" gives "TabPRINCIPAL". Changing a
        // caption therefore also changes the name by which the page is found.
        pagina->setObjectName(QString("Tab") + p.Titulo);
        (this->*p.Montar)(p.Rolar ? ConteudoRolavel(pagina) : pagina);
        PageControl->addTab(pagina, QString::fromUtf8(p.Titulo));
    }
    MontarCartaCorrecao();   // before the wiring, which hands the row's buttons to the runner
    // ExecutorFiscal() dereferences executorFiscal_, which the initialisers above leave empty. It
    // has to be set before the btnMdfe button is added to the runner below.
    LigarEmissao();          // issuing a CT-e
    MontarEventosCTe();      // CT-e cancellation and delivery-receipt buttons
    LigarServicosFiscais();  // reprint, cleanup and service buttons wait for the fiscal runner too
    // The MDF-e desk writes the CT-e records' marks: it does not open while a CT-e task runs.
    ExecutorFiscal().AdicionarBotao(findChild<QPushButton*>("btnMdfe"));
    // Comes after the steps that create the fiscal buttons, since it can only arrange buttons that
    // already exist.
    OrdenarBotoesFiscais();
    // Reads paginaCtes, so it must stay after the loop that runs the tab builders.
    LigarNavegacaoEnter(paginaCtes);
    LigarEventosEmail();
    resize(1024, 700);
    // A function is handed over instead of a finished session, so each request builds one from the
    // window's state at that moment.
    LigarSessaoJanela(*this, [this] { return Sessao(); });  // for the windows of the other families
    // Every store of a record or its lines decides from what the server holds and leaves the record's totals and
    // finance those of what it stores.
    VigiarGravacoesCTe(*this, modulo_,
                       {[this] { return AmbienteEscolhido(); }, [this] { return EstacaoAtual(usuario); },
                        [this](const QVariant& Registro, TDataSet& Escrito) {
                            // LerParaDerivacaoCTe is called inside the callback, so every
                            // derivation works with settings read for that write rather than with
                            // those in force when the window was made.
                            DerivarRegistroCTe(modulo_, Registro, &Escrito, LerParaDerivacaoCTe());
                        }});
    // Both datasets are registered under one title because the record and its invoice lines are
    // saved together. The save function is the handler of the "&Gravar" button, so storing from
    // here follows the same path as a click.
    RegistrarEdicoes(*this, TituloEdicaoCte, {&modulo_.DataSet("tblnota"), &modulo_.DataSet("tblitensnota")},
                     [this] { BitBtn12Click(); });
    // A card may refuse the PIN on a worker thread: the window forgets it on its own.
    avisoPIN_ = std::make_unique<TAvisoPINRecusado>(
        [this](const std::string& PIN) { QMetaObject::invokeMethod(this, [this, PIN] { EsquecerPINRecusado(PIN); }); });
    // The delay is 15000 ms, so the update check is scheduled for 15 seconds after construction
    // and does not hold up the window's opening.
    Agendador().Agendar(this, AtrasoNovaAtualizacaoMs, [this] { VerificarNovaAtualizacao(); });
}

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// declared. Deleting them needs their full definitions, which this file includes.
Tfrmnota::~Tfrmnota() = default;

// Nests page, layout, scroll area and inner widget. The caller must put its controls into the
// returned widget; anything added to the page itself would stay outside the scrolling.
QWidget* Tfrmnota::ConteudoRolavel(QWidget* Pagina) {
    auto* layout = new QVBoxLayout(Pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea(Pagina);
    // For the page "TabREDE" this gives "TabREDERolagem".
    rolagem->setObjectName(Pagina->objectName() + "Rolagem");
    // Lets the inner widget grow with the window. Without it the content would keep its own size
    // and leave the rest of a large window empty.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* conteudo = new QWidget(rolagem);
    rolagem->setWidget(conteudo);
    layout->addWidget(rolagem);
    return conteudo;
}

cte::TROZuCTe& Tfrmnota::ROZuCTe1() const { return componentes_->ROZuCTe1; }
// The values are matched to the fields of TSessaoFiscal by position, so the order here must follow
// that struct. Three of the functions take a string and return a window; swapping them could
// compile and open the wrong thing. The functions capture this window and the session refers to
// its components, so it must not outlive the window. Seletores() dereferences seletores_, which
// must be set first. Environment, workstation and edited record are functions, so they are read
// when asked for, not when the session is made.
TSessaoFiscal Tfrmnota::Sessao() {
    return {*this,
            modulo_,
            ROZuCTe1(),
            ExecutorFiscal(),
            Seletores(),
            ArquivoConfiguracao(),
            [this](const std::string& Classe) { return Janela(Classe); },
            [this](const std::string& Botao) { return Lancar(Botao); },
            &NotasFiscais(),
            [this] { return AjustesFiscaisJanela(); },
            &ROZuNFe1(),
            [this] { return EdicaoCte(); },
            [this](const std::string& Botao) { return JanelaDoBotao(Botao); },
            [this] { return AmbienteEscolhido(); },
            [this] { return EstacaoAtual(usuario); }};
}
cte::TROZuCTeDACTeRL& Tfrmnota::ROZuCTeDACTeRL1() const { return componentes_->ROZuCTeDACTeRL1; }
nfe::TROZuNFe& Tfrmnota::ROZuNFe1() const { return componentes_->ROZuNFe1; }
TROZuMail& Tfrmnota::ROZuMail() const { return componentes_->ROZuMail; }

void Tfrmnota::MontarPrincipal(QWidget* Pagina) {
    auto* layout = new QGridLayout(Pagina);
    auto* janelas = new QGroupBox("Cadastros e arquivos", Pagina);
    auto* grade = new QGridLayout(janelas);
    // Counts only the entries placed on this tab, not those skipped, so the grid has no gaps. With
    // two columns, the fifth button has i = 4 and lands in row 2, column 0.
    int i = 0;
    for (const TLancamentoJanela& l : LancamentosJanelas()) {
        if (l.Aba != TAbaLancamento::Principal) continue;
        auto* b = Botao(l.NomeBotao, l.Botao, janelas);
        b->setMinimumHeight(36);
        // The caption is copied into the lambda because the loop variable is gone by the time of
        // the click. Lancar finds the window by this caption, so it must stay equal to the table's
        // text.
        connect(b, &QPushButton::clicked, this, [this, botao = std::string(l.Botao)] { Lancar(botao); });
        grade->addWidget(b, i / 2, i % 2);
        ++i;
    }
    layout->addWidget(janelas, 0, 0);
    imgLogo = Rotulo("imgLogo", "", Pagina);
    imgLogo->setAlignment(Qt::AlignCenter);
    // The label starts without a picture; the minimum size keeps its place in the grid until one
    // is set.
    imgLogo->setMinimumSize(320, 180);
    layout->addWidget(imgLogo, 0, 1);

    auto* conexao = new QGroupBox("Conexão", Pagina);
    auto* colunaConexao = new QVBoxLayout(conexao);
    lblUsuario = Rotulo("lblUsuario", "Usuario => ", conexao);
    lblHost = Rotulo("lblHost", "HOST ", conexao);
    lblBanco = Rotulo("lblBanco", "BANCO DE DADOS ", conexao);
    lblPorta = Rotulo("lblPorta", "PORTA ", conexao);
    lblSenha = Rotulo("lblSenha", "SENHA ", conexao);
    lblStatus = Rotulo("lblStatus", "Desconectado", conexao);
    for (QLabel* l : {lblUsuario, lblHost, lblBanco, lblPorta, lblSenha, lblStatus}) colunaConexao->addWidget(l);
    colunaConexao->addStretch();
    layout->addWidget(conexao, 1, 0);

    auto* certificado = new QGroupBox("Certificado digital", Pagina);
    auto* colunaCertificado = new QVBoxLayout(certificado);
    colunaCertificado->addWidget(new QLabel("Vencimento:", certificado));
    DTCERT = Rotulo("DTCERT", "", certificado);
    colunaCertificado->addWidget(DTCERT);
    btnAlterarData = Botao("btnAlterarData", "Alterar data", certificado);
    connect(btnAlterarData, &QPushButton::clicked, this,
            [this] { Executar("Alterar data", &Tfrmnota::AlterarDataCertificado); });
    colunaCertificado->addWidget(btnAlterarData);
    colunaCertificado->addStretch();
    layout->addWidget(certificado, 1, 1);

    layout->addWidget(MontarEmpresa(Pagina), 2, 0, 1, 2);

    auto* rodape = new QHBoxLayout;
    btnAtualizador = Botao("btnAtualizador", "Ativar Atualizador Automatico", Pagina);
    connect(btnAtualizador, &QPushButton::clicked, this, [] { IniciarInstaladorAtualizador(); });
    btnSair = Botao("btnSair", "&Sair", Pagina);
    connect(btnSair, &QPushButton::clicked, this, [this] { Sair(); });
    rodape->addWidget(btnAtualizador);
    rodape->addStretch();
    Label101 = RotuloPortal("Label101", "CONSULTAR CTE SEFAZ", &Tfrmnota::Label101Click, Pagina);  // query portal
    rodape->addWidget(Label101);
    rodape->addStretch();
    rodape->addWidget(btnSair);
    layout->addLayout(rodape, 3, 0, 1, 2);
    // Row 1, with the connection and certificate boxes, is the only one given a stretch factor, so
    // it takes the spare height and the footer stays at the bottom.
    layout->setRowStretch(1, 1);
}

void Tfrmnota::MontarConfiguracoes(QWidget* Pagina) {
    auto* layout = new QVBoxLayout(Pagina);
    auto* botoes = new QHBoxLayout;
    // Takes from the same launch table the entries that MontarPrincipal skips because they belong
    // to this tab.
    for (const TLancamentoJanela& l : LancamentosJanelas()) {
        if (l.Aba != TAbaLancamento::Configuracoes) continue;
        auto* b = Botao(l.NomeBotao, l.Botao, Pagina);
        connect(b, &QPushButton::clicked, this, [this, botao = std::string(l.Botao)] { Lancar(botao); });
        botoes->addWidget(b);
    }
    botoes->addStretch();
    layout->addLayout(botoes);

    auto* paginas = new QTabWidget(Pagina);
    paginas->setObjectName("PageControlConfig");
    layout->addWidget(paginas);

    auto* padroes = new QWidget(paginas);
    auto* formPadroes = new QFormLayout(padroes);
    combotiponota = new QComboBox(padroes);
    combotiponota->setObjectName("combotiponota");
    // The first item becomes the current one, which agrees with the initial text of lblTipoNota
    // and the initial value of regime. These texts serve as values, not only as captions, so
    // rewording one changes what is compared and stored.
    combotiponota->addItems({"SIMPLES", "SIMPLES EX LIMITE", "PRESUMIDO"});
    lblTipoNota = Rotulo("lblTipoNota", "SIMPLES", padroes);
    formPadroes->addRow("Regime:", combotiponota);
    formPadroes->addRow("Regime atual:", lblTipoNota);
    // Each row pairs an object name with the member that receives the edit, so one loop can create
    // all nine boxes.
    const std::pair<const char*, QLineEdit * Tfrmnota::*> edits[] = {
        {"ALIQICMS", &Tfrmnota::ALIQICMS}, {"ALIQPIS", &Tfrmnota::ALIQPIS}, {"ALIQCONFINS", &Tfrmnota::ALIQCONFINS},
        {"CODIPI1", &Tfrmnota::CODIPI1},   {"CODPIS1", &Tfrmnota::CODPIS1}, {"CODCOFINS1", &Tfrmnota::CODCOFINS1},
        {"FRETE1", &Tfrmnota::FRETE1},     {"MARCA1", &Tfrmnota::MARCA1},   {"CODenqipi", &Tfrmnota::CODenqipi},
    };
    // Runs parallel to edits: the caption at an index belongs to the edit at the same index, as
    // "Marca" at 7 does to MARCA1. The loop is bounded by edits alone, so an edit added there
    // without a caption here would read past the end of this array.
    const std::string rotulos[] = {"Alíquota ICMS (%)",
                                   "Alíquota PIS (%)",
                                   "Alíquota COFINS (%)",
                                   CaixaCodigoIPI,
                                   CaixaCodigoPIS,
                                   CaixaCodigoCOFINS,
                                   "Frete",
                                   "Marca",
                                   "Enquadramento IPI"};
    for (size_t i = 0; i < std::size(edits); ++i) {
        // Brand and IPI classification are free text and start empty; the other seven boxes start
        // with "0".
        const bool texto = edits[i].second == &Tfrmnota::MARCA1 || edits[i].second == &Tfrmnota::CODenqipi;
        this->*edits[i].second = Edit(edits[i].first, texto ? "" : "0", padroes);
        formPadroes->addRow(QString::fromStdString(rotulos[i] + ":"), this->*edits[i].second);
    }
    auto* botoesPadroes = new QHBoxLayout;
    btnGravarPadroes = Botao("btnGravarPadroes", "GRAVAR", padroes);
    btnCarregarPadroes = Botao("btnCarregarPadroes", "CARREGAR CONFIG", padroes);
    connect(btnGravarPadroes, &QPushButton::clicked, this,
            [this] { Executar("GRAVAR", &Tfrmnota::GravarPadroesFiscais); });
    connect(btnCarregarPadroes, &QPushButton::clicked, this,
            [this] { Executar("CARREGAR CONFIG", &Tfrmnota::CarregarPadroesFiscais); });
    botoesPadroes->addWidget(btnGravarPadroes);
    botoesPadroes->addWidget(btnCarregarPadroes);
    botoesPadroes->addStretch();
    formPadroes->addRow(botoesPadroes);
    paginas->addTab(padroes, QString::fromUtf8("Padrões fiscais"));

    auto* conexao = new QWidget(paginas);
    auto* formConexao = new QFormLayout(conexao);
    edhost = Edit("edhost", "", conexao);
    edporta = Edit("edporta", "", conexao);
    edusuario = Edit("edusuario", "", conexao);
    eddatabase = Edit("eddatabase", "", conexao);
    edtipoemissor = Edit("edtipoemissor", "", conexao);
    formConexao->addRow("Servidor:", edhost);
    formConexao->addRow("Porta:", edporta);
    formConexao->addRow(QString::fromUtf8("Usuário:"), edusuario);
    formConexao->addRow("Banco de dados:", eddatabase);
    formConexao->addRow("Tipo de emissor:", edtipoemissor);
    auto* botoesConexao = new QHBoxLayout;
    btnCarregarConfig = Botao("btnCarregarConfig", "Carregar Config", conexao);
    btnGravarConfig = Botao("btnGravarConfig", "Gravar config", conexao);
    connect(btnCarregarConfig, &QPushButton::clicked, this,
            [this] { Executar("Carregar Config", &Tfrmnota::CarregarConfig); });
    connect(btnGravarConfig, &QPushButton::clicked, this,
            [this] { Executar("Gravar config", &Tfrmnota::GravarConfig); });
    botoesConexao->addWidget(btnCarregarConfig);
    botoesConexao->addWidget(btnGravarConfig);
    botoesConexao->addStretch();
    formConexao->addRow(botoesConexao);
    paginas->addTab(conexao, "Config CTE/NFE");
    paginas->addTab(MontarComponentesFiscais(paginas), "Componentes fiscais");
    paginas->addTab(MontarManutencao(paginas), QString::fromUtf8("Manutenção"));  // maintenance tools
}

void Tfrmnota::MontarRede(QWidget* Pagina) {
    auto* layout = new QVBoxLayout(Pagina);
    layout->addWidget(new QLabel(QString::fromUtf8("Usuários e ações nesta estação:"), Pagina));
    memousers = new QPlainTextEdit(Pagina);
    memousers->setObjectName("memousers");
    memousers->setReadOnly(true);
    layout->addWidget(memousers);
    auto* botoes = new QHBoxLayout;
    btnHistorico = Botao("btnHistorico", "Historico", Pagina);
    connect(btnHistorico, &QPushButton::clicked, this, [this] { Executar("Historico", &Tfrmnota::MostrarHistorico); });
    botoes->addWidget(btnHistorico);
    botoes->addStretch();
    layout->addLayout(botoes);
    PanelHist = new QWidget(Pagina);
    PanelHist->setObjectName("PanelHist");
    auto* colunaHist = new QVBoxLayout(PanelHist);
    colunaHist->setContentsMargins(0, 0, 0, 0);
    colunaHist->addWidget(new QLabel(QString::fromUtf8("Histórico (Numnf.log):"), PanelHist));
    memohist = new QPlainTextEdit(PanelHist);
    memohist->setObjectName("memohist");
    memohist->setReadOnly(true);
    colunaHist->addWidget(memohist);
    BitBtn65 = Botao("BitBtn65", "Fechar", PanelHist);
    connect(BitBtn65, &QPushButton::clicked, this, [this] { Executar("Fechar", &Tfrmnota::BitBtn65Click); });
    colunaHist->addWidget(BitBtn65, 0, Qt::AlignRight);
    // The history starts closed. A hidden widget takes no room in the layout, so the user list has
    // the whole page until the panel is shown.
    PanelHist->setVisible(false);
    // The stretch of 2, against none for the user list, gives the spare height to the history
    // while it is open.
    layout->addWidget(PanelHist, 2);
}

// Runs a handler and turns its exception into a message; Nome, usually the button's caption, heads
// most of them. Catches are tried from top to bottom, so the specific types must stay above
// std::exception, which would otherwise take those derived from it and skip the rereading of the
// record. A database failure is logged only when the server's text differs from the message shown,
// and is replaced by the missing-company text when no company was found.
void Tfrmnota::Executar(const char* Nome, void (Tfrmnota::*Handler)()) {
    try {
        (this->*Handler)();
    } catch (const EAbort&) {
        // The silent abort ends the handler without a message.
    } catch (const ECTeInutilizadoEmOutraEstacao& e) {
        // Headed by what happened: the box or button the clerk was at says nothing of it.
        DescartarELerDeNovo({&modulo_.DataSet("tblitensnota")});
        Prompter().Erro(e.what());
    } catch (const EGravacaoRecusada& e) {
        // A write the record's state refused (sent at another station): the editor drops what was typed and shows the
        // record and its lines as the server holds them before the clerk reads why.
        DescartarELerDeNovo({&modulo_.DataSet("tblitensnota")});
        Prompter().Erro(std::string(Nome) + ": " + e.what());
    } catch (const EBancoDados& e) {
        // The clerk reads the message; the log keeps the tables' and columns' names behind it.
        if (e.TextoServidor() != e.what()) Tentar([&] { Loglocal(std::string(Nome) + ": " + e.TextoServidor()); });
        // Without a company the records' database was never opened: that is what the clerk must know.
        Prompter().Erro(std::string(Nome) + ": " +
                        (EmpresaNaoEncontrada(modulo_) ? TextoEmpresaAusente(modulo_) : e.what()));
    } catch (const std::exception& e) {
        Prompter().Erro(std::string(Nome) + ": " + e.what());
    }
}

QPushButton* Tfrmnota::MontarBotao(const TBotaoAcao& Botao, QWidget* Pai) {
    // The parameter Botao hides the function of the same name brought in by the using declaration,
    // hence the qualified call.
    QPushButton* botao = controles::Botao(Botao.Nome, Botao.Texto, Pai);
    this->*Botao.Membro = botao;
    // The description is captured by copy, so the caller's table may be gone when the click comes.
    // Only the pointers to its texts are copied, so the texts themselves must last as long as the
    // button, as string literals do.
    connect(botao, &QPushButton::clicked, this, [this, Botao] { Executar(Botao.Texto, Botao.Handler); });
    return botao;
}
