/*
 * Measures how far a piece of work raises memory by running it in a forked child that sends one
 * number back over a pipe. The child resets its peak counter, notes its resident size, runs the
 * work and subtracts that size from the new peak. The parent reads the number and then reaps the
 * child; -1 stands for a failed measurement.
 */
#include "MemoriaProcesso.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kilobytes.
long LinhaStatusKB(const std::string& Nome) {
    std::ifstream status("/proc/self/status");
    std::string chave;
    long valor = 0;
    while (status >> chave) {
        if (chave == Nome) {
            status >> valor;
            return valor;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

}  // namespace

long CrescimentoMemoriaKB(const std::function<void()>& Trabalho) {
    int canal[2];
    if (pipe(canal) != 0) return -1;
    const pid_t filho = fork();
    if (filho < 0) return -1;
    if (filho == 0) {
        close(canal[0]);
        long crescimento = -1;
        try {
            // The peak comes over from the parent: it restarts at what the child holds now.
            std::ofstream("/proc/self/clear_refs") << "5";
            const long inicio = LinhaStatusKB("VmRSS:");
            Trabalho();
            crescimento = LinhaStatusKB("VmHWM:") - inicio;
        } catch (...) {
        }
        // _exit leaves without running the exit handlers or flushing the stream buffers the child
        // inherited from the parent.
        const ssize_t escrito = write(canal[1], &crescimento, sizeof crescimento);
        _exit(escrito == sizeof crescimento ? 0 : 1);
    }
    // The parent drops its write end before reading; otherwise a child that died without writing
    // would leave the read waiting forever instead of ending with 0 bytes, which becomes -1.
    close(canal[1]);
    long crescimento = -1;
    if (read(canal[0], &crescimento, sizeof crescimento) != sizeof crescimento) crescimento = -1;
    close(canal[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    return crescimento;
}
