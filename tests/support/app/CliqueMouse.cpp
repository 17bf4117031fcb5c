#include "app/CliqueMouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The press of a real click first gives the focus to the nearest widget under it that takes focus on a click,
// which makes the box the clerk was typing in lose it.
void FocarComoOClique(QWidget* Controle) {
    for (QWidget* w = Controle; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow()) return;
    }
}

}  // namespace

void ClicarComMouse(QWidget* Controle) {
    const QPointF centro = QRectF(Controle->rect()).center();
    FocarComoOClique(Controle);
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, Controle->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Controle, &evento);
    }
}
