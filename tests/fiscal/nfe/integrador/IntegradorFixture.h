#pragma once

// Test support for the payment-integrator client: a client whose clock and waits belong to the test, and an
// in-process integrator that the waits drive, for the cases that hang on the clock.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fiscal/nfe/integrador/ROZuIntegrador.h"
#include "platform/rtl/DateTime.h"

namespace integrador_teste {

inline const TDateTime Inicio = EncodeDateTime(2026, 12, 14, 10, 0, 0);

// A client whose "now" starts at Inicio and moves only by its waits: each wait advances the clock by the time
// asked, runs AoAguardar and really sleeps at most SonoMaximoMs (so a peer in another process gets its turn).
// The log lines are kept. The system clock is back when it goes.
class ClienteTeste {
public:
    explicit ClienteTeste(const std::string& PastaIntegrador, int SonoMaximoMs = 20);
    ~ClienteTeste();
    ClienteTeste(const ClienteTeste&) = delete;
    ClienteTeste& operator=(const ClienteTeste&) = delete;

    nfe::TROZuIntegrador Integrador;
    TDateTime Agora = Inicio;
    std::vector<std::string> Log;
    std::function<void(TDateTime Agora)> AoAguardar;

    double SegundosPassados() const;
    bool NoLog(const std::string& Parte) const;
};

// An integrator in the test's own thread, called from the client's waits: it notes every request name it sees in
// the input folder and takes the request once the clock reaches TomarEm seconds after Inicio, answering with
// Resposta (the session number put in for "{id}") unless Resposta is empty.
class IntegradorEmProcesso {
public:
    IntegradorEmProcesso(const std::string& PastaIntegrador, double TomarEm, std::string Resposta = "");

    void Ver(TDateTime Agora);

    std::set<std::string> Vistos;  // names of the request files seen
    std::string Tomado;            // name of the request taken; empty while none

private:
    std::string entrada_, saida_;
    double tomarEm_;
    std::string resposta_;
};

// A reply frame for session {id} around Conteudo, with the integrator's code Codigo.
std::string RespostaIntegrador(const std::string& Conteudo, const std::string& Codigo = "AP");

}  // namespace integrador_teste
