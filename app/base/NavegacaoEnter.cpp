#include "app/base/NavegacaoEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool AceitaTab(const QWidget* W, const QWidget* Janela) {
    return W->window() == Janela && (W->focusPolicy() & Qt::TabFocus) && W->isEnabled() && W->isVisibleTo(Janela) &&
           !W->focusProxy();
}

// The next control in the window's tab chain after Atual, wrapping; Atual when there is none.
QWidget* Proximo(QWidget* Atual) {
    QWidget* janela = Atual->window();
    for (QWidget* w = Atual->nextInFocusChain(); w && w != Atual; w = w->nextInFocusChain())
        if (AceitaTab(w, janela)) return w;
    return Atual;
}

class TFiltroEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        QWidget* atual = QApplication::focusWidget();
        if (!atual) atual = qobject_cast<QWidget*>(Objeto);
        if (atual) Proximo(atual)->setFocus(Qt::TabFocusReason);
        return true;
    }
};

}  // namespace

void InstalarNavegacaoEnter(QWidget* Raiz) {
    auto* filtro = new TFiltroEnter(Raiz);
    Raiz->installEventFilter(filtro);
    for (QWidget* w : Raiz->findChildren<QWidget*>()) w->installEventFilter(filtro);
}
