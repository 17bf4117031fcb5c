#pragma once

#include <string>
#include <vector>

#include "ProcessoPython.h"
#include "platform/db/ConexaoBanco.h"

// What the faulty link between a connection and the test server loses.
struct TFalhaEnlace {
    // The first statement holding Marca runs on the server and its reply is lost with the connection; empty: no
    // reply is lost.
    std::string Marca;
    // Every session begun after that loss (every session, without Marca) is closed when it sends a statement
    // holding FecharEm, before the statement reaches the server; empty: none is.
    std::string FecharEm;
    // The statements are Marca and FecharEm themselves ("COMMIT", and not "SET ... READ COMMITTED").
    bool Inteira = false;
    // Sessions after this many are closed at once (0: no bound), so that a client logging in without end stops.
    int MaximoSessoes = 0;
    // The statement holding Marca is lost instead of its reply: the connection is closed as it is sent, before it
    // reaches the server (a COMMIT never delivered).
    bool PerderPedido = false;
    // Marca counts only once a statement holding this text has passed (empty: from the start): the COMMIT of the
    // transaction that wrote it, not of those before.
    std::string Depois;
    // The connection whose reply is lost is not closed but kept open and silent this many seconds (0: closed at
    // once), as a link gone quiet.
    int SilencioSegundos = 0;
    // Every session begun within this many seconds after the loss is closed at once (0: none is): a server out of
    // reach for a while.
    int RecusaSegundos = 0;
};

// A COMMIT lost with the link, every new session refused for RecusaSegundos after: run on the server with its reply
// lost (Gravou), or never delivered.
struct TCommitPerdido {
    const char* Descricao;
    TFalhaEnlace Falha;
    bool Gravou;
};
std::vector<TCommitPerdido> CommitsPerdidos(int RecusaSegundos);
// Those two, then the COMMIT run with its reply lost while new sessions are taken at once (the link up again).
std::vector<TCommitPerdido> CommitsIncertos(int RecusaSegundos);

// tests/peers/db_relay.py between connections and the test server, losing what Falha says; everything else passes.
class TRetransmissor {
public:
    explicit TRetransmissor(const TFalhaEnlace& Falha);
    // Parametros, reaching the server through the relay.
    TParametrosConexao Atraves(TParametrosConexao Parametros) const;
    // The sessions (logins) the clients opened through the relay so far.
    int Sessoes() const;

private:
    std::string arquivoSessoes_;
    TProcessoPython processo_;
    int porta_ = 0;
};

// Connects Conexao again with Parametros: the direct ones, or those through a relay.
void Religar(TConexaoBanco& Conexao, const TParametrosConexao& Parametros);
