#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A titled group of exclusive radio buttons addressed by position, as the settings keep it: ItemIndex is the
// position of the checked button, -1 when none is. Setting a position outside the items checks none. The items fill
// Colunas columns, top to bottom and then left to right.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& Titulo, const QStringList& Itens, QWidget* Pai = nullptr, int Colunas = 1);

    int ItemIndex() const;
    void SetItemIndex(int Indice);
    int Count() const;
    QString Item(int Indice) const;

private:
    QButtonGroup* grupo_;
};
