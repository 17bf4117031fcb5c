#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QVariant>

#include "platform/db/ConexaoBanco.h"

// What the server did for one connection while a step ran: the rows it examined (the session's handler counters, as
// "SHOW SESSION STATUS LIKE 'Handler_read%'" gives them), the rows it returned to the station, and the statements
// sent, with their values.
struct TCustoServidor {
    struct TInstrucao {
        std::string Sql;
        std::vector<QVariant> Valores;
    };
    int64_t Examinadas = 0;
    int64_t Devolvidas = 0;
    std::vector<TInstrucao> Instrucoes;

    // The statements that count rows (COUNT).
    int Contagens() const;
};

// Runs Passo and measures it on Conexao (whose statement hook it takes while Passo runs).
TCustoServidor MedirCusto(TConexaoBanco& Conexao, const std::function<void()>& Passo);

// Each SELECT of Custo explained on Conexao with its values: every table it reads is read through an index, none whole
// ("ALL"); an index walked from one end ("index") only up to a LIMIT. Returns how many were explained.
int ConferirPlanos(TConexaoBanco& Conexao, const TCustoServidor& Custo);
