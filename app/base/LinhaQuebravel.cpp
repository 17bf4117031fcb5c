/*
 * Lays out controls in wrapping rows with a single walk, Dispor, used both to measure and to
 * place. heightForWidth runs it without touching the controls and setGeometry runs it for real, so
 * the height promised for a width is the height then used. The size hints are computed apart from
 * it.
 */
#include "app/base/LinhaQuebravel.h"

#include <algorithm>

#include <QWidget>

TLinhaQuebravel::TLinhaQuebravel(QWidget* Pai) : QLayout(Pai) {}

// takeAt hands each item over, and the item is deleted here; the controls themselves belong to
// their parent widget and are not deleted with it.
TLinhaQuebravel::~TLinhaQuebravel() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TLinhaQuebravel::insertWidget(int Posicao, QWidget* Controle) {
    addChildWidget(Controle);
    auto* item = new QWidgetItem(Controle);
    if (Posicao < 0 || Posicao > count()) Posicao = count();
    itens_.insert(itens_.begin() + Posicao, item);
    invalidate();
}

// Items given through QLayout's own addWidget arrive here, at the end of the row, and become this
// layout's to delete.
void TLinhaQuebravel::addItem(QLayoutItem* Item) { itens_.push_back(Item); }

int TLinhaQuebravel::count() const { return static_cast<int>(itens_.size()); }

QLayoutItem* TLinhaQuebravel::itemAt(int Indice) const {
    return Indice >= 0 && Indice < count() ? itens_[Indice] : nullptr;
}

QLayoutItem* TLinhaQuebravel::takeAt(int Indice) {
    if (Indice < 0 || Indice >= count()) return nullptr;
    QLayoutItem* item = itens_[Indice];
    itens_.erase(itens_.begin() + Indice);
    invalidate();
    return item;
}

// All on one row when there is room for it.
QSize TLinhaQuebravel::sizeHint() const {
    int largura = 0, altura = 0;
    for (QLayoutItem* item : itens_) {
        // The item of a hidden control is empty and takes neither width nor spacing.
        if (item->isEmpty()) continue;
        // Spacing goes only between controls: widths 80 and 60 with a spacing of 6 give 146.
        largura += item->sizeHint().width() + (largura > 0 ? spacing() : 0);
        altura = std::max(altura, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {largura + m.left() + m.right(), altura + m.top() + m.bottom()};
}

// As narrow as its widest control.
QSize TLinhaQuebravel::minimumSize() const {
    QSize minimo;
    for (QLayoutItem* item : itens_) minimo = minimo.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Height 0 will do, because the walk looks only at the width when it breaks rows.
int TLinhaQuebravel::heightForWidth(int Largura) const { return Dispor(QRect(0, 0, Largura, 0), false); }

void TLinhaQuebravel::setGeometry(const QRect& Area) {
    QLayout::setGeometry(Area);
    Dispor(Area, true);
}

int TLinhaQuebravel::Dispor(const QRect& Area, bool Aplicar) const {
    const QRect util = Area.marginsRemoved(contentsMargins());
    int x = util.x(), y = util.y(), alturaLinha = 0;
    for (QLayoutItem* item : itens_) {
        if (item->isEmpty()) continue;
        const QSize tamanho = item->sizeHint();
        // The first test keeps a control wider than the area on a row of its own instead of
        // breaking forever before it. QRect's right() is the last pixel inside, hence the + 1. In
        // a width of 200 with spacing 6, three controls of 90 start at 0, 96 and 192; the third
        // would end at 282, so it opens a new row.
        if (x > util.x() && x + tamanho.width() > util.right() + 1) {  // no room left on this row
            x = util.x();
            y += alturaLinha + spacing();
            alturaLinha = 0;
        }
        if (Aplicar) item->setGeometry(QRect(QPoint(x, y), tamanho));
        x += tamanho.width() + spacing();
        alturaLinha = std::max(alturaLinha, tamanho.height());
    }
    const QMargins m = contentsMargins();
    // Subtracting the starting y makes the result a height wherever Area lies: two rows 25 high
    // with spacing 6 and no margins give 31 + 25 = 56.
    return y + alturaLinha - util.y() + m.top() + m.bottom();
}
