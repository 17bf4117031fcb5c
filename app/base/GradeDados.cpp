#include "app/base/GradeDados.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaProperty>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/base/ControlesDados.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

TModeloDataSet::TModeloDataSet(std::vector<TColunaGrade> Colunas, TDataSource& Fonte, QObject* Pai)
    : QAbstractTableModel(Pai), colunas_(std::move(Colunas)), fonte_(&Fonte) {
    Observar();
    linhasMostradas_ = rowCount();
    if (QAbstractItemView* grade = Grade()) grade->installEventFilter(this);
}

TModeloDataSet::~TModeloDataSet() { DeixarDeObservar(); }

void TModeloDataSet::Observar() {
    observado_ = fonte_->DataSet;
    if (!observado_) return;
    observador_ = observado_->Observar([this](TMudancaDataSet Mudanca, int) { Mudou(Mudanca); });
    entrega_ = observado_->AoEntregar([this] { EntregarEditor(); });
}

void TModeloDataSet::DeixarDeObservar() {
    if (!observado_) return;
    observado_->DeixarDeObservar(observador_);
    observado_->DeixarDeEntregar(entrega_);
    observado_ = nullptr;
}

QAbstractItemView* TModeloDataSet::Grade() const { return qobject_cast<QAbstractItemView*>(QObject::parent()); }

// A cell's editor is opened on the view's current cell.
QWidget* TModeloDataSet::EditorAberto() const {
    const QAbstractItemView* grade = Grade();
    return grade ? grade->indexWidget(grade->currentIndex()) : nullptr;
}

// The view's own commit is not repeated from inside it. An editor whose text was not changed only closes, leaving
// its row as it was; one refused stays open, for the clerk to mend.
void TModeloDataSet::EntregarEditor() {
    QWidget* editor = recebendo_ ? nullptr : EditorAberto();
    if (!editor) return;
    QAbstractItemView* grade = Grade();
    const QModelIndex celula = grade->currentIndex();
    const QMetaProperty valor = editor->metaObject()->userProperty();
    if (!valor.isValid() || valor.read(editor).toString() != data(celula, Qt::EditRole).toString()) {
        entregando_ = true;
        grade->itemDelegateForIndex(celula)->setModelData(editor, this, celula);
        entregando_ = false;
        if (recusa_) std::rethrow_exception(std::exchange(recusa_, nullptr));
    }
    FecharEditor(editor);
}

// Through the view's own slot, which stops watching the editor before it hides it: the editor's loss of focus then
// commits nothing more.
void TModeloDataSet::FecharEditor(QWidget* Editor) {
    QMetaObject::invokeMethod(Grade(), "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, Editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// Only a change in the number of lines resets the model; otherwise the lines are told they changed (the view
// repaints what it shows, nothing is measured again), and one field typed changes one line.
void TModeloDataSet::Mudou(TMudancaDataSet Mudanca) {
    if (gravando_ || Mudanca == TMudancaDataSet::Estado || Mudanca == TMudancaDataSet::AntesGravar) return;
    if (!PodeContar()) {
        atrasado_ = true;
        return;
    }
    if (Mudanca == TMudancaDataSet::Dados && !recebendo_)
        if (QWidget* editor = EditorAberto()) FecharEditor(editor);
    const int linhas = rowCount();
    const int ultimaColuna = columnCount() - 1;
    if (Mudanca == TMudancaDataSet::Campo) {
        const int atual = DataSet()->RecNo() - 1;
        if (atual >= 0 && atual < linhas && linhas == linhasMostradas_)
            return dataChanged(index(atual, 0), index(atual, ultimaColuna));
    }
    if (linhas != linhasMostradas_) {
        beginResetModel();
        linhasMostradas_ = linhas;
        endResetModel();
    } else if (linhas > 0 && ultimaColuna >= 0) {
        dataChanged(index(0, 0), index(linhas - 1, ultimaColuna));
    }
    if (AoRecarregar) AoRecarregar();
}

void TModeloDataSet::DefinirFonte(TDataSource& Fonte) {
    beginResetModel();
    DeixarDeObservar();
    fonte_ = &Fonte;
    Observar();
    linhasMostradas_ = rowCount();
    endResetModel();
    if (AoRecarregar) AoRecarregar();
}

int TModeloDataSet::rowCount(const QModelIndex& Pai) const {
    const TDataSet* ds = DataSet();
    if (Pai.isValid() || !ds || !ds->Active()) return 0;
    if (!PodeContar()) {
        atrasado_ = true;
        return linhasMostradas_;
    }
    return ds->RecordCount();
}

bool TModeloDataSet::PodeContar() const {
    const TDataSet* ds = DataSet();
    const QAbstractItemView* grade = Grade();
    return !ds || !ds->Active() || ds->ContagensConhecidas() || (grade && grade->isVisible());
}

bool TModeloDataSet::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::Show && Objeto == Grade() && atrasado_) {
        atrasado_ = false;
        Mudou(TMudancaDataSet::Dados);
    }
    return QAbstractTableModel::eventFilter(Objeto, Evento);
}

int TModeloDataSet::columnCount(const QModelIndex& Pai) const {
    return Pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloDataSet::data(const QModelIndex& Indice, int Papel) const {
    if (!Indice.isValid()) return {};
    const TColunaGrade& coluna = colunas_[Indice.column()];
    if (Papel == Qt::TextAlignmentRole && !coluna.Mascara.empty())
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (Papel != Qt::DisplayRole && Papel != Qt::EditRole) return {};
    const TDataSet* ds = DataSet();
    if (!ds) return {};
    const int campo = ds->IndiceCampo(coluna.Campo);
    if (campo < 0) return {};
    const QVariant valor = ds->ValorNaLinha(Indice.row(), campo);
    const TTipoCampo tipo = ds->FieldDefs()[campo].Tipo;
    if (Papel == Qt::DisplayRole && !coluna.Mascara.empty() && tipo == TTipoCampo::ftFloat && !valor.isNull())
        return QString::fromStdString(FormatarNumeroSistema(coluna.Mascara, valor.toDouble()));
    return QString::fromStdString(TextoExibido(valor, tipo));
}

QVariant TModeloDataSet::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const {
    if (Papel != Qt::DisplayRole) return {};
    if (Orientacao == Qt::Vertical) return Secao + 1;
    const TColunaGrade& c = colunas_.at(Secao);
    return QString::fromStdString(c.Titulo.empty() ? c.Campo : c.Titulo);
}

Qt::ItemFlags TModeloDataSet::flags(const QModelIndex& Indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(Indice);
    const TDataSet* ds = DataSet();
    if (Indice.isValid() && ds && !ds->ReadOnly() && fonte_->AutoEdit) f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloDataSet::setData(const QModelIndex& Indice, const QVariant& Valor, int Papel) {
    TDataSet* ds = DataSet();
    if (!Indice.isValid() || Papel != Qt::EditRole || !ds || !ds->Active()) return false;
    const TColunaGrade& coluna = colunas_[Indice.column()];
    const int campo = ds->IndiceCampo(coluna.Campo);
    if (campo < 0) return false;
    const bool recebendo = std::exchange(recebendo_, true);
    const auto fim = qScopeGuard([&] { recebendo_ = recebendo; });
    bool regraRecusou = false;
    try {
        std::string texto = Valor.toString().toStdString();
        // A cell left as it was shown is no change: a row stored before the rule keeps its value.
        const bool mudou = texto != ds->ValorNaLinha(Indice.row(), campo).toString().toStdString();
        if (mudou && coluna.Regra.Ajustar) texto = coluna.Regra.Ajustar(texto);
        if (mudou && coluna.Regra.Recusa)
            if (const std::string recusa = coluna.Regra.Recusa(texto); !recusa.empty()) {
                regraRecusou = true;
                throw EROZuException(recusa);
            }
        if (ds->RecNo() != Indice.row() + 1) ds->SetRecNo(Indice.row() + 1);
        if (ds->State() == TDataSetState::dsBrowse) {
            if (!fonte_->AutoEdit) return false;
            ds->Edit();
        }
        gravando_ = true;
        ds->Fields(campo).SetAsString(texto);
        gravando_ = false;
    } catch (const std::exception& e) {
        gravando_ = false;
        if (entregando_) {
            recusa_ = std::current_exception();
            return false;
        }
        if (saindo_) {
            recusadoAoSair_ = true;
            return false;
        }
        // The view is still inside its commit of the cell's editor: a modal box here would run the events that
        // close and delete that editor under the commit. The refusal is shown once the edit has ended; a text its
        // column's rule refused then goes back into the cell's editor, for the clerk to mend.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [texto = std::string(e.what()), modelo = QPointer<TModeloDataSet>(this),
             celula = QPersistentModelIndex(Indice), digitado = regraRecusou ? Valor : QVariant()] {
                Prompter().Erro(texto);
                if (modelo && digitado.isValid()) modelo->ReabrirRecusado(celula, digitado);
            },
            Qt::QueuedConnection);
        return false;
    }
    dataChanged(Indice, Indice);
    return true;
}

void TModeloDataSet::ReabrirRecusado(const QPersistentModelIndex& Celula, const QVariant& Digitado) {
    QAbstractItemView* grade = Grade();
    if (!grade || !Celula.isValid()) return;
    grade->setCurrentIndex(Celula);
    grade->edit(Celula);
    QWidget* editor = grade->indexWidget(Celula);
    if (!editor) return;
    if (const QMetaProperty valor = editor->metaObject()->userProperty(); valor.isValid())
        valor.write(editor, Digitado);
}

bool TModeloDataSet::EntregarAoSair(QWidget* Editor) {
    QAbstractItemView* grade = Grade();
    const QModelIndex celula = grade->currentIndex();
    saindo_ = true;
    recusadoAoSair_ = false;
    grade->itemDelegateForIndex(celula)->setModelData(Editor, this, celula);
    saindo_ = false;
    return !recusadoAoSair_;
}

namespace {

// The view's delegate: the current cell's editor left for another control of the grid's window hands its text over
// at once, as the view's own delegate does, and closes only when the cell took it (TModeloDataSet::EntregarAoSair).
class TDelegadoGrade : public QStyledItemDelegate {
public:
    TDelegadoGrade(TModeloDataSet* Modelo, QAbstractItemView* Grade)
        : QStyledItemDelegate(Grade), modelo_(Modelo), grade_(Grade) {}

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        auto* editor = qobject_cast<QWidget*>(Objeto);
        QWidget* foco = QApplication::focusWidget();
        if (Evento->type() == QEvent::FocusOut && editor && foco && foco->window() == editor->window() &&
            foco != grade_ && !grade_->isAncestorOf(foco) && grade_->indexWidget(grade_->currentIndex()) == editor) {
            if (!modelo_->EntregarAoSair(editor)) return false;
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false;
        }
        return QStyledItemDelegate::eventFilter(Objeto, Evento);
    }

private:
    TModeloDataSet* modelo_;
    QAbstractItemView* grade_;
};

}  // namespace

void AjustarColunas(QTableView* Grade, int Amostra) {
    const QAbstractItemModel* modelo = Grade->model();
    const QFontMetrics letras = Grade->fontMetrics();
    const QFontMetrics titulos = Grade->horizontalHeader()->fontMetrics();
    const int linhas = std::min(modelo->rowCount(), Amostra);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        int largura = titulos.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString());
        for (int l = 0; l < linhas; ++l)
            largura = std::max(largura, letras.horizontalAdvance(modelo->index(l, c).data().toString()));
        Grade->setColumnWidth(c, largura + 2 * letras.averageCharWidth() + 6);
    }
}

void PedirLarguraDasColunas(QTableView* Grade) {
    const int cabecalho = Grade->verticalHeader()->isVisible() ? Grade->verticalHeader()->sizeHint().width() : 0;
    // Room for the vertical scroll bar too, which comes with more lines than the grid shows.
    Grade->setMinimumWidth(cabecalho + Grade->horizontalHeader()->length() + 2 * Grade->frameWidth() +
                           Grade->verticalScrollBar()->sizeHint().width());
}

TModeloDataSet* LigarGrade(QTableView* Grade, std::vector<TColunaGrade> Colunas, TDataSource& Fonte) {
    auto* modelo = new TModeloDataSet(std::move(Colunas), Fonte, Grade);
    Grade->setModel(modelo);
    Grade->setItemDelegate(new TDelegadoGrade(modelo, Grade));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 6);
    Grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths from the titles and the first lines, once there are lines; a double click on a column's edge
    // measures again.
    QObject::connect(Grade->horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, Grade,
                     [Grade](int) { AjustarColunas(Grade); });
    // The view shows the dataset's row; a line chosen in the view moves the dataset, unless it is already there.
    auto seguindo = std::make_shared<bool>(false);
    auto medida = std::make_shared<bool>(false);
    modelo->AoRecarregar = [Grade, modelo, seguindo, medida] {
        const TDataSet* ds = modelo->Fonte().DataSet;
        if (!modelo->PodeContar()) return;
        if (!*medida && modelo->rowCount() > 0) {
            *medida = true;
            AjustarColunas(Grade);
        }
        if (!ds || !ds->Active() || ds->IsEmpty()) return;
        *seguindo = true;
        const QModelIndex atual = Grade->currentIndex();
        Grade->setCurrentIndex(modelo->index(ds->RecNo() - 1, atual.isValid() ? atual.column() : 0));
        *seguindo = false;
    };
    QObject::connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
                     [modelo, seguindo](const QModelIndex& Atual) {
                         TDataSet* ds = modelo->Fonte().DataSet;
                         if (*seguindo || !Atual.isValid() || !ds || !ds->Active()) return;
                         if (ds->RecNo() == Atual.row() + 1) return;
                         try {
                             const auto mover = [&] {
                                 LerDeNovoSeExcluido({ds}, [&] { ds->SetRecNo(Atual.row() + 1); });
                             };
                             if (modelo->Envolver)
                                 modelo->Envolver(mover);
                             else
                                 mover();
                         } catch (const std::exception& e) {
                             Prompter().Erro(e.what());
                             // Once the click or key that chose the line has ended, the view shows again the row
                             // the dataset stayed on.
                             QMetaObject::invokeMethod(
                                 modelo, [modelo] { modelo->AoRecarregar(); }, Qt::QueuedConnection);
                         }
                     });
    AjustarColunas(Grade);
    modelo->AoRecarregar();
    return modelo;
}
