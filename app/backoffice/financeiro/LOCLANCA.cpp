/*
 * Builds the search window and turns each way of searching into one SELECT over lancbanco. Every
 * search ends in Buscar, which replaces the SQL and the values of the shared query QLANCAMENTO, so
 * the criteria never add up: the last one used decides the list. The grids are tied to data
 * sources of the data module, and no row is copied here. Clicking a result takes its number over
 * to tbllancamento. Failures from opening, searching and choosing end in the error box.
 */
#include "app/backoffice/financeiro/LOCLANCA.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"

#include <stdexcept>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/ListasLancamento.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/base/SeletorData.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Holds no WHERE, so it can run alone for the whole table; a caller that narrows it adds its own
// condition, starting with a blank.
constexpr const char* TodosLancamentos = "SELECT * FROM lancbanco";

const std::vector<TColunaGrade> ColunasLancamentos = {
    {"DataEmissao", ""}, {"DataVencimento", ""}, {"Valor", "", MascaraMoeda},
    {"Entrada", ""},     {"Saida", ""},          {"Quitado", ""}};

// Keeps the value a date inside the QVariant, so it is bound as a date and not as formatted text.
QVariant ParaData(QDate Data) { return QVariant(Data); }

// Only the letters a to z become capitals; the cursor stays where it was.
void DeixarEmMaiusculas(QLineEdit* Edit) {
    // Accented letters stay as typed: "joão" becomes "JOãO". The length does not change, so the
    // saved cursor position still fits the new text.
    const QString maiusculas = QString::fromStdString(UpperCase(Edit->text().toStdString()));
    // Leaving early matters because setText clears the selection and the undo history even when
    // the text is the same.
    if (maiusculas == Edit->text()) return;
    const int cursor = Edit->cursorPosition();
    // setText does not emit textEdited, the signal the searches listen to, so this rewriting
    // starts no second search.
    Edit->setText(maiusculas);
    Edit->setCursorPosition(cursor);
}

}  // namespace

TFRMLOCLANCA::TFRMLOCLANCA(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono), modulo_(Modulo) {
    setObjectName("TFRMLOCLANCA");
    setWindowTitle("LOCALIZA LANCAMENTOS");
    // The fields must exist before the Enter navigation is installed on the window.
    Montar();
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(813, 492);
}

void TFRMLOCLANCA::Montar() {
    auto* layout = new QVBoxLayout(this);
    auto* busca = new QGridLayout;
    edtMovimento = controles::Edit("edtMovimento", "", this);
    edtDocumento = controles::Edit("edtDocumento", "", this);
    edtNome = controles::Edit("edtNome", "", this);
    cbTipoDoc = new QComboBox(this);
    cbTipoDoc->setObjectName("cbTipoDoc");
    cbTipoDoc->setEditable(true);
    for (const char* tipo : TiposDocumento()) cbTipoDoc->addItem(tipo);
    // Set before the signals are connected, and activated answers only to the user anyway, so this
    // initial kind filters nothing.
    cbTipoDoc->setCurrentText("DOC");
    btnMostrarTodos = controles::Botao("btnMostrarTodos", "&MOSTRAR TODOS", this);
    dtInicio = SeletorData("dtInicio", this);
    dtFinal = SeletorData("dtFinal", this);
    btnFiltrar = controles::Botao("btnFiltrar", "FILTRAR", this);
    edtDataEmissao = controles::Edit("edtDataEmissao", "", this);
    btnOk = controles::Botao("btnOk", "&OK", this);
    const std::pair<const char*, QWidget*> campos[] = {
        {"MOVIMENTO", edtMovimento},     {"DOC/NF/PED", edtDocumento}, {"NOME", edtNome},
        {"TIPO DOC", cbTipoDoc},         {"Por Periodo", dtInicio},    {"Final", dtFinal},
        {"DATA EMISSAO", edtDataEmissao}};
    // Each pair takes one column, caption in row 0 and field in row 1. The seven pairs fill
    // columns 0 to 6, which puts "FILTRAR" under the two period dates (4 and 5) and "OK" under the
    // emission date (6); a pair inserted earlier in the list shifts the fields but not the
    // buttons.
    int coluna = 0;
    for (const auto& [titulo, controle] : campos) {
        busca->addWidget(controles::Rotulo("", titulo, this), 0, coluna);
        busca->addWidget(controle, 1, coluna++);
    }
    busca->addWidget(btnFiltrar, 2, 4, 1, 2);
    busca->addWidget(btnOk, 2, 6);
    busca->addWidget(btnMostrarTodos, 2, 0, 1, 2);
    layout->addLayout(busca);

    grdLancamentos = Grade("grdLancamentos", this);
    // A click in this grid picks a movement, so it must not open a cell editor.
    grdLancamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LigarGrade(grdLancamentos,
               {{"Movimento", ""},
                {"NotaFiscal", "Doc"},
                {"EspecieNota", "TIPO"},
                {"DataEmissao", ""},
                {"Entrada", ""},
                {"Saida", ""},
                {"Nome", ""},
                {"ValorTotalNOTA", "Total"},
                {"CODRED", "TEL"}},
               modulo_.DataSource("DTSQLANCAMENTO1"));
    layout->addWidget(grdLancamentos, 1);

    auto* parcelamento = new QGroupBox("Parcelamento", this);
    auto* linha = new QHBoxLayout(parcelamento);
    const std::pair<const char*, QTableView**> grades[] = {{"QUITADOS", &grdQuitados}, {"EM ABERTO", &grdAbertos}};
    // Runs parallel to grades: index 0 is the settled side and index 1 the open one, and both
    // lists must keep the same order.
    const char* fontes[] = {"dtsquitados1", "dtsduplicli1"};
    for (int i = 0; i < 2; ++i) {
        auto* grupo = new QGroupBox(grades[i].first, parcelamento);
        auto* dentro = new QVBoxLayout(grupo);
        *grades[i].second = Grade(i == 0 ? "grdQuitados" : "grdAbertos", grupo);
        LigarGrade(*grades[i].second, ColunasLancamentos, modulo_.DataSource(fontes[i]));
        dentro->addWidget(*grades[i].second);
        linha->addWidget(grupo);
    }
    layout->addWidget(parcelamento, 1);
    connect(grdLancamentos, &QTableView::clicked, this, [this] { AjustarColunas(grdAbertos); });

    // The typed searches: each box matches its text anywhere in its column.
    const std::pair<QLineEdit*, const char*> buscas[] = {
        {edtNome, "Nome"}, {edtMovimento, "Movimento"}, {edtDocumento, "NotaFiscal"}};
    for (const auto& [edit, coluna] : buscas)
        connect(edit, &QLineEdit::textEdited, this, [this, edit, coluna](const QString& Texto) {
            if (edit == edtNome) DeixarEmMaiusculas(edtNome);
            // For the name, the box is read again because Texto still holds what was typed before
            // the capitals: typing "silva" searches for "SILVA".
            BuscarContendo(coluna, edit == edtNome ? edtNome->text() : Texto);
        });
    connect(cbTipoDoc, &QComboBox::activated, this,
            [this] { BuscarContendo("EspecieNota", cbTipoDoc->currentText()); });
    // Despite its caption, this button searches by day and leaves the window open; the double
    // click is what accepts.
    connect(btnOk, &QPushButton::clicked, this, [this] { BuscarPorData(); });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] { MostrarTodos(); });
    connect(grdLancamentos, &QTableView::clicked, this, [this] { Escolher(); });
    // The first click of a double click has already run Escolher, so the movement is chosen by the
    // time the window closes.
    connect(grdLancamentos, &QTableView::doubleClicked, this, [this] { accept(); });
}

// Each showing sets the dates afresh, the period running from today to 30 days ahead: on 10/03 it
// ends on 09/04. The typed search boxes and the kind keep their contents.
void TFRMLOCLANCA::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    const QDate hoje = Hoje();
    dtInicio->setDate(hoje);
    dtFinal->setDate(hoje.addDays(30));
    edtDataEmissao->setText(hoje.toString("dd/MM/yyyy"));
    ExecutarMostrandoErro([this] {
        for (const char* nome : {"tbllancamento", "QLANCAMENTO", "tblduplicli1", "tblquitados1"})
            modulo_.DataSet(nome).Open();
    });
}

// Valores holds one value for each "?" in Sql, in the same order. A failure goes to the caller, so
// every caller runs this inside ExecutarMostrandoErro.
void TFRMLOCLANCA::Buscar(const std::string& Sql, std::vector<QVariant> Valores) {
    TQuery& q = modulo_.Query("QLANCAMENTO");
    q.Close();
    q.SetSQL(Sql, std::move(Valores));
    q.Open();
}

// Coluna becomes part of the SQL text, since a column name cannot be bound; it must be a fixed
// name from the code, never something typed.
void TFRMLOCLANCA::BuscarContendo(const char* Coluna, const QString& Texto) {
    ExecutarMostrandoErro([&] {
        Buscar(std::string(TodosLancamentos) + " WHERE " + Coluna + " LIKE ?", {ParametroContem(Texto.toStdString())});
    });
}

void TFRMLOCLANCA::BuscarPorData() {
    ExecutarMostrandoErro([this] {
        // The date is checked before the query is touched, so an impossible one such as 31/02/2024
        // gives the message and leaves the current list standing.
        const QDate dia = QDate::fromString(edtDataEmissao->text().trimmed(), "dd/MM/yyyy");
        if (!dia.isValid())
            throw std::runtime_error("\"" + edtDataEmissao->text().toStdString() +
                                     "\" não é uma data válida. Use dd/mm/aaaa.");
        Buscar(std::string(TodosLancamentos) + " WHERE DataEmissao = ?", {ParaData(dia)});
    });
}

void TFRMLOCLANCA::Filtrar() {
    // Both ends belong to the period, so equal dates list a single day; a start later than the end
    // finds nothing.
    ExecutarMostrandoErro([this] {
        Buscar(std::string(TodosLancamentos) + " WHERE DataEmissao >= ? AND DataEmissao <= ?",
               {ParaData(dtInicio->date()), ParaData(dtFinal->date())});
    });
}

void TFRMLOCLANCA::MostrarTodos() {
    ExecutarMostrandoErro([this] {
        Buscar(TodosLancamentos, {});
        modulo_.DataSet("QLANCAMENTO").Last();
    });
}

void TFRMLOCLANCA::Escolher() {
    ExecutarMostrandoErro([this] {
        TDataSet& q = modulo_.DataSet("QLANCAMENTO");
        // Without a result row there is no number to take over, and the entry window's movement
        // stays as it is.
        if (!q.Active() || q.IsEmpty()) return;
        TDataSet& mov = modulo_.DataSet("tbllancamento");
        mov.Open();
        // The row is found by its number, not its position, because the search result and
        // tbllancamento are separate sets of rows.
        mov.Locate("Movimento", {q.FieldByName("Movimento").Value()});
    });
}
