/*
 * Runs a Python child with its standard output on a pipe and reads it under a time limit. The
 * constructor starts the child and keeps the read end; PrimeiraLinha or SaidaAteOFim collects the
 * text through Ler and then closes that end, so an object serves a single read. In pid_ and
 * saida_, -1 marks what is already gone, and the destructor goes by it.
 */
#include "ProcessoPython.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "TestPaths.h"

extern char** environ;

TProcessoPython::TProcessoPython(const std::vector<std::string>& Argumentos) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe falhou");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    std::vector<std::string> todos{InterpretePython()};
    todos.insert(todos.end(), Argumentos.begin(), Argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = posix_spawn(&pid_, InterpretePython().c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    // While the parent held a write end, the read would never see the end of the child's output.
    close(canal[1]);
    if (r != 0) {
        // A constructor that throws gets no destructor call, so the pipe is closed by hand.
        close(canal[0]);
        pid_ = -1;
        throw std::runtime_error("não foi possível iniciar " + InterpretePython());
    }
    saida_ = canal[0];
}

TProcessoPython::~TProcessoPython() {
    FecharSaida();
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string TProcessoPython::PrimeiraLinha(int LimiteMs) {
    const std::string texto = Ler(LimiteMs, true);
    FecharSaida();
    const size_t fim = texto.find('\n');
    // Text without a line break counts as no line, even if some of it arrived.
    return fim == std::string::npos ? "" : texto.substr(0, fim);
}

std::string TProcessoPython::SaidaAteOFim(int LimiteMs, int& Status) {
    const std::string texto = Ler(LimiteMs, false);
    FecharSaida();
    Status = -1;
    // Once reaped, the process number may be reused by the system; -1 keeps the destructor from
    // signalling it.
    if (pid_ > 0 && waitpid(pid_, &Status, 0) == pid_) pid_ = -1;
    return texto;
}

std::string TProcessoPython::Ler(int LimiteMs, bool SoPrimeiraLinha) {
    using Relogio = std::chrono::steady_clock;
    std::string texto;
    const auto limite = Relogio::now() + std::chrono::milliseconds(LimiteMs);
    while (saida_ >= 0 && !(SoPrimeiraLinha && texto.find('\n') != std::string::npos)) {
        // The remaining time is worked out anew each round, so the limit covers the whole read:
        // with 500 ms allowed and 200 spent, poll waits at most 300.
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (resta <= 0) break;
        pollfd p{saida_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(resta)) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(saida_, buffer, sizeof buffer);
        if (n <= 0) break;
        texto.append(buffer, static_cast<size_t>(n));
    }
    return texto;
}

void TProcessoPython::FecharSaida() {
    if (saida_ >= 0) close(saida_);
    saida_ = -1;
}
