/*
 * Measures work by wall clock, CPU clock and peak memory, and prints the results as aligned text.
 * The single median goes through the interleaved one, which times each run with the same wall
 * clock function the child process measurement uses. That measurement forks, runs the work in the
 * child and brings its time back through a pipe, while the memory figure comes from the kernel
 * when the child is reaped.
 */
#include "bench/Medida.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

double Duracao(const std::function<void()>& Trabalho) {
    const auto inicio = std::chrono::steady_clock::now();
    Trabalho();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count();
}

std::vector<double> MedianasIntercaladas(const std::vector<std::function<void()>>& Trabalhos, int Rodadas) {
    // Up to three warm-up rounds, but no more than the timed ones: Rodadas of 2 warms up twice.
    for (int i = 0; i < std::min(Rodadas, 3); ++i)
        for (const auto& t : Trabalhos) t();
    std::vector<std::vector<double>> tempos(Trabalhos.size());
    for (int i = 0; i < Rodadas; ++i)
        for (size_t c = 0; c < Trabalhos.size(); ++c) tempos[c].push_back(Duracao(Trabalhos[c]));
    std::vector<double> medianas;
    for (std::vector<double>& t : tempos) {
        // Only the middle element needs to be in place, so a full sort is spared. An even count
        // takes the upper middle: 4 rounds give index 2, the third smallest. Rodadas must be at
        // least 1, or there is no element to read.
        std::nth_element(t.begin(), t.begin() + Rodadas / 2, t.end());
        medianas.push_back(t[static_cast<size_t>(Rodadas / 2)]);
    }
    return medianas;
}

double Mediana(const std::function<void()>& Trabalho, int Vezes) { return MedianasIntercaladas({Trabalho}, Vezes)[0]; }

double TempoCPU(const std::function<void()>& Trabalho) {
    const auto agora = [] {
        // This clock advances only while the process uses a processor, so time spent sleeping or
        // waiting is left out.
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    const double inicio = agora();
    Trabalho();
    return agora() - inicio;
}

long PicoMemoriaKB() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    // The 6 skips "VmHWM:"; atol then passes over the blanks and stops at the unit.
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::atol(linha.c_str() + 6);
    return 0;
}

TMedidaProcesso MedirNumProcesso(const std::function<std::function<void()>()>& Preparar) {
    int tubo[2];
    if (pipe(tubo) != 0) return {};
    const pid_t filho = fork();
    if (filho == 0) {
        close(tubo[0]);
        // Prepared in the child but before the clock starts: its memory counts, its time doesn't.
        const std::function<void()> trabalho = Preparar();
        const double micros = Duracao(trabalho);
        [[maybe_unused]] const ssize_t n = write(tubo[1], &micros, sizeof micros);
        // _exit leaves without flushing the stdio buffers copied from the parent, whose pending
        // text would otherwise be printed twice.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before writing ends the read at once
    // instead of blocking it for good.
    close(tubo[1]);
    TMedidaProcesso m;
    if (filho > 0) {
        if (read(tubo[0], &m.Micros, sizeof m.Micros) != sizeof m.Micros) m.Micros = 0;
        int situacao = 0;
        rusage uso{};
        // Reaps this child and takes its own usage, not a total over earlier children. When fork
        // fails this is skipped and both figures stay 0.
        wait4(filho, &situacao, 0, &uso);
        m.PicoKB = uso.ru_maxrss;
    }
    close(tubo[0]);
    return m;
}

void ImprimirCargaMedia() {
    double carga[3] = {0, 0, 0};
    if (getloadavg(carga, 3) != 3) {
        std::printf("carga média do sistema: indisponível\n");
        return;
    }
    std::printf("carga média do sistema (1, 5 e 15 min): %.2f %.2f %.2f com %u processadores\n", carga[0], carga[1],
                carga[2], std::thread::hardware_concurrency());
}

namespace {

// Characters of a UTF-8 text (so that accents keep the columns).
size_t Caracteres(const std::string& Texto) {
    size_t caracteres = 0;
    // Counts the bytes that don't continue a character (10xxxxxx): "média" has 6 bytes and 5
    // characters.
    for (unsigned char c : Texto) caracteres += (c & 0xC0) != 0x80;
    return caracteres;
}

// The text padded with blanks to Largura characters.
std::string Coluna(const std::string& Texto, size_t Largura) {
    const size_t caracteres = Caracteres(Texto);
    // The comparison comes first because the sizes are unsigned, and a longer text would wrap the
    // subtraction round.
    return Texto + std::string(Largura > caracteres ? Largura - caracteres : 0, ' ');
}

}  // namespace

void ImprimirTabela(const std::string& Titulo, const std::vector<TLinhaTabela>& Linhas) {
    size_t caso = 34, piso = 40;  // at least; wider for longer names
    for (const TLinhaTabela& l : Linhas) {
        caso = std::max(caso, Caracteres(l.Caso));
        piso = std::max(piso, Caracteres(l.Piso));
    }
    std::printf("\n%s\n", Titulo.c_str());
    std::printf("%s      mediana   %s         piso   razão\n", Coluna("caso", caso).c_str(),
                Coluna("piso", piso).c_str());
    for (const TLinhaTabela& l : Linhas) {
        char tempo[32], tempoPiso[32];
        std::snprintf(tempo, sizeof tempo, "%9.1f µs", l.Micros);
        // A floor has nothing to be compared with, so its line ends at the time and no ratio is
        // worked out.
        if (l.Piso.empty()) {
            std::printf("%s %s\n", Coluna(l.Caso, caso).c_str(), tempo);
            continue;
        }
        std::snprintf(tempoPiso, sizeof tempoPiso, "%9.1f µs", l.MicrosPiso);
        std::printf("%s %s   %s %s %6.2fx\n", Coluna(l.Caso, caso).c_str(), Coluna(tempo, 12).c_str(),
                    Coluna(l.Piso, piso).c_str(), Coluna(tempoPiso, 12).c_str(), l.Micros / l.MicrosPiso);
    }
}
