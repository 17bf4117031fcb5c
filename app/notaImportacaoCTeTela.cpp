// The IMPORTAR CTE tab: the folder and file lists, the operation buttons, the numbers imported and the grids of
// the records and of the current record's invoice lines.
#include <span>
#include <vector>

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ListasArquivos.h"
#include "app/PastasEmpresa.h"
#include "app/Prompter.h"
#include "app/module.h"
#include "app/nota.h"
#include "app/notaControles.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"

using controles::Botao;
using controles::Rotulo;

namespace {

// Both the file list's filter and the label above that list use this text, so the caption shows
// the filter in force.
constexpr const char* MascaraCTe = "*-cte.xml";
// Each entry is at once the field name looked up in tblnota and the column's title, so rewording a
// title here changes which field is read. The order is the order on screen.
constexpr const char* ColunasRegistros[] = {"NotaFiscal", "Entrada",     "Saida",   "NaturezaOp",
                                            "Cfop",       "RazaoSocial", "Cnpj/Cpf"};
// The same double use, for the fields of tblitensnota.
constexpr const char* ColunasLinhas[] = {"CodBarra",  "Descprod",   "Qte",   "Unid",
                                         "ValorUnit", "ValorTotal", "Preco", "Precovenda"};

// A value as the workstation writes it: numbers and dates in its format.
QString TextoDoValor(const QVariant& Valor) {
    // The type held in the value picks the format, not the column. A null date comes out as empty
    // text, since Qt writes an invalid date as an empty string; 14 March 2024 comes out as
    // 14/03/2024.
    switch (Valor.typeId()) {
        case QMetaType::Double:
            return QString::fromStdString(DecimalParaTextoSistema(Valor.toDouble()));
        case QMetaType::QDate:
            return Valor.toDate().toString("dd/MM/yyyy");
        case QMetaType::QDateTime:
            return Valor.toDateTime().toString("dd/MM/yyyy hh:mm:ss");
        default:
            return Valor.toString();
    }
}

// The visible rows of a dataset as they stood when last read (a closed dataset has none), titled by column name.
class TLinhasLidas : public QAbstractTableModel {
public:
    TLinhasLidas(std::span<const char* const> Colunas, QObject* Pai)
        : QAbstractTableModel(Pai), colunas_(Colunas.begin(), Colunas.end()) {}

    // Copies every cell as text, so painting the grid never touches the dataset, and a later
    // change to the data stays unseen until the next call. The reset pair around the copy makes
    // attached views drop their old indexes and selection.
    void Ler(const TDataSet& Dados) {
        beginResetModel();
        linhas_.clear();
        // Active is tested first, so a closed dataset is not asked for its count and leaves the
        // grid empty. Rows are read by number through a const reference, without stepping the
        // current record.
        for (int linha = 0; Dados.Active() && linha < Dados.RecordCount(); ++linha) {
            std::vector<QString> celulas;
            for (const char* c : colunas_)
                celulas.push_back(TextoDoValor(Dados.ValorNaLinha(linha, Dados.IndiceCampo(c))));
            linhas_.push_back(std::move(celulas));
        }
        endResetModel();
    }

    // The table is flat: a valid parent is a cell, and Qt expects a cell to have no rows or
    // columns beneath it.
    int rowCount(const QModelIndex& Pai = {}) const override {
        return Pai.isValid() ? 0 : static_cast<int>(linhas_.size());
    }
    int columnCount(const QModelIndex& Pai = {}) const override {
        return Pai.isValid() ? 0 : static_cast<int>(colunas_.size());
    }
    QVariant data(const QModelIndex& Indice, int Papel) const override {
        if (Papel != Qt::DisplayRole || !Indice.isValid()) return {};
        return linhas_[Indice.row()][Indice.column()];
    }
    QVariant headerData(int Secao, Qt::Orientation Orientacao, int Papel) const override {
        if (Papel != Qt::DisplayRole) return {};
        // Row titles count from one: section 0 shows 1.
        return Orientacao == Qt::Horizontal ? QVariant(colunas_[Secao]) : QVariant(Secao + 1);
    }

private:
    // Only the pointers are kept, so the names must outlive the model; the string literals above
    // do.
    std::vector<const char*> colunas_;
    std::vector<std::vector<QString>> linhas_;
};

QTableView* Grade(const char* Nome, std::span<const char* const> Colunas, QWidget* Pai) {
    auto* grade = new QTableView(Pai);
    grade->setObjectName(Nome);
    // The grid owns its model and deletes it with itself. MostrarLinhas relies on the model being
    // of this type.
    grade->setModel(new TLinhasLidas(Colunas, grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// The grid reads its dataset again, fits its columns to what they show and selects the current row.
void MostrarLinhas(QTableView* Grade, const TDataSet& Dados) {
    // The cast is unchecked, so only a grid made by Grade may be passed here.
    static_cast<TLinhasLidas*>(Grade->model())->Ler(Dados);
    Grade->resizeColumnsToContents();
    // RecNo counts from one and grid rows from zero: record 3 selects row 2. The selection must
    // follow Ler, whose reset clears it, and it does not emit clicked, so the record grid's click
    // handler is not started again.
    if (Dados.Active() && !Dados.IsEmpty()) Grade->selectRow(Dados.RecNo() - 1);
}

}  // namespace

// Lays the page out on three columns: files, operations and imported numbers side by side in the
// first row, then the two data grids, each spanning all three. The data grids start empty and are
// filled by AtualizarGradesImportacao.
void Tfrmnota::MontarImportarCte(QWidget* Pagina) {
    auto* layout = new QGridLayout(Pagina);

    auto* arquivos = new QGroupBox("Arquivos de CT-e", Pagina);
    auto* colunaArquivos = new QVBoxLayout(arquivos);
    auto* pastaAtual = Rotulo("lblPastaCte", "", arquivos);
    pastaAtual->setWordWrap(true);
    DirectoryListBox1 = new TListaPastas("DirectoryListBox1", arquivos);
    FileListBox1 = new TListaArquivos("FileListBox1", MascaraCTe, arquivos);
    DirectoryListBox1->Ligar(FileListBox1);
    // The callback keeps the label in step with the folder list. It is set while the page is
    // built, before TabSheet12Show first chooses a folder.
    DirectoryListBox1->AoMudar = [this, pastaAtual] {
        pastaAtual->setText(QString::fromStdString(DirectoryListBox1->Pasta()));
    };
    colunaArquivos->addWidget(pastaAtual);
    colunaArquivos->addWidget(DirectoryListBox1, 2);
    colunaArquivos->addWidget(new QLabel(QString("Arquivos (") + MascaraCTe + "):", arquivos));
    colunaArquivos->addWidget(FileListBox1, 3);
    layout->addWidget(arquivos, 0, 0);

    auto* operacoes = new QGroupBox(QString::fromUtf8("Operações"), Pagina);
    auto* colunaOperacoes = new QVBoxLayout(operacoes);
    // One row per operation: the member that receives the button, its object name, its caption and
    // its handler. The caption is also the name passed to Executar.
    const struct {
        QPushButton* Tfrmnota::*Membro;
        const char* Nome;
        const char* Texto;
        void (Tfrmnota::*Handler)();
    } botoes[] = {
        {&Tfrmnota::BitBtn64, "BitBtn64", "Carregar CTE em lote", &Tfrmnota::BitBtn64Click},
        {&Tfrmnota::BitBtn67, "BitBtn67", "Carregar sem consulta", &Tfrmnota::BitBtn67Click},
        {&Tfrmnota::BitBtn51, "BitBtn51", "Carregar um CTE", &Tfrmnota::BitBtn51Click},
        {&Tfrmnota::BitBtn54, "BitBtn54", "Recarregar as chaves", &Tfrmnota::BitBtn54Click},
        {&Tfrmnota::BitBtn13, "BitBtn13", "Nfs por CTE", &Tfrmnota::BitBtn13Click},
        {&Tfrmnota::BitBtn59, "BitBtn59", "Corrigir dat dos itens em branco", &Tfrmnota::BitBtn59Click},
        {&Tfrmnota::BitBtn57, "BitBtn57", "Apagar todos os CTE", &Tfrmnota::BitBtn57Click},
    };
    for (const auto& b : botoes) {
        this->*b.Membro = Botao(b.Nome, b.Texto, operacoes);
        (this->*b.Membro)->setMinimumHeight(30);
        // The row is captured by copy because the table is local and is gone by the time a button
        // is clicked. The grids hold copies of the data, so they are read again after the
        // operation.
        connect(this->*b.Membro, &QPushButton::clicked, this, [this, b] {
            Executar(b.Texto, b.Handler);
            AtualizarGradesImportacao();
        });
        colunaOperacoes->addWidget(this->*b.Membro);
    }
    colunaOperacoes->addStretch();
    layout->addWidget(operacoes, 0, 1);

    auto* importados = new QGroupBox("CT-e importados", Pagina);
    auto* colunaImportados = new QVBoxLayout(importados);
    ListBox1 = new QListWidget(importados);
    ListBox1->setObjectName("ListBox1");
    colunaImportados->addWidget(ListBox1);
    layout->addWidget(importados, 0, 2);

    DBGrid2 = Grade("DBGrid2", ColunasRegistros, Pagina);
    DBGrid3 = Grade("DBGrid3", ColunasLinhas, Pagina);
    // Choosing a record shows its lines, as the record grid follows the current record.
    connect(DBGrid2, &QTableView::clicked, this, [this](const QModelIndex& Indice) {
        // The clicked row is turned into its INDEX value and the record is located by that key.
        // Exceptions are caught here because Qt does not support letting them out of a slot.
        try {
            TDataSet& nota = modulo_.DataSet("tblnota");
            nota.Locate("INDEX", {nota.ValorNaLinha(Indice.row(), nota.IndiceCampo("INDEX"))});
        } catch (const std::exception& e) {
            Prompter().Erro(e.what());
        }
        // Outside the try, so the grids return to the dataset's real current record even when
        // locating failed.
        AtualizarGradesImportacao();
    });
    DBGrid2->setMinimumHeight(200);
    DBGrid3->setMinimumHeight(130);
    layout->addWidget(DBGrid2, 1, 0, 1, 3);
    layout->addWidget(DBGrid3, 2, 0, 1, 3);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);

    // The page itself is compared, not the tab's index, so the test holds wherever the tab stands.
    connect(PageControl, &QTabWidget::currentChanged, this, [this, Pagina](int) {
        if (PageControl->currentWidget() == Pagina) Executar("IMPORTAR CTE", &Tfrmnota::TabSheet12Show);
    });
}

void Tfrmnota::AtualizarGradesImportacao() {
    MostrarLinhas(DBGrid2, modulo_.DataSet("tblnota"));
    MostrarLinhas(DBGrid3, modulo_.DataSet("tblitensnota"));
}

// Without a current company the lists stay where they were.
void Tfrmnota::TabSheet12Show() {
    // The company's name is read only when a company is open; the grids are refreshed either way.
    if (EmpresaAberta()) DirectoryListBox1->DefinirPasta(PastasEmpresa(CampoEmpresa("Nome")).CTe);
    AtualizarGradesImportacao();
}
