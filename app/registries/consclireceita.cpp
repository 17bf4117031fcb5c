/*
 * Shows registry pages in an embedded browser and copies a company's data from them into a client
 * or carrier row. The typed number is put into the page's form; LerPagina then pairs each known
 * label with the line below it and keeps the values in hidden edits. Gravar writes those edits to
 * the dataset Modo stands for, so Modo has to be set before saving, and a save uses it up. The row
 * is left in editing and is not posted here.
 */
#include "app/registries/consclireceita.h"

#include <optional>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/NumerosCadastro.h"
#include "app/base/PortaisConsulta.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "app/registries/LinhaCadastro.h"
#include "app/registries/NavegadorEmbutido.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/http/EnderecoServico.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Both keys name hosts that Abrir looks up in the settings file, so a host can change without
// touching the paths below.
constexpr const char* ChaveReceita = "ReceitaCNPJ";
constexpr const char* ChaveRJ = "RJ";
// The paths begin with a slash because Abrir appends them directly to the host's address.
constexpr const char* PaginaSolicitacao = "/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp";
constexpr const char* PaginaSintegraRJ = "/projetoCPS";
constexpr const char* PaginaComprovanteRJ = "/projetoCISC/comprovante_insc.jsp?pagina=0";

// The hidden edits that take the page's data, each with its label on the result page as hint.
struct TEditPagina {
    const char* Nome;
    // Compared with whole lines of the page, accents included: "NÚMERO" does not match "NÚMERO DE
    // INSCRIÇÃO". A label worded differently on the page leaves its edit as it was.
    const char* Dica;
};
constexpr TEditPagina EditsPagina[] = {
    {"Edit_Inscricao", "NÚMERO DE INSCRIÇÃO"},
    {"Edit_Nome", "NOME EMPRESARIAL"},
    {"Edit_Endereco", "LOGRADOURO"},
    {"Edit_Numero", "NÚMERO"},
    {"Edit_Complemento", "COMPLEMENTO"},
    {"Edit_Cep", "CEP"},
    {"Edit_Bairro", "BAIRRO/DISTRITO"},
    {"Edit_Minicipio", "MUNICÍPIO"},
    {"Edit_UF", "UF"},
};

// What the page fill empties first (the complement stays).
constexpr const char* EditsEsvaziados[] = {"Edit_Inscricao", "Edit_Nome",      "Edit_Endereco", "Edit_Numero",
                                           "Edit_Bairro",    "Edit_Minicipio", "Edit_Cep",      "Edit_UF"};

// The row's text fields and the edit each comes from, the same for a client and a carrier but for the number's
// column name; the registry numbers are stored as their digits.
struct TCampoPagina {
    const char* Cliente;
    const char* Transportadora;
    const char* Edit;
    std::optional<TNumeroCadastro> Numero = std::nullopt;
};
constexpr TCampoPagina CamposPagina[] = {
    {"CNPJ", "CNPJ", "Edit_Inscricao", TNumeroCadastro::CnpjCpf},
    {"Nome", "Nome", "Edit_Nome"},
    {"Endereco", "Endereco", "Edit_Endereco"},
    {"NUM", "Num", "Edit_Numero"},
    {"Bairro", "Bairro", "Edit_Bairro"},
    {"Cidade", "Cidade", "Edit_Minicipio"},
    {"Estado", "Estado", "Edit_UF"},
    {"Cep", "Cep", "Edit_Cep", TNumeroCadastro::Cep},
};

// Gives the text as the column stores it: a Cep of 12.345-678 becomes 12345678, while a field
// without Numero passes unchanged.
std::string Guardado(const TCampoPagina& Campo, const std::string& Texto) {
    return Campo.Numero ? NumeroGuardado(*Campo.Numero, Texto) : Texto;
}

}  // namespace

Tfrmconsclireceita::Tfrmconsclireceita(Tfrmmodule& Modulo, std::string ArquivoConfiguracao,
                                       std::function<std::vector<std::string>()> FonteAutoridades, QWidget* Dono)
    : QWidget(Dono), modulo_(Modulo), arquivoConfiguracao_(std::move(ArquivoConfiguracao)) {
    setObjectName("Tfrmconsclireceita");
    setWindowTitle("Consulta de CNPJ na Receita");

    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->addWidget(controles::Rotulo("Label2", "CNPJ:", painel));
    Edit_CNPJ = controles::Edit("Edit_CNPJ", "", painel);
    Edit_CNPJ->setMaximumWidth(180);
    linha->addWidget(Edit_CNPJ);
    const struct {
        const char* Nome;
        const char* Texto;
        void (Tfrmconsclireceita::*Acao)();
    } botoes[] = {
        {"Button_IncluirCNPJ", "Incluir CNPJ na Pesquisa", &Tfrmconsclireceita::Button_IncluirCNPJClick},
        {"Button_Dados", "Dados", &Tfrmconsclireceita::Button_DadosClick},
        {"Button_IncluirCadastro", "Incluir no Cadastro", &Tfrmconsclireceita::Button_IncluirCadastroClick},
        {"BtnSintegra", "sintegra", &Tfrmconsclireceita::BtnSintegraClick},
    };
    for (const auto& b : botoes) {
        auto* botao = controles::Botao(b.Nome, b.Texto, painel);
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] { (this->*acao)(); });
        linha->addWidget(botao);
    }
    linha->addStretch(1);
    auto* recarregar = controles::Rotulo("Label1", "<a href=\"#\">Recarregar Pagina</a>", painel);
    connect(recarregar, &QLabel::linkActivated, this, [this] { Label1Click(); });
    linha->addWidget(recarregar);
    for (const TEditPagina& e : EditsPagina) {
        QLineEdit* edit = controles::Edit(e.Nome, "", painel);
        // The hint is more than help for the clerk: LerPagina finds the edit for a label by it.
        edit->setToolTip(QString::fromUtf8(e.Dica));
        edit->setReadOnly(true);
        edit->hide();
    }

    WebBrowser1 = new TNavegadorEmbutido(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->FonteAutoridades = std::move(FonteAutoridades);
    // The handler uses Memo_Dados, which is made just below, so no page may be opened before that.
    WebBrowser1->AntesDosScripts = [this](const std::string& Endereco) {
        Memo_Dados->setPlainText(QString::fromStdString(Endereco));
    };
    Memo_Dados = new QPlainTextEdit(this);
    Memo_Dados->setObjectName("Memo_Dados");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(WebBrowser1, QString::fromUtf8("Página"));
    PageControl1->addTab(Memo_Dados, "Dados");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(PageControl1, 1);
    (new TNavegacaoEnter(this))->Instalar(painel);
    resize(1000, 700);
}

void Tfrmconsclireceita::showEvent(QShowEvent* Evento) {
    // Its callers show it maximized, however it was made a window of its own.
    if (!Evento->spontaneous()) setWindowState(windowState() | Qt::WindowMaximized);
    QWidget::showEvent(Evento);
    // A spontaneous event comes from the window system, as when a minimized window is restored.
    // The page is not reloaded then, so a query under way is kept.
    if (!Evento->spontaneous()) Label1Click();
}

// A page of one of the configured hosts; a missing or malformed host is said in the error box.
void Tfrmconsclireceita::Abrir(const char* Chave, const char* Caminho) {
    try {
        WebBrowser1->Navegar(EnderecoBase(EnderecoConfigurado(Chave, arquivoConfiguracao_), "http", Chave) + Caminho);
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

void Tfrmconsclireceita::Label1Click() { Abrir(ChaveReceita, PaginaSolicitacao); }

void Tfrmconsclireceita::BtnSintegraClick() { Abrir(ChaveRJ, PaginaSintegraRJ); }

std::string Tfrmconsclireceita::Texto(const char* Edit) const {
    // The result of the search is used untested, so Edit has to be the name of an existing edit,
    // as those in EditsPagina are.
    return findChild<QLineEdit*>(Edit)->text().toStdString();
}

// The whole client table, whatever statement a search left in query1.
bool Tfrmconsclireceita::ClienteCadastrado(const std::string& Documento) {
    // Without this test an empty number would match the first client whose CNPJ or CPF is empty.
    if (Documento.empty()) return false;
    // Stored values are cleaned the same way as the typed number, so the mask makes no difference:
    // 11.222.333/0001-81 and 11222333000181 are the same client.
    for (const auto& linha : modulo_.DataSet("query1").Conexao().Consultar("SELECT CNPJ, CPF FROM clientes"))
        for (const QVariant& valor : linha)
            if (CNPJCPFLimpo(valor.toString().toStdString()) == Documento) return true;
    return false;
}

void Tfrmconsclireceita::Button_IncluirCNPJClick() {
    // Emptied before the checks, so that a refused or failed query does not leave the previous
    // company's data ready to be saved.
    for (const char* nome : EditsEsvaziados) findChild<QLineEdit*>(nome)->clear();
    const std::string documento = CNPJCPFLimpo(Edit_CNPJ->text().toStdString());
    try {
        if (ClienteCadastrado(documento)) return Prompter().Mensagem("cliente ja cadastrado");
    } catch (const std::exception& e) {
        return Prompter().Erro(e.what());
    }
    // One walk both fills and sends the form, so the cnpj element has to come before submit1 in
    // the list for the number to go with the click.
    for (const TNavegadorEmbutido::TElemento& e : WebBrowser1->ElementosFormularios()) {
        Memo_Dados->appendPlainText(QString::fromStdString(e.Nome + " >> " + e.Valor));
        if (e.Nome == "cnpj") WebBrowser1->DefinirValor(e.Nome, documento);
        if (e.Nome == "submit1") WebBrowser1->Clicar(e.Nome);
    }
}

// Takes the page as lines of text and treats the line after a known label as its value: "UF"
// followed by "RJ" puts RJ in Edit_UF. If a label occurs twice, the later value stays. Edits whose
// label is not on the page keep what an earlier reading gave them.
void Tfrmconsclireceita::LerPagina() {
    const std::vector<std::string> linhas = WebBrowser1->TextoPagina();
    QStringList texto;
    for (const std::string& l : linhas) texto << QString::fromStdString(l);
    Memo_Dados->setPlainText(texto.join('\n'));
    const QList<QLineEdit*> edits = findChildren<QLineEdit*>();
    // The last line has nothing below it to read. Writing the test as i + 1 also holds for an
    // empty page, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < linhas.size(); ++i) {
        const QString rotulo = QString::fromStdString(linhas[i]).trimmed();
        // Edit_CNPJ has no hint, so the test for an empty one keeps the clerk's own edit out of
        // the fill.
        for (QLineEdit* edit : edits)
            if (!edit->toolTip().isEmpty() && edit->toolTip() == rotulo)
                edit->setText(QString::fromStdString(linhas[i + 1]).trimmed());
    }
}

void Tfrmconsclireceita::Button_DadosClick() {
    // Read before the next page is opened, since that replaces the text being read.
    LerPagina();
    Abrir(ChaveRJ, PaginaComprovanteRJ);
}

void Tfrmconsclireceita::Button_IncluirCadastroClick() {
    // Reads the page now shown, so saving also works when "Dados" was not pressed first.
    LerPagina();
    try {
        Gravar();
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

std::string Tfrmconsclireceita::CodigoMunicipio() {
    TDataSet& ibge = modulo_.DataSet("tblibge");
    if (!ibge.Active()) ibge.Open();
    const QVariant cidade = QString::fromStdString(Texto("Edit_Minicipio"));
    const QVariant uf = QString::fromStdString(Texto("Edit_UF"));
    // City and state are searched together because towns in different states share names. No match
    // gives an empty code, which both registries accept below; a match moves the current row of
    // tblibge.
    return ibge.Locate("DESCCIDADE;ESTADO", {cidade, uf}) ? ibge.FieldByName("CODCIDADE").AsString() : "";
}

void Tfrmconsclireceita::Gravar() {
    // Without one of these two modes nothing is written and the window stays open.
    if (Modo != "CLIENTES" && Modo != "TRANSPORTADORAS") return Modo.clear();
    // Looked up before a registry row is touched, so a failure here leaves that row as it was.
    const std::string codigo = CodigoMunicipio();
    Modo == "CLIENTES" ? GravarCliente(codigo) : GravarTransportadora(codigo);
    // Not reached when the writing throws: Modo is then kept, the window stays open and the clerk
    // can press the button again.
    Modo.clear();
    close();
}

void Tfrmconsclireceita::GravarCliente(const std::string& Codigo) {
    TDataSet& c = modulo_.DataSet("tblclientes");
    EditarOuIniciar(c);
    // Marks the row as a client and leaves Fornecedor as it is, so a supplier being edited becomes
    // both.
    c.FieldByName("Cliente").SetAsInteger(1);
    for (const TCampoPagina& campo : CamposPagina)
        c.FieldByName(campo.Cliente).SetAsString(Guardado(campo, Texto(campo.Edit)));
    // The first two digits of a city code are its state: 3304557 gives 33. An empty code gives an
    // empty state without an error; Area is then empty too, and the registry's "&Gravar" refuses
    // the client until it is filled.
    const std::string estado = Codigo.substr(0, 2);
    for (const char* nome : {"UF_IBGE", "CDFISCAL"}) c.FieldByName(nome).SetAsString(estado);
    for (const char* nome : {"Area", "COD_CIDADE_IBGE"}) c.FieldByName(nome).SetAsString(Codigo);
}

// A city missing from the IBGE table leaves the carrier's city code empty, as the zip-code fill does.
void Tfrmconsclireceita::GravarTransportadora(const std::string& Codigo) {
    TDataSet& t = modulo_.DataSet("qtransp");
    // A carrier found by its CNPJ becomes the current row and keeps its stored data; Gravar still
    // closes the window.
    if (IrParaLinhaCadastrada(t, "CNPJ", Texto("Edit_Inscricao"))) return;
    EditarOuIniciar(t);
    for (const TCampoPagina& campo : CamposPagina)
        t.FieldByName(campo.Transportadora).SetAsString(Guardado(campo, Texto(campo.Edit)));
    bool numero = false;
    // An empty text converts to 0 with numero false, and the flag keeps that 0 out of CodEmp.
    const double codigo = QString::fromStdString(Codigo).toDouble(&numero);
    numero ? t.FieldByName("CodEmp").SetAsFloat(codigo) : t.FieldByName("CodEmp").Clear();
}
