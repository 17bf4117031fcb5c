/*
 * Measures what a step costs the server on one connection and checks the plans of the statements
 * it sent. MedirCusto reads the session's counters on both sides of the step and gathers the
 * statements through the connection's AoEnviar hook. ConferirPlanos then explains the gathered
 * SELECTs with their recorded values, so the tables they name must still exist when it runs.
 */
#include "CustoServidor.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

// These counters only grow during a session, so one reading means nothing alone: callers subtract
// two readings.
int64_t Examinadas(TConexaoBanco& Conexao) {
    int64_t n = 0;
    for (const auto& l : Conexao.Consultar("SHOW SESSION STATUS LIKE 'Handler_read%'")) n += l[1].toLongLong();
    return n;
}

}  // namespace

int TCustoServidor::Contagens() const {
    return static_cast<int>(std::ranges::count_if(
        Instrucoes, [](const TInstrucao& I) { return I.Sql.find("COUNT(") != std::string::npos; }));
}

TCustoServidor MedirCusto(TConexaoBanco& Conexao, const std::function<void()>& Passo) {
    TCustoServidor custo;
    // The counters' own statement returns rows too: as many before the step as after it.
    const int64_t antes = Conexao.LinhasLidas();
    const int64_t examinadas = Examinadas(Conexao);
    // With LinhasLidas at 100 before the counters are read, 107 after and 112 once the step has
    // run, doContador is 7 and Devolvidas is 112 - 100 - 7 = 5.
    const int64_t doContador = Conexao.LinhasLidas() - antes;
    // The lambda holds a reference to the local custo, so the earlier hook has to be back before
    // this function is left, by return or by exception.
    auto anterior = std::exchange(Conexao.AoEnviar, [&](const std::string& Sql, const std::vector<QVariant>& V) {
        custo.Instrucoes.push_back({Sql, V});
    });
    try {
        Passo();
    } catch (...) {
        Conexao.AoEnviar = std::move(anterior);
        throw;
    }
    Conexao.AoEnviar = std::move(anterior);
    // Taken before the second reading of the counters, whose own rows would otherwise be added.
    custo.Devolvidas = Conexao.LinhasLidas() - antes - doContador;
    custo.Examinadas = Examinadas(Conexao) - examinadas;
    return custo;
}

int ConferirPlanos(TConexaoBanco& Conexao, const TCustoServidor& Custo) {
    int explicadas = 0;
    for (const auto& i : Custo.Instrucoes) {
        // The test is case-sensitive, and a skipped statement is not counted: the returned number
        // shows a caller whether anything was checked.
        if (!i.Sql.starts_with("SELECT") || i.Sql.find("information_schema") != std::string::npos) continue;
        ++explicadas;
        const TResultadoConsulta plano = Conexao.Ler("EXPLAIN " + i.Sql, i.Valores);
        const auto coluna = [&](const char* Nome) {
            return std::find(plano.Colunas.begin(), plano.Colunas.end(), Nome) - plano.Colunas.begin();
        };
        for (const auto& linha : plano.Linhas) {
            const std::string tabela = linha[coluna("table")].toString().toStdString();
            if (tabela.empty() || tabela.starts_with("<")) continue;  // a derived table's rows are the statement's
            const std::string tipo = linha[coluna("type")].toString().toStdString();
            EXPECT_FALSE(linha[coluna("key")].toString().isEmpty()) << i.Sql;
            EXPECT_NE(tipo, "ALL") << i.Sql;
            if (tipo == "index") EXPECT_NE(i.Sql.find(" LIMIT "), std::string::npos) << i.Sql;
        }
    }
    return explicadas;
}
