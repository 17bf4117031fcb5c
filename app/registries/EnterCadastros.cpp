/*
 * Turns Enter into a move of the focus, through one event filter shared by a window and its
 * controls. The filter takes each Enter key press, walks the focus chain from the focused control
 * and focuses the first one that can take it.
 */
#include "app/registries/EnterCadastros.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class TEnterAvanca : public QObject {
public:
    explicit TEnterAvanca(QWidget* Janela) : QObject(Janela), janela_(Janela) {}

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress) return QObject::eventFilter(Objeto, Evento);
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return QObject::eventFilter(Objeto, Evento);
        Avancar();
        return true;
    }

private:
    // The next control of the focus chain that Tab would choose inside this window.
    void Avancar() {
        QWidget* atual = janela_->focusWidget() ? janela_->focusWidget() : janela_;
        // The chain is a ring: coming back to atual means no other control qualifies, and the
        // focus stays put.
        for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain()) {
            if (w->window() != janela_ || !w->isVisible() || !w->isEnabled()) continue;
            // A control with a focus proxy would hand the focus on, so it is passed over.
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }

    QWidget* janela_;
};

}  // namespace

void LigarEnterCadastros(QWidget* Janela) {
    auto* filtro = new TEnterAvanca(Janela);
    Janela->installEventFilter(filtro);
    for (QWidget* w : Janela->findChildren<QWidget*>()) w->installEventFilter(filtro);
}
