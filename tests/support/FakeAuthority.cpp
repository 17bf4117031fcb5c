#include "FakeAuthority.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TestCertificates.h"
#include "TestPaths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string BytesDeHex(const std::string& Hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < Hex.size(); i += 2) bytes += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

TFakeAuthority::TFakeAuthority() : TFakeAuthority(Opcoes{}) {}

TFakeAuthority::TFakeAuthority(Opcoes opcoes) {
    // Each authority keeps its requests and rules in a folder of its own, empty when it starts, beside the test's
    // folder, so that the fixture's files and those of other authorities of the same test stay.
    static std::atomic<int> instancias{0};
    pasta_ = PastaPeersTeste() + "/fake-authority/" + std::to_string(++instancias);
    fs::remove_all(pasta_);
    fs::create_directories(pasta_ + "/requests");
    DefinirRegras(nlohmann::json::array());

    std::string cert = CertificadoTeste(opcoes.ServerCert);
    std::string key = cert.substr(0, cert.size() - 4) + ".key";
    std::vector<std::string> args = {InterpretePython(),
                                     PastaPeers() + "/fake_authority.py",
                                     "--cert",
                                     cert,
                                     "--key",
                                     key,
                                     "--ca",
                                     CertificadoTeste("ca.pem"),
                                     "--record",
                                     pasta_ + "/requests",
                                     "--rules",
                                     pasta_ + "/rules.json",
                                     "--lifetime",
                                     std::to_string(opcoes.VidaSegundos)};
    if (!opcoes.ExigirCertificadoCliente) args.push_back("--no-client-cert");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    pid_t pid;
    int r = posix_spawn(&pid, InterpretePython().c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[1]);
    if (r != 0) {
        close(canal[0]);
        throw std::runtime_error("não foi possível iniciar a autoridade de teste");
    }
    pid_ = pid;
    FILE* saida = fdopen(canal[0], "r");
    char linha[64] = {};
    if (!saida || !fgets(linha, sizeof linha, saida) || std::sscanf(linha, "PORT %d", &porta_) != 1) {
        if (saida) fclose(saida);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("a autoridade de teste não informou a porta");
    }
    fclose(saida);
}

TFakeAuthority::~TFakeAuthority() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string TFakeAuthority::Url(const std::string& Caminho) const {
    return "https://localhost:" + std::to_string(porta_) + Caminho;
}

void TFakeAuthority::DefinirRegras(const nlohmann::json& Regras) {
    std::string tmp = pasta_ + "/.rules.tmp";
    std::ofstream(tmp) << Regras.dump();
    fs::rename(tmp, pasta_ + "/rules.json");
}

std::string TFakeAuthority::Requisicao::Cabecalho(const std::string& Nome) const {
    for (auto& [k, v] : Cabecalhos.items()) {
        if (k.size() == Nome.size() &&
            std::equal(k.begin(), k.end(), Nome.begin(), [](char a, char b) { return tolower(a) == tolower(b); }))
            return v.get<std::string>();
    }
    return "";
}

std::vector<TFakeAuthority::Requisicao> TFakeAuthority::Requisicoes() const {
    std::vector<fs::path> arquivos;
    for (const auto& e : fs::directory_iterator(pasta_ + "/requests"))
        if (e.path().extension() == ".json") arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    std::vector<Requisicao> r;
    for (const auto& a : arquivos) {
        auto j = nlohmann::json::parse(std::ifstream(a));
        r.push_back({j["method"], j["path"], j["body"], j["client_subject"], j["headers"],
                     BytesDeHex(j.value("body_hex", "")), j.value("received", 0.0),
                     BytesDeHex(j.value("descompactado_hex", ""))});
    }
    return r;
}
