#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TProcessoPython;

// Starts tests/peers/lookup_peer.py on 127.0.0.1 for the life of the object (see that script for the rules
// format): plain HTTP, or HTTPS with a certificate of the test-certificate folder ("server.pem" from the test CA,
// "server-untrusted.pem" from a CA nobody trusts), without asking for a client certificate.
class TPeerConsulta {
public:
    struct Opcoes {
        std::string CertificadoServidor;  // empty: plain HTTP
        double VidaSegundos = 120;
    };
    struct Requisicao {
        std::string Metodo;
        std::string Caminho;  // path and query, as sent
        nlohmann::json Cabecalhos;
        std::string Corpo;                                     // the body exactly as received
        std::string Cabecalho(const std::string& Nome) const;  // case ignored; "" when absent
    };

    TPeerConsulta();
    explicit TPeerConsulta(Opcoes opcoes);
    ~TPeerConsulta();
    TPeerConsulta(const TPeerConsulta&) = delete;
    TPeerConsulta& operator=(const TPeerConsulta&) = delete;

    int Porta() const { return porta_; }
    // "http://127.0.0.1:<port>" (https with a certificate) + Caminho
    std::string Url(const std::string& Caminho = "") const;
    // Replaces the answer rules (a JSON list; see the script).
    void DefinirRegras(const nlohmann::json& Regras);
    // Every request received so far, in order.
    std::vector<Requisicao> Requisicoes() const;
    // A file in the peer's folder holding Bytes, for a rule's "body_file".
    std::string ArquivoResposta(const std::string& Nome, const std::string& Bytes) const;

private:
    std::string pasta_;
    bool https_ = false;
    int porta_ = 0;
    std::unique_ptr<TProcessoPython> processo_;
};
