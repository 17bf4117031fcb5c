// The SINTEGRA window: its layout, showing and closing, and the period filters. The SINTEGRA file is in
// SINTEGRAExportacao.cpp, the monthly report in SINTEGRARelatorio.cpp, the maintenance buttons in
// SINTEGRAManutencao.cpp, the XML imports in SINTEGRAImportacao*.cpp.

#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/FCalculadora.h"
#include "app/backoffice/comum/OrdemNotas.h"
#include "app/base/ControlesDados.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/NavegadorDados.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/SeletorData.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/DataSet.h"

namespace {

// The "Filtrar" items: the rows' condition and order.
struct TFiltroPeriodo {
    // The caption of the radio button. Its place in the table is the index that rd1Click uses to
    // find the condition and the order.
    const char* Item;
    // Put into the SQL text as it stands, so it must be constant SQL; an empty one adds no
    // condition to the period.
    const char* Condicao;
    // A column name cannot be bound as a parameter, so this too goes straight into the SQL text.
    const char* Ordem;
};
// Both the buttons and the bounds check in rd1Click come from this array, so a new filter needs
// only a new row.
constexpr TFiltroPeriodo FiltrosPeriodo[] = {
    {"Saidas", "saida = 'X'", "dataemissao"},     {"CT-e", "entrada = 'C'", "dataemissao"},
    {"Entradas", "entrada = 'X'", "dataemissao"}, {"Todas", "", "dataemissao"},
    {"Ordem crescente", "", "notafiscal"},
};

// Each text must begin with its code, since record 10 takes only the first character of the chosen
// one. The codes need not follow the index: the third item here is 5.
const char* const Finalidades[] = {"1 - Normal", "2 - Retificação Total de Arquivo", "5 - Desfazimento de Arquivo"};
const char* const Convenios[] = {
    "1 - Estrutura conforme Convênio ICMS 57/95 na versão do Convênio ICMS 31/99",
    "2 - Estrutura conforme Convênio ICMS 57/95 na versão do Convênio ICMS 69/02 e 142/02",
    "3 - Estrutura conforme Convênio ICMS 57/95 com as alterações promovidas pelo Convênio ICMS 76/03",
};
const char* const Naturezas[] = {
    "1 - Interestaduais - Somente operações sujeitas ao regime de Substituição Tributária",
    "2 - Interestaduais - Operações com ou sem Substituição Tributária",
    "3 - Totalidade das operações do informante",
};

// The array is taken by reference with its length, so a list that does not have exactly three
// texts does not compile. Atual counts from 0: 2 selects the third text.
QComboBox* Lista(const char* Nome, const char* const (&Itens)[3], int Atual, QWidget* Pai) {
    QComboBox* lista = controles::Lista(Nome, Pai);
    for (const char* item : Itens) lista->addItem(QString::fromUtf8(item));
    lista->setCurrentIndex(Atual);
    // The long texts show in the drop-down, so the list need not widen the window.
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, this length and not the longest text sets the width the combo box
    // asks for.
    lista->setMinimumContentsLength(30);
    return lista;
}

}  // namespace

// The title is set before RegistrarEdicoes, which receives it as the window's name; closeEvent
// passes the title again, so the two must stay equal while the window lives.
TFRMSINTEGRA::TFRMSINTEGRA(Tfrmmodule& Modulo, QWidget* Dono)
    : QWidget(Dono, Qt::Window), modulo_(Modulo), cte_(std::make_unique<cte::TROZuCTe>()) {
    setObjectName("TFRMSINTEGRA");
    setWindowTitle("FRMSINTEGRA CTE v 1.6");
    // Closing deletes the window, so it has to be created with new and no pointer to it may be
    // used afterwards. This is also what makes the destructor run and bring the order of the notes
    // back.
    setAttribute(Qt::WA_DeleteOnClose);
    // Undone by RestaurarOrdemNotas in the destructor; the two calls must stay paired on the same
    // dataset.
    DesligarOrdemNotas(Notas());
    Montar();
    (new TNavegacaoEnter(this))->Instalar(this);
    RegistrarEdicoes(*this, windowTitle().toStdString(), DataSetsEditados(), GravarDataSets(DataSetsEditados()));
}

// The selection stays; only the module's order of the rows comes back.
TFRMSINTEGRA::~TFRMSINTEGRA() { RestaurarOrdemNotas(Notas()); }

// The datasets belong to the module and not to this window, so what is done to them here outlasts
// it.
TDataSet& TFRMSINTEGRA::DS(const char* Nome) const { return modulo_.DataSet(Nome); }
TDataSet& TFRMSINTEGRA::Notas() const { return DS("qnotassai"); }

// The constructor registers this list and closeEvent asks about it, so a dataset that becomes
// editable in this window has to be added here once to be covered by both.
std::vector<TDataSet*> TFRMSINTEGRA::DataSetsEditados() const {
    return {&Notas(), &DS("tblqitensnotassai"), &DS("tblitenssintegra")};
}

// The lower row alone has a stretch factor, so extra height goes to the grids. The button column
// has a fixed width and leaves extra width to them as well.
void TFRMSINTEGRA::Montar() {
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(MontarPeriodo(this), 2);
    topo->addWidget(MontarCabecalho(this), 3);
    layout->addLayout(topo);
    auto* meio = new QHBoxLayout;
    meio->addWidget(MontarGrades(this), 1);
    meio->addWidget(MontarBotoes(this));
    layout->addLayout(meio, 1);
    resize(1280, 700);
}

// Builds the company, the two dates and the filters. The OK button and the filters both read the
// dates when clicked, so changing a date alone selects nothing.
QWidget* TFRMSINTEGRA::MontarPeriodo(QWidget* Pai) {
    auto* grupo = new QGroupBox("Empresa e período", Pai);
    auto* grade = new QGridLayout(grupo);
    grade->addWidget(controles::Rotulo("Label3", "Selecione a Empresa", grupo), 0, 0, 1, 2);
    DBEdit2 = controles::Edit("DBEdit2", "", grupo);
    LigarSomenteLeitura(DBEdit2, modulo_.DataSource("DTSEMPRESA"), "Nome");
    grade->addWidget(DBEdit2, 1, 0, 1, 2);
    DBGrid7 = Grade("DBGrid7", grupo);
    DBGrid7->setMaximumHeight(96);
    LigarGrade(DBGrid7, {{"Nome", "Empresa"}, {"CNPJ", "CNPJ"}}, modulo_.DataSource("DTSEMPRESA"));
    grade->addWidget(DBGrid7, 2, 0, 1, 2);

    auto* datas = new QHBoxLayout;
    D1 = SeletorData("D1", grupo);
    D2 = SeletorData("D2", grupo);
    datas->addWidget(controles::Rotulo("Label4", "Inicio", grupo));
    datas->addWidget(D1);
    datas->addWidget(controles::Rotulo("Label5", "Final", grupo));
    datas->addWidget(D2);
    BitBtn1 = controles::Botao("BitBtn1", "OK", grupo);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Executar(&TFRMSINTEGRA::BitBtn1Click); });
    datas->addWidget(BitBtn1);
    grade->addLayout(datas, 3, 0, 1, 2);

    // The captions go in the order of FiltrosPeriodo, which is what lets the selected index serve
    // as an index into that table.
    QStringList itens;
    for (const TFiltroPeriodo& f : FiltrosPeriodo) itens << QString::fromUtf8(f.Item);
    rd1 = new TRadioGroup("Filtrar", itens, grupo);
    rd1->setObjectName("rd1");
    // The clicked signal also comes when the button already selected is pressed, so a filter can
    // be run again after the dates are changed. Selecting a button from code does not emit it.
    for (QAbstractButton* b : rd1->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, this, [this] { Executar(&TFRMSINTEGRA::rd1Click); });
    grade->addWidget(rd1, 0, 2, 4, 1);
    return grupo;
}

// Builds the three choices for the header record and, below them, labels that stay empty until a
// record 10 is written.
QWidget* TFRMSINTEGRA::MontarCabecalho(QWidget* Pai) {
    auto* grupo = new QGroupBox("Registro tipo 10", Pai);
    auto* grade = new QGridLayout(grupo);
    grade->addWidget(controles::Rotulo("Label6", "FINALIDADES DO ARQUIVO MAG.", grupo), 0, 0);
    ComboBox4 = Lista("ComboBox4", Finalidades, 0, grupo);
    grade->addWidget(ComboBox4, 0, 1);
    grade->addWidget(controles::Rotulo("Label7", "Identificação do Convenio", grupo), 1, 0);
    // Index 2 starts the window on structure 3; the operations' nature below likewise starts on 3,
    // and the purpose above on 1.
    ComboBox1 = Lista("ComboBox1", Convenios, 2, grupo);
    grade->addWidget(ComboBox1, 1, 1);
    grade->addWidget(controles::Rotulo("Label8", "NATUREZA DAS OPERAÇÕES ", grupo), 2, 0);
    ComboBox3 = Lista("ComboBox3", Naturezas, 2, grupo);
    grade->addWidget(ComboBox3, 2, 1);
    grade->setColumnStretch(1, 1);
    // The last record 10 written, field by field, as the SINTEGRA file leaves it: a caption before each group of
    // fields, on four lines so that the name and the city keep their whole width.
    grade->addWidget(controles::Rotulo("Label9", "Último registro 10:", grupo), 3, 0, 1, 2);
    // Linha is the line among the four below the caption, from 0 to 3; a higher one would run past
    // the array linhas.
    const struct {
        int Linha;
        const char* Titulo;
        std::vector<const char*> Rotulos;
    } campos[] = {
        {0, "Período:", {"Label1", "Label2"}},
        {0, "Estrutura, natureza e finalidade:", {"Label14", "Label16", "Label15"}},
        {0, "Fax:", {"Label22"}},
        {1, "CNPJ:", {"Label17"}},
        {1, "Inscrição estadual:", {"Label18"}},
        {1, "UF:", {"Label21"}},
        {2, "Razão social:", {"Label19"}},
        {3, "Cidade:", {"Label20"}},
    };
    QHBoxLayout* linhas[4];
    for (int i = 0; i < 4; ++i) {
        linhas[i] = new QHBoxLayout;
        // Rows 0 to 2 of the grid hold the combo boxes and row 3 the caption, so line i goes to
        // row 4 + i.
        grade->addLayout(linhas[i], 4 + i, 0, 1, 2);
    }
    // Entries with the same Linha stand side by side in the table's order, each with its caption
    // first and its value labels in bold after it.
    for (const auto& [linha, titulo, rotulos] : campos) {
        linhas[linha]->addWidget(new QLabel(QString::fromUtf8(titulo), grupo));
        for (const char* nome : rotulos) {
            QLabel* rotulo = controles::Rotulo(nome, "", grupo);
            QFont negrito = rotulo->font();
            negrito.setBold(true);
            rotulo->setFont(negrito);
            linhas[linha]->addWidget(rotulo);
        }
        linhas[linha]->addSpacing(12);
    }
    // The stretch at the end takes the free width, so captions and values stay together on the
    // left.
    for (QHBoxLayout* linha : linhas) linha->addStretch();
    return grupo;
}

// Builds the notes' grid on top and two grids below it, for the note's lines and for the items
// selected for SINTEGRA. The models that LigarGrade returns are kept so that ReligarGrades can
// give them their sources again.
QWidget* TFRMSINTEGRA::MontarGrades(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = Grade("DBGrid1", painel);
    modeloNotas_ = LigarGrade(DBGrid1,
                              {{"NotaFiscal", "CTE"},
                               {"OP4", "MODELO"},
                               {"Serie", "Serie"},
                               {"Cfop", "Cfop"},
                               {"Cnpj/Cpf", "Cnpj/Cpf"},
                               {"DataEmissao", "Emissão"},
                               {"RazaoSocial", "Razão social"},
                               {"Entrada", "Entrada"},
                               {"Saida", "Saida"},
                               {"ValorTotalNOTA", "Valor"},
                               {"ALIQICMS", "Alíq. ICMS"},
                               {"BaseCalcICMS", "Base ICMS"},
                               {"ValorICMS", "Valor ICMS"},
                               {"Enviada", "Enviada"},
                               {"Cancelada", "Cancelada"},
                               {"Inutilizada", "Inutilizada"},
                               {"InscEstadual", "Insc. estadual"},
                               {"Uf", "UF"}},
                              modulo_.DataSource("dtsqnotassai"));
    layout->addWidget(Grupo("NOTAS", DBGrid1, painel), 3);
    auto* baixo = new QHBoxLayout;
    DBGrid5 = Grade("DBGrid5", painel);
    modeloLinhas_ = LigarGrade(DBGrid5,
                               {{"NumNota", "CT-e"},
                                {"LocalEstoque", "NF"},
                                {"Descprod", "Destinatário"},
                                {"ValorUnit", "Frete"},
                                {"ValorTotal", "Valor carga"},
                                {"AliqICMS", "Alíq. ICMS"},
                                {"Basecalc", "Base ICMS"},
                                {"Valoricms", "Valor ICMS"}},
                               modulo_.DataSource("dtsqitensnotassai"));
    baixo->addWidget(Grupo("ITENS DA NOTA", DBGrid5, painel), 1);
    DBGrid4 = Grade("DBGrid4", painel);
    modeloItens_ = LigarGrade(DBGrid4,
                              {{"NumNota", "Nota"},
                               {"ITEM", "Item"},
                               {"CodBarra", "Código"},
                               {"Descprod", "Descrição"},
                               {"Qte", "Qtde"},
                               {"ValorUnit", "Valor unit."},
                               {"ValorTotal", "Valor total"},
                               {"CST", "CST"}},
                              modulo_.DataSource("DTSITENSSINTEGRA"));
    auto* itens = new QWidget(painel);
    auto* colunaItens = new QVBoxLayout(itens);
    colunaItens->setContentsMargins(0, 0, 0, 0);
    // The item list's changes wait in memory until "Aplicar" stores them.
    using B = TBotaoNavegador;
    colunaItens->addWidget(new TNavegadorDados(
        "DBNavigator1", modulo_.DataSource("DTSITENSSINTEGRA"), itens,
        {B::Incluir, B::Excluir, B::Editar, B::Gravar, B::Cancelar, B::Atualizar, B::Aplicar, B::Desfazer}));
    colunaItens->addWidget(DBGrid4);
    baixo->addWidget(Grupo("ITENS SELECIONADOS P/ SINTEGRA", itens, painel), 1);
    layout->addLayout(baixo, 2);
    // The record's remarks, kept for the CT-e import.
    TDataSource& dtsnota = modulo_.DataSource("dtsnota");
    for (const char* campo : {"Descinfcomp", "Descinffiscal"}) {
        auto* memo = new QPlainTextEdit(painel);
        memo->setObjectName(QString("DBMemo") + campo);
        // The memos are in no layout, so if they were visible they would lie over the top left
        // corner of the panel.
        memo->setVisible(false);
        LigarMemo(memo, dtsnota, campo);
    }
    return painel;
}

// Takes the action as a member function without arguments or result and runs it through Executar,
// so that every button made here handles errors in the same way.
QPushButton* TFRMSINTEGRA::Botao(const char* Nome, const char* Texto, QWidget* Pai, void (TFRMSINTEGRA::*Acao)()) {
    QPushButton* botao = controles::Botao(Nome, Texto, Pai);
    connect(botao, &QPushButton::clicked, this, [this, Acao] { Executar(Acao); });
    return botao;
}

QWidget* TFRMSINTEGRA::MontarBotoes(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    // With the width fixed, long captions and log lines do not take space from the grids.
    painel->setFixedWidth(420);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    // The order in this table is the order on screen, from left to right and then down. The object
    // names are independent of it.
    const struct {
        const char* Nome;
        const char* Texto;
        void (TFRMSINTEGRA::*Acao)();
    } botoes[] = {
        {"btnRelatorio", "Gerar relatorio", &TFRMSINTEGRA::GerarRelatorio},
        {"btnVerificar", "Verificar notas Incorrets", &TFRMSINTEGRA::VerificarNotasIncorretas},
        {"btnRegistroInexistente", "REGISTRO INEXISTENTE", &TFRMSINTEGRA::RegistroInexistente},
        {"btnFecharLog", "Fechar Arq Log", &TFRMSINTEGRA::FecharArqLog},
        {"btnExcluirNFItens", "EXCLUIR NF ATUAL C/ ITENS", &TFRMSINTEGRA::ExcluirNFComItens},
        {"btnExcluirNF", "Excluir apenas a NF", &TFRMSINTEGRA::ExcluirApenasNF},
        {"btnExcluirItem", "EXCLUIR ITEM DA NF", &TFRMSINTEGRA::ExcluirItemNF},
        {"btnGravar", "Gravar dados", &TFRMSINTEGRA::GravarDados},
        {"btnZerarAliquotas", "Zerar Aliquotas", &TFRMSINTEGRA::ZerarAliquotas},
        {"btnLimparItens", "Limpar itens", &TFRMSINTEGRA::LimparItens},
        {"btnApagarAtual", "Apagar Atual", &TFRMSINTEGRA::ApagarAtual},
        {"BitBtn42", "CT-eletronico", &TFRMSINTEGRA::BitBtn42Click},
        {"BitBtn26", "Carregar XML de NF Ent", &TFRMSINTEGRA::BitBtn26Click},
        {"BitBtn45", "Carregar xml saidas", &TFRMSINTEGRA::BitBtn45Click},
    };
    // The counter goes on after the loop: i / 2 is the row and i % 2 the column. The fourteen
    // buttons of the table fill rows 0 to 6, EXPORTAR gets 14 (row 7, left), the calculator 15
    // (row 7, right) and SAIR 16 (row 8, left).
    int i = 0;
    for (const auto& [nome, texto, acao] : botoes) {
        grade->addWidget(Botao(nome, texto, painel, acao), i / 2, i % 2);
        ++i;
    }
    // Kept out of the table because its pointer is stored in a member.
    BitBtn2 = Botao("BitBtn2", "EXPORTAR", painel, &TFRMSINTEGRA::BitBtn2Click);
    grade->addWidget(BitBtn2, i / 2, i % 2);
    ++i;
    QPushButton* calculadora = controles::Botao("btnCalculadora", "Calculadora", painel);
    // AbrirCalculadora returns a pointer, so it does not fit the type of action that Botao takes
    // and is connected directly, without Executar.
    connect(calculadora, &QPushButton::clicked, this, [this] { AbrirCalculadora(); });
    grade->addWidget(calculadora, i / 2, i % 2);
    ++i;
    QPushButton* sair = controles::Botao("btnSair", "SAIR", painel);
    // Goes through closeEvent like the window's own close button, so the question about pending
    // edits is asked here too and can keep the window open.
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    grade->addWidget(sair, i / 2, i % 2);
    layout->addLayout(grade);
    Memo1 = new QPlainTextEdit(painel);
    Memo1->setObjectName("Memo1");
    // Only the program writes here, through LinhaMemo; the user can still select and copy the
    // lines.
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    Gauge1 = new QProgressBar(painel);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setValue(0);
    layout->addWidget(Gauge1);
    return painel;
}

// Datasets the window shows are opened on the first showing; both dates are today.
void TFRMSINTEGRA::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Going on would put both dates back to today and lose the period the user had
    // chosen.
    if (Evento->spontaneous()) return;
    ExecutarMostrandoErro([this] {
        // Datasets already open are left alone, with their rows and position. If one fails to
        // open, those after it in the list are not tried.
        for (const char* nome : {"qnotassai", "tblempresa", "tblqitensnotassai", "tblitenssintegra", "QENTSAI"})
            if (!DS(nome).Active()) DS(nome).Open();
    });
    D1->setDate(Hoje());
    D2->setDate(Hoje());
}

void TFRMSINTEGRA::closeEvent(QCloseEvent* Evento) {
    // When this returns false the event is ignored and the window stays open. Since closing
    // deletes the window, this is the last point at which the closing can still be stopped.
    if (!ResolverEdicoesPendentes(TMomentoPendencias::FechamentoDe(windowTitle().toStdString()), DataSetsEditados()))
        return Evento->ignore();
    QWidget::closeEvent(Evento);
}

// Common entry for the actions of the buttons and filters: the member function runs inside
// ExecutarMostrandoErro, so an exception is dealt with there and not in Qt's event loop.
void TFRMSINTEGRA::Executar(void (TFRMSINTEGRA::*Acao)()) {
    ExecutarMostrandoErro([this, Acao] { (this->*Acao)(); });
}

// Loads the notes issued from D1 to D2, both days included, that also meet Condicao. Valores must
// hold one value for each "?" in Condicao, in the same order.
void TFRMSINTEGRA::SelecionarPeriodo(const std::string& Condicao, const std::vector<QVariant>& Valores,
                                     const char* Ordem) {
    // The dates come first because their two marks come first in the SQL. For "razaosocial <> ?"
    // the text has three marks, and the company's name is the third value.
    std::vector<QVariant> valores{D1->date(), D2->date()};
    valores.insert(valores.end(), Valores.begin(), Valores.end());
    std::string sql = "SELECT * FROM notassai WHERE DataEmissao >= ? AND DataEmissao <= ?";
    // Joined with a plain AND, so a condition containing OR needs its own parentheses; otherwise
    // rows outside the period would come in.
    if (!Condicao.empty()) sql += " AND " + Condicao;
    sql += std::string(" ORDER BY ") + Ordem;
    auto& notas = modulo_.Query("qnotassai");
    // The query is closed before it gets its new text and values, then opened again and placed on
    // the first row.
    notas.Close();
    notas.SetSQL(sql, valores);
    notas.Open();
    notas.First();
}

// Other steps of the back office may have pointed the grids elsewhere.
void TFRMSINTEGRA::ReligarGrades() {
    // Sets the three sources given in MontarGrades once more; a source changed there has to be
    // changed here too, or the grid would switch at the first selection.
    modeloLinhas_->DefinirFonte(modulo_.DataSource("dtsqitensnotassai"));
    modeloItens_->DefinirFonte(modulo_.DataSource("DTSITENSSINTEGRA"));
    modeloNotas_->DefinirFonte(modulo_.DataSource("dtsqnotassai"));
}

// Selects the period's notes made out to a name other than the company's own. The name is bound as
// a parameter, so an apostrophe in it does not break the SQL. Rows whose razaosocial is NULL do
// not come either, since <> is not true for them.
void TFRMSINTEGRA::BitBtn1Click() {
    const std::string empresa = DS("tblempresa").FieldByName("Nome").AsString();
    SelecionarPeriodo("razaosocial <> ?", {QString::fromStdString(empresa)}, "dataemissao");
    ReligarGrades();
}

void TFRMSINTEGRA::rd1Click() {
    const int item = rd1->ItemIndex();
    // The index is negative while no filter is selected; the check keeps it from reading outside
    // the table.
    if (item < 0 || item >= static_cast<int>(std::size(FiltrosPeriodo))) return;
    ReligarGrades();
    // The conditions in the table contain no "?", so the list of extra values is empty. "Todas"
    // yields the period alone, ordered by date of issue.
    SelecionarPeriodo(FiltrosPeriodo[item].Condicao, {}, FiltrosPeriodo[item].Ordem);
}

// Adds the text as a line of its own at the end, leaving the earlier lines in place. The text is
// read as UTF-8.
void TFRMSINTEGRA::LinhaMemo(const std::string& Texto) { Memo1->appendPlainText(QString::fromStdString(Texto)); }

// The calculator is given this window's parent and not the window itself, so closing this window,
// which deletes it, does not take the calculator along. Each call opens a new one.
Tfrmcalculadora* TFRMSINTEGRA::AbrirCalculadora() {
    auto* calculadora = new Tfrmcalculadora(parentWidget());
    calculadora->show();
    return calculadora;
}
