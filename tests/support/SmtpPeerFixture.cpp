#include "SmtpPeerFixture.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "TestPaths.h"

extern char** environ;

namespace {

std::string PastaTrabalho() {
    const std::string pasta = PastaPeersTeste() + "/smtp-peer";
    std::filesystem::create_directories(pasta);
    return pasta;
}

// A name no other peer of this process uses; a file left there by an earlier run goes.
std::string NovoArquivo(const std::string& Prefixo) {
    static std::atomic<int> contador{0};
    const std::string arquivo = PastaTrabalho() + "/" + Prefixo + std::to_string(++contador);
    std::filesystem::remove(arquivo);
    return arquivo;
}

// Starts python3 with stdout on a pipe; returns the pid and the pipe's reading end.
pid_t Iniciar(const std::vector<std::string>& Argumentos, int& Leitura) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], 1);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    std::vector<std::string> todos{InterpretePython()};
    todos.insert(todos.end(), Argumentos.begin(), Argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int r = posix_spawn(&pid, InterpretePython().c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[1]);
    if (r != 0) {
        close(canal[0]);
        throw std::runtime_error("python3 could not be started");
    }
    Leitura = canal[0];
    return pid;
}

std::string LerTudo(int Fd, int TimeoutMs, bool SoPrimeiraLinha) {
    std::string saida;
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        if (SoPrimeiraLinha && saida.find('\n') != std::string::npos) break;
        int resta = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count());
        if (resta <= 0) break;
        pollfd p{Fd, POLLIN, 0};
        if (poll(&p, 1, resta) <= 0) break;
        char buffer[4096];
        ssize_t n = read(Fd, buffer, sizeof buffer);
        if (n <= 0) break;
        saida.append(buffer, static_cast<size_t>(n));
    }
    return saida;
}

}  // namespace

TPeerSmtp::TPeerSmtp(const std::vector<std::string>& Opcoes) : registro_(NovoArquivo("smtp-sessions-")) {
    std::vector<std::string> argumentos{PastaPeers() + "/smtp_peer.py", "--record", registro_};
    argumentos.insert(argumentos.end(), Opcoes.begin(), Opcoes.end());
    int leitura = -1;
    pid_ = Iniciar(argumentos, leitura);
    // A generous wait: a loaded machine can take several seconds to start Python.
    std::string linha = LerTudo(leitura, 60000, true);
    close(leitura);
    porta_ = linha.substr(0, linha.find('\n'));
    if (porta_.empty()) throw std::runtime_error("the SMTP peer did not start");
}

TPeerSmtp::~TPeerSmtp() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::vector<nlohmann::json> TPeerSmtp::Sessoes(size_t Esperadas) const {
    std::vector<nlohmann::json> sessoes;
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        sessoes.clear();
        std::ifstream arquivo(registro_, std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
        // Only whole lines: the peer may be appending the next session while we read.
        for (size_t inicio = 0, fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
            if (fim > inicio) sessoes.push_back(nlohmann::json::parse(texto.substr(inicio, fim - inicio)));
        if (sessoes.size() >= Esperadas) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < limite);
    std::sort(sessoes.begin(), sessoes.end(), [](const auto& a, const auto& b) {
        return a["session"].template get<int>() < b["session"].template get<int>();
    });
    return sessoes;
}

std::string ExecutarPython(const std::vector<std::string>& Argumentos) {
    int leitura = -1;
    pid_t pid = Iniciar(Argumentos, leitura);
    std::string saida = LerTudo(leitura, 20000, false);
    close(leitura);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "python3 failed: " << saida;
    return saida;
}

nlohmann::json EstruturaMime(const std::string& Mensagem) {
    std::string arquivo = NovoArquivo("message-") + ".eml";
    std::ofstream(arquivo, std::ios::binary) << Mensagem;
    return nlohmann::json::parse(ExecutarPython({PastaPeers() + "/mime_dump.py", arquivo}));
}
