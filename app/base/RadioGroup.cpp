#include "app/base/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& Titulo, const QStringList& Itens, QWidget* Pai)
    : QGroupBox(Titulo, Pai), grupo_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < Itens.size(); ++i) {
        auto* botao = new QRadioButton(Itens[i], this);
        grupo_->addButton(botao, i);
        layout->addWidget(botao);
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
