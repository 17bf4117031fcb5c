#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child program run on the tests' Python (InterpretePython) with its standard output on a pipe: the test peers,
// which print one line once they serve (their port, or that they are ready), and the helper scripts, whose whole
// output is read. The object stops the child (SIGTERM, then waits for it) when it goes, unless it ended before.
class TProcessoPython {
public:
    // Starts the child; throws std::runtime_error when it cannot be started.
    explicit TProcessoPython(const std::vector<std::string>& Argumentos);
    ~TProcessoPython();
    TProcessoPython(const TProcessoPython&) = delete;
    TProcessoPython& operator=(const TProcessoPython&) = delete;

    // The first line the child prints, without its line break, waiting up to LimiteMs (a loaded machine can take
    // seconds to start Python); "" when none came. The pipe is closed afterwards.
    std::string PrimeiraLinha(int LimiteMs = 60000);
    // Everything the child prints until it closes its output or LimiteMs pass, then waits for its end and gives
    // its exit status (as waitpid reports it) in Status.
    std::string SaidaAteOFim(int LimiteMs, int& Status);

private:
    std::string Ler(int LimiteMs, bool SoPrimeiraLinha);
    void FecharSaida();

    pid_t pid_ = -1;
    int saida_ = -1;
};
