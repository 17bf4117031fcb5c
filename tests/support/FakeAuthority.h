#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class TProcessoPython;

// Starts tests/peers/fake_authority.py on 127.0.0.1 for the life of the object (see that script for the rules
// format and the built-in services). The server presents ServerCert (a file of the test-certificate folder,
// with its .key beside it) and demands a client certificate from the test CA unless told otherwise.
class TFakeAuthority {
public:
    struct Opcoes {
        std::string ServerCert = "server.pem";
        bool ExigirCertificadoCliente = true;
        double VidaSegundos = 120;
    };
    struct Requisicao {
        std::string Metodo, Caminho, Corpo, SujeitoCliente;
        nlohmann::json Cabecalhos;
        std::string CorpoBytes;     // the body exactly as received
        double Chegada = 0;         // arrival, seconds since the epoch
        std::string Descompactado;  // the payload a packed request carried, as unpacked by the authority
        std::string Cabecalho(const std::string& Nome) const;  // case ignored; "" when absent
    };

    TFakeAuthority();
    explicit TFakeAuthority(Opcoes opcoes);
    ~TFakeAuthority();
    TFakeAuthority(const TFakeAuthority&) = delete;
    TFakeAuthority& operator=(const TFakeAuthority&) = delete;

    int Porta() const { return porta_; }
    // "https://localhost:<port>" + Caminho
    std::string Url(const std::string& Caminho = "/") const;
    // Replaces the answer rules (a JSON list; see the script).
    void DefinirRegras(const nlohmann::json& Regras);
    // Releases the replies a rule holds back under Nome ("hold"): those held now and those to come.
    void Liberar(const std::string& Nome);
    // Every request received so far, in order.
    std::vector<Requisicao> Requisicoes() const;

private:
    std::string pasta_;
    int porta_ = 0;
    std::unique_ptr<TProcessoPython> processo_;
};

// The requests whose SOAP action ends with "/" + Acao, in order.
std::vector<TFakeAuthority::Requisicao> PedidosDaAcao(const TFakeAuthority& Autoridade, const std::string& Acao);
// A rule of the fake authority: the built-in service of the SOAP action Acao answers with the fields Campos.
nlohmann::json RegraDaAcao(const std::string& Acao, const nlohmann::json& Campos);
