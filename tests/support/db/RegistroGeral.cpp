/*
 * Reads back from the server's general log the statements one session ran, and checks through
 * EXPLAIN that they use indexes. InstrucoesEnviadas works with two connections: one holds the lock
 * and the log settings, the other is handed to the steps, and the session's id picks out its
 * lines. The order matters: the log is on before the station connects, is emptied once it is
 * connected, and is read before TRegistroGeral ends, since its destructor empties the table.
 */
#include "RegistroGeral.h"

#include <algorithm>
#include <stdexcept>

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include "platform/db/ConexaoBanco.h"

namespace {

constexpr const char* Trava = "talvi_testes_registro_geral";

}  // namespace

TRegistroGeral::TRegistroGeral(TConexaoBanco& Conexao) : conexao_(Conexao) {
    // GET_LOCK waits up to 120 seconds and gives 1 only when the lock was obtained. The throw
    // comes before any setting is changed, and the destructor does not run for an object whose
    // constructor threw, so nothing is left to restore.
    if (Conexao.Consultar("SELECT GET_LOCK(?, 120)", {QString(Trava)})[0][0].toInt() != 1)
        throw std::runtime_error("the server's general log stayed held by another test");
    // Read only under the lock: earlier, these could be the temporary settings of another test,
    // which the destructor would then put back as the original ones.
    const auto linhas = Conexao.Consultar("SELECT @@GLOBAL.log_output, @@GLOBAL.general_log");
    saida_ = linhas[0][0];
    ligado_ = linhas[0][1].toInt() == 1;
    // The destination is set before the log is switched on, so that a log that was off starts
    // directly in the table.
    Conexao.Executar("SET GLOBAL log_output = 'TABLE'");
    Conexao.Executar("SET GLOBAL general_log = ON");
}

TRegistroGeral::~TRegistroGeral() {
    // The settings are put back before the lock is released, so the next holder saves the original
    // values and not this object's. The try blocks keep a failed step from leaving the destructor
    // as an exception and from skipping the release.
    conexao_.ExecutarProtegido(ligado_ ? "SET GLOBAL general_log = ON" : "SET GLOBAL general_log = OFF");
    try {
        conexao_.Executar("SET GLOBAL log_output = ?", {saida_});
    } catch (const std::exception&) {
    }
    conexao_.ExecutarProtegido("TRUNCATE TABLE mysql.general_log");
    try {
        conexao_.Consultar("SELECT RELEASE_LOCK(?)", {QString(Trava)});
    } catch (const std::exception&) {
    }
}

void TRegistroGeral::Limpar() { conexao_.Executar("TRUNCATE TABLE mysql.general_log"); }

std::vector<std::string> TRegistroGeral::Instrucoes(const QVariant& Sessao) {
    std::vector<std::string> instrucoes;
    // A prepared statement is logged at its preparation, with placeholders, and again at each run,
    // with values. Leaving out the 'Prepare' lines avoids listing it twice and keeps the texts
    // ready for EXPLAIN.
    for (const auto& l : conexao_.Consultar("SELECT argument FROM mysql.general_log WHERE thread_id = ? AND "
                                            "command_type IN ('Query', 'Execute')",
                                            {Sessao}))
        instrucoes.push_back(l[0].toString().toStdString());
    return instrucoes;
}

int ConferirIndices(TConexaoBanco& Conexao, const std::vector<std::string>& Instrucoes, const std::string& Tabelas,
                    TLeiturasPermitidas Permitidas) {
    // The pattern is searched in the whole text of the statement, so a value that matches it
    // selects the statement as well.
    const QRegularExpression lidas(QString::fromStdString(Tabelas), QRegularExpression::CaseInsensitiveOption);
    int explicadas = 0;
    for (const std::string& instrucao : Instrucoes) {
        const QString sql = QString::fromStdString(instrucao).trimmed();
        if (!sql.startsWith("SELECT", Qt::CaseInsensitive) || !sql.contains(lidas)) continue;
        ++explicadas;
        const TResultadoConsulta plano = Conexao.Ler("EXPLAIN " + instrucao);
        const auto coluna = [&](const char* Nome) {
            return std::find(plano.Colunas.begin(), plano.Colunas.end(), Nome) - plano.Colunas.begin();
        };
        const auto tabela = coluna("table"), chave = coluna("key"), tipo = coluna("type"), extra = coluna("Extra");
        for (const auto& linha : plano.Linhas) {
            const std::string lida = linha[tabela].toString().toStdString();
            // A union's or a derived table's rows are the statement's own; none when the plan reads no table (a
            // highest value the index gave at once).
            if (lida.empty() || lida.starts_with("<")) continue;
            // "index" reads the whole index, as "ALL" reads the whole table.
            const std::string leitura = linha[tipo].toString().toStdString();
            // With the default permissions, a row of type "ref" with a key passes, "index" with a
            // key fails, and a row without a key fails whatever its type. IndiceInteiro lifts only
            // the second of these.
            EXPECT_TRUE(!linha[chave].toString().isEmpty() && (leitura != "index" || Permitidas.IndiceInteiro))
                << "table " << lida << " read by " << leitura << " in\n"
                << instrucao;
            const QString alem = linha[extra].toString();
            // Ordenacao is true by default, so this check takes effect only for a caller that sets
            // it to false; "Using where; Using filesort" then fails.
            EXPECT_TRUE(Permitidas.Ordenacao || !(alem.contains("Using temporary") || alem.contains("Using filesort")))
                << "table " << lida << " read with " << alem.toStdString() << " in\n"
                << instrucao;
        }
    }
    return explicadas;
}

std::vector<std::string> InstrucoesEnviadas(const TParametrosConexao& Parametros,
                                            const std::function<TConexaoBanco&(TConexaoBanco&)>& Passos) {
    TConexaoBanco registro(Parametros);
    registro.Conectar();
    // Declared after registro and so destroyed before it: the destructor still needs that
    // connection to restore the settings.
    TRegistroGeral geral(registro);
    TConexaoBanco estacao(Parametros);
    estacao.Conectar();
    geral.Limpar();
    // The id is asked of the connection Passos returns, after the steps, because they may end on
    // another session than the one they began with. This query is logged in that session too, so
    // it is among the statements read back.
    const QVariant sessao = Passos(estacao).Consultar("SELECT CONNECTION_ID()")[0][0];
    std::vector<std::string> enviadas;
    for (const std::string& i : geral.Instrucoes(sessao))
        if (!QString::fromStdString(i).contains("information_schema", Qt::CaseInsensitive)) enviadas.push_back(i);
    return enviadas;
}
