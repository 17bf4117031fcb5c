/*
 * Runs lookup_peer.py as a child process and gives tests its address, its rules and the requests
 * it received. The constructor starts it on a fresh folder and waits for the line with its port.
 * After that the fixture and the script exchange data through files in that folder: rules go in,
 * recorded requests come out.
 */
#include "PeerConsulta.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "ProcessoPython.h"
#include "RegistroPeer.h"
#include "TestCertificates.h"
#include "TestPaths.h"

TPeerConsulta::TPeerConsulta() : TPeerConsulta(Opcoes{}) {}

TPeerConsulta::TPeerConsulta(Opcoes opcoes)
    : pasta_(NovaPastaPeer("lookup-peer")), https_(!opcoes.CertificadoServidor.empty()) {
    std::vector<std::string> args = {PastaPeers() + "/lookup_peer.py",
                                     "--record",
                                     pasta_ + "/requests",
                                     "--rules",
                                     pasta_ + "/rules.json",
                                     "--lifetime",
                                     std::to_string(opcoes.VidaSegundos)};
    if (https_) {
        const std::string certificado = CertificadoTeste(opcoes.CertificadoServidor);
        // The key lies beside the certificate under the same base name: the last four characters
        // are cut, so "server.pem" gives "server.key".
        args.insert(args.end(),
                    {"--cert", certificado, "--key", certificado.substr(0, certificado.size() - 4) + ".key"});
    }
    processo_ = std::make_unique<TProcessoPython>(args);
    // An empty line, the result when the script ended or ran out of time, fails here as well.
    // processo_ is already built, so the throw still stops the child.
    if (std::sscanf(processo_->PrimeiraLinha().c_str(), "PORT %d", &porta_) != 1)
        throw std::runtime_error("o serviço de consulta de teste não informou a porta");
}

// Defined here because the header only declares TProcessoPython, and deleting it through
// unique_ptr needs the full type.
TPeerConsulta::~TPeerConsulta() = default;

std::string TPeerConsulta::Url(const std::string& Caminho) const {
    return (https_ ? "https://" : "http://") + std::string("127.0.0.1:") + std::to_string(porta_) + Caminho;
}

void TPeerConsulta::DefinirRegras(const nlohmann::json& Regras) { GravarRegrasPeer(pasta_, Regras); }

std::string TPeerConsulta::Requisicao::Cabecalho(const std::string& Nome) const {
    return CabecalhoGravado(Cabecalhos, Nome);
}

std::vector<TPeerConsulta::Requisicao> TPeerConsulta::Requisicoes() const {
    std::vector<Requisicao> r;
    for (const nlohmann::json& j : RequisicoesGravadas(pasta_))
        r.push_back({j["method"], j["path"], j["headers"], BytesDeHex(j.value("body_hex", ""))});
    return r;
}

std::string TPeerConsulta::ArquivoResposta(const std::string& Nome, const std::string& Bytes) const {
    const std::string arquivo = pasta_ + "/" + Nome;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its name is returned.
    std::ofstream(arquivo, std::ios::binary) << Bytes;
    return arquivo;
}
