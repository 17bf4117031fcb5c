/*
 * Cuts an access key into its parts by character position and carries it into the portal's form in
 * the embedded browser. The table PartesChave drives the key panel: CriarPainelChave makes one
 * edit per entry, and decoding and clearing find those edits again by the same names. Showing the
 * window loads the portal page, which has to be there before Button_PesquisarClick can find the
 * key field. Memo_Dados receives first the page's address and then the list of its form elements.
 */
#include "app/registries/lercodigobarra.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/PortaisConsulta.h"
#include "app/base/Prompter.h"
#include "app/registries/NavegadorEmbutido.h"
#include "platform/ini/IniFiles.h"

namespace {

// Compared whole with each element's name, so the key is typed only into an element named exactly
// like this.
constexpr const char* CampoChavePortal = "ctl00$ContentPlaceHolder1$txtChaveAcessoResumo";

// The parts of an access key, by position (the first character is 1).
struct TParteChave {
    const char* Nome;
    const char* Rotulo;
    int Inicio;
    int Tamanho;
};
// The parts follow one another without gaps: each Inicio is the previous Inicio plus its Tamanho,
// as in 7 + 14 = 21 for Modelo, and the last one ends at character 44. Changing one length means
// moving every later start.
constexpr TParteChave PartesChave[] = {
    {"Edit_CodEstado", "Cod Estado", 1, 2},
    {"Edit_AnoMes", "Ano e Mes", 3, 4},
    {"Edit_Cnpj", "Cnpj", 7, 14},
    {"Edit_Modelo", "Modelo", 21, 2},
    {"Edit_Serie", "Serie", 23, 3},
    {"Edit_NumFiscal", "Num Fiscal", 26, 9},
    {"Edit_FormaEmissao", "Forma Emissao", 35, 1},
    {"Edit_CodChave", "Cod da Chave", 36, 8},
    {"Edit_Digito", "Digito", 44, 1},
};

// One row of a button table: object name, caption and the member function its click calls.
template <typename Janela>
struct TBotaoJanela {
    const char* Nome;
    const char* Texto;
    void (Janela::*Acao)();
};

}  // namespace

Tfrmlercodigobarra::Tfrmlercodigobarra(std::string ArquivoConfiguracao,
                                       std::function<std::vector<std::string>()> FonteAutoridades, QWidget* Dono)
    : QWidget(Dono), arquivoConfiguracao_(std::move(ArquivoConfiguracao)) {
    setObjectName("Tfrmlercodigobarra");
    setWindowTitle(QString::fromUtf8("Leitura de Código de Barras"));

    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->addWidget(controles::Rotulo("Label1", "Codigo de Barras", painel));
    Edit_CodigoBarras = controles::Edit("Edit_CodigoBarras", "", painel);
    Edit_CodigoBarras->setMinimumWidth(360);
    linha->addWidget(Edit_CodigoBarras);
    const TBotaoJanela<Tfrmlercodigobarra> botoes[] = {
        {"Button_AbrirSite", "Abrir Site Sefaz", &Tfrmlercodigobarra::Button_AbrirSiteClick},
        {"Button_Pesquisar", "Pesquisar Chave", &Tfrmlercodigobarra::Button_PesquisarClick},
        {"Button_Decodificar", "Decodificar Chave", &Tfrmlercodigobarra::Button_DecodificarClick},
    };
    for (const auto& b : botoes) {
        auto* botao = controles::Botao(b.Nome, b.Texto, painel);
        // The member pointer is copied into the lambda because b refers to a local array that is
        // gone when the click comes.
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] { (this->*acao)(); });
        linha->addWidget(botao);
    }
    linha->addStretch(1);

    Memo_Dados = new QPlainTextEdit(this);
    Memo_Dados->setObjectName("Memo_Dados");
    Memo_Dados->setMaximumHeight(90);
    WebBrowser1 = new TNavegadorEmbutido(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->FonteAutoridades = std::move(FonteAutoridades);
    // setPlainText replaces the whole memo, so a list left there by an earlier search disappears
    // when this runs for another page.
    WebBrowser1->AntesDosScripts = [this](const std::string& Endereco) {
        Memo_Dados->setPlainText(QString::fromStdString(Endereco));
    };
    Panel_Chave = CriarPainelChave();
    Panel_Chave->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(Panel_Chave);
    layout->addWidget(Memo_Dados);
    layout->addWidget(WebBrowser1, 1);
    (new TNavegacaoEnter(this))->Instalar(painel);
    resize(1000, 700);
}

QWidget* Tfrmlercodigobarra::CriarPainelChave() {
    auto* painel = new QWidget(this);
    painel->setObjectName("Panel_Chave");
    auto* grade = new QGridLayout(painel);
    int coluna = 0;
    for (const TParteChave& p : PartesChave) {
        grade->addWidget(controles::Rotulo("", p.Rotulo, painel), 0, coluna);
        QLineEdit* edit = controles::Edit(p.Nome, "", painel);
        edit->setReadOnly(true);
        // The width grows with the part's length: 14 characters give 14 * 11 + 16 = 170 pixels, a
        // single one gives 27.
        edit->setMinimumWidth(p.Tamanho * 11 + 16);
        grade->addWidget(edit, 1, coluna++);
    }
    const TBotaoJanela<Tfrmlercodigobarra> botoes[] = {
        {"Button_FecharPainel", "Fechar Painel", &Tfrmlercodigobarra::Button_FecharPainelClick},
        {"Button_Limpar", "Limpar campos", &Tfrmlercodigobarra::Button_LimparClick},
    };
    for (const auto& b : botoes) {
        auto* botao = controles::Botao(b.Nome, b.Texto, painel);
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] { (this->*acao)(); });
        grade->addWidget(botao, 1, coluna++);
    }
    grade->setColumnStretch(coluna, 1);
    return painel;
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. They neither maximize the window again nor reload the page, so a form being filled in
// is kept.
void Tfrmlercodigobarra::showEvent(QShowEvent* Evento) {
    // Its callers show it maximized, however it was made a window of its own.
    if (!Evento->spontaneous()) setWindowState(windowState() | Qt::WindowMaximized);
    QWidget::showEvent(Evento);
    if (!Evento->spontaneous()) Button_AbrirSiteClick();
}

void Tfrmlercodigobarra::Button_AbrirSiteClick() {
    try {
        // The settings file is read anew on each call, so a changed address takes effect the next
        // time the site is opened.
        WebBrowser1->Navegar(EnderecoPortal(TPortalConsulta::NFe, TMemIniFile(arquivoConfiguracao_)));
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

void Tfrmlercodigobarra::Button_PesquisarClick() {
    for (const TNavegadorEmbutido::TElemento& e : WebBrowser1->ElementosFormularios()) {
        Memo_Dados->appendPlainText(QString::fromStdString(e.Nome + " >> " + e.Valor));
        // The element was listed just before, so the memo shows the value the field had before the
        // key was typed.
        if (e.Nome == CampoChavePortal) WebBrowser1->DefinirValor(e.Nome, Edit_CodigoBarras->text().toStdString());
    }
}

void Tfrmlercodigobarra::Button_DecodificarClick() {
    const QString chave = Edit_CodigoBarras->text();
    // Positions count from 1 and mid() from 0, hence the - 1: Cnpj, at 7, takes 14 characters from
    // index 6. With a key of 10 characters it gets the last 4, and the parts after it come out
    // empty. The key is not checked for length or digits.
    for (const TParteChave& p : PartesChave) findChild<QLineEdit*>(p.Nome)->setText(chave.mid(p.Inicio - 1, p.Tamanho));
    Panel_Chave->show();
}

void Tfrmlercodigobarra::Button_FecharPainelClick() { Panel_Chave->hide(); }

void Tfrmlercodigobarra::Button_LimparClick() {
    // Empties the decoded parts only; the typed key stays and the panel remains open, so decoding
    // again fills them back.
    for (const TParteChave& p : PartesChave) findChild<QLineEdit*>(p.Nome)->clear();
}
