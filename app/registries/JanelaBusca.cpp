/*
 * Builds a search window from a definition: one edit per box, a grid on a data source and an empty
 * footer row. Each change of text replaces the statement of the data module's query and reopens
 * it, and the grid follows through the data source. The query belongs to the data module, so
 * whatever else uses it there meets the same statement and rows.
 */
#include "app/registries/JanelaBusca.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/CamposDataSet.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"

TJanelaBusca::TJanelaBusca(Tfrmmodule& Modulo, const TDefinicaoBusca& Definicao, QWidget* Dono)
    : QDialog(Dono), modulo_(Modulo), consulta_(Definicao.Consulta) {
    setObjectName(Q(Definicao.Classe));
    setWindowTitle(Q(Definicao.Titulo));
    auto* corpo = new QVBoxLayout(this);
    auto* caixas = new QFormLayout;
    corpo->addLayout(caixas);
    for (const TCaixaBusca& c : Definicao.Caixas) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Q(c.Nome));
        caixas->addRow(new QLabel(Q(c.Rotulo), this), edit);
        // The box is copied into the slot because the slot outlives the loop; only its pointers
        // are copied, so the texts they point to must last as long as the window, as literals do.
        connect(edit, &QLineEdit::textChanged, this, [this, c, edit] { Buscar(c, edit); });
    }
    grade_ = new QTableView(this);
    grade_->setObjectName("DBGrid1");
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->setVisible(false);
    std::vector<TColunaGrade> colunas;
    for (const std::string& c : Definicao.Colunas) colunas.push_back({c, ""});
    LigarGrade(grade_, std::move(colunas), Modulo.DataSource(Definicao.Fonte));
    connect(grade_, &QTableView::clicked, this, [this] { CliqueCelula(); });
    connect(grade_, &QTableView::doubleClicked, this, [this] { DuploClique(); });
    corpo->addWidget(grade_, 1);
    rodape_ = new QHBoxLayout;
    corpo->addLayout(rodape_);
    resize(760, 420);
}

TQuery& TJanelaBusca::Consulta() const { return modulo_.Query(consulta_); }

void TJanelaBusca::TrocarSql(const std::string& Sql) {
    TQuery& q = Consulta();
    q.Close();
    q.SetSQL(Sql);
    q.Open();
}

void TJanelaBusca::AbrirConsulta() { Consulta().AbrirOuReler(); }

void TJanelaBusca::LigarEnter() { (new TNavegacaoEnter(this))->Instalar(this); }

void TJanelaBusca::Buscar(const TCaixaBusca& Caixa, QLineEdit* Edit) {
    const std::string texto = Edit->text().toStdString();
    // Typing "a" makes setText("A") fire textChanged, and that nested call runs the search; the
    // return keeps this one from searching a second time.
    if (Caixa.Maiusculas && Maiusculas(texto) != texto) {
        const int cursor = Edit->cursorPosition();
        Edit->setText(QString::fromStdString(Maiusculas(texto)));  // searches again, in capitals
        // setText leaves the cursor at the end; restoring it lets letters be typed in the middle
        // of a word.
        Edit->setCursorPosition(cursor);
        return;
    }
    TQuery& q = Consulta();
    q.Close();
    q.SetSQL(Caixa.Sql, {ParametroContem(texto)});
    q.Open();
}

void CopiarCampos(TDataSet& Destino, TDataSet& Origem,
                  std::initializer_list<std::pair<const char*, const char*>> Campos) {
    if (!Destino.Active()) Destino.Open();
    Destino.Edit();
    // Pairs name the destination first: {"Campo3", "Tel"} copies Origem's Tel into Destino's
    // Campo3, while CopiaCabivel takes the origin first.
    for (const auto& [destino, origem] : Campos) CopiaCabivel(Origem, origem, Destino, destino);
}
