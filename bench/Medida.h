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

struct TLinhaTabela {
    std::string Caso;
    double Micros;
    std::string Piso;  // empty: a floor itself
    double MicrosPiso;
};

// The table: case, time, floor and ratio to the floor, one line each.
void ImprimirTabela(const std::string& Titulo, const std::vector<TLinhaTabela>& Linhas);
