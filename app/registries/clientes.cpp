/*
 * Edits the rows of tblclientes in a tabbed dialog whose controls are built from tables and bound
 * to the data module's sources. The constructor builds the pages, opens the datasets and registers
 * what can be left unsaved; each showing reads the data again through AbrirDataSets. The buttons,
 * the zip-code fill and the foreign-client box share the current row given by Clientes(). The
 * fills leave that row in editing, and btnGravarClick completes its codes and stores it.
 * Neighbouring windows get a mode that says which registry they work for.
 */
#include "app/registries/clientes.h"

#include <optional>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/CodigoSequencial.h"
#include "app/base/ControlesDados.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/JanelaComModo.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "app/registries/VizinhasCadastro.h"
#include "app/registries/ibge.h"
#include "app/registries/registro.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"

namespace {

// The client's edits on the page "&Principal", in the order Enter and Tab go through them.
struct TEditCliente {
    const char* Nome;
    const char* Rotulo;
    const char* Campo;
    // Tested before Numero when the edit is bound, so a read-only field gets no mask.
    bool SomenteLeitura = false;
    std::optional<TNumeroCadastro> Numero = std::nullopt;  // stored as digits, shown with its mask
};
// The order also fixes each edit's place on the page. CriarPrincipal looks up edtCnpj,
// edtRepresentante and edtEspaco by name and uses the result untested, so these three names have
// to stay.
const TEditCliente EditsCliente[] = {
    {"edtCodigo", "Código", "Codigo1", true},
    {"edtCnpj", "CNPJ/CPF", "CNPJ", false, TNumeroCadastro::CnpjCpf},
    {"edtInscEstadual", "Inscrição Estadual", "InscEstadual", false, TNumeroCadastro::InscricaoEstadual},
    {"edtNome", "Razão Social", "Nome", false},
    {"edtFantasia", "Fantasia", "FANTASIA", false},
    {"edtEndereco", "Endereço", "Endereco", false},
    {"edtNum", "Número", "NUM", false},
    {"edtBairro", "Bairro", "Bairro", false},
    {"edtCidade", "Cidade", "Cidade", false},
    {"edtEstado", "UF", "Estado", false},
    {"edtCep", "Cep", "Cep", false, TNumeroCadastro::Cep},
    {"edtTelefone", "Telefone", "Telefone", false, TNumeroCadastro::Telefone},
    {"edtFax", "Fax", "FAX", false, TNumeroCadastro::Telefone},
    {"edtDataCadastro", "Data de Cadastro", "Data de Cadastro", false},
    {"edtEmail", "E-mail", "@mail", false},
    {"edtRepresentante", "Representante", "REPRESENTANTE", false},
    {"edtArea", "COD CIDADE", "Area", false},
    {"edtUfIbge", "COD ESTADO", "UF_IBGE", false},
    {"edtCdFiscal", "COD ESTADO (FISCAL)", "CDFISCAL", false},
    {"edtEspaco", "REGIME", "ESPACO", false},
};

// The foreign client's defaults.
constexpr std::pair<const char*, const char*> Estrangeiro[] = {
    {"Cidade", "EXTERIOR"},
    {"Cep", "0"},
    {"Estado", "EX"},
    {"UF_IBGE", "99"},
    {"CDFISCAL", "99"},
    {"Area", "9999999"},
    {"COD_CIDADE_IBGE", "9999999"},
    {"Telefone", "0000000000"},
};

struct TBotaoCliente {
    const char* Nome;
    const char* Texto;
    // Null for the two buttons that move through the rows; CriarPrincipal tells them apart by
    // Nome.
    void (TFRMclientes::*Acao)();
};
// The first nine go on the line of the record's buttons and the other four on the lookup line. A
// button added among the first nine needs the split in CriarPrincipal changed too.
const TBotaoCliente BotoesCliente[] = {
    {"btnIncluir", "&Incluir", &TFRMclientes::btnIncluirClick},
    {"btnAlterar", "&Alterar", &TFRMclientes::btnAlterarClick},
    {"btnAtualizar", "A&tualizar", &TFRMclientes::btnAtualizarClick},
    {"btnAnterior", "&Anterior", nullptr},
    {"btnProximo", "&Proximo", nullptr},
    {"btnGravar", "&Gravar", &TFRMclientes::btnGravarClick},
    {"btnExcluir", "&Excluir", &TFRMclientes::btnExcluirClick},
    {"btnLocalizar", "&Localizar ", &TFRMclientes::btnLocalizarClick},
    {"btnSair", "&Sair", &TFRMclientes::btnSairClick},
    {"btnCep", "Endereço por Cep", &TFRMclientes::btnCepClick},
    {"btnIbge", "BUSCAR CIDADE  IBGE", &TFRMclientes::btnIbgeClick},
    {"btnSintegra", "BUSCAR CLIENTE NO SINTEGRA", &TFRMclientes::btnSintegraClick},
    {"btnReceita", "BUSCAR CLIENTE RECEITA FEDERAL", &TFRMclientes::btnReceitaClick},
};

}  // namespace

bool CpfCnpjValido(const std::string& Numero) { return ValidaCPF(Numero) || ValidaCNPJ(Numero); }

// The module and the CT-e component are kept as references, so both have to outlive the window.
TFRMclientes::TFRMclientes(Tfrmmodule& Modulo, cte::TROZuCTe& CTe, std::string ArquivoConfiguracao, QWidget* Dono)
    : QDialog(Dono), modulo_(Modulo), cte_(CTe) {
    setObjectName("TFRMclientes");
    setWindowTitle("Clientes e Fornecedores");
    ConfigurarCepCadastro(ROZuCEP1, std::move(ArquivoConfiguracao));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(CriarPrincipal(), "&Principal");
    PageControl1->addTab(CriarControle(), "Controle");
    auto* relatorio = new QWidget(this);
    auto* lista = controles::Botao("btnLista", "Lista Clientes", relatorio);
    connect(lista, &QPushButton::clicked, this, [this] { btnListaClick(); });
    (new QVBoxLayout(relatorio))->addWidget(lista, 0, Qt::AlignLeft | Qt::AlignTop);
    PageControl1->addTab(relatorio, "Relatorio");
    (new QVBoxLayout(this))->addWidget(PageControl1);
    // A failed opening does not stop the window from being made; showEvent calls AbrirDataSets
    // again, there outside Tentar.
    Tentar([this] { AbrirDataSets(); });
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(900, 560);
    // The products grid of the page "Controle" types into the client's product list.
    RegistrarEdicoes(*this, windowTitle().toStdString(), {&Clientes(), &modulo_.DataSet("tblitensprod")}, [this] {
        // The client goes through the same checks and fills as with the button, then
        // CheckBrowseMode settles a product row still being typed.
        btnGravarClick();
        modulo_.DataSet("tblitensprod").CheckBrowseMode();
    });
}

// Lays the page out in four grid columns, two pairs of label and edit to a row, with the check
// boxes and the two button lines below. The row numbers of the lower parts come from the count of
// edits, so a new entry in EditsCliente moves them down by itself.
QWidget* TFRMclientes::CriarPrincipal() {
    auto* pagina = new QWidget(this);
    auto* grade = new QGridLayout(pagina);
    TDataSource& fonte = modulo_.DataSource("dtsclientes");
    int i = 0;
    for (const TEditCliente& e : EditsCliente) {
        auto* edit = controles::Edit(e.Nome, "", pagina);
        if (e.SomenteLeitura)
            LigarSomenteLeitura(edit, fonte, e.Campo);
        else if (e.Numero)
            LigarNumeroCadastro(edit, fonte, e.Campo, *e.Numero);
        else
            LigarEdit(edit, fonte, e.Campo);
        // Even entries go to the left pair and odd ones to the right: entry 5, edtEndereco, gets
        // row 2, label in column 2 and edit in column 3.
        grade->addWidget(controles::Rotulo("", e.Rotulo, pagina), i / 2, (i % 2) * 2);
        grade->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    pagina->findChild<QLineEdit*>("edtEspaco")->setToolTip("Utilize SN = Simples  DC = Debito  LP = Lucro Presumido");
    edtCnpj_ = pagina->findChild<QLineEdit*>("edtCnpj");
    controles::AoSair(edtCnpj_, [this] { edtCnpjExit(); });
    controles::AoSair(pagina->findChild<QLineEdit*>("edtRepresentante"), [this] {
        // Enter or Tab goes from here to "&Incluir", past the code edits that follow in the table.
        // btnIncluir_ is still null until the buttons below are made, hence the test.
        if (btnIncluir_) btnIncluir_->setFocus();
    });
    // The first free row, rounded up for an odd count: 20 edits fill rows 0 to 9 and give 10,
    // while 21 would give 11.
    const int linha = (i + 1) / 2;
    const std::pair<const char*, const char*> caixas[] = {{"chkCliente", "Cliente"}, {"chkFornecedor", "Fornecedor"}};
    int coluna = 0;
    for (const auto& [nome, campo] : caixas) {
        // The second name serves both as the caption and as the column the box is bound to, so
        // rewording the caption here would break the binding.
        auto* caixa = controles::Caixa(nome, campo, pagina);
        LigarCaixa(caixa, fonte, campo);
        grade->addWidget(caixa, linha, coluna++);
    }
    auto* estrangeiro = controles::Caixa("CheckBox1", "Cliente Estrangeiro", pagina);
    LigarCaixa(estrangeiro, fonte, "GCF2");
    // clicked comes from the clerk's click and not from a change of the box made in code. Moving
    // to a foreign client therefore does not write the defaults over its row.
    connect(estrangeiro, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    grade->addWidget(estrangeiro, linha, coluna);

    // The record's buttons on one line, the lookups on the next.
    QHBoxLayout* linhas[] = {new QHBoxLayout, new QHBoxLayout};
    int b = 0;
    for (const TBotaoCliente& d : BotoesCliente) {
        auto* botao = controles::Botao(d.Nome, d.Texto, pagina);
        connect(botao, &QPushButton::clicked, this, [this, d] {
            // An entry without a handler is a move: btnAnterior goes back one row, the other one
            // forward.
            if (d.Acao) return (this->*d.Acao)();
            std::string(d.Nome) == "btnAnterior" ? Clientes().Prior() : Clientes().Next();
        });
        // btnSair is counted as 8 and still goes on the first line; btnCep is counted as 9 and
        // starts the second.
        linhas[b++ < 9 ? 0 : 1]->addWidget(botao);
    }
    linhas[1]->addStretch(1);
    auto* botoes = new QVBoxLayout;
    for (QHBoxLayout* l : linhas) botoes->addLayout(l);
    // Found by name once the loop has made it; the exit handler of edtRepresentante relies on this
    // pointer.
    btnIncluir_ = pagina->findChild<QPushButton*>("btnIncluir");
    grade->addLayout(botoes, linha + 1, 0, 1, 4);
    grade->setRowStretch(linha + 2, 1);
    return pagina;
}

QWidget* TFRMclientes::CriarControle() {
    auto* pagina = new QWidget(this);
    auto* corpo = new QVBoxLayout(pagina);
    auto* produtos = new QTableView(pagina);
    produtos->setObjectName("DBGrid1");
    LigarGrade(produtos,
               {{"CodBarra", ""},
                {"Descricao", ""},
                {"Preco", ""},
                {"PrecoVenda", ""},
                {"Unidade", ""},
                {"Peso", ""},
                {"QtdDefault", ""},
                {"MateriaPrima", ""}},
               modulo_.DataSource("dtsitensprod"));
    corpo->addWidget(produtos, 1);
    auto* botoes = new QHBoxLayout;
    const char* const semAcao[] = {"Incluir Produtos", "Imprimir Itens Por Clientes"};
    botoes->addWidget(controles::Botao("btnIncluirProdutos", semAcao[0], pagina));
    auto* excluir = controles::Botao("btnExcluirItens", "Excluir Itens", pagina);
    connect(excluir, &QPushButton::clicked, this, [this] { btnExcluirItensClick(); });
    botoes->addWidget(excluir);
    botoes->addWidget(controles::Botao("btnImprimirItens", semAcao[1], pagina));
    botoes->addStretch(1);
    corpo->addLayout(botoes);
    return pagina;
}

TDataSet& TFRMclientes::Clientes() const { return modulo_.DataSet("tblclientes"); }

// What other stations stored since the rows were read is shown; what is typed here stays as typed.
bool TFRMclientes::AbrirDataSets() {
    const bool lidos = Clientes().AbrirOuReler();  // the client's products follow the client
    TDataSet& produtos = modulo_.DataSet("tblitensprod");
    // Opened when closed but not reread here, since its rows change with the current client.
    if (!produtos.Active()) produtos.Open();
    modulo_.DataSet("qcadvendedor").AbrirOuReler();
    return lidos;
}

// A client being typed stays on screen: moving to the last one would store it unasked.
void TFRMclientes::showEvent(QShowEvent* Evento) {
    if (AbrirDataSets()) Tentar([this] { Clientes().Last(); });
    QDialog::showEvent(Evento);
}

void TFRMclientes::btnIncluirClick() {
    try {
        TDataSet& c = Clientes();
        if (!c.Active()) c.Open();
        // Moving to the last row also stores a client still being typed, so a failure of that
        // storing ends in the message below as well.
        c.Last();
        const int64_t codigo = NumerarNovasLinhas(c, "Codigo1");
        c.Insert();
        c.FieldByName("Codigo1").SetAsInteger(codigo);
        // The boxes hold what the fresh row starts with. If both are "1", the second line wins and
        // TipoCadastro ends as "F".
        if (c.FieldByName("Cliente").AsString() == "1") c.FieldByName("TipoCadastro").SetAsString("C");
        if (c.FieldByName("Fornecedor").AsString() == "1") c.FieldByName("TipoCadastro").SetAsString("F");
    } catch (const std::exception&) {
        // Any failed step gives this one message, and the first page is brought forward in either
        // case.
        Prompter().Mensagem("erro incluindo");
    }
    PageControl1->setCurrentIndex(0);
}

void TFRMclientes::btnAlterarClick() { Clientes().Edit(); }

// The row being typed is posted (a row at rest has nothing to post: a click after "&Gravar" is no failure), then the
// clients are read as the server holds them.
void TFRMclientes::btnAtualizarClick() {
    if (Clientes().Editando()) GravarComCodigoNovo(Clientes(), "Codigo1");
    AbrirDataSets();
}

// Puts the row in editing, fills the fields derived from others and posts it. An empty Area stops
// it before any fill: the row stays in editing with what was typed, so the clerk can add the code
// and save again.
void TFRMclientes::btnGravarClick() {
    TDataSet& c = Clientes();
    c.Edit();
    const auto texto = [&c](const char* Campo) { return c.FieldByName(Campo).AsString(); };
    if (texto("Area").empty()) {
        Prompter().Mensagem("CODEST E COD MUNICIPIO NAO DEVEM FICAR EM BRANCO");
        return;
    }
    // Comes before FormPag, which may be filled from this date.
    if (c.FieldByName("Data de Cadastro").IsNull()) c.FieldByName("Data de Cadastro").SetAsDateTime(Date());
    // A slash as third character marks a date already there, so "05/03/2024" is kept. "30 dias",
    // "5/3/2024" and an empty text are replaced by the registration date. The length is tested
    // first so that a short text is not read past its end.
    const std::string formPag = texto("FormPag");
    if (formPag.size() < 3 || formPag[2] != '/')
        c.FieldByName("FormPag").SetAsString(DataCurtaSistema(c.FieldByName("Data de Cadastro").AsDateTime()));
    // COD ESTADO follows the fiscal one; a fiscal code left empty takes COD ESTADO first, so that a state code
    // typed or filled from the zip code is never emptied.
    if (texto("CDFISCAL").empty()) c.FieldByName("CDFISCAL").SetAsString(texto("UF_IBGE"));
    // With UF_IBGE 33 and CDFISCAL 35 both end as 35; with CDFISCAL empty both end as 33.
    c.FieldByName("UF_IBGE").SetAsString(texto("CDFISCAL"));
    // Area is the field the clerk edits. This copy is overwritten at each save, so a value put in
    // COD_CIDADE_IBGE alone does not last.
    c.FieldByName("COD_CIDADE_IBGE").SetAsString(texto("Area"));
    GravarComCodigoNovo(c, "Codigo1");
}

void TFRMclientes::btnExcluirClick() {
    TDataSet& c = Clientes();
    if (!c.IsEmpty()) {
        // Read before the question, so that the clerk sees which row is about to go.
        const std::string cliente = c.FieldByName("Codigo1").AsString() + " - " + c.FieldByName("Nome").AsString();
        if (Prompter().Confirmar("Confirma a Exclusao do Cliente " + cliente))
            ExcluirRegistro(c, c.NomeDoAtual(), {}, [&] { c.Delete(); });
    }
    // Covers a table that was empty from the start and one whose last client has just been
    // deleted. Otherwise the row now current is opened and posted, also after the clerk answered
    // no.
    if (c.IsEmpty()) return;
    c.Edit();
    c.Post();
}

void TFRMclientes::btnLocalizarClick() { (new Tfrmregistro(modulo_, this))->exec(); }

// A blank row just included is dropped; otherwise the last client goes when it has no CNPJ.
void TFRMclientes::btnSairClick() {
    TDataSet& c = Clientes();
    if (c.State() == TDataSetState::dsInsert && c.FieldByName("CNPJ").AsString().empty()) {
        c.Cancel();
    } else if (c.Active()) {
        c.Last();
        if (!c.IsEmpty() && c.FieldByName("CNPJ").AsString().empty()) c.Delete();
    }
    close();
}

void TFRMclientes::btnCepClick() {
    // The authority files are read from the CT-e settings at each click, so a change made there
    // counts from the next lookup on.
    if (BuscarEnderecoPorCep(this, ROZuCEP1, cte_.Configuracoes().WebServices().ArquivosCA())) MostrarEnderecos();
}

// Each address found in turn: the last one wins.
void TFRMclientes::MostrarEnderecos() {
    TDataSet& c = Clientes();
    // The row has to be in editing before its fields are set. It stays so afterwards, and the
    // clerk can correct the address before "&Gravar".
    EditarOuIniciar(c);
    const TROZuCEPEnderecos& enderecos = ROZuCEP1.Enderecos();
    for (int i = 0; i < enderecos.Count(); ++i) {
        const TROZuCEPEndereco& e = enderecos.Objects(i);
        // CDFISCAL is not among these fields; when it is empty, btnGravarClick takes it from the
        // UF_IBGE filled here.
        const std::pair<const char*, std::string> valores[] = {
            {"Cep", e.CEP},           {"Endereco", e.Tipo_Logradouro + " " + e.Logradouro},
            {"Bairro", e.Bairro},     {"Cidade", e.Municipio},
            {"Estado", e.UF},         {"Area", e.IBGE_Municipio},
            {"UF_IBGE", e.IBGE_UF()},
        };
        for (const auto& [campo, valor] : valores) c.FieldByName(campo).SetAsString(valor);
    }
}

// With no client shown the box took nothing (its binding told the clerk): no client is begun for it.
void TFRMclientes::CheckBox1Click() {
    TDataSet& c = Clientes();
    if (!c.Active() || c.IsEmpty()) return;
    c.Edit();
    // The values include Area, so a foreign client passes the check in btnGravarClick, and UF_IBGE
    // and CDFISCAL agree at 99.
    for (const auto& [campo, valor] : Estrangeiro) c.FieldByName(campo).SetAsString(valor);
}

void TFRMclientes::btnIbgeClick() {
    auto* ibge = new Tfrmibge(modulo_, this);
    ibge->setWindowFlag(Qt::Window);
    // show returns at once, unlike the exec of btnLocalizarClick, so this method does not wait for
    // a city to be chosen.
    ibge->show();
}

void TFRMclientes::btnSintegraClick() { MostrarVizinha("TFRMCONSSINt", "SINTEGRA", "CLIENTES"); }

void TFRMclientes::btnReceitaClick() {
    MostrarVizinha("Tfrmconsclireceita", "Consulta de CNPJ na Receita", "CLIENTES");
}

// Deletes the row the products grid stands on, without the question btnExcluirClick asks.
void TFRMclientes::btnExcluirItensClick() { modulo_.DataSet("tblitensprod").Delete(); }

void TFRMclientes::btnListaClick() { MostrarVizinha("Tfrmagenda", "Agenda", ""); }

void TFRMclientes::MostrarVizinha(const char* Classe, const char* Titulo, const std::string& Modo) {
    QWidget* dono = parentWidget();
    // Looks among the direct children of the parent. Without a parent or a match, a window is made
    // here and owned by this one.
    QWidget* janela = dono ? dono->findChild<QWidget*>(Classe, Qt::FindDirectChildrenOnly) : nullptr;
    if (!janela) {
        janela = CriarJanela(Classe, Titulo, this);
        janela->setWindowFlag(Qt::Window);
    }
    // Told at each opening, because a window may drop its mode after use, as
    // Tfrmconsclireceita::Gravar does.
    if (auto* comModo = dynamic_cast<TJanelaComModo*>(janela); comModo && !Modo.empty()) comModo->DefinirModo(Modo);
    janela->show();
}

void TFRMclientes::edtCnpjExit() {
    // A warning and no more: the focus moves on, and btnGravarClick does not repeat the check.
    if (!CpfCnpjValido(edtCnpj_->text().toStdString())) Prompter().Mensagem(TextoCnpjIncorreto);
}
