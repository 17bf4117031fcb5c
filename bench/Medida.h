#pragma once

#include <functional>
#include <string>
#include <vector>

// Timing for the benchmarks: medians of many timed runs, taken in interleaved rounds so that a burst of load on
// a shared machine hurts every case of a table alike, the CPU time of a piece of work, the machine's load
// average, and the table the results are printed in.

// Median time of one run of each piece of work, in microseconds, in the order given: every round runs each of
// them once, in turn, for Rodadas rounds (after a few untimed ones: caches, lazy loads, compiled schemas).
std::vector<double> MedianasIntercaladas(const std::vector<std::function<void()>>& Trabalhos, int Rodadas);

// Median time of one run of Trabalho, in microseconds, over Vezes runs (after a few untimed ones).
double Mediana(const std::function<void()>& Trabalho, int Vezes);

// Wall time of one run of Trabalho, in microseconds.
double Duracao(const std::function<void()>& Trabalho);

// CPU time the process spends (on all its threads) in one run of Trabalho, in microseconds.
double TempoCPU(const std::function<void()>& Trabalho);

// Prints the load average of the last 1, 5 and 15 minutes and the processor count, so that a table can be read
// against the load it was measured under.
void ImprimirCargaMedia();

// This process's peak resident memory so far (VmHWM), in kB; 0 when it cannot be read.
long PicoMemoriaKB();

struct TMedidaProcesso {
    double Micros = 0;  // wall time of the work
    long PicoKB = 0;    // the process's peak resident memory
};

// Runs Preparar, then the work it returns, once in a child process of its own, so that the peak memory is the
// work's (and what Preparar made for it) and not what the bench held before: the work's wall time and the
// child's peak resident memory. Nothing of the child comes back but the two figures.
TMedidaProcesso MedirNumProcesso(const std::function<std::function<void()>()>& Preparar);

struct TLinhaTabela {
    std::string Caso;
    double Micros;
    std::string Piso;  // empty: a floor itself
    double MicrosPiso;
};

// The table: case, time, floor and ratio to the floor, one line each.
void ImprimirTabela(const std::string& Titulo, const std::vector<TLinhaTabela>& Linhas);
