#include "app/base/Agendador.h"

#include <QTimer>

namespace {

class TAgendadorQt : public TAgendador {
public:
    void Agendar(QObject* Contexto, int Milissegundos, std::function<void()> Tarefa) override {
        QTimer::singleShot(Milissegundos, Contexto, std::move(Tarefa));
    }
};

TAgendador*& Definido() {
    static TAgendador* agendador = nullptr;
    return agendador;
}

}  // namespace

TAgendador& Agendador() {
    static TAgendadorQt qt;
    return Definido() ? *Definido() : qt;
}

void DefinirAgendador(TAgendador* Agendador_) { Definido() = Agendador_; }
