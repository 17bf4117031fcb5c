/*
 * Lays the buttons out in a grid and gives each one its position in Itens as its id in the button
 * group, so the other methods work on those ids alone and need no list of their own.
 */
#include "app/base/RadioGroup.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& Titulo, const QStringList& Itens, QWidget* Pai, int Colunas)
    : QGroupBox(Titulo, Pai), grupo_(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    // Items over columns, rounded up, with Colunas below 1 taken as 1: 5 items in 2 columns give
    // (5 + 2 - 1) / 2 = 3 rows, so item 3 goes to row 0 of column 1.
    const int linhas = (static_cast<int>(Itens.size()) + std::max(1, Colunas) - 1) / std::max(1, Colunas);
    for (int i = 0; i < Itens.size(); ++i) {
        auto* botao = new QRadioButton(Itens[i], this);
        grupo_->addButton(botao, i);
        layout->addWidget(botao, i % std::max(1, linhas), i / std::max(1, linhas));
    }
}

int TRadioGroup::ItemIndex() const { return grupo_->checkedId(); }

void TRadioGroup::SetItemIndex(int Indice) {
    // An exclusive group never lets its last checked button go, so none can be checked only outside that rule.
    grupo_->setExclusive(false);
    for (QAbstractButton* b : grupo_->buttons()) b->setChecked(grupo_->id(b) == Indice);
    grupo_->setExclusive(true);
}

int TRadioGroup::Count() const { return static_cast<int>(grupo_->buttons().size()); }

QString TRadioGroup::Item(int Indice) const {
    QAbstractButton* b = grupo_->button(Indice);
    return b ? b->text() : QString();
}
