/*
 * Measures the same roads through the program with few and with many CT-e and compares time and
 * peak memory. MedirAnosDeCte starts this executable twice, once per size, and drives both over
 * pipes; in each child EstacaoAnosDeCte runs a GoogleTest test that obeys the commands. A child
 * first answers "pronto" with its fill time, then for each command sends one tab-separated line
 * per road and "fim", or a "falha" line, and after "sair" its "pico". Rounds alternate between the
 * sizes, and the medians go into the table printed at the end.
 */
#include "bench/BenchAnosDeCte.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/AmbienteQt.h"
#include "bench/EmpresaDeAnos.h"
#include "bench/Medida.h"

extern char** environ;

namespace {

// Both sides rely on these numbers: the parent places the pipes on them and the child opens them
// with fdopen.
constexpr int DescritorComandos = 3, DescritorRespostas = 4;
constexpr int Menor = 1000, Maior = 100000;
// Time passes on either limit, the ratio or the added milliseconds; memory is judged by its ratio
// alone.
constexpr double LimiteRazao = 2, LimiteAcrescimoMs = 50, LimiteMemoria = 1.5;

// The road groups of a round, in order; the first start comes before the rounds and the backup once, after the first.
const std::vector<std::string> ComandosDaRodada = {"cte",  "inutilizar", "lote",     "lista",
                                                   "mdfe", "financeiro", "sintegra", "inicio"};
// What grows with the tables by its nature, printed but not judged.
const std::set<std::string> NaoJulgados = {"primeiro início", "Localizar CTE: busca por parte do nome",
                                           "Selecionar CTE/NF: busca por parte do nome", "Copia de Seg no Pendrive"};

// End of file also ends the line, so a closed pipe reads as an empty string. Both sides take that
// as the other one having gone.
std::string Linha(FILE* Arquivo) {
    std::string linha;
    for (int c = std::fgetc(Arquivo); c != EOF && c != '\n'; c = std::fgetc(Arquivo)) linha += static_cast<char>(c);
    return linha;
}

// A failure's text on one line.
std::string NumaLinha(std::string Texto) {
    std::replace(Texto.begin(), Texto.end(), '\n', '|');
    return Texto;
}

// There is at least one field, even for an empty line, so callers may use campos[0] and
// campos.back() unchecked. Adjacent tabs give an empty field between them.
std::vector<std::string> Campos(const std::string& Linha) {
    std::vector<std::string> campos(1);
    for (char c : Linha)
        if (c == '\t')
            campos.emplace_back();
        else
            campos.back() += c;
    return campos;
}

// The program of one size, started again from this one, and the lines it answers.
class TEstacao {
public:
    explicit TEstacao(int Registros) : registros_(Registros) {
        // Every end above the descriptors the program takes, closed in it and in the other size's program.
        int comandos[2], respostas[2];
        if (pipe(comandos) != 0 || pipe(respostas) != 0) throw std::runtime_error("sem pipes");
        for (int* d : {&comandos[0], &comandos[1], &respostas[0], &respostas[1]}) {
            // Numbers from 10 up keep the ends clear of 3 and 4, so the child's first dup2 cannot
            // overwrite the end its second one needs.
            const int alto = fcntl(*d, F_DUPFD_CLOEXEC, 10);
            close(*d);
            *d = alto;
        }
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        // The copies dup2 makes do not inherit close-on-exec, so these two descriptors survive
        // into the new program while the originals close.
        posix_spawn_file_actions_adddup2(&acoes, comandos[0], DescritorComandos);
        posix_spawn_file_actions_adddup2(&acoes, respostas[1], DescritorRespostas);
        posix_spawn_file_actions_adddup2(&acoes, STDERR_FILENO, STDOUT_FILENO);  // the table stays alone on stdout
        const std::string tamanho = std::to_string(Registros);
        char programa[] = "/proc/self/exe";
        char opcao[] = "--anos-de-cte-estacao";
        char* argumentos[] = {programa, opcao, const_cast<char*>(tamanho.c_str()), nullptr};
        // posix_spawn returns the error number itself. It is kept until the parent's copies of the
        // child's ends are closed, and tested after that.
        const int erro = posix_spawn(&pid_, programa, &acoes, nullptr, argumentos, environ);
        posix_spawn_file_actions_destroy(&acoes);
        close(comandos[0]);
        // While the parent held this write end, reading answers would never meet end of file, and
        // a child that died would leave it waiting.
        close(respostas[1]);
        if (erro != 0) throw std::runtime_error("o programa de " + tamanho + " CT-e não começou");
        comandos_ = fdopen(comandos[1], "w");
        respostas_ = fdopen(respostas[0], "r");
    }
    ~TEstacao() {
        // Closing the command pipe comes before the wait: the child reads an empty line, leaves
        // its loop and ends. In the other order both could wait for each other.
        std::fclose(comandos_);
        std::fclose(respostas_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

    int Registros() const { return registros_; }

    // The fill's time, once the program is ready; raises with what it told when it failed.
    double Pronta() {
        // Blocks until the child has filled its tables. The line is the first in the pipe, so
        // Pronta must be called once, before any Executar.
        const std::vector<std::string> campos = Campos(Linha(respostas_));
        if (campos.size() != 2 || campos[0] != "pronto")
            throw std::runtime_error(
                std::to_string(registros_) +
                " CT-e: " + (campos.back().empty() ? "o programa terminou antes de ficar pronto" : campos.back()));
        return std::atof(campos[1].c_str());
    }

    // The roads of the command, their times and the peak memory after each; raises with the failure.
    TEmpresaDeAnos::TCaminhos Executar(const std::string& Comando) {
        std::fprintf(comandos_, "%s\n", Comando.c_str());
        std::fflush(comandos_);
        TEmpresaDeAnos::TCaminhos caminhos;
        for (;;) {
            const std::vector<std::string> campos = Campos(Linha(respostas_));
            if (campos[0] == "fim") return caminhos;
            // A road has three fields; an empty line from a closed pipe has one, and its empty
            // text becomes "o programa terminou".
            if (campos.size() != 3 || campos[0] == "falha")
                throw std::runtime_error(campos.back().empty() ? "o programa terminou" : campos.back());
            caminhos.push_back({campos[0], std::atof(campos[1].c_str()), std::atol(campos[2].c_str())});
        }
    }

    // The program's peak resident memory, as it ends.
    long Encerrar() {
        std::fprintf(comandos_, "sair\n");
        std::fflush(comandos_);
        const std::vector<std::string> campos = Campos(Linha(respostas_));
        // The child is reaped here, and pid_ = 0 tells the destructor not to wait a second time.
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        // Any other answer counts as 0, which Imprimir does not accept as a valid peak.
        return campos.size() == 2 && campos[0] == "pico" ? std::atol(campos[1].c_str()) : 0;
    }

private:
    int registros_;
    pid_t pid_ = 0;
    FILE* comandos_ = nullptr;
    FILE* respostas_ = nullptr;
};

// Results of a whole measurement; in the arrays index 0 is the smaller size and 1 the larger, as
// in the array of stations.
struct TTempos {
    std::vector<std::string> Ordem;  // the roads as first answered
    std::map<std::string, std::vector<double>> PorCaminho[2];
    std::map<std::string, long> PicoKB[2];  // the program's peak memory after the road's first run
    std::set<std::string> Falhas[2];        // the commands that failed, by size
};

double Mediana(std::vector<double> Tempos) {
    // -1 marks a road without times, which the table shows as "falhou".
    if (Tempos.empty()) return -1;
    std::sort(Tempos.begin(), Tempos.end());
    // With an even count this is the upper of the two middle values: 10, 20, 30 and 40 give 30.
    return Tempos[Tempos.size() / 2];
}

void Guardar(TTempos& Tempos, int Tamanho, const TEmpresaDeAnos::TCaminhos& Caminhos, bool Contar) {
    for (const TEmpresaDeAnos::TCaminho& c : Caminhos) {
        if (std::find(Tempos.Ordem.begin(), Tempos.Ordem.end(), c.Nome) == Tempos.Ordem.end())
            Tempos.Ordem.push_back(c.Nome);
        // emplace leaves an existing entry alone, so the first run's peak stays, even from a round
        // that is not counted. The peak belongs to the process and never falls, so later values
        // would include the roads run since.
        Tempos.PicoKB[Tamanho].emplace(c.Nome, c.PicoKB);
        if (Contar) Tempos.PorCaminho[Tamanho][c.Nome].push_back(c.Micros);
    }
}

// The command at both sizes, the smaller first on even rounds.
void Executar(TEstacao* Estacoes[2], TTempos& Tempos, const std::string& Comando, int Rodada, bool Contar) {
    for (int i = 0; i < 2; ++i) {
        // On round 1, i = 0 picks t = 1, so the larger goes first. Alternating spreads a drift of
        // the machine over both sizes.
        const int t = Rodada % 2 == 0 ? i : 1 - i;
        // A command that failed at one size is not tried there again, while the other size goes on
        // measuring it.
        if (Tempos.Falhas[t].count(Comando)) continue;
        try {
            Guardar(Tempos, t, Estacoes[t]->Executar(Comando), Contar);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s, %d CT-e: %s\n", Comando.c_str(), Estacoes[t]->Registros(), e.what());
            Tempos.Falhas[t].insert(Comando);
        }
    }
}

std::string Milissegundos(double Micros) {
    char texto[32];
    // Micros is divided into milliseconds, so 2500 prints "2.5 ms". The failure text has no
    // conversion, and the extra argument is then ignored.
    std::snprintf(texto, sizeof texto, Micros < 0 ? "falhou" : "%.1f ms", Micros / 1000);
    return texto;
}

// The peak memory after a road at both sizes, in MB: "151/2119".
std::string PicosDoCaminho(const TTempos& Tempos, const std::string& Caminho) {
    std::string texto;
    for (int t = 0; t < 2; ++t) {
        if (t) texto += '/';
        const auto pico = Tempos.PicoKB[t].find(Caminho);
        // KB become MB by whole division, 154624 giving 151; a road without a peak at that size
        // shows "-".
        texto += pico == Tempos.PicoKB[t].end() ? std::string("-") : std::to_string(pico->second / 1024);
    }
    return texto;
}

void Imprimir(const TTempos& Tempos, const long Picos[2], int Rodadas) {
    std::printf(
        "\nAnos de CT-e: cada caminho com 1.000 e com 100.000 CT-e (mediana de %d rodadas intercaladas; limite: "
        "%.0f vezes o tempo com 1.000, ou %.0f ms a mais; memória: o pico do programa depois do caminho)\n",
        Rodadas, LimiteRazao, LimiteAcrescimoMs);
    std::printf("%-44s %12s %14s %9s %12s %14s\n", "caminho", "1.000 CT-e", "100.000 CT-e", "razão", "a mais",
                "memória (MB)");
    for (const std::string& caminho : Tempos.Ordem) {
        const auto mediana = [&](int t) {
            const auto tempos = Tempos.PorCaminho[t].find(caminho);
            return tempos == Tempos.PorCaminho[t].end() ? -1 : Mediana(tempos->second);
        };
        const double menor = mediana(0), maior = mediana(1);
        std::printf("%-44s %12s %14s", caminho.c_str(), Milissegundos(menor).c_str(), Milissegundos(maior).c_str());
        // A road lacking a median at either size cannot be compared, so its row ends after the two
        // times.
        if (menor < 0 || maior < 0) {
            std::printf("\n");
            continue;
        }
        const double acrescimo = (maior - menor) / 1000;
        // Going from 10 to 55 ms passes although it is 5.5 times as long, since it adds 45 ms.
        // From 100 to 190 ms passes by ratio, 1.9. From 100 to 260 ms fails both limits and is
        // marked "ACIMA".
        const bool dentro = maior <= LimiteRazao * menor || acrescimo <= LimiteAcrescimoMs;
        std::printf(" %8.2fx %+9.1f ms %14s   %s\n", maior / menor, acrescimo, PicosDoCaminho(Tempos, caminho).c_str(),
                    NaoJulgados.count(caminho) ? "(não julgado)"
                    : dentro                   ? "ok"
                                               : "ACIMA");
    }
    // A missing smaller peak gives 0 instead of a division by zero; the verdict also asks for both
    // peaks to be above zero, so that 0 does not pass as "ok".
    const double razao = Picos[0] > 0 ? static_cast<double>(Picos[1]) / Picos[0] : 0;
    std::printf("%-44s %9ld MB %11ld MB %8.2fx %27s   %s (limite: %.1f vezes)\n", "pico de memória do programa",
                Picos[0] / 1024, Picos[1] / 1024, razao, "",
                Picos[0] > 0 && Picos[1] > 0 && razao <= LimiteMemoria ? "ok" : "ACIMA", LimiteMemoria);
}

}  // namespace

// The result tells whether both programs got ready and every command ran. A road over its limit is
// marked in the table but does not make it false.
bool MedirAnosDeCte(int Rodadas) {
    const auto inicio = std::chrono::steady_clock::now();
    // The constructors do not wait for the children, so both sizes fill their tables at the same
    // time, and the waiting happens in Pronta.
    TEstacao menor(Menor), maior(Maior);
    TEstacao* estacoes[2] = {&menor, &maior};
    double preenchimento[2] = {0, 0};
    TTempos tempos;
    try {
        for (int t = 0; t < 2; ++t) preenchimento[t] = estacoes[t]->Pronta();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "anos de CT-e: %s\n", e.what());
        return false;
    }
    Executar(estacoes, tempos, "primeiro-inicio", 0, true);
    // Round 0 warms both programs up and its times are dropped, so Rodadas = 3 runs the commands
    // four times and counts three. The backup runs in round 0 only and is counted there.
    for (int r = 0; r <= Rodadas; ++r) {
        for (const std::string& c : ComandosDaRodada) Executar(estacoes, tempos, c, r, r > 0);
        if (r == 0) Executar(estacoes, tempos, "copia", r, true);
    }
    long picos[2];
    // Both programs must still be running here, and no command may follow, since "sair" ends them.
    for (int t = 0; t < 2; ++t) picos[t] = estacoes[t]->Encerrar();
    Imprimir(tempos, picos, Rodadas);
    const double minutos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / 60;
    std::printf("preenchimento: %.1f s com 1.000 CT-e, %.1f s com 100.000; o caso inteiro levou %.1f min\n",
                preenchimento[0] / 1e6, preenchimento[1] / 1e6, minutos);
    return tempos.Falhas[0].empty() && tempos.Falhas[1].empty();
}

namespace {

// The program of one size, run as a test of its own, so that the station's and the peers' folders are its own.
class TEstacaoAnos : public TEmpresaDeAnos {
public:
    TEstacaoAnos(int Registros, FILE* Comandos, FILE* Respostas)
        : TEmpresaDeAnos(Registros), comandos_(Comandos), respostas_(Respostas) {}

    // Serves commands until "sair" or an empty line, which is what a closed pipe gives. A failure
    // while preparing ends the test after its one answer; a failing command is answered and the
    // loop goes on.
    void TestBody() override {
        try {
            Preparar();
        } catch (const std::exception& e) {
            Responder("falha\t" + NumaLinha(e.what()));
            return;
        }
        Responder("pronto\t" + std::to_string(Preenchimento()));
        for (std::string comando = Linha(comandos_); !comando.empty() && comando != "sair";
             comando = Linha(comandos_)) {
            try {
                // The command runs to its end before the first road is sent, so a failure is
                // answered without roads ahead of it.
                for (const TCaminho& c : Executar(comando))
                    Responder(c.Nome + "\t" + std::to_string(c.Micros) + "\t" + std::to_string(c.PicoKB));
                Responder("fim");
            } catch (const std::exception& e) {
                Responder("falha\t" + NumaLinha(e.what()));
            }
        }
    }

private:
    void Responder(const std::string& Texto) {
        std::fprintf(respostas_, "%s\n", Texto.c_str());
        // The parent waits for each line, and text left in the buffer would keep both sides
        // waiting.
        std::fflush(respostas_);
    }

    FILE* comandos_;
    FILE* respostas_;
};

}  // namespace

// The child's entry point: it turns descriptors 3 and 4 into streams, registers its single test at
// run time, since the size is known only then, and runs it. Status 2 means the descriptors were
// not there, as when it is started by hand.
int EstacaoAnosDeCte(int Registros) {
    PrepararAmbienteQt();
    FILE* comandos = fdopen(DescritorComandos, "r");
    FILE* respostas = fdopen(DescritorRespostas, "w");
    if (!comandos || !respostas) return 2;
    int argc = 2;
    char nome[] = "talvi-bench-app", breve[] = "--gtest_brief=1";  // failures only
    char* argv[] = {nome, breve, nullptr};
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::RegisterTest("AnosDeCte", ("Estacao" + std::to_string(Registros)).c_str(), nullptr, nullptr, __FILE__,
                            __LINE__,
                            [=]() -> ::testing::Test* { return new TEstacaoAnos(Registros, comandos, respostas); });
    const int status = RUN_ALL_TESTS();
    std::fprintf(respostas, "pico\t%ld\n", PicoMemoriaKB());
    // std::_Exit does not flush streams, so without this the peak would be lost.
    std::fflush(respostas);
    // The window tests' Qt application is torn down by GoogleTest's exit handlers, after Qt SQL's: leave before.
    std::_Exit(status);
}
