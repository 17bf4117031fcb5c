/*
 * Runs integrador_peer.py as a child process that exchanges files with a client through Input and
 * Output. Its steps are written to rules.json and the requests it took are read back from the
 * requests folder. Both exchange folders exist before the script starts.
 */
#include "PeerIntegrador.h"

#include <filesystem>
#include <stdexcept>

#include "ArquivosTeste.h"
#include "ProcessoPython.h"
#include "RegistroPeer.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace fs = std::filesystem;

// The slash is added once here because the paths below append names directly to pasta_.
TPeerIntegrador::TPeerIntegrador() : pasta_(NovaPastaPeer("integrador-peer") + "/") {
    fs::create_directories(pasta_ + "Input");
    fs::create_directories(pasta_ + "Output");
    processo_ = std::make_unique<TProcessoPython>(std::vector<std::string>{
        PastaPeers() + "/integrador_peer.py", "--input", pasta_ + "Input", "--output", pasta_ + "Output", "--record",
        pasta_ + "requests", "--script", pasta_ + "rules.json"});
    // A script that prints nothing in time yields "", which fails this test too.
    if (processo_->PrimeiraLinha() != "READY") throw std::runtime_error("o integrador de teste não começou");
}

TPeerIntegrador::~TPeerIntegrador() = default;

void TPeerIntegrador::DefinirRoteiro(const nlohmann::json& Passos) { GravarRegrasPeer(pasta_, Passos); }

std::vector<std::string> TPeerIntegrador::Pedidos() const {
    std::vector<std::string> pedidos;
    for (const std::string& arquivo : ArquivosAbaixo(pasta_ + "requests")) pedidos.push_back(LerArquivoBytes(arquivo));
    return pedidos;
}
