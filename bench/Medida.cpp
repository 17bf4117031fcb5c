#include "bench/Medida.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

double Duracao(const std::function<void()>& Trabalho) {
    const auto inicio = std::chrono::steady_clock::now();
    Trabalho();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count();
}

double Mediana(const std::function<void()>& Trabalho, int Vezes) {
    for (int i = 0; i < std::min(Vezes, 3); ++i) Trabalho();  // caches, lazy loads, compiled schemas
    std::vector<double> tempos;
    tempos.reserve(static_cast<size_t>(Vezes));
    for (int i = 0; i < Vezes; ++i) tempos.push_back(Duracao(Trabalho));
    std::nth_element(tempos.begin(), tempos.begin() + Vezes / 2, tempos.end());
    return tempos[static_cast<size_t>(Vezes / 2)];
}

namespace {

// The text padded with blanks to Largura characters (UTF-8 counted by characters, so accents keep the columns).
std::string Coluna(const std::string& Texto, size_t Largura) {
    size_t caracteres = 0;
    for (unsigned char c : Texto) caracteres += (c & 0xC0) != 0x80;
    return Texto + std::string(Largura > caracteres ? Largura - caracteres : 0, ' ');
}

}  // namespace

void ImprimirTabela(const std::string& Titulo, const std::vector<TLinhaTabela>& Linhas) {
    std::printf("\n%s\n", Titulo.c_str());
    std::printf("%s      mediana   %s         piso   razão\n", Coluna("caso", 34).c_str(), Coluna("piso", 40).c_str());
    for (const TLinhaTabela& l : Linhas) {
        char tempo[32], tempoPiso[32];
        std::snprintf(tempo, sizeof tempo, "%9.1f µs", l.Micros);
        if (l.Piso.empty()) {
            std::printf("%s %s\n", Coluna(l.Caso, 34).c_str(), tempo);
            continue;
        }
        std::snprintf(tempoPiso, sizeof tempoPiso, "%9.1f µs", l.MicrosPiso);
        std::printf("%s %s   %s %s %6.2fx\n", Coluna(l.Caso, 34).c_str(), Coluna(tempo, 12).c_str(),
                    Coluna(l.Piso, 40).c_str(), Coluna(tempoPiso, 12).c_str(), l.Micros / l.MicrosPiso);
    }
}
