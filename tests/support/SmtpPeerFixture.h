#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TProcessoPython;

// The local SMTP peer (tests/peers/smtp_peer.py), started for one test with the given options and stopped
// when the object goes (it also stops by itself after a minute).
class TPeerSmtp {
public:
    explicit TPeerSmtp(const std::vector<std::string>& Opcoes);
    ~TPeerSmtp();
    TPeerSmtp(const TPeerSmtp&) = delete;
    TPeerSmtp& operator=(const TPeerSmtp&) = delete;

    const std::string& Porta() const { return porta_; }
    // The recorded sessions, waiting (up to five seconds) until at least Esperadas have ended.
    std::vector<nlohmann::json> Sessoes(size_t Esperadas) const;

private:
    std::unique_ptr<TProcessoPython> processo_;
    std::string porta_;
    std::string registro_;
};

// The envelope recipients ("<a@b.test>") of every message of the sessions from the Desde-th on, in order.
std::vector<std::string> Destinatarios(const std::vector<nlohmann::json>& Sessoes, size_t Desde = 0);

// Runs python3 with the arguments and returns what it printed; fails the test on a non-zero exit.
std::string ExecutarPython(const std::vector<std::string>& Argumentos);
// The structure of a message as Python's email package reads it (tests/peers/mime_dump.py).
nlohmann::json EstruturaMime(const std::string& Mensagem);
