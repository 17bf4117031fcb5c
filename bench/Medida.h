#pragma once

#include <functional>
#include <string>
#include <vector>

// Timing for the benchmark: the median of many timed runs of one piece of work, and the table it is printed in.

// Median time of one run of Trabalho, in microseconds, over Vezes runs (after a few untimed ones).
double Mediana(const std::function<void()>& Trabalho, int Vezes);

// Wall time of one run of Trabalho, in microseconds.
double Duracao(const std::function<void()>& Trabalho);

struct TLinhaTabela {
    std::string Caso;
    double Micros;
    std::string Piso;  // empty: a floor itself
    double MicrosPiso;
};

// The table: case, time, floor and ratio to the floor, one line each.
void ImprimirTabela(const std::string& Titulo, const std::vector<TLinhaTabela>& Linhas);
