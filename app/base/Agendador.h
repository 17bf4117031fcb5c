#pragma once

#include <functional>

class QObject;

// One-shot timers of the windows, as a seam: the Qt one runs the task from the event loop after the delay; tests
// set a fake whose time they advance themselves. A task is dropped when its context object is destroyed first.
class TAgendador {
public:
    virtual ~TAgendador() = default;
    virtual void Agendar(QObject* Contexto, int Milissegundos, std::function<void()> Tarefa) = 0;
};

// The one set by DefinirAgendador, else Qt's timers.
TAgendador& Agendador();
// Not owned; null restores Qt's timers.
void DefinirAgendador(TAgendador* Agendador);
