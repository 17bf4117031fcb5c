/*
 * Starts the SMTP peer as a Python process and reads back what it recorded. The peer gets the name
 * of a record file, prints its port as its first line and adds one JSON line per session to the
 * file, which Sessoes polls. The helpers below run other Python scripts to their end and pick data
 * out of the sessions.
 */
#include "SmtpPeerFixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "ProcessoPython.h"
#include "TestPaths.h"

namespace {

std::string PastaTrabalho() {
    const std::string pasta = PastaPeersTeste() + "/smtp-peer";
    std::filesystem::create_directories(pasta);
    return pasta;
}

// A name no other peer of this process uses; a file left there by an earlier run goes.
std::string NovoArquivo(const std::string& Prefixo) {
    // Atomic, so that two threads never get the same number.
    static std::atomic<int> contador{0};
    const std::string arquivo = PastaTrabalho() + "/" + Prefixo + std::to_string(++contador);
    std::filesystem::remove(arquivo);
    return arquivo;
}

}  // namespace

// The record file's name is settled before the body runs, because the peer's command line needs
// it. The caller's options come after it.
TPeerSmtp::TPeerSmtp(const std::vector<std::string>& Opcoes) : registro_(NovoArquivo("smtp-sessions-")) {
    std::vector<std::string> argumentos{PastaPeers() + "/smtp_peer.py", "--record", registro_};
    argumentos.insert(argumentos.end(), Opcoes.begin(), Opcoes.end());
    processo_ = std::make_unique<TProcessoPython>(argumentos);
    // Waits for the peer's first line, the port it listens on; an empty one counts as a failed
    // start.
    porta_ = processo_->PrimeiraLinha();
    if (porta_.empty()) throw std::runtime_error("the SMTP peer did not start");
}

// Defined here, where TProcessoPython is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
TPeerSmtp::~TPeerSmtp() = default;

// Reads the whole file anew every 20 ms. When the time runs out it returns the sessions found so
// far without an error, so a test must still check how many it got.
std::vector<nlohmann::json> TPeerSmtp::Sessoes(size_t Esperadas) const {
    std::vector<nlohmann::json> sessoes;
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        // Each round starts from an empty list, or the sessions of the round before would be
        // counted twice.
        sessoes.clear();
        std::ifstream arquivo(registro_, std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
        // Only whole lines: the peer may be appending the next session while we read.
        for (size_t inicio = 0, fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
            if (fim > inicio) sessoes.push_back(nlohmann::json::parse(texto.substr(inicio, fim - inicio)));
        if (sessoes.size() >= Esperadas) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < limite);
    // Orders the sessions by their own number, whatever the order of their lines in the file.
    std::sort(sessoes.begin(), sessoes.end(), [](const auto& a, const auto& b) {
        return a["session"].template get<int>() < b["session"].template get<int>();
    });
    return sessoes;
}

std::string ExecutarPython(const std::vector<std::string>& Argumentos) {
    TProcessoPython processo(Argumentos);
    int status = 0;
    const std::string saida = processo.SaidaAteOFim(20000, status);
    // A failed expectation marks the test as failed but does not stop it, so the output is still
    // returned to the caller.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "python3 failed: " << saida;
    return saida;
}

// Desde counts from zero: 2 skips the first two sessions, and a value past the end gives an empty
// list.
std::vector<std::string> Destinatarios(const std::vector<nlohmann::json>& Sessoes, size_t Desde) {
    std::vector<std::string> r;
    for (size_t i = Desde; i < Sessoes.size(); ++i)
        for (const auto& mensagem : Sessoes[i]["messages"])
            for (const auto& rcpt : mensagem["rcpt"]) r.push_back(rcpt.get<std::string>());
    return r;
}

nlohmann::json EstruturaMime(const std::string& Mensagem) {
    std::string arquivo = NovoArquivo("message-") + ".eml";
    // The stream is a temporary, closed at the end of this statement, so the message is fully on
    // disk before Python opens it. Binary mode keeps its line ends as they are.
    std::ofstream(arquivo, std::ios::binary) << Mensagem;
    return nlohmann::json::parse(ExecutarPython({PastaPeers() + "/mime_dump.py", arquivo}));
}
