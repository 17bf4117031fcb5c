/*
 * Runs the relay process for a described link fault, directs connections through it and supplies
 * the cases of a lost COMMIT. The constructor turns the fault into command-line options, names a
 * sessions file for the process and learns the port from its first line of output. Atraves and
 * Sessoes rely on that port and that file, while Religar moves an existing connection onto the
 * relay or off it.
 */
#include "RetransmissorBanco.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "BancoTeste.h"
#include "TestPaths.h"

namespace {

// The counter gives each relay of this process its own file. A file left by an earlier run is
// removed, or its lines would be counted as sessions of the new relay.
std::string NovoArquivoSessoes() {
    static int contador = 0;
    const std::string arquivo = PastaPeersTeste() + "/sessoes-retransmissor-" + std::to_string(++contador);
    std::filesystem::remove(arquivo);
    return arquivo;
}

std::vector<std::string> Argumentos(const TFalhaEnlace& Falha, const std::string& ArquivoSessoes) {
    std::vector<std::string> a = {PastaPeers() + "/db_relay.py",
                                  "--upstream-port",
                                  std::to_string(ParametrosServidorTeste().Porta),
                                  "--sessions-file",
                                  ArquivoSessoes,
                                  "--lifetime",
                                  "120"};
    // A field left at its default adds no option. Marca "COMMIT" with Inteira and RecusaSegundos 3
    // adds "--marker COMMIT --whole --refuse-for 3".
    if (!Falha.Marca.empty()) a.insert(a.end(), {"--marker", Falha.Marca});
    if (Falha.Inteira) a.push_back("--whole");
    if (Falha.PerderPedido) a.push_back("--lose-request");
    if (!Falha.FecharEm.empty()) a.insert(a.end(), {"--close-at", Falha.FecharEm});
    if (Falha.MaximoSessoes > 0) a.insert(a.end(), {"--max-sessions", std::to_string(Falha.MaximoSessoes)});
    if (Falha.SilencioSegundos > 0) a.insert(a.end(), {"--hold", std::to_string(Falha.SilencioSegundos)});
    if (Falha.RecusaSegundos > 0) a.insert(a.end(), {"--refuse-for", std::to_string(Falha.RecusaSegundos)});
    if (!Falha.Depois.empty()) a.insert(a.end(), {"--after", Falha.Depois});
    return a;
}

}  // namespace

// The order of the members in the class matters: arquivoSessoes_ is declared before processo_, so
// the name exists when the arguments are built from it.
TRetransmissor::TRetransmissor(const TFalhaEnlace& Falha)
    : arquivoSessoes_(NovoArquivoSessoes()), processo_(Argumentos(Falha, arquivoSessoes_)) {
    // A first line "PORT 40123" sets porta_ to 40123; anything that does not fit the format ends
    // the construction with an exception.
    if (std::sscanf(processo_.PrimeiraLinha().c_str(), "PORT %d", &porta_) != 1)
        throw std::runtime_error("o retransmissor de teste não informou a porta");
}

TParametrosConexao TRetransmissor::Atraves(TParametrosConexao Parametros) const {
    // The numeric address forces TCP: MySQL clients take "localhost" to mean the Unix socket,
    // which would bypass the relay.
    Parametros.Host = "127.0.0.1";
    Parametros.Porta = porta_;
    return Parametros;
}

// The file is read afresh at each call, one line per session; a file that does not exist yet gives
// 0.
int TRetransmissor::Sessoes() const {
    std::ifstream arquivo(arquivoSessoes_);
    int sessoes = 0;
    for (std::string linha; std::getline(arquivo, linha);) ++sessoes;
    return sessoes;
}

std::vector<TCommitPerdido> CommitsPerdidos(int RecusaSegundos) {
    return {
        {"COMMIT run, its reply lost", {.Marca = "COMMIT", .Inteira = true, .RecusaSegundos = RecusaSegundos}, true},
        {"COMMIT never delivered",
         {.Marca = "COMMIT", .Inteira = true, .PerderPedido = true, .RecusaSegundos = RecusaSegundos},
         false}};
}

std::vector<TCommitPerdido> CommitsIncertos(int RecusaSegundos) {
    std::vector<TCommitPerdido> casos = CommitsPerdidos(RecusaSegundos);
    casos.push_back({"COMMIT run, its reply lost, the link up", {.Marca = "COMMIT", .Inteira = true}, true});
    return casos;
}

void Religar(TConexaoBanco& Conexao, const TParametrosConexao& Parametros) {
    Conexao.Desconectar();
    Conexao.DefinirParametros(Parametros);
    Conexao.Conectar();
}
