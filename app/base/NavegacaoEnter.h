#pragma once

#include <QObject>

class QWidget;

// Enter moves the focus to the next control of the window, as Tab does, wrapping after the last one. A window
// makes one, which watches the window itself at once, and installs it on all its controls or only on those that
// take Enter this way: an Enter that a control outside them leaves unhandled reaches the window and still moves
// on, while a memo outside them keeps the key for its new lines.
// The key is taken on every control it is installed on, buttons included: a push button does not act on Enter,
// and a key left to go on would come back through the parents' filters and move the focus twice. In a grid's cell
// editor the focus moves from the event loop, once the grid has taken the cell's text.
class TNavegacaoEnter : public QObject {
public:
    // A child of Janela, whose controls it moves through.
    explicit TNavegacaoEnter(QWidget* Janela);

    // On Raiz and every control below it now (controls made later need another call).
    void Instalar(QWidget* Raiz);
    // Also a "." typed into a control it is installed on becomes "," (the decimal comma), as if "," was typed.
    void TrocarPontoPorVirgula(bool Trocar) { virgula_ = Trocar; }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void Avancar();
    static bool EditandoCelula();

    QWidget* janela_;
    bool virgula_ = false;
};
