/*
 * Runs a fake authority as a Python process and exchanges data with it through a folder. The
 * constructor starts the script and reads its port; from then on DefinirRegras and Liberar write
 * into pasta_ and Requisicoes reads the recorded requests back from it, while the client under
 * test connects to the address from Url. PedidosDaAcao and RegraDaAcao select requests and build
 * rules by SOAP action.
 */
#include "FakeAuthority.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ProcessoPython.h"
#include "RegistroPeer.h"
#include "TestCertificates.h"
#include "TestPaths.h"

TFakeAuthority::TFakeAuthority() : TFakeAuthority(Opcoes{}) {}

TFakeAuthority::TFakeAuthority(Opcoes opcoes) {
    // Each authority keeps its requests and rules in a folder of its own, empty when it starts, beside the test's
    // folder, so that the fixture's files and those of other authorities of the same test stay.
    pasta_ = NovaPastaPeer("fake-authority");

    std::string cert = CertificadoTeste(opcoes.ServerCert);
    // Swaps a four-character extension for the key's: "server.pem" gives "server.key". ServerCert
    // must therefore end in such an extension.
    std::string key = cert.substr(0, cert.size() - 4) + ".key";
    std::vector<std::string> args = {PastaPeers() + "/fake_authority.py",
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
    processo_ = std::make_unique<TProcessoPython>(args);
    // The port comes from the script's first line: "PORT 40123" sets porta_ to 40123, and a line
    // without that form aborts construction.
    if (std::sscanf(processo_->PrimeiraLinha().c_str(), "PORT %d", &porta_) != 1)
        throw std::runtime_error("a autoridade de teste não informou a porta");
}

TFakeAuthority::~TFakeAuthority() = default;

std::string TFakeAuthority::Url(const std::string& Caminho) const {
    return "https://localhost:" + std::to_string(porta_) + Caminho;
}

void TFakeAuthority::DefinirRegras(const nlohmann::json& Regras) { GravarRegrasPeer(pasta_, Regras); }

void TFakeAuthority::Liberar(const std::string& Nome) {
    const std::filesystem::path pasta = std::filesystem::path(pasta_) / "released";
    std::filesystem::create_directories(pasta);
    std::ofstream(pasta / Nome).close();
}

std::string TFakeAuthority::Requisicao::Cabecalho(const std::string& Nome) const {
    return CabecalhoGravado(Cabecalhos, Nome);
}

std::vector<TFakeAuthority::Requisicao> TFakeAuthority::Requisicoes() const {
    std::vector<Requisicao> r;
    for (const nlohmann::json& j : RequisicoesGravadas(pasta_)) {
        // The first five entries must be present in the record; the last three have a default for
        // when they are absent.
        r.push_back({j["method"], j["path"], j["body"], j["client_subject"], j["headers"],
                     BytesDeHex(j.value("body_hex", "")), j.value("received", 0.0),
                     BytesDeHex(j.value("descompactado_hex", ""))});
    }
    return r;
}

std::vector<TFakeAuthority::Requisicao> PedidosDaAcao(const TFakeAuthority& Autoridade, const std::string& Acao) {
    // The slash makes the action match as a whole last segment: "Envia" matches "x/Envia" but not
    // "x/ReEnvia".
    const std::string fim = "/" + Acao;
    std::vector<TFakeAuthority::Requisicao> pedidos;
    for (TFakeAuthority::Requisicao& pedido : Autoridade.Requisicoes()) {
        std::string acao = pedido.Cabecalho("SOAPAction");
        // Drops the quotes around the header value; the length test keeps a lone quote from making
        // size() - 2 wrap around.
        if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
        if (acao.size() >= fim.size() && acao.compare(acao.size() - fim.size(), fim.size(), fim) == 0)
            pedidos.push_back(std::move(pedido));
    }
    return pedidos;
}

nlohmann::json RegraDaAcao(const std::string& Acao, const nlohmann::json& Campos) {
    // The double braces make "match" an object; a single pair would turn it into an array of two
    // strings.
    return {{"match", {{"action", Acao}}}, {"fields", Campos}};
}
