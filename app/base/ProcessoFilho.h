#pragma once

#include <functional>
#include <string>
#include <vector>

// Outside tools run as child processes: the program by its full path, its arguments as a list (no shell ever
// reads them), waited for, with what it wrote to its standard output and error. Tests replace the runner to
// see the argument lists; the replacement may call ExecutarProcessoReal itself. Any thread.

struct TResultadoProcesso {
    int Codigo = 0;     // the exit status
    std::string Saida;  // standard output and error as they came, UTF-8
};

using TExecutorProcesso =
    std::function<TResultadoProcesso(const std::string& Programa, const std::vector<std::string>& Argumentos)>;

// Runs the program through the runner in use. A program that cannot start, or that crashes, raises
// EROZuException naming it and the reason; an exit status other than 0 is returned, not raised.
TResultadoProcesso ExecutarProcesso(const std::string& Programa, const std::vector<std::string>& Argumentos);
TResultadoProcesso ExecutarProcessoReal(const std::string& Programa, const std::vector<std::string>& Argumentos);
// Replaces the runner (an empty function restores the real one). Set it before other threads run tools.
void DefinirExecutorProcesso(TExecutorProcesso Executor);

// The full path of a tool found in the absolute folders of PATH (an empty or relative entry, which would
// mean the working folder, is skipped). Raises EROZuException "Programa <nome> não encontrado" otherwise.
std::string LocalizarFerramenta(const std::string& Nome);
