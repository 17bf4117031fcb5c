/*
 * Builds Qt controls with their object names set and runs an action when the focus leaves one. The
 * makers create the widget under Pai and pass it through Nomeado; AoSair hangs a TSaida event
 * filter on a control that already exists.
 */
#include "app/base/FabricaControles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace controles {

namespace {

// The filter is a child of the control it watches, so Qt deletes it with the control and no caller
// keeps a pointer to it.
class TSaida : public QObject {
public:
    TSaida(QWidget* Controle, std::function<void()> Acao) : QObject(Controle), acao_(std::move(Acao)) {
        Controle->installEventFilter(this);
    }
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(Evento)->reason();
            // Tab or a click into another control runs the action. It must not delete the control
            // at once, since this filter would go with it while still running.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) acao_();
        }
        // The base filter returns false, so the control still receives its own focus-out event.
        return QObject::eventFilter(Objeto, Evento);
    }

private:
    std::function<void()> acao_;
};

template <class T>
T* Nomeado(T* Controle, const char* Nome) {
    Controle->setObjectName(Nome);
    return Controle;
}

}  // namespace

QPushButton* Botao(const char* Nome, const char* Texto, QWidget* Pai) {
    return Nomeado(new QPushButton(QString::fromUtf8(Texto), Pai), Nome);
}

QToolButton* BotaoLateral(const char* Nome, const char* Texto, const char* Dica, QWidget* Pai) {
    auto* b = Nomeado(new QToolButton(Pai), Nome);
    b->setText(QString::fromUtf8(Texto));
    b->setToolTip(QString::fromUtf8(Dica));
    return b;
}

QLabel* Rotulo(const char* Nome, const char* Texto, QWidget* Pai) {
    return Nomeado(new QLabel(QString::fromUtf8(Texto), Pai), Nome);
}

QLineEdit* Edit(const char* Nome, const char* Texto, QWidget* Pai) {
    return Nomeado(new QLineEdit(QString::fromUtf8(Texto), Pai), Nome);
}

QCheckBox* Caixa(const char* Nome, const char* Texto, QWidget* Pai) {
    return Nomeado(new QCheckBox(QString::fromUtf8(Texto), Pai), Nome);
}

QComboBox* Lista(const char* Nome, QWidget* Pai) {
    auto* c = Nomeado(new QComboBox(Pai), Nome);
    c->setEditable(false);
    return c;
}

// A second call on the same control adds a second filter rather than replacing the first; Qt runs
// the last installed first.
void AoSair(QWidget* Controle, std::function<void()> Acao) { new TSaida(Controle, std::move(Acao)); }

}  // namespace controles
