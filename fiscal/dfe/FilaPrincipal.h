#pragma once

#include <functional>

// The main thread's event queue.
//
// Work started on other threads hands its events to the program's main thread through this queue instead of
// calling the handlers itself. There is no hidden event loop: the main thread runs the queued tasks when it
// calls ProcessarFilaPrincipal (a console program or a test pumps it itself; the windows' event loop pumps it
// when woken by the notice set with DefinirAvisoFilaPrincipal). Tasks run in the order queued.
//
// The main thread is the thread that loaded the program, unless DefinirThreadPrincipal names another.

// Runs Tarefa on the main thread and waits until it has run. Called on the main thread, it runs at once.
// An exception thrown by Tarefa is raised again in the calling thread.
void SincronizarPrincipal(std::function<void()> Tarefa);
// Queues Tarefa for the main thread and returns at once (on the main thread too).
void EnfileirarPrincipal(std::function<void()> Tarefa);

// Runs every task queued so far; returns how many ran. Meant for the main thread.
int ProcessarFilaPrincipal();
// Waits up to TimeoutMs for a task to be queued, then runs what is queued; returns how many ran.
int AguardarFilaPrincipal(int TimeoutMs);

bool EhThreadPrincipal();
void DefinirThreadPrincipal();
// Called from the queuing thread each time a task is queued (a window loop posts itself a wake-up here).
// An empty function removes the notice.
void DefinirAvisoFilaPrincipal(std::function<void()> Aviso);
