#pragma once

#include <string>

class TConexaoBanco;

// How long the program's work waits for a lock another session holds: well inside a connection's read time-out, so
// that a long wait is never taken for a link gone silent.
inline constexpr int EsperaTravaSegundos = 30;

// A named lock of the database server (GET_LOCK), held by one connection's session for as long as this object
// lives: work that must not run twice at once on one server (by two stations or two starts of the program) runs
// while it is held. Another session asking for the same name waits until it is released or its wait ends. The
// server releases it also when the session ends. The connection must outlive the lock.
class TTravaServidor {
public:
    // Waits up to EsperaSegundos for the lock. Raises EBancoDados with Ocupada when another session still holds it
    // then, and with the server's message when the server cannot be asked.
    TTravaServidor(TConexaoBanco& Conexao, std::string Nome, int EsperaSegundos, const std::string& Ocupada);
    // Releases the lock; a failure is not raised (the end of the session releases it).
    ~TTravaServidor();
    TTravaServidor(const TTravaServidor&) = delete;
    TTravaServidor& operator=(const TTravaServidor&) = delete;

private:
    TConexaoBanco& conexao_;
    std::string nome_;
};
