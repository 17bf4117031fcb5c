// The payables and receivables window: its layout, showing and closing. The queries, totals, printouts and row
// operations are in CONSULTA1Acoes.cpp.

#include "app/backoffice/financeiro/CONSULTA1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/ConsultasLancamento.h"
#include "app/base/ComTitulo.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/base/SeletorData.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/module.h"

namespace {

// Where each query button sits: its column, and under the first four states their "Por data" and "Por Venc.".
struct TPosicaoBotao {
    // The key handed to ConsultaLancamento, which gives the caption; this table only sets the
    // place. A new row needs a query under the same key.
    const char* Botao;
    int Linha, Coluna;
};
// clang-format off
constexpr TPosicaoBotao Posicoes[] = {
    {"btnReceber", 0, 0}, {"btnReceberData", 1, 0}, {"btnReceberVenc", 2, 0},
    {"btnRecebidas", 0, 1}, {"btnRecebidasData", 1, 1}, {"btnRecebidasVenc", 2, 1},
    {"btnPagar", 0, 2}, {"btnPagarData", 1, 2}, {"btnPagarVenc", 2, 2},
    {"btnPagas", 0, 3}, {"btnPagasData", 1, 3}, {"btnPagasVenc", 2, 3},
    {"btnPagarReceber", 0, 4}, {"btnPagasRecebidas", 0, 5}, {"btnCalcularPeriodo", 0, 6}, {"btnTodos", 0, 7},
};
// clang-format on

}  // namespace

// Qt::Window makes this a window of its own although it has a parent, and Dono still deletes it as
// a child.
TFRMCONSULTA1::TFRMCONSULTA1(Tfrmmodule& Modulo, QWidget* Dono)
    : QWidget(Dono, Qt::Window), modulo_(Modulo), titulo_("Relatorio de Lançamentos") {
    setObjectName("TFRMCONSULTA1");
    setWindowTitle("FRMCONSULTA1");
    TravarParcelasPeloMovimento(Modulo, AmbienteDaJanela(*this));
    Montar();
    resize(1024, 700);
    // Maximized is added to the state already set; the 1024 by 700 above is the size the window
    // returns to when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TDataSet& TFRMCONSULTA1::Lista() const { return modulo_.DataSet("QLANCPAG"); }

// The three Montar helpers called here create the widgets as well as placing them, so they have to
// run before the connections below, which use the pointers they fill in.
void TFRMCONSULTA1::Montar() {
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    actRecibos = menu->addMenu("DADOS")->addAction("RECIBOS");
    actRecibos->setObjectName("actRecibos");
    actRecibos->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    // Adding the action to the window as well as to the menu ties its shortcut to the window
    // itself.
    addAction(actRecibos);
    layout->setMenuBar(menu);
    layout->addWidget(MontarFiltros());

    grdParcelas = new QTableView(this);
    grdParcelas->setObjectName("grdParcelas");
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    // With editing off in the grid, a double click is free to change the receipt mark, connected
    // below, and does not open a cell editor.
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->verticalHeader()->setDefaultSectionSize(22);
    LigarGrade(grdParcelas,
               {{"Numnota", ""},
                {"DataEmissao", ""},
                {"DataVencimento", ""},
                {"Nome", ""},
                {"Especie", ""},
                {"Valor", "", MascaraMoeda},
                {"Historico", ""},
                {"Quitado", ""},
                {"Entrada", ""},
                {"Saida", ""},
                {"Vrjuros", "", MascaraMoeda}},
               modulo_.DataSource("DTSQLANCPAG"));
    layout->addWidget(grdParcelas, 1);
    layout->addWidget(MontarConsultas());
    layout->addWidget(MontarRodape());

    connect(grdParcelas, &QTableView::doubleClicked, this, [this] { TrocarMarcaRecibo(); });
    connect(actRecibos, &QAction::triggered, this, [this] { Recibos(); });
    // textEdited fires only for what the user types, so text set by code in either filter box
    // starts no query.
    connect(edtFiltroLancamento, &QLineEdit::textEdited, this, [this] { FiltrarMovimento(); });
    connect(edtFiltroNome, &QLineEdit::textEdited, this, [this] { FiltrarNome(); });
    // The array copies the button pointers, so it must stay after MontarRodape, which creates
    // these three buttons.
    const std::pair<QPushButton*, void (TFRMCONSULTA1::*)()> acoes[] = {
        {btnDeletar, &TFRMCONSULTA1::Deletar},
        {btnQuitar, &TFRMCONSULTA1::Quitar},
        {btnAtualiza, &TFRMCONSULTA1::AtualizarTotais},
    };
    // The member pointer is captured by value because the array is gone by the time a button is
    // clicked.
    for (const auto& [botao, acao] : acoes)
        connect(botao, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });

    (new TNavegacaoEnter(this))->Instalar(this);
}

QWidget* TFRMCONSULTA1::MontarFiltros() {
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    dtInicial = SeletorData("dtInicial", painel);
    dtFinal = SeletorData("dtFinal", painel);
    // This query is looked up by key like those in Posicoes, but its button sits beside the two
    // dates it belongs with, so it is made here and kept in a member.
    const TConsultaLancamento& pesquisar = ConsultaLancamento("btnPesquisar");
    btnPesquisar = controles::Botao(pesquisar.Botao, pesquisar.Texto, painel);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Consultar("btnPesquisar"); });
    edtFiltroLancamento = controles::Edit("edtFiltroLancamento", "", painel);
    edtFiltroNome = controles::Edit("edtFiltroNome", "", painel);
    linha->addWidget(ComTitulo("Dt Venc Inicial", dtInicial, painel));
    linha->addWidget(ComTitulo("Dt Venc Final", dtFinal, painel));
    linha->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    linha->addSpacing(20);
    linha->addWidget(ComTitulo("Filtrar pelo Lancamento", edtFiltroLancamento, painel), 1);
    linha->addWidget(ComTitulo("FILTRAR POR NOMES NA DATA DETERMINADA", edtFiltroNome, painel), 2);
    return painel;
}

QWidget* TFRMCONSULTA1::MontarConsultas() {
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    // The grid follows the table's row and column, counted from zero: btnRecebidasData at 1, 1
    // lands directly under btnRecebidas at 0, 1.
    for (const TPosicaoBotao& p : Posicoes) {
        const TConsultaLancamento& consulta = ConsultaLancamento(p.Botao);
        QPushButton* botao = controles::Botao(consulta.Botao, consulta.Texto, painel);
        // Each connection keeps its own copy of the key, so a click runs the query of the button
        // pressed after this loop has ended.
        const std::string nome = consulta.Botao;
        connect(botao, &QPushButton::clicked, this, [this, nome] { Consultar(nome); });
        grade->addWidget(botao, p.Linha, p.Coluna);
    }
    return painel;
}

QWidget* TFRMCONSULTA1::MontarRodape() {
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    btnDeletar = controles::Botao("btnDeletar", "DELETAR ATUAL", painel);
    btnQuitar = controles::Botao("btnQuitar", "QUITAR ATUAL", painel);
    btnAtualiza = controles::Botao("btnAtualiza", "ATUALIZA", painel);
    for (QPushButton* b : {btnDeletar, btnQuitar, btnAtualiza}) linha->addWidget(b, 0, Qt::AlignBottom);
    linha->addStretch();

    auto* totais = new QGroupBox("Totais", painel);
    auto* campos = new QHBoxLayout(totais);
    TDataSource& saldo = modulo_.DataSource("dtssaldo");
    // The first item is the address of the member pointer, since the members point to nothing
    // usable until the loop below creates the boxes and stores them. The last item is the field
    // shown: VENDAS reads Entradas and COMPRAS reads Saidas.
    const std::tuple<QLineEdit**, const char*, const char*, const char*> totaisCampos[] = {
        {&edtVendas, "edtVendas", "VENDAS", "Entradas"},
        {&edtCompras, "edtCompras", "COMPRAS", "Saidas"},
        {&edtSaldo, "edtSaldo", "Saldo", "VALOR"},
    };
    for (const auto& [edit, nome, rotulo, campo] : totaisCampos) {
        *edit = controles::Edit(nome, "", totais);
        (*edit)->setAlignment(Qt::AlignRight);
        LigarEdit(*edit, saldo, campo, MascaraMoeda);
        campos->addWidget(ComTitulo(rotulo, *edit, totais));
    }
    linha->addWidget(totais);
    // Only the totals take a typed "." as the decimal comma; the filters keep what is typed.
    auto* virgula = new TNavegacaoEnter(totais);
    virgula->TrocarPontoPorVirgula(true);
    virgula->Instalar(totais);
    return painel;
}

void TFRMCONSULTA1::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored. Returning here keeps the dates and the list the user had; only a showing asked for
    // by the program resets them.
    if (Evento->spontaneous()) return;
    ExecutarMostrandoErro([this] {
        const QDate hoje = Hoje();
        dtInicial->setDate(hoje);
        // The range starts at today and ends 30 days later: opened on 10 March, it runs to 9
        // April.
        dtFinal->setDate(hoje.addDays(30));
        // The general list takes no parameters, hence the empty values. It ignores the dates just
        // set, which count only once a query uses them.
        TrocarLista(SqlTodasParcelas, {});
        TDataSet& saldo = modulo_.DataSet("tblsaldo");
        // The data set stays open between showings, so only a showing that finds it closed opens
        // it.
        if (!saldo.Active()) saldo.Open();
        // Comes last so that the columns are measured on the rows just listed; a failure in an
        // earlier step skips it.
        AjustarColunas(grdParcelas);
    });
}

void TFRMCONSULTA1::closeEvent(QCloseEvent* Evento) {
    // Puts the general list back in place of the last query or filter, because the window is only
    // hidden and its data set lives on in the module.
    ExecutarMostrandoErro([this] { TrocarLista(SqlTodasParcelas, {}); });
    // Reached even when the listing failed, since the error was shown inside the call above: a
    // database failure does not keep the window from closing.
    Evento->accept();
}
