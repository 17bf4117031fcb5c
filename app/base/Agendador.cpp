/*
 * Chooses who runs delayed one-shot tasks: the scheduler set from outside, or a built-in one over
 * QTimer.
 */
#include "app/base/Agendador.h"

#include <QTimer>

namespace {

class TAgendadorQt : public TAgendador {
public:
    void Agendar(QObject* Contexto, int Milissegundos, std::function<void()> Tarefa) override {
        QTimer::singleShot(Milissegundos, Contexto, std::move(Tarefa));
    }
};

// The static sits inside the function, so it is initialised before its first use.
TAgendador*& AgendadorDefinido() {
    static TAgendador* agendador = nullptr;
    return agendador;
}

}  // namespace

TAgendador& Agendador() {
    static TAgendadorQt qt;
    return AgendadorDefinido() ? *AgendadorDefinido() : qt;
}

void DefinirAgendador(TAgendador* Agendador_) { AgendadorDefinido() = Agendador_; }
