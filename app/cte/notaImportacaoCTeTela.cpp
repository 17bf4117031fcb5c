// The IMPORTAR CTE tab: the folder and file lists, the operation buttons, the numbers imported and the grids of
// the records and of the current record's invoice lines; and the CT-e loader's button on the CTES tab.
#include <span>
#include <vector>

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/ListasArquivos.h"
#include "app/base/PastasEmpresa.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

using controles::Rotulo;

namespace {

// Builds one page as a grid: three boxes on the top row, then two data grids and the stock box
// across the full width. Its button handlers are member functions, paired with their buttons in a
// table. The folder list is linked to the file list, and showing the page points it at the current
// company's CT-e folder. The fiscal button panel, the CTES page and the tab control must exist
// before the page is built, because it adds a button to the first two and listens to the third.
constexpr const char* MascaraCTe = "*-cte.xml";
constexpr const char* ColunasRegistros[] = {"NotaFiscal", "Entrada",     "Saida",   "NaturezaOp",
                                            "Cfop",       "RazaoSocial", "Cnpj/Cpf"};
constexpr const char* ColunasLinhas[] = {"CodBarra",  "Descprod",   "Qte",   "Unid",
                                         "ValorUnit", "ValorTotal", "Preco", "Precovenda"};

// Campos gives the columns in display order. Pai owns the grid through Qt's parent link, so
// callers never delete it.
QTableView* Grade(const char* Nome, std::span<const char* const> Campos, TDataSource& Fonte, QWidget* Pai) {
    auto* grade = new QTableView(Pai);
    grade->setObjectName(Nome);
    std::vector<TColunaGrade> colunas;
    for (const char* c : Campos) colunas.push_back({c, ""});
    LigarGrade(grade, std::move(colunas), Fonte);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

}  // namespace

void Tfrmnota::MontarImportarCte(QWidget* Pagina) {
    auto* layout = new QGridLayout(Pagina);

    auto* arquivos = new QGroupBox("Arquivos de CT-e", Pagina);
    auto* colunaArquivos = new QVBoxLayout(arquivos);
    auto* pastaAtual = Rotulo("lblPastaCte", "", arquivos);
    pastaAtual->setWordWrap(true);
    DirectoryListBox1 = new TListaPastas("DirectoryListBox1", arquivos);
    FileListBox1 = new TListaArquivos("FileListBox1", MascaraCTe, arquivos);
    DirectoryListBox1->Ligar(FileListBox1);
    // The label pointer is captured by value: the local variable is gone when the callback runs,
    // while the label lives on as a child of the box.
    DirectoryListBox1->AoMudar = [this, pastaAtual] {
        pastaAtual->setText(QString::fromStdString(DirectoryListBox1->Pasta()));
    };
    colunaArquivos->addWidget(pastaAtual);
    colunaArquivos->addWidget(DirectoryListBox1, 2);
    // QString must come first, since two C strings cannot be joined with +. The label reads
    // "Arquivos (*-cte.xml):".
    colunaArquivos->addWidget(new QLabel(QString("Arquivos (") + MascaraCTe + "):", arquivos));
    colunaArquivos->addWidget(FileListBox1, 3);
    layout->addWidget(arquivos, 0, 0);

    auto* operacoes = new QGroupBox(QString::fromUtf8("Operações"), Pagina);
    auto* colunaOperacoes = new QVBoxLayout(operacoes);
    // Row order here is the order of the buttons from top to bottom.
    const TBotaoAcao botoes[] = {
        {&Tfrmnota::BitBtn64, "BitBtn64", "Carregar CTE em lote", &Tfrmnota::BitBtn64Click},
        {&Tfrmnota::BitBtn67, "BitBtn67", "Carregar sem consulta", &Tfrmnota::BitBtn67Click},
        {&Tfrmnota::BitBtn51, "BitBtn51", "Carregar um CTE", &Tfrmnota::BitBtn51Click},
        {&Tfrmnota::BitBtn54, "BitBtn54", "Recarregar as chaves", &Tfrmnota::BitBtn54Click},
        {&Tfrmnota::BitBtn13, "BitBtn13", "Nfs por CTE", &Tfrmnota::BitBtn13Click},
        {&Tfrmnota::BitBtn59, "BitBtn59", "Corrigir dat dos itens em branco", &Tfrmnota::BitBtn59Click},
        {&Tfrmnota::BitBtn57, "BitBtn57", "Apagar todos os CTE", &Tfrmnota::BitBtn57Click},
    };
    for (const TBotaoAcao& b : botoes) {
        QPushButton* botao = MontarBotao(b, operacoes);
        botao->setMinimumHeight(30);
        colunaOperacoes->addWidget(botao);
    }
    // The stretch takes the spare height, keeping the buttons together at the top.
    colunaOperacoes->addStretch();
    layout->addWidget(operacoes, 0, 1);

    auto* importados = new QGroupBox("CT-e importados", Pagina);
    auto* colunaImportados = new QVBoxLayout(importados);
    ListBox1 = new QListWidget(importados);
    ListBox1->setObjectName("ListBox1");
    colunaImportados->addWidget(ListBox1);
    layout->addWidget(importados, 0, 2);

    DBGrid2 = Grade("DBGrid2", ColunasRegistros, modulo_.DataSource("dtsnota"), Pagina);
    DBGrid3 = Grade("DBGrid3", ColunasLinhas, modulo_.DataSource("dtsitensnota"), Pagina);
    DBGrid2->setMinimumHeight(200);
    DBGrid3->setMinimumHeight(130);
    // Row 1, column 0, one row high and three columns wide, so the grid lies under all three
    // boxes.
    layout->addWidget(DBGrid2, 1, 0, 1, 3);
    layout->addWidget(DBGrid3, 2, 0, 1, 3);
    // Besides returning the box, this call adds BitBtn9 to the fiscal panel, ahead of the BitBtn42
    // added below.
    layout->addWidget(MontarEstoqueEntrada(Pagina), 3, 0, 1, 3);
    // Column 1 gets no stretch, so the spare width is shared 3 to 1 between the files and the
    // imported numbers.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);
    layout->setRowStretch(3, 1);

    // The loader into the current record sits among the CT-e editor's buttons.
    painelBotoesFiscais->addWidget(
        MontarBotao({&Tfrmnota::BitBtn42, "BitBtn42", "Carregar CT-eletronico", &Tfrmnota::BitBtn42Click}, paginaCtes));

    // isAncestorOf is false for the widget itself, so this relies on Pagina sitting inside a tab's
    // page.
    connect(PageControl, &QTabWidget::currentChanged, this, [this, Pagina](int) {
        if (PageControl->currentWidget()->isAncestorOf(Pagina)) Executar("IMPORTAR CTE", &Tfrmnota::TabSheet12Show);
    });
}

// Without a current company the lists stay where they were.
void Tfrmnota::TabSheet12Show() {
    // The company's folder is looked up at each showing, so a change of company is followed and a
    // folder browsed to earlier is replaced.
    if (EmpresaAberta()) DirectoryListBox1->DefinirPasta(PastasEmpresa(BancoEmpresa()).CTe);
}
