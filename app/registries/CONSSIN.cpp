/*
 * Builds the taxpayer lookup window and carries a lookup from a registry page or the registry
 * service to the row being edited. Two paths meet in Salvar: BitBtn2Click parses the text of the
 * page shown, guided by the Origem and UFPagina the page buttons left, while BitBtn3Click calls
 * the service and hands the reply to ConcluirConsulta. Each fills Registro before calling Salvar,
 * which writes it according to Modo. Salvar also uses Modo up, so it has to be set again before
 * another save.
 */
#include "app/registries/CONSSIN.h"

#include <memory>

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

#include "app/base/ConsultaCancelavel.h"
#include "app/base/FabricaControles.h"
#include "app/base/JanelaEmpresas.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PortaisConsulta.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaXml.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/registries/CONSSIN_leitor.h"
#include "app/registries/NavegadorEmbutido.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/http/EnderecoServico.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A state's public registry page: its host is the key "SINTEGRA_" + UF.
struct TPaginaEstado {
    // Serves as the item in the state box, the text BitBtn1Click compares and the ending of the
    // host's key.
    const char* UF;
    // Chooses https when true and http when false.
    bool Tls;
    // Appended unchanged to the host's base address, so it starts with a slash.
    const char* Caminho;
};
// The state box lists the entries in this order. Each state appears once; BitBtn1Click does not
// stop at the first match, so a repeated entry would navigate twice.
constexpr TPaginaEstado PaginasEstados[] = {
    {"RO", true, "/Publico/parametropublica.jsp"},
    {"AC", false, "/sefazonline/servlet/hpfsincon"},
    {"AM", false, "/sintegra/sintegra0.asp"},
    {"RR", false, "/servicos/sintegra/sintegra.asp"},
    {"PA", false, "/Sintegra/"},
    {"AP", false, "/"},
    {"TO", false, "/"},
    {"MA", false, "/sintegra/jsp/consultaSintegra/consultaSintegraFiltro.jsf"},
    {"PI", false, "/"},
    {"CE", false, "/Sintegra/Sintegra.Asp?estado=CE"},
    {"RN", false, "/sintegra"},
    {"PB", true, "/sintegra"},
    {"PE", false, "/"},
    {"AL", false, "/asp/sintegra/sintegra.asp?estado=AL"},
    {"SE", true, "/SIC/sintegra/index.jsp"},
    {"BA", false, "/Sintegra/sintegra.asp?estado=BA"},
    {"MG", true, "/NFE/CCC"},  // the national centralized portal
    {"ES", false, "/"},
    {"RJ", false, "/sincad-web/index.jsf"},
    {"SP", true, "/Pages/Cadastro/Consultas/ConsultaPublica/ConsultaPublica.aspx"},
    {"PR", false, "/sintegra/"},
    {"SC", false, "/sintegra/consulta_empresa_pesquisa.aspx"},
    {"RS", false, "/consultas/contribuinte"},
    {"MS", true, "/consultacci"},
    {"MT", false, "/sid/consulta/infocadastral/consultar/publica"},
    {"GO", false, "/Sintegra/Consulta/default.asp?"},
    {"DF", false, "/area.cfm?id_area=110"},
};

constexpr const char* ChaveCentralizado = "CCC";
constexpr const char* PaginaCentralizado = "/NFE/NFE-CCC.aspx";
constexpr const char* AvisoBahia =
    "Atenção: Devido a erros de script no site da Bahia deve-se digitar o cnpj em algum editor de texto ou na barra "
    "iniciar/executar copiar e depois colar dentro do campo cnpj";

// Text for the side note only; it has no say in which states can be opened.
constexpr const char* NotasEstados[] = {"Estabilizados", "AM ok",  "RO ok",  "TO ok",  "MA c/ Insc Est", "DF ok",
                                        "MG ok",         "SP  ok", "ES  ok", "PR  ok", "MS  ok",         "SC  ok",
                                        "MT  ok",        "PR  ok", "CE  ok", "PA  ok", "PI   ok",        "RS  ok"};

// The city table's code of a city, on the state or not, from the table read once into an index.
TBuscaCidade BuscaNaTabela(TDataSet& Ibge) {
    // The rows are gathered first and indexed afterwards, so each later city search uses the index
    // and not the dataset. The table must already be open, which showEvent sees to.
    std::vector<TCidadeTabela> linhas;
    {
        const TControlesDesligados desligados(Ibge);
        // The walk moves the current record, so its number is kept here and put back before the
        // block, and with it the guard on the controls, ends.
        const int onde = Ibge.RecNo();
        for (Ibge.First(); !Ibge.Eof(); Ibge.Next())
            linhas.push_back({Ibge.FieldByName("Codest").AsString(), Ibge.FieldByName("DESCCIDADE").AsString(),
                              Ibge.FieldByName("CODCIDADE").AsString()});
        Ibge.SetRecNo(onde);
    }
    // The index must outlive this function, and the shared pointer lets copies of the returned
    // lookup use the same one.
    auto indice = std::make_shared<const TIndiceCidades>(linhas);
    return [indice](const std::optional<std::string>& Codest, const std::string& Cidade) {
        return indice->Buscar(Codest, Cidade);
    };
}

}  // namespace

// The three bands are made first and then stacked, with the middle one taking the spare height.
// Enter navigation is installed on the top band only.
TFRMCONSSINt::TFRMCONSSINt(const TSessaoFiscal& Sessao, TConsultaCadastro Consulta, QWidget* Dono)
    : QWidget(Dono), sessao_(Sessao), consulta_(std::move(Consulta)) {
    setObjectName("TFRMCONSSINt");
    setWindowTitle("SINTEGRA");
    QWidget* topo = MontarTopo();
    QLayout* meio = MontarMeio();
    QWidget* base = MontarBase();

    // Never added to the layout and kept hidden: it is the buffer through which BitBtn2Click
    // passes the page's text.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setFixedWidth(993);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(topo);
    layout->addLayout(meio, 1);
    layout->addWidget(base);
    (new TNavegacaoEnter(this))->Instalar(topo);
    resize(1020, 651);
}

// The state box, the three lookups, the "?" button and the note on the states that work.
QWidget* TFRMCONSSINt::MontarTopo() {
    auto* topo = new QWidget(this);
    auto* linhaTopo = new QHBoxLayout(topo);
    auto* estado = new QVBoxLayout;
    estado->addWidget(controles::Rotulo("Label1", "Escolha o Estado", topo));
    ComboBox1 = new QComboBox(topo);
    ComboBox1->setObjectName("ComboBox1");
    // A state can be typed as well as picked, and NoInsert keeps typed text from joining the list.
    // Text that matches no entry opens no page.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (const TPaginaEstado& p : PaginasEstados) ComboBox1->addItem(p.UF);
    ComboBox1->setCurrentText("MG");
    QFont negrito = ComboBox1->font();
    negrito.setBold(true);
    ComboBox1->setFont(negrito);
    // Typing is raised to capitals because BitBtn1Click compares exactly: "sp" becomes "SP" and
    // finds its entry. textEdited fires for the user's edits but not for setText, so the handler
    // does not call itself.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, ComboBox1,
            [this](const QString& Texto) { ComboBox1->lineEdit()->setText(Texto.toUpper()); });
    estado->addWidget(ComboBox1);
    linhaTopo->addLayout(estado);

    const struct {
        const char* Nome;
        const char* Texto;
        void (TFRMCONSSINt::*Acao)();
    } botoes[] = {
        {"BitBtn1", "SINTEGRA POR UF", &TFRMCONSSINt::BitBtn1Click},
        {"BitBtn4", "Consultar pelo SEFAZ", &TFRMCONSSINt::BitBtn4Click},
        {"BitBtn3", "Consultar por UF e CNPJ", &TFRMCONSSINt::BitBtn3Click},
    };
    for (const auto& b : botoes) {
        QPushButton* botao = controles::Botao(b.Nome, b.Texto, topo);
        // The handler's pointer is copied into the lambda because the table is local to this
        // method.
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] { (this->*acao)(); });
        linhaTopo->addWidget(botao, 0, Qt::AlignBottom);
        sessao_.Executor.AdicionarBotao(botao);
    }
    QPushButton* ajuda = controles::Botao("BitBtn5", "?", topo);
    ajuda->setStyleSheet("color: red; font-weight: bold;");
    ajuda->setFixedWidth(32);
    linhaTopo->addWidget(ajuda, 0, Qt::AlignBottom);
    auto* funcionando = new QVBoxLayout;
    funcionando->addWidget(controles::Rotulo("Label2", "Estados funcionando AC, RN, PB, SC ", topo));
    funcionando->addWidget(controles::Rotulo("Label3", "RS,SP", topo));
    linhaTopo->addLayout(funcionando);
    linhaTopo->addStretch(1);
    return topo;
}

// The browser with the note list at its right edge.
QLayout* TFRMCONSSINt::MontarMeio() {
    auto* meio = new QHBoxLayout;
    WebBrowser1 = new TNavegadorEmbutido(this);
    WebBrowser1->setObjectName("WebBrowser1");
    // A function rather than a value, so the certificate authorities' setting is read when the
    // browser asks and a later change is seen. The component is captured by reference and must
    // outlive the browser's use of it.
    WebBrowser1->FonteAutoridades = [&cte = sessao_.CTe] { return cte.Configuracoes().WebServices().ArquivosCA(); };
    WebBrowser1->setMinimumSize(640, 400);
    meio->addWidget(WebBrowser1, 1);
    auto* notas = new QPlainTextEdit(this);
    notas->setObjectName("Memo2");
    notas->setReadOnly(true);
    notas->setFixedWidth(110);
    for (const char* linha : NotasEstados) notas->appendPlainText(linha);
    meio->addWidget(notas);
    return meio;
}

// The link to the centralized page and "INCLUIR NO CADASTRO".
QWidget* TFRMCONSSINt::MontarBase() {
    auto* base = new QWidget(this);
    base->setObjectName("Panel1");
    auto* linhaBase = new QHBoxLayout(base);
    // The "#" target leads nowhere by itself; activating it only raises linkActivated, and
    // Label4Click chooses the address.
    QLabel* link = controles::Rotulo(
        "Label4", "<a href=\"#\" style=\"color: blue;\">Clique neste Link para o Cadastro centralizado</a>", base);
    connect(link, &QLabel::linkActivated, this, [this] { Label4Click(); });
    linhaBase->addWidget(link);
    linhaBase->addStretch(1);
    QPushButton* incluir = controles::Botao("BitBtn2", "INCLUIR NO CADASTRO", base);
    connect(incluir, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    sessao_.Executor.AdicionarBotao(incluir);
    linhaBase->addWidget(incluir);
    return base;
}

void TFRMCONSSINt::showEvent(QShowEvent* Evento) {
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Skipping them keeps the window where the user moved it.
    if (!Evento->spontaneous()) {
        // Puts the window's centre on that of the usable screen. At 1020 by 651 on a free area of
        // 1920 by 1080 starting at 0,0, the corner goes to 959 - 509 = 450 and 539 - 325 = 214.
        if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
        ExecutarMostrandoErro([this] {
            // BuscaNaTabela reads this table without opening it, so it is opened here, once,
            // before a page can be saved.
            TDataSet& ibge = sessao_.Modulo.DataSet("tblibge");
            if (!ibge.Active()) ibge.Open();
        });
    }
    QWidget::showEvent(Evento);
}

// The service call works on the component and the save on the caller's row: the window stays until it ends.
void TFRMCONSSINt::closeEvent(QCloseEvent* Evento) {
    // Ignoring the event refuses the close. The close() at the end of Salvar passes through here
    // too.
    if (sessao_.Executor.Ocupado()) return Evento->ignore();
    QWidget::closeEvent(Evento);
}

// True means only that the address was built and handed to the browser without an exception, not
// that the page loaded.
bool TFRMCONSSINt::Abrir(const std::string& Chave, const char* Esquema, const char* Caminho) {
    try {
        WebBrowser1->Navegar(EnderecoBase(EnderecoConfigurado(Chave, sessao_.ArquivoConfiguracao), Esquema, Chave) +
                             Caminho);
        return true;
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
        return false;
    }
}

void TFRMCONSSINt::BitBtn1Click() {
    // Tells the reader of BitBtn2Click which kind of page it is about to parse.
    Origem = OrigemSintegra;
    const std::string uf = ComboBox1->currentText().toStdString();
    for (const TPaginaEstado& p : PaginasEstados) {
        if (uf != p.UF) continue;
        // For SP this asks for the host under "SINTEGRA_SP", with https and the entry's path. The
        // notice for Bahia follows only when Abrir succeeded.
        if (Abrir(std::string("SINTEGRA_") + p.UF, p.Tls ? "https" : "http", p.Caminho) && uf == "BA")
            Prompter().Mensagem(AvisoBahia);
    }
    // Kept apart from the state box, whose text may change before the page is saved; BitBtn2Click
    // gives the reader both.
    UFPagina = uf;
}

void TFRMCONSSINt::BitBtn4Click() {
    // UFPagina is left alone, since the centralized page belongs to no single state.
    Origem = OrigemCentralizado;
    Abrir(ChaveCentralizado, "https", PaginaCentralizado);
}

// Gives the address that BitBtn4Click opens, but leaves a failure to the caller as an exception.
std::string TFRMCONSSINt::EnderecoCentralizado() const {
    return EnderecoBase(EnderecoConfigurado(ChaveCentralizado, sessao_.ArquivoConfiguracao), "https",
                        ChaveCentralizado) +
           PaginaCentralizado;
}

void TFRMCONSSINt::Label4Click() {
    // The address does not go to WebBrowser1, so Origem stays as it was and still describes the
    // page BitBtn2Click would read.
    ExecutarMostrandoErro([this] { AbrirEndereco(EnderecoCentralizado()); });
}

// Takes the page's text through Memo1, parses it into Registro, refuses it if its documents are
// missing or fail their check, and only then saves.
void TFRMCONSSINt::BitBtn2Click() {
    QStringList texto;
    for (const std::string& linha : WebBrowser1->TextoPagina()) texto << Q(linha);
    Memo1->setPlainText(texto.join('\n'));
    ExecutarMostrandoErro([this] {
        // The working record is replaced before the checks, so a refused page overwrites the
        // previous one as well.
        Registro =
            LerPaginaCadastro(LinhasDaPagina(Memo1->toPlainText().toStdString()), Origem, UFPagina,
                              ComboBox1->currentText().toStdString(), BuscaNaTabela(sessao_.Modulo.DataSet("tblibge")));
        // Both refusals return before Salvar, so Modo survives and the user can open another page
        // and try again.
        if (Registro.CNPJLido.empty()) return Prompter().Mensagem(TextoSemDocumento);
        if (const std::string falha = FalhaDosDocumentosLidos(Registro); !falha.empty())
            return Prompter().Mensagem(falha);
        Salvar(TVarianteCadastro::Pagina);
    });
}

// The service call works on the session's fiscal component: not while one of its tasks runs.
void TFRMCONSSINt::BitBtn3Click() {
    // A dismissed question gives no value and ends the query quietly, whereas an empty answer is
    // still a value and goes on.
    const std::optional<std::string> uf =
        Prompter().PerguntarTexto(TituloConsulta, "UF do Documento a ser Consultado:", "");
    if (!uf) return;
    const std::optional<std::string> documento = Prompter().PerguntarTexto(TituloConsulta, "Documento(CPF/CNPJ)", "");
    // The runner is tested after both questions, just before the component is needed, and not at
    // all when the second was dismissed.
    if (!documento || !ExecutorLivre(&sessao_.Executor)) return;
    try {
        TRespostaCadastro resposta;
        const std::string doc = CNPJCPFLimpo(*documento);
        // consulta_ runs here on the GUI thread and only prepares the query; the service itself is
        // called when chamada runs inside ConsultarCancelavel.
        const TChamadaCadastro chamada = consulta_(*uf, doc);
        // The reply is used only when this returns true, so a cancelled query changes neither the
        // page shown nor Registro.
        if (ConsultarCancelavel(this, "Consultando o cadastro de " + doc + " na UF " + UpperCase(*uf) + "...",
                                [&] { resposta = chamada(); }))
            ConcluirConsulta(resposta);
    } catch (const EAbort&) {
        // The silent abort ends the query without a message.
    } catch (const std::exception& e) {
        Prompter().Erro(std::string("Consultar por UF e CNPJ: ") + e.what());
    }
}

// Shows the reply and its reason in every case, so the user also sees why no taxpayer came back;
// only a found one goes on to be saved.
void TFRMCONSSINt::ConcluirConsulta(const TRespostaCadastro& Resposta) {
    WebBrowser1->Navegar(QUrl::fromLocalFile(Q(GravarRespostaXml(Resposta.RetornoWS))).toString().toStdString());
    Prompter().Mensagem(Resposta.xMotivo);
    if (!Resposta.Encontrado) return;
    Registro = ContribuinteDaResposta(Resposta.Registro);
    // This record came from the service and not from a page, so no page origin is kept.
    Origem.clear();
    Salvar(TVarianteCadastro::Consulta);
}

void TFRMCONSSINt::Salvar(TVarianteCadastro Variante) {
    // Modo is taken and emptied before the write, so it is empty afterwards even if the write
    // raises or stores nothing. The local copy serves the tests below.
    const std::string modo = std::exchange(Modo, std::string());
    const TResultadoGravacao resultado = GravarContribuinte(sessao_.Modulo, modo, Variante, Registro);
    // Nothing was stored, so the window stays open and no message is given here.
    if (resultado == TResultadoGravacao::NadaGravado) return;
    const bool pagina = Variante == TVarianteCadastro::Pagina;
    // The carrier and company follow-ups belong to page saves; a save from the service goes
    // straight to closing.
    if (pagina && modo == ModoTransportadoras)
        Prompter().Mensagem(resultado == TResultadoGravacao::Novo ? "Novo transporte cadastrado"
                                                                  : "transporte ja existe no cadastro");
    if (pagina && modo == ModoMatriz) {
        // The companies window is told only of a new row, while the library lists are set for an
        // existing one too.
        if (resultado == TResultadoGravacao::Novo) MarcarEmpresaNova();
        MostrarBibliotecas();
    }
    close();
}

// Only when the companies window is open: it is the one that shows the new company.
void TFRMCONSSINt::MarcarEmpresaNova() {
    // The lookup function may be unset and the window may not have been made. A dynamic_cast of
    // null gives null, so the one test below covers both cases and a window of another type.
    QWidget* janela = sessao_.JanelaIniciada ? sessao_.JanelaIniciada("TFRMEMPRESAS") : nullptr;
    if (auto* empresas = dynamic_cast<TJanelaEmpresas*>(janela)) empresas->DefinirTipoCadastro("Nova");
}

void TFRMCONSSINt::MostrarBibliotecas() {
    // Each entry pairs a list's object name with the index to select; a list not found in the
    // session's window is skipped.
    for (const TBibliotecaEmpresa& b : BibliotecasEmpresa)
        if (auto* lista = sessao_.Janela.findChild<QComboBox*>(b.Lista)) lista->setCurrentIndex(b.Indice);
}
