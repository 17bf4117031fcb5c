/*
 * Carries tasks from any thread to the main one through a single mutex-guarded deque. Queuing adds
 * a task, wakes a thread waiting in AguardarFilaPrincipal and calls the notice; processing takes
 * the tasks out one by one and runs them with the mutex released. A synchronous call is a queued
 * task plus a private wait state that brings back completion and exception, so it returns only if
 * the main thread keeps pumping.
 */
#include "fiscal/dfe/FilaPrincipal.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct TEstadoFila {
    std::mutex trava;
    std::condition_variable chegou;
    std::deque<std::function<void()>> tarefas;
    std::function<void()> aviso;
    std::thread::id principal = std::this_thread::get_id();
};

// Built when the program loads (on the main thread, before main) and never destroyed, so that a thread still
// running at exit finds it in place.
TEstadoFila& Estado() {
    static TEstadoFila* estado = std::make_unique<TEstadoFila>().release();
    return *estado;
}
// Forces construction at load; otherwise the first thread to use the queue would be recorded as
// the main one.
[[maybe_unused]] const bool estadoCriadoNaCarga = (Estado(), true);

void Enfileirar(std::function<void()> Tarefa) {
    TEstadoFila& e = Estado();
    std::function<void()> aviso;
    {
        std::lock_guard<std::mutex> guarda(e.trava);
        e.tarefas.push_back(std::move(Tarefa));
        // Copied under the lock but called after it is released, so a notice that uses the queue
        // itself does not deadlock on the non-recursive mutex.
        aviso = e.aviso;
    }
    e.chegou.notify_all();
    if (aviso) aviso();
}

}  // namespace

bool EhThreadPrincipal() {
    TEstadoFila& e = Estado();
    std::lock_guard<std::mutex> guarda(e.trava);
    return e.principal == std::this_thread::get_id();
}

void DefinirThreadPrincipal() {
    TEstadoFila& e = Estado();
    std::lock_guard<std::mutex> guarda(e.trava);
    e.principal = std::this_thread::get_id();
}

void DefinirAvisoFilaPrincipal(std::function<void()> Aviso) {
    TEstadoFila& e = Estado();
    std::lock_guard<std::mutex> guarda(e.trava);
    e.aviso = std::move(Aviso);
}

void EnfileirarPrincipal(std::function<void()> Tarefa) { Enfileirar(std::move(Tarefa)); }

void SincronizarPrincipal(std::function<void()> Tarefa) {
    // Queuing and waiting here would block forever, since this is the thread that has to run the
    // task.
    if (EhThreadPrincipal()) {
        Tarefa();
        return;
    }
    struct TEspera {
        std::mutex trava;
        std::condition_variable pronta;
        bool feita = false;
        std::exception_ptr erro;
    };
    // Shared with the queued task: the waiter may see feita and return before notify_all runs,
    // which would then touch a destroyed condition variable.
    auto espera = std::make_shared<TEspera>();
    Enfileirar([espera, tarefa = std::move(Tarefa)] {
        std::exception_ptr erro;
        try {
            tarefa();
        } catch (...) {
            erro = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> guarda(espera->trava);
            espera->feita = true;
            espera->erro = erro;
        }
        espera->pronta.notify_all();
    });
    std::unique_lock<std::mutex> guarda(espera->trava);
    espera->pronta.wait(guarda, [&] { return espera->feita; });
    if (espera->erro) std::rethrow_exception(espera->erro);
}

int ProcessarFilaPrincipal() {
    TEstadoFila& e = Estado();
    int executadas = 0;
    for (;;) {
        std::function<void()> tarefa;
        {
            // Locked per task, so tasks can queue others, which this same loop also runs. If one
            // throws, it has already left the queue and those behind it stay for the next call.
            std::lock_guard<std::mutex> guarda(e.trava);
            if (e.tarefas.empty()) return executadas;
            tarefa = std::move(e.tarefas.front());
            e.tarefas.pop_front();
        }
        tarefa();
        ++executadas;
    }
}

int AguardarFilaPrincipal(int TimeoutMs) {
    TEstadoFila& e = Estado();
    {
        std::unique_lock<std::mutex> guarda(e.trava);
        // A zero or negative timeout does not wait, but tasks already queued still run.
        e.chegou.wait_for(guarda, std::chrono::milliseconds(TimeoutMs > 0 ? TimeoutMs : 0),
                          [&] { return !e.tarefas.empty(); });
    }
    return ProcessarFilaPrincipal();
}
