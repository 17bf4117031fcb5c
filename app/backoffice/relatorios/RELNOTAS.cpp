// The CT-e reports window: its layout, showing and closing, the period selections and the preview listings. The
// per-contact PDFs, the contacts list, the references and the stock are in RELNOTASContatos.cpp, the sales by
// family in RELNOTASVendas.cpp.

#include "app/backoffice/relatorios/RELNOTAS.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/base/CamposDataSet.h"
#include "app/base/SeletorData.h"

#include <cmath>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/FCalculadora.h"
#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/comum/OrdemNotas.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

TDateTime DataDe(const QDateEdit* Edit) {
    const QDate d = Edit->date();
    return EncodeDate(d.year(), d.month(), d.day());
}

// Any time of day in the value is dropped; only year, month and day go over.
QDate ParaQDate(TDateTime Data) {
    int ano, mes, dia;
    DecodeDate(Data, ano, mes, dia);
    return QDate(ano, mes, dia);
}

// The datasets the window works on, opened when it is made (those already open stay as they are).
constexpr const char* DataSetsDaJanela[] = {"qnotassai",     "tblqitensnotassai", "tblsaldo",
                                            "tblrep",        "tblempresa",        "tblnotastemp",
                                            "tblitensnota1", "TBLITENSNOTAS1",    "tblclientes"};

}  // namespace

// The window deletes itself when closed, so it has to be created with new and its pointer is
// invalid after closing. DesligarOrdemNotas is undone by the destructor.
TFRMRELNOTAS::TFRMRELNOTAS(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("TFRMRELNOTAS");
    setWindowTitle("NOTAS");
    setAttribute(Qt::WA_DeleteOnClose);
    for (const char* nome : DataSetsDaJanela)
        if (!DS(nome).Active()) DS(nome).Open();
    DesligarOrdemNotas(Notas());
    Montar();
    (new TNavegacaoEnter(this))->Instalar(this);
}

// Uses the data module, which therefore has to outlive the window.
TFRMRELNOTAS::~TFRMRELNOTAS() { RestaurarOrdemNotas(Notas()); }

// Looks the dataset up by name in the shared module. The method is const but hands out a
// modifiable dataset: moving or refiltering it affects everything else that uses it.
TDataSet& TFRMRELNOTAS::DS(const char* Nome) const { return modulo_.DataSet(Nome); }
TDataSet& TFRMRELNOTAS::Notas() const { return DS("qnotassai"); }

void TFRMRELNOTAS::Montar() {
    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(MontarFiltros(this));
    esquerda->addWidget(MontarGrades(this), 1);
    layout->addLayout(esquerda, 1);
    layout->addWidget(MontarBotoes(this));
    resize(1280, 700);
}

QWidget* TFRMRELNOTAS::MontarFiltros(QWidget* Pai) {
    auto* grupo = new QGroupBox("Período e filtros", Pai);
    auto* grade = new QGridLayout(grupo);
    D1 = SeletorData("D1", grupo);
    D2 = SeletorData("D2", grupo);
    grade->addWidget(controles::Rotulo("Label1", "Inicial", grupo), 0, 0);
    grade->addWidget(D1, 1, 0);
    grade->addWidget(controles::Rotulo("Label2", "Final", grupo), 0, 1);
    grade->addWidget(D2, 1, 1);
    Edit2 = controles::Edit("Edit2", "", grupo);
    // Contacts are kept in capitals: what is typed is turned to upper case.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        // setText moves the cursor to the end, so its place is saved and put back to allow
        // corrections in the middle of a name. setText does not emit textEdited, so the handler
        // does not call itself.
        const int cursor = Edit2->cursorPosition();
        Edit2->setText(QString::fromStdString(UpperCase(Texto.toStdString())));
        Edit2->setCursorPosition(cursor);
    });
    grade->addWidget(controles::Rotulo("Label3", "Por Representante", grupo), 0, 2);
    grade->addWidget(Edit2, 1, 2);
    DBLookupComboBox2 = new QComboBox(grupo);
    DBLookupComboBox2->setObjectName("DBLookupComboBox2");
    // Editable because SelecionarCliente uses the text as a LIKE pattern: besides picking a name,
    // the user can type one with % in it.
    DBLookupComboBox2->setEditable(true);
    DBLookupComboBox2->setMinimumContentsLength(24);
    grade->addWidget(controles::Rotulo("Label4", "Por Clientes", grupo), 0, 3);
    grade->addWidget(DBLookupComboBox2, 1, 3);
    Edit1 = controles::Edit("Edit1", "", grupo);
    // Output only: the selections that count pairs write their result here.
    Edit1->setReadOnly(true);
    Edit1->setMaximumWidth(90);
    grade->addWidget(controles::Rotulo("Label5", "Pares", grupo), 0, 4);
    grade->addWidget(Edit1, 1, 4);
    grade->setColumnStretch(3, 1);
    return grupo;
}

// The models are kept in members because LigarGrades and DesligarGrades switch their sources
// later. A grid added here needs its model in both of those methods.
QWidget* TFRMRELNOTAS::MontarGrades(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = Grade("DBGrid1", painel);
    modeloNotas_ = LigarGrade(DBGrid1,
                              {{"Recebedor", "Contato"},
                               {"Cancelada", "Cancelada"},
                               {"NotaFiscal", "CTE"},
                               {"Saida", "Saida"},
                               {"NaturezaOp", "Natureza"},
                               {"Cfop", "Cfop"},
                               {"RazaoSocial", "Cliente"},
                               {"Cnpj/Cpf", "Cnpj/Cpf"},
                               {"Uf", "UF"},
                               {"DataEmissao", "Emissão"},
                               {"ValorTotalProdutos", "Valor produtos"},
                               {"ValorTotalNOTA", "Valor"},
                               {"Transportador", "Transportador"},
                               {"ValorFrete", "Frete"}},
                              modulo_.DataSource("dtsqnotassai"));
    layout->addWidget(Grupo("CT-e DO PERÍODO", DBGrid1, painel), 3);
    // The lines grid shows the CT-e the user picks.
    for (auto sinal : {&QTableView::clicked, &QTableView::activated})
        connect(DBGrid1, sinal, this, [this] { ExecutarMostrandoErro([this] { LinhasDaNota(); }); });
    auto* meio = new QHBoxLayout;
    DBGrid2 = Grade("DBGrid2", painel);
    // Shows whatever tblqitensnotassai was last filled with by LinhasDaNota, whose filter depends
    // on the current CT-e.
    modeloLinhas_ = LigarGrade(DBGrid2,
                               {{"NumNota", "CT-e"},
                                {"CodBarra", "Código"},
                                {"Descprod", "Descrição"},
                                {"Qte", "Qtde"},
                                {"Unid", "Unid."},
                                {"ValorTotal", "Valor total"}},
                               modulo_.DataSource("dtsqitensnotassai"));
    meio->addWidget(Grupo("ITENS DO CT-e", DBGrid2, painel), 3);
    DBGrid5 = Grade("DBGrid5", painel);
    modeloContatos_ = LigarGrade(DBGrid5, {{"Numero", "Nº"}, {"Nome", "Nome"}}, modulo_.DataSource("dtsrep"));
    meio->addWidget(Grupo("Representante", DBGrid5, painel), 2);
    layout->addLayout(meio, 2);
    auto* baixo = new QHBoxLayout;
    DBGrid3 = Grade("DBGrid3", painel);
    modeloItens1_ = LigarGrade(DBGrid3, {{"NumNota", "Nota"}, {"Descprod", "Descrição"}, {"Qte", "Qtde"}},
                               modulo_.DataSource("DTSITENSNOTAS1"));
    baixo->addWidget(Grupo("ITENS", DBGrid3, painel), 1);
    DBGrid4 = Grade("DBGrid4", painel);
    modeloGrupos_ =
        LigarGrade(DBGrid4, {{"NotaFiscal", "Grupo"}, {"Recebedor", "Contato"}}, modulo_.DataSource("dtsnotastemp"));
    baixo->addWidget(Grupo("GRUPOS DE VENDAS", DBGrid4, painel), 1);
    layout->addLayout(baixo, 2);
    return painel;
}

QWidget* TFRMRELNOTAS::MontarBotoes(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    painel->setFixedWidth(320);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    // One row per button: object name, caption and the method it runs. Visivel may be omitted and
    // is then true.
    const struct {
        const char* Nome;
        const char* Texto;
        void (TFRMRELNOTAS::*Acao)();
        bool Visivel = true;
    } botoes[] = {
        {"BitBtn2", "Selecionar p/ data", &TFRMRELNOTAS::SelecionarPorData},
        {"BitBtn9", "Selecionar p/ Clientes", &TFRMRELNOTAS::SelecionarPorClientes},
        {"BitBtn7", "Ordenar p/ Contato", &TFRMRELNOTAS::OrdenarPorContato},
        {"BitBtn1", "IMPRIMIR", &TFRMRELNOTAS::Imprimir},
        {"BitBtn14", "Lista Simples ordem numerica", &TFRMRELNOTAS::ListaSimples},
        {"BitBtn8", "Selecionar Cliente", &TFRMRELNOTAS::SelecionarCliente},
        {"BitBtn4", "selecionar Representante", &TFRMRELNOTAS::SelecionarContato},
        {"BitBtn12", "Detalhado", &TFRMRELNOTAS::PdfDetalhado, false},
        {"BitBtn20", "simples", &TFRMRELNOTAS::PdfSimples, false},
        {"BitBtn11", "SALVAR TODOS PDF Detalhado", &TFRMRELNOTAS::TodosPdfDetalhados},
        {"BitBtn19", "SALVAR TODOS PDF Simples", &TFRMRELNOTAS::TodosPdfSimples},
        {"BitBtn21", "Relacao de CTES", &TFRMRELNOTAS::RelacaoCtes},
        {"BitBtn10", "Total no perido por referencias faturadas", &TFRMRELNOTAS::TotalPorReferencias},
        {"BitBtn13", "Recarregar Reps", &TFRMRELNOTAS::RecarregarRepresentantes},
        {"BitBtn16", "Limpar Representantes", &TFRMRELNOTAS::LimparRepresentantes},
        {"BitBtn6", "Calcular Estoque", &TFRMRELNOTAS::CalcularEstoque},
        {"BitBtn15", "FILTRAR VENDAS NO PERIODO", &TFRMRELNOTAS::VendasNoPeriodo},
        {"BitBtn17", "FILTRAR VENDAS POR REPRESENTANTE", &TFRMRELNOTAS::VendasPorRepresentante},
        {"BitBtn5", "EXCLUIR ITENS", &TFRMRELNOTAS::ExcluirItens},
        {"BitBtn18", "EXCLUII NOTA TEMPORARIA", &TFRMRELNOTAS::ExcluirNotaTemporaria},
    };
    int i = 0;
    for (const auto& [nome, texto, acao, visivel] : botoes) {
        QPushButton* botao = controles::Botao(nome, texto, painel);
        // The member pointer is captured by copy, since the table is a local that is gone by the
        // time a button is clicked.
        connect(botao, &QPushButton::clicked, this, [this, acao] { Executar(acao); });
        botao->setVisible(visivel);
        // Hidden buttons exist and stay connected but take no grid row. With 18 of the 20 visible
        // they fill rows 0 to 17, the calculator goes to row 18 and the close button to row 19.
        if (!visivel) continue;
        grade->addWidget(botao, i, 0);
        ++i;
    }
    QPushButton* calculadora = controles::Botao("SpeedButton1", "Calculadora", painel);
    connect(calculadora, &QPushButton::clicked, this, [this] { AbrirCalculadora(); });
    grade->addWidget(calculadora, i, 0);
    ++i;
    QPushButton* fechar = controles::Botao("BitBtn3", "FECHAR", painel);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    grade->addWidget(fechar, i, 0);
    layout->addLayout(grade);
    layout->addStretch(1);
    Gauge1 = new QProgressBar(painel);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);
    return painel;
}

// Maximized, the period from today to 30 days on, the client box filled from the client list.
void TFRMRELNOTAS::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Leaving here keeps the dates and the client the user had chosen.
    if (Evento->spontaneous()) return;
    setWindowState(windowState() | Qt::WindowMaximized);
    const QDate hoje = ParaQDate(Date());
    D1->setDate(hoje);
    D2->setDate(hoje.addDays(30));
    ExecutarMostrandoErro([this] {
        TDataSet& clientes = DS("tblclientes");
        // Emptied first, so showing the window again does not list the clients twice.
        DBLookupComboBox2->clear();
        for (clientes.First(); !clientes.Eof(); clientes.Next())
            DBLookupComboBox2->addItem(QString::fromStdString(clientes.FieldByName("Nome").AsString()));
        // Adding the first item to an empty box selects it; the reset leaves no client chosen.
        DBLookupComboBox2->setCurrentIndex(-1);
    });
}

// The single way in for the table's buttons, so each action can simply throw and leave the
// handling of errors to this call.
void TFRMRELNOTAS::Executar(void (TFRMRELNOTAS::*Acao)()) {
    ExecutarMostrandoErro([this, Acao] { (this->*Acao)(); });
}

// The bar keeps its default range of 0 to 100. The callers pass fixed steps, not measured
// progress.
void TFRMRELNOTAS::Progresso(int Valor) { Gauge1->setValue(Valor); }

// Replaces the shared CT-e selection with those issued from D1 to D2, both included. Condicao and
// Ordem go into the statement as they are, so they must be fixed text; anything typed by the user
// belongs in Valores, one for each question mark and in the same order. A null Ordem leaves out
// the sorting.
void TFRMRELNOTAS::SelecionarPeriodo(const std::string& Condicao, const std::vector<QVariant>& Valores,
                                     const char* Ordem) {
    // The dates come first because their placeholders do. With the condition "recebedor LIKE ?"
    // the values bound are start, end and contact.
    std::vector<QVariant> valores{D1->date(), D2->date()};
    valores.insert(valores.end(), Valores.begin(), Valores.end());
    std::string sql = "SELECT * FROM notassai WHERE DataEmissao >= ? AND DataEmissao <= ?";
    // AND binds tighter than OR, so a condition containing OR needs its own parentheses to stay
    // within the period.
    if (!Condicao.empty()) sql += " AND " + Condicao;
    if (Ordem) sql += std::string(" ORDER BY ") + Ordem;
    TQuery& notas = modulo_.Query("qnotassai");
    notas.Close();
    notas.SetSQL(sql, valores);
    notas.Open();
    notas.First();
}

// The name is the whole LIKE pattern, bound as a value.
void TFRMRELNOTAS::SelecionarContatoDoPeriodo(const std::string& Contato, const char* Ordem) {
    // "ANA" finds only that name, while "ANA%" also finds the longer names that begin with it.
    SelecionarPeriodo("recebedor LIKE ?", {QString::fromStdString(Contato)}, Ordem);
}

// Loads the lines of the CT-e on which Notas() stands and returns them at the first one. All
// callers share the same dataset: the next call replaces the rows, so they must be used up before
// moving on to another CT-e.
TDataSet& TFRMRELNOTAS::LinhasDaNota() {
    TQuery& linhas = modulo_.Query("tblqitensnotassai");
    linhas.Close();
    linhas.SetSQL("SELECT * FROM itensnota WHERE NumNota = ?",
                  {QString::fromStdString(Notas().FieldByName("NotaFiscal").AsString())});
    linhas.Open();
    linhas.First();
    return linhas;
}

// Halves go to the even number (2.5 gives 2, 3.5 gives 4): the default rounding mode.
int TFRMRELNOTAS::ContarPares() {
    // Rounding is done line by line before adding: two lines of 2.5 count 4, not 5. The walk moves
    // the shared CT-e cursor, which ends at the first record, and leaves the lines dataset on the
    // last CT-e visited.
    int pares = 0;
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) {
        TDataSet& linhas = LinhasDaNota();
        for (; !linhas.Eof(); linhas.Next())
            pares += static_cast<int>(std::nearbyint(linhas.FieldByName("Qte").AsFloat()));
    }
    notas.First();
    return pares;
}

void TFRMRELNOTAS::LigarGrades() {
    // The lines are loaded again first, because a count may have left those of another CT-e.
    // LinhasDaNota reads a field of the current CT-e, hence the test that the selection is open.
    if (Notas().Active()) LinhasDaNota();
    modeloNotas_->DefinirFonte(modulo_.DataSource("dtsqnotassai"));
    modeloLinhas_->DefinirFonte(modulo_.DataSource("dtsqitensnotassai"));
    modeloItens1_->DefinirFonte(modulo_.DataSource("DTSITENSNOTAS1"));
    modeloGrupos_->DefinirFonte(modulo_.DataSource("dtsnotastemp"));
    modeloContatos_->DefinirFonte(modulo_.DataSource("dtsrep"));
}

// Points every grid at vazia_, so the datasets can be walked without the grids following.
// LigarGrades is the counterpart that reconnects them.
void TFRMRELNOTAS::DesligarGrades() {
    for (TModeloDataSet* m : {modeloNotas_, modeloLinhas_, modeloItens1_, modeloGrupos_, modeloContatos_})
        m->DefinirFonte(vazia_);
}

// Returns the table open and freshly read, whichever state it was in; Refresh needs an open
// dataset.
TDataSet& TFRMRELNOTAS::Atualizada(const char* DataSet) {
    TDataSet& tabela = DS(DataSet);
    if (tabela.Active())
        tabela.Refresh();
    else
        tabela.Open();
    return tabela;
}

// Reads the table again before deleting, so rows added since the last read go too. Delete itself
// brings up the next row, so the loop has no Next.
void TFRMRELNOTAS::EsvaziarTabela(const char* DataSet) {
    TDataSet& tabela = Atualizada(DataSet);
    for (tabela.First(); !tabela.IsEmpty();) tabela.Delete();
}

// Needs Notas() to stand on a record. Transmitida demands an Enviada of "1", while for Cancelada
// any value other than "1", blank included, counts as not cancelled.
TNotaListada TFRMRELNOTAS::NotaAtual() {
    TDataSet& notas = Notas();
    const auto campo = [&notas](const char* Nome) { return notas.FieldByName(Nome).AsString(); };
    return {.Nota = campo("NotaFiscal"),
            .Cliente = campo("RazaoSocial"),
            .Cnpj = campo("Cnpj/Cpf"),
            .Contato = campo("Recebedor"),
            .Cfop = campo("Cfop"),
            .Data = DataCurtaSistema(notas.FieldByName("DataEmissao").AsDateTime()),
            .Total = notas.FieldByName("ValorTotalNOTA").AsFloat(),
            .Transmitida = campo("Enviada") == "1" && campo("Cancelada") != "1"};
}

// Each CT-e row is followed directly by its lines, so the order of the calls is the order in the
// table. Without ComLinhas no line query is run. The CT-e cursor finishes on the first record.
void TFRMRELNOTAS::ListarSelecao(TTabelaMemoria& Linhas, bool ComLinhas) {
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) {
        IncluirNota(Linhas, NotaAtual());
        if (!ComLinhas) continue;
        for (TDataSet& linhas = LinhasDaNota(); !linhas.Eof(); linhas.Next())
            IncluirLinha(Linhas, {.Produto = linhas.FieldByName("Descprod").AsString(),
                                  .Unid = linhas.FieldByName("Unid").AsString(),
                                  .Qte = linhas.FieldByName("Qte").AsFloat(),
                                  .ValorTotal = linhas.FieldByName("ValorTotal").AsFloat()});
    }
    notas.First();
}

// The columns of Linhas must already be defined: callers run ColunasRelatorioNotas before adding
// rows and before coming here.
void TFRMRELNOTAS::Visualizar(TLayoutNotas Layout, TTabelaMemoria& Linhas, const TRotulosRelatorio& Rotulos) {
    TRelatorio relatorio;
    MontarRelatorioNotas(relatorio, Layout, Linhas, Rotulos);
    relatorio.Visualizar();
}

void TFRMRELNOTAS::SelecionarPorData() {
    SelecionarPeriodo("", {}, "dataemissao");
    LigarGrades();
}

void TFRMRELNOTAS::SelecionarPorClientes() {
    SelecionarPeriodo("", {}, "razaosocial");
    LigarGrades();
}

void TFRMRELNOTAS::OrdenarPorContato() {
    SelecionarPeriodo("", {}, "recebedor");
    // Counted before LigarGrades, which then loads the lines of the first CT-e again; the other
    // way round the grid would be left with those of the last.
    Edit1->setText(QString::number(ContarPares()));
    LigarGrades();
}

// Prints the selection as it stands, without running the period query again, so dates changed
// since then have no effect.
void TFRMRELNOTAS::Imprimir() {
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    ListarSelecao(linhas, true);
    Visualizar(TLayoutNotas::RLReport1, linhas, {});
}

void TFRMRELNOTAS::ListaSimples() {
    // This becomes the window's current selection and stays so after the preview. The condition
    // holds no placeholder, so no value goes with it.
    SelecionarPeriodo("saida = 'X'", {}, "notafiscal");
    TTabelaMemoria pares;
    ColunasRelatorioNotas(pares);
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) IncluirNotaEmPar(pares, NotaAtual());
    Visualizar(TLayoutNotas::RLReport2, pares, {});
}

// Totals and lists the CT-e whose client name matches the text of the box. Value and pairs are
// gathered in one pass, and ListarSelecao then walks the selection again to build the report rows.
void TFRMRELNOTAS::SelecionarCliente() {
    EsvaziarTabela("tblsaldo");
    Atualizada("tblrep");
    SelecionarPeriodo("razaosocial LIKE ?", {DBLookupComboBox2->currentText()}, "dataemissao");
    double total = 0;
    int pares = 0;
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) {
        total += notas.FieldByName("ValorTotalNOTA").AsFloat();
        // Shows the running sum after each CT-e: values of 100 and 50 give two messages, 100 and
        // then 150.
        Prompter().Mensagem(DecimalParaTextoSistema(total));
        for (TDataSet& linhas = LinhasDaNota(); !linhas.Eof(); linhas.Next())
            pares += static_cast<int>(std::nearbyint(linhas.FieldByName("Qte").AsFloat()));
    }
    Edit1->setText(QString::number(pares));
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    ListarSelecao(linhas, true);
    Visualizar(TLayoutNotas::RLReport3, linhas, {.Pares = pares});
}

void TFRMRELNOTAS::SelecionarContato() {
    Progresso(1);
    EsvaziarTabela("tblsaldo");
    Progresso(10);
    // Converted again because the handler of the box acts only on typing, not on text set by code.
    const std::string contato = UpperCase(Edit2->text().toStdString());
    SelecionarContatoDoPeriodo(contato, "dataemissao");
    Progresso(20);
    const int pares = ContarPares();
    Progresso(50);
    Edit1->setText(QString::number(pares));
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    ListarSelecao(linhas, true);
    Progresso(100);
    Visualizar(TLayoutNotas::rlreportporcontato1, linhas, {.Contato = Edit2->text().toStdString(), .Pares = pares});
}

// Lists the period's CT-e without their lines and with their total value. The period text is taken
// from the same date boxes that SelecionarPeriodo reads.
void TFRMRELNOTAS::RelacaoCtes() {
    const std::string periodo = DataCurtaSistema(DataDe(D1)) + " até " + DataCurtaSistema(DataDe(D2));
    Progresso(1);
    EsvaziarTabela("tblsaldo");
    Progresso(10);
    Atualizada("tblrep");
    SelecionarPeriodo("", {}, "dataemissao ");
    Progresso(20);
    double total = 0;
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) total += notas.FieldByName("ValorTotalNOTA").AsFloat();
    Progresso(50);
    // tblsaldo was emptied above, so this is its only row. The report takes the total from the
    // posted field rather than from the variable, and so prints it as the field holds it.
    TDataSet& saldo = DS("tblsaldo");
    saldo.Append();
    ValorMonetario(saldo, "Saldo", total);
    saldo.Post();
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    ListarSelecao(linhas, false);
    Visualizar(TLayoutNotas::RLReport4, linhas,
               {.Periodo = periodo, .Total = TextoMoeda(saldo.FieldByName("Saldo").AsFloat())});
    Progresso(100);
}

// Parented to this window's parent, not to the window, so it stays open when this one closes and
// is deleted. Each call makes a new calculator.
Tfrmcalculadora* TFRMRELNOTAS::AbrirCalculadora() {
    auto* calculadora = new Tfrmcalculadora(parentWidget());
    calculadora->show();
    return calculadora;
}
