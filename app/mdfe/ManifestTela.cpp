/*
 * Builds the window's widget tree in code and connects its signals. Montar assembles the tabs, the
 * progress row and the button row; each of its helpers creates one container, stores the controls
 * in the window's members and returns the widget for the caller to place. Handlers run through
 * ExecutarMostrandoErro, since Qt does not support exceptions leaving a slot. The processing,
 * download and listing buttons are created without an action and get one in LigarOperacoes, so
 * that must run after Montar.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/ComTitulo.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/ListasArquivos.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/SeletorData.h"
#include "app/dados/module.h"
#include "app/mdfe/Manifest.h"

// The window's controls: the capture's settings and the rows' filters above the grid, the operations on the rows
// beside them, the buttons below (wrapping onto further rows on a small screen) and the replies, log and file lists
// on tabs of their own.

using controles::Edit;
using controles::Rotulo;

namespace {

// Each entry pairs a dataset field with its column title; only Valor_nf adds a number format.
// Evento holds the row's number in file order, written by ReconstruirTabela, and Op1 the mark, "S"
// or "N".
const std::vector<TColunaGrade> ColunasGrade = {
    {"Evento", "Evento"},
    {"Op1", "Marcar"},
    {"Cnpj_emitente", "CNPJ Emitente"},
    {"Razao", "Razão Social"},
    {"Dtemissao", "Emissão"},
    {"Valor_nf", "Valor NF", "#,##0.00"},
    {"Situacao_NF", "Situação NF"},
    {"Tipo_OP", "Tipo Op."},
    {"Chave_acesso", "Chave de Acesso"},
    {"Protocolo", "Protocolo"},
    {"Inclusao", "Inclusão"},
    {"Dt_inclusao", "Dt. Inclusão"},
    {"Nsu", "NSU"},
    {"Obs", "Obs"},
    {"Data_final", "Data Final"},
    {"Tpevento", "Tipo Evento"},
    {"Nseqevento", "Seq. Evento"},
    {"Xmotivo", "Motivo"},
    {"Xorgao", "Órgão"},
    {"Dhregevento", "Registro Evento"},
    {"Op2", "Op2"},
    {"Op3", "Op3"},
    {"Serie", "Série"},
    {"Numero", "Número"},
    {"IE", "IE"},
    {"Situacao_Manifest", "Situação Manifestação"},
};

// The order of the texts matters to callers: handlers such as Exibir and MarcarNotas work with an
// item's position, so inserting one shifts the meaning of those after it.
QStringList Itens(std::initializer_list<const char*> Textos) {
    QStringList lista;
    for (const char* t : Textos) lista << QString::fromUtf8(t);
    return lista;
}

// Read-only blocks only the user's typing; the program still writes through appendPlainText and
// setPlainText.
QPlainTextEdit* Memo(const char* Nome, QWidget* Pai) {
    auto* m = new QPlainTextEdit(Pai);
    m->setObjectName(Nome);
    m->setReadOnly(true);
    return m;
}

}  // namespace

// Turning auto-default off keeps Enter, pressed in an edit box of a dialog, from clicking a
// button. The call is qualified because this method's own name hides controles::Botao.
QPushButton* TFRMMANIFEST::Botao(const char* Nome, const char* Texto, void (TFRMMANIFEST::*Acao)(), QWidget* Pai) {
    QPushButton* b = controles::Botao(Nome, Texto, Pai);
    b->setAutoDefault(false);
    // A null Acao leaves the click unconnected, for buttons wired elsewhere.
    if (Acao)
        connect(b, &QPushButton::clicked, this,
                [this, Acao] { ExecutarMostrandoErro([this, Acao] { (this->*Acao)(); }); });
    return b;
}

// For actions that are not plain methods of the window. The connection keeps its own copy of
// Operacao, so anything it captures by reference must outlive the connection; with the window as
// context, Qt drops it when the window is destroyed. A second call on the same button adds an
// action instead of replacing the first.
void TFRMMANIFEST::LigarOperacao(QPushButton* Botao, std::function<void()> Operacao) {
    connect(Botao, &QPushButton::clicked, this, [Operacao = std::move(Operacao)] { ExecutarMostrandoErro(Operacao); });
}

// The tab widget is created first because the pages take it as their parent. Only it has a stretch
// factor in the outer layout, so extra height goes to the tabs and not to the progress row or
// buttons.
void TFRMMANIFEST::Montar() {
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(MontarNotas(PageControl1), "Notas");
    PageControl1->addTab(MontarRespostas(PageControl1), "Respostas");
    WBResposta = Memo("WBResposta", PageControl1);
    PageControl1->addTab(WBResposta, "XML Resposta");
    memoLog = Memo("memoLog", PageControl1);
    PageControl1->addTab(memoLog, "Log");
    memoRespWS = Memo("memoRespWS", PageControl1);
    PageControl1->addTab(memoRespWS, "Retorno");
    auto* arquivos = new QWidget(PageControl1);
    auto* listas = new QHBoxLayout(arquivos);
    // No folder is given here. FormShow sets the one for FileListBox1; ListarArquivos sets both
    // during a reload.
    FileListBox1 = new TListaArquivos("FileListBox1", "*-resNFe.xml", arquivos);
    FILELISTULTNSU = new TListaArquivos("FILELISTULTNSU", "*-dist-dfe.xml", arquivos);
    listas->addWidget(ComTitulo("Resumos de NF-e", FileListBox1, arquivos));
    listas->addWidget(ComTitulo("Respostas da distribuição", FILELISTULTNSU, arquivos));
    PageControl1->addTab(arquivos, "Arquivos");
    layout->addWidget(PageControl1, 1);

    auto* andamento = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // Fixed at 0 to 100 because the callers report percentages; the reload, for instance, maps the
    // files read onto 30 to 80.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    LB1 = Rotulo("LB1", "", this);
    LB1->setMinimumWidth(40);
    // Receives the number of summaries when ReconstruirTabela has refilled the table.
    Label10 = Rotulo("Label10", "", this);
    Label10->setMinimumWidth(60);
    andamento->addWidget(ComTitulo("Andamento do Processo", ProgressBar1, this), 1);
    andamento->addWidget(LB1, 0, Qt::AlignBottom);
    andamento->addWidget(Rotulo("lblQuantidade", "Quantidade de notas:", this), 0, Qt::AlignBottom);
    andamento->addWidget(Label10, 0, Qt::AlignBottom);
    layout->addLayout(andamento);
    layout->addWidget(MontarBotoes(this));
}

QWidget* TFRMMANIFEST::MontarNotas(QWidget* Pai) {
    auto* aba = new QWidget(Pai);
    auto* layout = new QVBoxLayout(aba);
    auto* topo = new QHBoxLayout;

    auto* nsus = new QGridLayout;
    Edit2 = Edit("Edit2", "", aba);
    Edit2->setMaxLength(30);  // empresa.Ultacesso
    Edit4 = Edit("Edit4", "", aba);
    // Shows the highest NSU of the last reply; the user cannot change it.
    Edit4->setReadOnly(true);
    // Capturar reads this box again between queries, so it can be unticked while a capture runs.
    CheckBox2 = controles::Caixa("CheckBox2", "Baixar ate Acabar", aba);
    nsus->addWidget(ComTitulo("Ultimo NSU VERIFICADO", Edit2, aba), 0, 0);
    nsus->addWidget(ComTitulo("MaxNSU P/ consulta", Edit4, aba), 1, 0);
    nsus->addWidget(CheckBox2, 2, 0);
    topo->addLayout(nsus);
    // Saves a typed NSU to the company row as soon as the box is left; GravarUltacesso ignores an
    // empty box.
    controles::AoSair(Edit2, [this] { ExecutarMostrandoErro([this] { SairUltimoNsu(); }); });

    rgFormaEmissao = new TRadioGroup(
        QString::fromUtf8("Forma de Emissão"),
        Itens({"Normal", "Contingência", "SCAN", "DPEC", "FSDA", "SVC-AN", "SVC-RS", "SVC-SP", "OffLine"}), aba, 3);
    rgFormaEmissao->setObjectName("rgFormaEmissao");
    rgFormaEmissao->SetItemIndex(0);
    topo->addWidget(rgFormaEmissao);
    rgTipoAmb = new TRadioGroup("Selecione o Ambiente de Destino", Itens({"Produção", "Homologação"}), aba);
    rgTipoAmb->setObjectName("rgTipoAmb");
    rgTipoAmb->SetItemIndex(0);
    topo->addWidget(rgTipoAmb);
    // The items must stay in step with the Situacoes array that Exibir indexes: item 0 removes the
    // filter, item 2 keeps the rows with "Ciencia da Operacao" and item 3 those whose situation is
    // blank.
    RadioGroup1 = new TRadioGroup(
        "Exibir", Itens({"Todas", "Confirmadas", "Ciencia", "Sem Manifestação", "Desconhecidas"}), aba, 2);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->SetItemIndex(0);
    topo->addWidget(RadioGroup1);
    // No item is chosen at the start, as either choice rewrites the mark of the rows: the first
    // item writes "S", the second "N".
    RadioGroup2 = new TRadioGroup("Marcar Notas", Itens({"Selecionar Todas", "Desmarcar Todas"}), aba);
    RadioGroup2->setObjectName("RadioGroup2");
    topo->addWidget(RadioGroup2);
    // The buttons exist only once the group is built, so this comes after its construction. The
    // clicked signal also fires for the item already chosen, so clicking it again repeats the
    // action; checking a button from code with setChecked does not emit it.
    for (QAbstractButton* b : RadioGroup1->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Exibir(); }); });
    for (QAbstractButton* b : RadioGroup2->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, this, [this] { ExecutarMostrandoErro([this] { MarcarNotas(); }); });
    topo->addStretch(1);
    layout->addLayout(topo);
    layout->addWidget(MontarOperacoes(aba));

    DBGrid1 = new QTableView(aba);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; a mark changes by double click, through DuploCliqueGrade.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model is kept because MostrarNaGrade later switches its source between the table and a
    // listing's query.
    ModeloGrade = LigarGrade(DBGrid1, ColunasGrade, DTSMANIFEST());
    // A click copies the row's key into Edit6, the key that the manifestation and the download
    // use. A double click emits clicked first, so the key is also set before the mark is toggled.
    connect(DBGrid1, &QTableView::clicked, this, [this] { ExecutarMostrandoErro([this] { CliqueGrade(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { ExecutarMostrandoErro([this] { DuploCliqueGrade(); }); });
    layout->addWidget(DBGrid1, 1);
    return aba;
}

// The operations on the rows: manifestation, download by key and the listings.
QWidget* TFRMMANIFEST::MontarOperacoes(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(painel);
    ComboBox1->setObjectName("ComboBox1");
    // The user may type a text outside the list, and Mesa passes on the current text, not the
    // index.
    ComboBox1->setEditable(true);
    ComboBox1->addItems(Itens({"Cancelamento", "Confirmação", "Conhecimento", "Desconhecimento", "Não Realizado"}));
    ComboBox1->setCurrentText(QString::fromUtf8("Confirmação"));
    // Both dates get their values in FormShow: today and thirty days later.
    D1 = SeletorData("D1", painel);
    D2 = SeletorData("D2", painel);
    // Bound as the name in "Imprimir por nome"; emptied afterwards when the listing's result asks
    // for it.
    Edit5 = Edit("Edit5", "", painel);
    Edit6 = Edit("Edit6", "", painel);
    Edit6->setReadOnly(true);
    linha->addWidget(ComTitulo("Selecione a Operação", ComboBox1, painel));
    linha->addWidget(ComTitulo("Inicial", D1, painel));
    linha->addWidget(ComTitulo("Final", D2, painel));
    linha->addWidget(ComTitulo("Chave de acesso da nota selecionada", Edit6, painel), 3);
    linha->addWidget(ComTitulo("Copie um nome na lista abaixo p/ filtrar", Edit5, painel), 2);
    return painel;
}

// The buttons are created in the order they are laid out, so the default Tab order matches what is
// on screen.
QWidget* TFRMMANIFEST::MontarBotoes(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* linha = new TLinhaQuebravel(painel);
    btnCapturar = Botao("btnCapturar", "Capturar Notas Destinadas", &TFRMMANIFEST::CapturarNotas, painel);
    btnVerificar = Botao("btnVerificar", "verificar Notas no Sefaz", &TFRMMANIFEST::VerificarNotas, painel);
    btnRecarregar = Botao("btnRecarregar", "Recarregar Arquivos", &TFRMMANIFEST::RecarregarArquivos, painel);
    BitBtn15 = Botao("BitBtn15", "Consulta por NSU", &TFRMMANIFEST::ConsultaLivre, painel);
    // From here to btnPorChave the buttons take no method: their actions need arguments that
    // LigarOperacoes gathers at the click.
    btnProcessarAtual = Botao("btnProcessarAtual", "Processar Atual", nullptr, painel);
    btnDownloadChave = Botao("btnDownloadChave", "DOWLOAD NFE POR CHAVE", nullptr, painel);
    btnImprimirTodos = Botao("btnImprimirTodos", "Imprimir todos", nullptr, painel);
    btnImprimirPorNome = Botao("btnImprimirPorNome", "Imprimir por nome", nullptr, painel);
    btnPorNome = Botao("btnPorNome", "Por Nome", nullptr, painel);
    btnPorData = Botao("btnPorData", "Por Data", nullptr, painel);
    btnPorValor = Botao("btnPorValor", "Por Valor", nullptr, painel);
    btnPorChave = Botao("btnPorChave", "Por Chave de Acesso", nullptr, painel);
    btnLimpar = Botao("btnLimpar", "Limpar tudo", &TFRMMANIFEST::LimparTudo, painel);
    btnCriarTabela = Botao("btnCriarTabela", "criar tabela", &TFRMMANIFEST::CriarTabela, painel);
    btnFechar = Botao("btnFechar", "Fechar", nullptr, painel);
    // Connected straight to close, so the window's normal close handling applies.
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // A new button must be added to this list too, or it is never placed in the wrapping layout.
    for (QPushButton* b :
         {btnCapturar, btnVerificar, btnRecarregar, BitBtn15, btnProcessarAtual, btnDownloadChave, btnImprimirTodos,
          btnImprimirPorNome, btnPorNome, btnPorData, btnPorValor, btnPorChave, btnLimpar, btnCriarTabela, btnFechar})
        linha->addWidget(b);
    return painel;
}

// The memo itself serves as the page. The row operations append to it through the callback in
// Mesa, while ConsultaLivre replaces its whole text.
QWidget* TFRMMANIFEST::MontarRespostas(QWidget* Pai) {
    MemoResp = Memo("MemoResp", Pai);
    return MemoResp;
}
