#include "app/CliqueMouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void ClicarComMouse(QWidget* Controle) {
    const QPointF centro = QRectF(Controle->rect()).center();
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, Controle->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Controle, &evento);
    }
}
