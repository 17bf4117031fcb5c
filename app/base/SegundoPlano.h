#pragma once

#include <functional>
#include <string>

class QWidget;

// Long work off the main thread while the windows stay painted: a modal progress window (object name
// "progressoSegundoPlano", titled Titulo, no cancel button) shows the task's steps until it ends.

// What the task calls, from its own thread, as each step starts.
using TPassoSegundoPlano = std::function<void(const std::string& Passo)>;

// Runs Tarefa on a worker thread and returns when it has ended, raising what it raised. Each step reaches the
// progress window and AoPasso on the main thread, in order, before this returns. Main thread only; the task must
// touch no widget and no dataset of the main thread.
void ExecutarEmSegundoPlano(QWidget* Dono, const std::string& Titulo,
                            const std::function<void(const TPassoSegundoPlano& Passo)>& Tarefa,
                            const std::function<void(const std::string& Passo)>& AoPasso);
