#include "app/base/NavegacaoEnter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TNavegacaoEnter::TNavegacaoEnter(QWidget* Janela) : QObject(Janela), janela_(Janela) {
    Janela->installEventFilter(this);
}

void TNavegacaoEnter::Instalar(QWidget* Raiz) {
    Raiz->installEventFilter(this);
    for (QWidget* w : Raiz->findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TNavegacaoEnter::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() != QEvent::KeyPress) return QObject::eventFilter(Objeto, Evento);
    auto* tecla = static_cast<QKeyEvent*>(Evento);
    if (virgula_ && tecla->text() == ".") {
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, tecla->modifiers(), ",");
        QCoreApplication::sendEvent(Objeto, &virgula);
        return true;
    }
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return QObject::eventFilter(Objeto, Evento);
    // In a grid's cell editor the delegate has queued its commit of the cell on this key: the focus moves after it.
    // Moving it now would close the editor first, and the delegate's commit would then reach the view with an
    // editor it no longer holds.
    if (EditandoCelula())
        QMetaObject::invokeMethod(
            this, [this] { Avancar(); }, Qt::QueuedConnection);
    else
        Avancar();
    return true;
}

bool TNavegacaoEnter::EditandoCelula() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* grade = qobject_cast<QAbstractItemView*>(w))
            return grade->indexWidget(grade->currentIndex()) != nullptr;
    return false;
}

// The next control of the focus chain that takes the focus by Tab inside this window, as Tab would choose it.
void TNavegacaoEnter::Avancar() {
    QWidget* atual = QApplication::focusWidget();
    if (!atual || atual->window() != janela_->window()) atual = janela_;
    for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain()) {
        if (w->window() != janela_->window() || !w->isVisible() || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}
