#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QVariant>

class TConexaoBanco;
struct TParametrosConexao;

// The statements a session runs, as the server's general log keeps them (a prepared statement's run with its values):
// the log goes to the table mysql.general_log while this lives, then back to what it was. The log is the server's
// own, for every test on it: one test at a time holds it, under a named lock of the server.
class TRegistroGeral {
public:
    explicit TRegistroGeral(TConexaoBanco& Conexao);
    ~TRegistroGeral();
    TRegistroGeral(const TRegistroGeral&) = delete;
    TRegistroGeral& operator=(const TRegistroGeral&) = delete;

    void Limpar();
    // The queries and the prepared statements' runs of the session Sessao (its CONNECTION_ID()) since Limpar, in
    // order.
    std::vector<std::string> Instrucoes(const QVariant& Sessao);

private:
    TConexaoBanco& conexao_;
    QVariant saida_;
    bool ligado_ = false;
};

// What a plan may do besides reading each table through an index, on the rows of the values looked up.
struct TLeiturasPermitidas {
    bool IndiceInteiro = false;  // an index read whole, in its order (a check of the values every row holds)
    bool Ordenacao = true;       // a temporary table or a sort of the rows read
};

// Each SELECT of Instrucoes that reads a table whose name matches Tabelas (a regular expression), explained by the
// server on Conexao: every table it reads is read through an index, as Permitidas allow (a failure of the test
// otherwise, naming the table, its read and the statement). Returns how many were explained.
int ConferirIndices(TConexaoBanco& Conexao, const std::vector<std::string>& Instrucoes, const std::string& Tabelas,
                    TLeiturasPermitidas Permitidas = {});

// What a station sent while Passos ran, but its reads of the catalogue (which name tables as values): the statements of
// the session of the connection Passos returns. Passos is given a connection made with Parametros after the server's
// log began, so that the log keeps the values of its prepared statements.
std::vector<std::string> InstrucoesEnviadas(const TParametrosConexao& Parametros,
                                            const std::function<TConexaoBanco&(TConexaoBanco&)>& Passos);
