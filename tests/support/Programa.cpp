/*
 * Runs a program to its end and returns its standard output. The pipe is drained before the child
 * is waited for, because a child that filled the pipe would block while the parent waited for it
 * to exit.
 */
#include "Programa.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

std::string ExecutarPrograma(const std::vector<std::string>& Argumentos) {
    if (Argumentos.empty()) throw std::runtime_error("nenhum programa");
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which outlive the spawn.
    for (const std::string& a : Argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int canal[2];
    // Close-on-exec shuts both original ends in the child; the copy made on its standard output
    // does not inherit the flag and stays open.
    if (pipe2(canal, O_CLOEXEC) != 0) throw std::runtime_error("pipe falhou");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[1]);
    if (erro != 0) {
        close(canal[0]);
        throw std::runtime_error("não foi possível executar " + Argumentos[0]);
    }
    std::string saida;
    char buf[4096];
    for (ssize_t n; (n = read(canal[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            // A signal may interrupt the read before data arrives; that is not the end of the
            // output.
            if (errno == EINTR) continue;
            break;
        }
        saida.append(buf, static_cast<size_t>(n));
    }
    close(canal[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal counts as failed too, whatever it had printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string linha;
        for (const std::string& a : Argumentos) linha += a + " ";
        throw std::runtime_error(linha + "falhou");
    }
    return saida;
}
