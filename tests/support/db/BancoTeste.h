#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/db/ConexaoBanco.h"

// The throwaway MariaDB server of the tests. CTest's fixture starts it under the build folder before the database
// tests and stops it after them (scripts/mariadb-server); its connection settings are in a client option file
// readable only by its owner. Running a database test program by hand needs the server started the same way:
//   scripts/mariadb-server start build/mariadb-teste --throwaway --client-file build/mariadb-teste/cliente.cnf

std::string ArquivoConexaoTeste();
// Settings of the test server's user. Throws std::runtime_error naming the file when it is missing.
TParametrosConexao ParametrosServidorTeste();

// A database of the running test alone, named after it (tests run in parallel on one server) in at most Tamanho
// characters: dropped and made anew when constructed, dropped when destroyed. Conexao() is logged in with it as the
// default database.
class TBancoTemporario {
public:
    explicit TBancoTemporario(const std::string& Sufixo = "", size_t Tamanho = 64);
    ~TBancoTemporario();
    TBancoTemporario(const TBancoTemporario&) = delete;
    TBancoTemporario& operator=(const TBancoTemporario&) = delete;

    const std::string& Nome() const { return nome_; }
    TConexaoBanco& Conexao() { return *conexao_; }

private:
    std::string nome_;
    std::unique_ptr<TConexaoBanco> conexao_;
};

// Waits until another session of the database Banco has run one statement for a while (on the tests' small tables,
// it is waiting for a row that another session holds), or until Terminou says that the work that would wait ended.
// Asks through Conexao.
void EsperarSessaoBloqueada(TConexaoBanco& Conexao, const std::string& Banco, const std::function<bool()>& Terminou);

// Another station's work on a thread of its own, started at once: Trabalho reads what the station shows, calls
// Esperar, and does its part once Vai is set (by hand, or by Terminar). The constructor returns once Trabalho waits
// or ended. Falha: what Trabalho raised, empty when it ended without; Terminada is set when it ended either way.
class TEstacaoParalela {
public:
    explicit TEstacaoParalela(std::function<void(TEstacaoParalela&)> Trabalho);
    ~TEstacaoParalela() { Terminar(); }
    TEstacaoParalela(const TEstacaoParalela&) = delete;
    TEstacaoParalela& operator=(const TEstacaoParalela&) = delete;

    void Esperar();
    // Sets Vai and waits for Trabalho to end.
    void Terminar();

    std::atomic<bool> Vai = false;
    std::atomic<bool> Terminada = false;
    std::string Falha = "not run";

private:
    std::atomic<bool> pronta_ = false;
    std::thread thread_;
};
