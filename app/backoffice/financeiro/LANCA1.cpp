// The finance entry window: its layout, showing, keyboard and the openings of the other windows. The handlers
// that write movements and instalments are in LANCA1Movimentos.cpp.

#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/ListasLancamento.h"
#include "app/backoffice/financeiro/MovimentoDaJanela.h"
#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/base/ControlesDados.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/NavegadorDados.h"
#include "app/base/Prompter.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TravasFinanceiro.h"
#include "app/base/TrocaDeEmpresa.h"
#include "app/dados/module.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr const char* ParcelaSemDados = "INFORME O VENCIMENTO OU O VALOR DA PARCELA.";

// Shared by both grids, so a column added here appears among the open and the settled instalments
// alike.
const std::vector<TColunaGrade> ColunasParcelas = {
    {"Numnota", "Mov"},
    {"Documento", ""},
    {"DataVencimento", ""},
    {"Valor", "", MascaraMoeda},
    {"Vrjuros", "", MascaraMoeda},
    {"Quitado", ""},
};

const std::vector<TBotaoNavegador> BotoesNavegador = {
    TBotaoNavegador::Primeiro, TBotaoNavegador::Anterior,  TBotaoNavegador::Proximo, TBotaoNavegador::Ultimo,
    TBotaoNavegador::Incluir,  TBotaoNavegador::Excluir,   TBotaoNavegador::Editar,  TBotaoNavegador::Gravar,
    TBotaoNavegador::Cancelar, TBotaoNavegador::Atualizar,
};

// An editable list: the items are suggestions, and NoInsert keeps a text typed by the clerk from
// joining them.
QComboBox* ListaLivre(const char* Nome, std::span<const char* const> Itens, QWidget* Pai) {
    auto* lista = new QComboBox(Pai);
    lista->setObjectName(Nome);
    lista->setEditable(true);
    lista->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : Itens) lista->addItem(QString::fromUtf8(item));
    // The width follows the minimum of twelve characters set below instead of the longest item, so
    // a long suggestion does not stretch the form.
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lista->setMinimumContentsLength(12);
    return lista;
}

// A caption over its control, in one cell of the form.
QWidget* Campo(const char* Rotulo, QWidget* Controle, QWidget* Pai, QLabel** Legenda = nullptr) {
    // Moves the control into a new cell widget together with its label. Legenda, when given,
    // receives the label so the caller can name or hide it later.
    auto* celula = new QWidget(Pai);
    auto* layout = new QVBoxLayout(celula);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    QLabel* legenda = controles::Rotulo("", Rotulo, celula);
    if (Legenda) *Legenda = legenda;
    layout->addWidget(legenda);
    Controle->setParent(celula);
    layout->addWidget(Controle);
    return celula;
}

}  // namespace

Tfrmlanca1::Tfrmlanca1(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("Tfrmlanca1");
    setWindowTitle("Controle Financeiro");
    // The steps follow an order: Montar creates the controls that LigarTeclado searches for, and
    // the open grid's observer is set up inside Montar.
    TravarParcelasPeloMovimento(Modulo, AmbienteDaJanela(*this));
    Montar();
    LigarTeclado();
    resize(900, 550);
    // Changes of data and of a field both lead to MovimentoMudou, which takes a new base only if
    // the movement number differs; typing in the current movement therefore passes through without
    // effect.
    observador_ = Movimentos().Observar([this](TMudancaDataSet Mudanca, int) {
        if (Mudanca == TMudancaDataSet::Dados || Mudanca == TMudancaDataSet::Campo) MovimentoMudou();
    });
    // Registers the three datasets this window edits, with Gravar as the way to store them.
    // Another dataset edited here would have to join the list.
    RegistrarEdicoes(*this, windowTitle().toStdString(), {&Movimentos(), &Abertas(), &Quitadas()},
                     [this] { Gravar(); });
    // The first function keeps the movement's number before the switch, since Atualizar overwrites
    // base_ when the other database is read. EmpresaTrocada uses it to look for the same number
    // there.
    AoTrocarDeEmpresa(
        *this, [this] { movimentoAntesDaTroca_ = base_.Movimento; }, [this] { EmpresaTrocada(); });
}

// The datasets belong to the module and can outlive this window, while both observers capture
// this. Left registered, they would call into a destroyed object.
Tfrmlanca1::~Tfrmlanca1() {
    Movimentos().DeixarDeObservar(observador_);
    Abertas().DeixarDeObservar(observadorAbertas_);
}

// Looked up by name at each call. The four accessors return references to the module's datasets,
// so moving or editing through them affects whatever else uses the same dataset.
TDataSet& Tfrmlanca1::Movimentos() const { return modulo_.DataSet("tbllancamento"); }
TDataSet& Tfrmlanca1::Abertas() const { return modulo_.DataSet("tblduplicli"); }
TDataSet& Tfrmlanca1::Quitadas() const { return modulo_.DataSet("TBLQUITADOS"); }
TDataSet& Tfrmlanca1::Formas() const { return modulo_.DataSet("tblformpag"); }

void Tfrmlanca1::Montar() {
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(MontarMovimento(), 3);
    auto* direita = new QVBoxLayout;
    lblStatus = controles::Rotulo("lblStatus", "EM ABERTO", this);
    QFont fonte = lblStatus->font();
    fonte.setPointSize(20);
    fonte.setBold(true);
    lblStatus->setFont(fonte);
    lblStatus->setAlignment(Qt::AlignCenter);
    direita->addWidget(lblStatus);
    btnBaixar = controles::Botao("btnBaixar", "&Baixar Duplicatas", this);
    btnCancelarBaixas = controles::Botao("btnCancelarBaixas", "&Cancelar Baixas", this);
    direita->addWidget(btnBaixar);
    direita->addWidget(btnCancelarBaixas);
    direita->addStretch();
    topo->addLayout(direita, 1);
    layout->addLayout(topo);
    layout->addWidget(MontarParcelas(), 1);
    layout->addWidget(MontarBotoes());

    // What the settlement windows write into the movement is not the clerk's change of its form or total.
    connect(btnBaixar, &QPushButton::clicked, this, [this] {
        // A modal dialog returns here once it has closed, so the base is taken from the movement
        // as the settlement left it. The cancelling of settlements below relies on the same order.
        MostrarJanela("TFRMBAIXA", true);
        GuardarBase();
    });
    connect(btnCancelarBaixas, &QPushButton::clicked, this, [this] {
        MostrarJanela("TFRMCANCELAMENTO", true);
        GuardarBase();
    });
    connect(btnRelatorios, &QPushButton::clicked, this, [this] { MostrarJanela("TFRMCONSULTA1", false); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { MostrarJanela("TFRMLOCLANCA", true); });
    connect(btnParte, &QPushButton::clicked, this, [this] { EscolherParte(); });
    // Buttons whose handler takes no argument are wired from this table; those that open a window
    // or need a step afterwards are connected above.
    const std::pair<QPushButton*, void (Tfrmlanca1::*)()> acoes[] = {
        {btnIncluir, &Tfrmlanca1::Incluir}, {btnGravar, &Tfrmlanca1::Gravar},
        {btnExcluir, &Tfrmlanca1::Excluir}, {btnAnterior, &Tfrmlanca1::Anterior},
        {btnProximo, &Tfrmlanca1::Proximo}, {btnAtualizar, &Tfrmlanca1::Atualizar},
        {btnSair, &Tfrmlanca1::Sair},
    };
    for (const auto& [botao, acao] : acoes)
        connect(botao, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
    // The focus goes to the payment form, so a new total passes through FormaDeixada when that box
    // is left, and the instalments can follow it.
    controles::AoSair(edtValorTotal, [this] { cbFormaPag->setFocus(); });
    controles::AoSair(cbFormaPag, [this] { FormaDeixada(); });
    // The due date matters to the single instalment alone, so leaving it runs ParcelaUnica, which
    // also saves the movement whatever its form.
    controles::AoSair(edtVencimento, [this] { ParcelaUnica(); });
    // Follows the text, not the chosen index, so a name typed by hand or brought by another
    // movement also updates the count of instalments.
    connect(cbFormaPag, &QComboBox::editTextChanged, this, [this] { SeguirForma(); });
}

QWidget* Tfrmlanca1::MontarMovimento() {
    TDataSource& mov = modulo_.DataSource("DTSLANCAMENTO");
    auto* painel = new QGroupBox(this);
    auto* grade = new QGridLayout(painel);
    edtReceber = controles::Edit("edtReceber", "", painel);
    edtPagar = controles::Edit("edtPagar", "", painel);
    // The two side boxes work as check marks: read-only, narrow, and watched by this window's
    // event filter, which turns a mouse press into MarcarLado.
    for (QLineEdit* lado : {edtReceber, edtPagar}) {
        lado->setReadOnly(true);
        lado->setFixedWidth(28);
        lado->setAlignment(Qt::AlignCenter);
        lado->installEventFilter(this);
    }
    LigarSomenteLeitura(edtReceber, mov, "Entrada");
    LigarSomenteLeitura(edtPagar, mov, "Saida");
    edtMovimento = controles::Edit("edtMovimento", "", painel);
    edtEmissao = controles::Edit("edtEmissao", "", painel);
    cbTipoDoc = ListaLivre("cbTipoDoc", TiposDocumento(), painel);
    edtDocumento = controles::Edit("edtDocumento", "", painel);
    edtCliForn = controles::Edit("edtCliForn", "", painel);
    btnParte = controles::Botao("btnParte", "===", painel);
    btnParte->setFixedWidth(40);
    edtNome = controles::Edit("edtNome", "", painel);
    edtContato = controles::Edit("edtContato", "", painel);
    cbPlano = ListaLivre("cbPlano", PlanoDeContas(), painel);
    cbHistorico = ListaLivre("cbHistorico", Historicos(), painel);
    edtValorTotal = controles::Edit("edtValorTotal", "", painel);
    // Starts without items; PreencherFormas fills it from the registered forms once they have been
    // read.
    cbFormaPag = ListaLivre("cbFormaPag", {}, painel);
    edtVencimento = controles::Edit("edtVencimento", "", painel);
    edtParcelas = controles::Edit("edtParcelas", "", painel);
    // Pairs of control and field on the movement's data source. Some field names do not match the
    // captions: the due date is DataSaidaEntrada and the document number is "Unidade ADM".
    const std::pair<QLineEdit*, const char*> edits[] = {
        {edtMovimento, "Movimento"},
        {edtEmissao, "DataEmissao"},
        {edtDocumento, "Unidade ADM"},
        {edtCliForn, "CODRED"},
        {edtNome, "Nome"},
        {edtValorTotal, "ValorTotalNOTA"},
        {edtVencimento, "DataSaidaEntrada"},
    };
    for (const auto& [edit, campo] : edits) LigarEdit(edit, mov, campo);
    const std::pair<QComboBox*, const char*> listas[] = {
        {cbTipoDoc, "EspecieNota"}, {cbPlano, "DescFornCC"}, {cbHistorico, "DescHist"}, {cbFormaPag, "Formpag"}};
    for (const auto& [lista, campo] : listas) LigarCombo(lista, mov, campo);
    // This box shows the registered form's row, not the movement. The binding is kept because
    // SeguirForma has to redraw it, and an edit made here changes the form's own count.
    parcelasDaForma_ = LigarEdit(edtParcelas, modulo_.DataSource("DTSFORMPAG"), "QtdParcelas");

    auto* lados = new QWidget(painel);
    auto* linhaLados = new QHBoxLayout(lados);
    linhaLados->setContentsMargins(0, 0, 0, 0);
    linhaLados->addWidget(edtReceber);
    linhaLados->addWidget(controles::Rotulo("lblReceber", "CONTAS A RECEBER", lados));
    linhaLados->addSpacing(20);
    linhaLados->addWidget(edtPagar);
    linhaLados->addWidget(controles::Rotulo("lblPagar", "CONTAS A PAGAR", lados));
    linhaLados->addStretch();
    grade->addWidget(lados, 0, 0, 1, 4);

    // The code and its "===" button share one widget so that they take a single cell of the grid
    // under one caption.
    auto* parte = new QWidget(painel);
    auto* linhaParte = new QHBoxLayout(parte);
    linhaParte->setContentsMargins(0, 0, 0, 0);
    linhaParte->setSpacing(2);
    linhaParte->addWidget(edtCliForn);
    linhaParte->addWidget(btnParte);
    grade->addWidget(Campo("MOVIMENTO", edtMovimento, painel), 1, 0);
    grade->addWidget(Campo("DataEmissao", edtEmissao, painel), 1, 1);
    grade->addWidget(Campo("TIPO DOC", cbTipoDoc, painel), 1, 2);
    grade->addWidget(Campo("Nº do Documento", edtDocumento, painel), 1, 3);
    grade->addWidget(Campo("CLI/FORN", parte, painel), 2, 0);
    grade->addWidget(Campo("Nome", edtNome, painel), 2, 1, 1, 2);
    grade->addWidget(Campo("Contato", edtContato, painel), 2, 3);
    grade->addWidget(Campo("Plano Contas", cbPlano, painel, &lblPlano), 3, 0, 1, 2);
    grade->addWidget(Campo("Historico", cbHistorico, painel, &lblHistorico), 3, 2, 1, 2);
    grade->addWidget(Campo("Valor Total", edtValorTotal, painel), 4, 0);
    grade->addWidget(Campo("Forma de Pagamento", cbFormaPag, painel), 4, 1);
    grade->addWidget(Campo("DataVencimento", edtVencimento, painel), 4, 2);
    grade->addWidget(Campo("Qte de PArcelas", edtParcelas, painel), 4, 3);
    // Campo creates its labels without an object name, so these two get theirs here.
    lblPlano->setObjectName("lblPlano");
    lblHistorico->setObjectName("lblHistorico");
    return painel;
}

QWidget* Tfrmlanca1::MontarParcelas() {
    auto* painel = new QWidget(this);
    auto* layout = new QGridLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    // One row for each grid, with the addresses of the members to fill; both grids are then built
    // by the same loop and differ in the source and names.
    const struct {
        const char* Titulo;
        const char* Fonte;
        QTableView** Grade;
        TNavegadorDados** Navegador;
        const char* Nome;
    } grades[] = {{"EM ABERTO", "dtsdupliCLI", &grdAbertas, &navAbertas, "grdAbertas"},
                  {"QUITADAS", "DTSQUITADOS", &grdQuitadas, &navQuitadas, "grdQuitadas"}};
    // A refusal of the grids' clicks that leaves the desk on another movement names it.
    const auto naMesa = [this](const std::function<void()>& Trabalho) { NaMesa(modulo_, Trabalho); };
    int coluna = 0;
    for (const auto& g : grades) {
        auto* grupo = new QGroupBox(g.Titulo, painel);
        auto* dentro = new QVBoxLayout(grupo);
        dentro->setContentsMargins(4, 4, 4, 4);
        TDataSource& fonte = modulo_.DataSource(g.Fonte);
        QTableView* grade = *g.Grade = Grade(g.Nome, grupo);
        TModeloDataSet* modelo = LigarGrade(grade, ColunasParcelas, fonte);
        // A movement has few instalments: the columns are measured again each time the grid is read again (another
        // movement, instalments generated, added or settled), so that amounts and states show whole, and the
        // window widens to show every column.
        modelo->AoRecarregar = [seguir = modelo->AoRecarregar, grade] {
            seguir();
            AjustarColunas(grade);
            PedirLarguraDasColunas(grade);
        };
        // The grid's and the navigator's work both pass through NaMesa, so a refusal is reported
        // the same way whichever of them the clerk used.
        modelo->Envolver = naMesa;
        // Skips the three letters "grd" of the grid's name: "grdAbertas" gives "navAbertas". Grid
        // names must keep a three-letter prefix for this to work.
        const std::string navegador = std::string("nav") + (g.Nome + 3);
        *g.Navegador = new TNavegadorDados(navegador.c_str(), fonte, grupo, BotoesNavegador);
        (*g.Navegador)->setObjectName(QString::fromStdString(navegador));
        (*g.Navegador)->Envolver = naMesa;
        dentro->addWidget(*g.Grade);
        dentro->addWidget(*g.Navegador);
        layout->addWidget(grupo, 0, coluna++);
    }
    // An instalment added to the open grid gets its side and movement data from ParcelaIncluida,
    // which cancels the row if the movement has no single side.
    navAbertas->AoIncluir = [this](TDataSet& Parcela) { ParcelaIncluida(Parcela); };
    // Runs before an open instalment is posted, from whichever road, and refuses one that
    // ParcelaVazia finds empty. Salvar cancels such a row beforehand, so this message does not
    // come up there.
    observadorAbertas_ = Abertas().Observar([this](TMudancaDataSet Mudanca, int) {
        if (Mudanca == TMudancaDataSet::AntesGravar && ParcelaVazia(Abertas())) throw EBancoDados(ParcelaSemDados);
    });
    TDataSource& quitadas = modulo_.DataSource("DTSQUITADOS");
    auto* pagamento = new QWidget(painel);
    auto* linha = new QHBoxLayout(pagamento);
    linha->setContentsMargins(0, 0, 0, 0);
    edtDataPagamento = controles::Edit("edtDataPagamento", "", pagamento);
    edtValorJuros = controles::Edit("edtValorJuros", "", pagamento);
    edtRecibo = controles::Edit("edtRecibo", "", pagamento);
    // The payment date is kept in the field CentroCusto of the settled instalment, and the receipt
    // below in Especie of another data source. Go by these bindings rather than by the field
    // names.
    LigarEdit(edtDataPagamento, quitadas, "CentroCusto");
    LigarEdit(edtValorJuros, quitadas, "Vrjuros");
    LigarEdit(edtRecibo, modulo_.DataSource("DTSQDUPLICLI"), "Especie");
    linha->addWidget(Campo("DATA DE PAGAMENTO", edtDataPagamento, pagamento));
    linha->addWidget(Campo("Valor c/ Juros", edtValorJuros, pagamento));
    linha->addWidget(Campo("RECIBO", edtRecibo, pagamento));
    // Second row, second column: right under the settled grid, whose current row the first two
    // boxes show.
    layout->addWidget(pagamento, 1, 1);
    return painel;
}

QWidget* Tfrmlanca1::MontarBotoes() {
    auto* barra = new QWidget(this);
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(0, 0, 0, 0);
    // The order here is the order on the bar, and the ampersand marks the Alt key: "At&ualizar"
    // answers to Alt+U because "&Anterior" already uses A.
    const std::pair<QPushButton**, std::pair<const char*, const char*>> botoes[] = {
        {&btnIncluir, {"btnIncluir", "&Incluir"}},         {&btnGravar, {"btnGravar", "&Gravar"}},
        {&btnExcluir, {"btnExcluir", "&Excluir"}},         {&btnAnterior, {"btnAnterior", "&Anterior"}},
        {&btnProximo, {"btnProximo", "&Proximo"}},         {&btnLocalizar, {"btnLocalizar", "&Localizar "}},
        {&btnAtualizar, {"btnAtualizar", "At&ualizar"}},   {&btnSair, {"btnSair", "&Sair"}},
        {&btnRelatorios, {"btnRelatorios", "Relatorios"}}, {&btnFormaPgto, {"btnFormaPgto", "Forma PGTO"}},
    };
    for (const auto& [botao, texto] : botoes) {
        *botao = controles::Botao(texto.first, texto.second, barra);
        linha->addWidget(*botao);
    }
    return barra;
}

// Enter and the decimal comma in every control but those the users type free text into or only read.
void Tfrmlanca1::LigarTeclado() {
    auto* navegacao = new TNavegacaoEnter(this);
    navegacao->TrocarPontoPorVirgula(true);
    const QWidget* fora[] = {edtVencimento, cbPlano,   cbHistorico,   edtContato,  edtDataPagamento,
                             edtValorJuros, edtRecibo, btnRelatorios, btnFormaPgto};
    // Finds the controls that exist at this moment, nested ones included; a control created after
    // this call gets neither Enter navigation nor the comma.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (std::find(std::begin(fora), std::end(fora), w) != std::end(fora)) continue;
        // Parts inside an excluded control are skipped too. An editable combo box holds a line
        // edit of its own, which would otherwise receive the filter although cbPlano is on the
        // list.
        if (std::any_of(std::begin(fora), std::end(fora), [w](const QWidget* f) { return f->isAncestorOf(w); }))
            continue;
        w->installEventFilter(navegacao);
    }
}

void Tfrmlanca1::AplicarConfiguracao() {
    const TIniFile ini(PastaDoPrograma() + "/LANCA.ini");
    // Each key names both the section and the entry: [HIST] with HIST=N hides the history caption.
    // A missing key or another value leaves the control as it is.
    const std::pair<const char*, QWidget*> chaves[] = {
        {"HIST", lblHistorico}, {"PLANO", lblPlano}, {"ABERTO", navAbertas}, {"QUITADOS", navQuitadas}};
    for (const auto& [chave, controle] : chaves)
        if (ini.ReadString(chave, chave, "") == "N") controle->setVisible(false);
}

void Tfrmlanca1::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // Showing the window reads everything again and stands on the last movement, so a position
    // held before it was hidden is not kept.
    ExecutarMostrandoErro([this] {
        AplicarConfiguracao();
        Atualizar();
    });
}

void Tfrmlanca1::PreencherFormas() {
    std::vector<std::string> nomes;
    TDataSet& formas = Formas();
    for (int i = 0; i < formas.RecordCount(); ++i)
        nomes.push_back(formas.ValorNaLinha(i, formas.IndiceCampo("Descricao")).toString().toStdString());
    // The list is sorted by name while the dataset keeps its own order, so an index in the box is
    // not a row number. LinhaDaForma looks the row up by name for this reason.
    std::sort(nomes.begin(), nomes.end());
    const QString atual = cbFormaPag->currentText();
    // Clearing and refilling would otherwise report text changes and run SeguirForma on passing
    // values. The text shown before is put back, even if it is no registered form, and SeguirForma
    // is called once at the end.
    const QSignalBlocker bloqueio(cbFormaPag);
    cbFormaPag->clear();
    for (const std::string& nome : nomes) cbFormaPag->addItem(QString::fromStdString(nome));
    cbFormaPag->setCurrentText(atual);
    SeguirForma();
}

void Tfrmlanca1::Atualizar() {
    ExecutarMostrandoErro([this] {
        TDataSet& mov = Movimentos();
        // Reading again discards what was typed in the movement; a caller that wants to keep it
        // must save first.
        if (mov.Editando()) mov.Cancel();
        mov.Open();
        mov.Refresh();
        mov.Last();
        // Opened after the movement stands on its last row. The forms must be read before
        // PreencherFormas below, which builds its list from them.
        for (TDataSet* d : {&Abertas(), &Quitadas(), &Formas(), &modulo_.DataSet("qduplicli")}) {
            d->Open();
            d->Refresh();
        }
        PreencherFormas();
        // Read again, the movement shown is as stored now, whatever number it had before: a movement deleted and made
        // again under the same number (a CT-e's, by its store) is not taken for the one shown before.
        GuardarBase();
    });
}

// Shown, the window goes back to the movement of the number it showed when the database now open holds one, else to
// the last, with its instalments, the payment forms and the caption of that movement.
void Tfrmlanca1::EmpresaTrocada() {
    // A hidden window needs nothing now, since showing it reads the data of the database then
    // open.
    if (!isVisible()) return;
    ExecutarMostrandoErro([this] {
        Atualizar();
        // Atualizar has left the window on the last movement, and it stays there when the number
        // is not found. An invalid value means no movement was shown before the switch.
        if (movimentoAntesDaTroca_.isValid()) Movimentos().Locate("Movimento", {movimentoAntesDaTroca_});
        StatusDoMovimento();
        // Taken again because the base from Atualizar describes the last movement, not necessarily
        // the one just located.
        GuardarBase();
    });
}

bool Tfrmlanca1::eventFilter(QObject* Objeto, QEvent* Evento) {
    // A press on either side box marks it, even when it is already marked. The event is then
    // passed on, so the box still takes the focus as usual.
    if (Evento->type() == QEvent::MouseButtonPress && (Objeto == edtReceber || Objeto == edtPagar))
        MarcarLado(Objeto == edtReceber);
    return QWidget::eventFilter(Objeto, Evento);
}

// The windows made at start-up are owned by the main window: once a modal one closes, this window, which asked for
// it, comes back to the front rather than the owner.
void Tfrmlanca1::MostrarJanela(const char* Classe, bool Modal) {
    ExecutarMostrandoErro([&] {
        const TSessaoFiscal sessao = SessaoDaJanela(this);
        // A session without this function, or a class it has no window for, makes the call do
        // nothing, without a message.
        QWidget* janela = sessao.JanelaIniciada ? sessao.JanelaIniciada(Classe) : nullptr;
        if (!janela) return;
        auto* dialogo = qobject_cast<QDialog*>(janela);
        if (Modal && dialogo) {
            dialogo->exec();
            MostrarNaFrente(this);
        } else {
            MostrarNaFrente(janela);
        }
    });
}
