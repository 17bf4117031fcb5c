#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TProcessoPython;

// Starts tests/peers/integrador_peer.py for the life of the object: a stand-in for the payment integrator that
// takes the requests of Pasta() + "Input/" and answers in Pasta() + "Output/" by the steps of its script (see
// that script for the format). The constructor returns once the peer watches the folder.
class TPeerIntegrador {
public:
    TPeerIntegrador();
    ~TPeerIntegrador();
    TPeerIntegrador(const TPeerIntegrador&) = delete;
    TPeerIntegrador& operator=(const TPeerIntegrador&) = delete;

    // The integrator folder, ending in "/", holding Input/ and Output/.
    const std::string& Pasta() const { return pasta_; }
    std::string PastaSaida() const { return pasta_ + "Output/"; }
    // Replaces the steps (a JSON list); the peer reads them before each request.
    void DefinirRoteiro(const nlohmann::json& Passos);
    // The requests taken so far, in order, as the bytes written by the client.
    std::vector<std::string> Pedidos() const;

private:
    std::string pasta_;
    std::unique_ptr<TProcessoPython> processo_;
};
