/*
 * Fills the city and payment form tables of a company database with their first rows, when they
 * are empty. Descricao ties each TTabelaInicial to its table, its columns and the function that
 * builds its rows, and Inserir sends those rows in batches. PreencherTabelaInicial does one table
 * under a server lock and inside a transaction; PreencherTabelasIniciais goes through the tables
 * in Todas and turns failures into messages.
 */
#include "app/dados/TabelasIniciais.h"

#include <algorithm>

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/CidadesIBGE.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/db/TravaServidor.h"

namespace {

using TLinhas = std::vector<std::vector<QVariant>>;

// Keeps the bound values of one statement well under the server's limit of 65535: 500 rows of 4
// columns make 2000.
constexpr size_t LinhasPorInstrucao = 500;
// Held while a connection checks and fills a table: the server's named lock, per server.
constexpr const char* TravaPreenchimento = "talvi.tabelas_iniciais";

struct TFormaInicial {
    const char* Descricao;
    int QtdParcelas;
    int IntervaloDias;
    int PrimVenc;  // 0: the first instalment falls due on the emission date; 1: one interval after it
};
constexpr TFormaInicial FormasIniciais[] = {
    {"A VISTA", 1, 0, 0}, {"SEM DATA", 1, 0, 0}, {"30 DIAS", 1, 30, 1}, {"30/60", 2, 30, 1}, {"30/60/90", 3, 30, 1},
};

// The values follow the order of the columns given for "ibge" in Descricao: Codest, CODCIDADE,
// Estado, DESCCIDADE. Changing one list without the other would put values in the wrong columns.
TLinhas LinhasCidades() {
    TLinhas linhas;
    for (const TCidadeIBGE& c : CidadesIBGE())
        linhas.push_back({QString::fromStdString(c.Codest), QString::fromStdString(c.Codigo),
                          QString::fromStdString(c.Estado), QString::fromStdString(c.Nome)});
    return linhas;
}

TLinhas LinhasFormas() {
    TLinhas linhas;
    for (const TFormaInicial& f : FormasIniciais)
        linhas.push_back({QString::fromUtf8(f.Descricao), f.QtdParcelas, f.IntervaloDias, f.PrimVenc});
    return linhas;
}

// Linhas is a function rather than the rows themselves, so the city list is turned into values
// only when a table is about to be filled.
struct TDescricaoTabela {
    const char* Tabela;
    const char* Nome;  // as a message names the table
    std::vector<std::string> Colunas;
    TLinhas (*Linhas)();
};

// In the order of TTabelaInicial.
const TDescricaoTabela& Descricao(TTabelaInicial Tabela) {
    static const TDescricaoTabela tabelas[] = {
        {"ibge", "de cidades", {"Codest", "CODCIDADE", "Estado", "DESCCIDADE"}, LinhasCidades},
        {"formapag", "de formas de pagamento", {"Descricao", "QtdParcelas", "IntervaloDias", "PrimVenc"}, LinhasFormas},
    };
    // The enum's value is the index, with no range check: a new table needs its row at the same
    // position here, and an entry in Todas for PreencherTabelasIniciais to reach it.
    return tabelas[static_cast<int>(Tabela)];
}

constexpr TTabelaInicial Todas[] = {TTabelaInicial::Cidades, TTabelaInicial::FormasPagamento};

// Tabela arrives already quoted, with its database if there is one. The marks are counted from
// Colunas, so each row must hold as many values as there are columns.
void Inserir(TConexaoBanco& Conexao, const std::string& Tabela, const std::vector<std::string>& Colunas,
             const TLinhas& Linhas) {
    std::string colunas, marcas;
    for (const std::string& c : Colunas) {
        colunas += (colunas.empty() ? "" : ", ") + Identificador(c);
        marcas += marcas.empty() ? "?" : ", ?";
    }
    // With 1200 rows the batches are 0 to 499, 500 to 999 and 1000 to 1199; with no rows, no
    // statement is run.
    for (size_t inicio = 0; inicio < Linhas.size(); inicio += LinhasPorInstrucao) {
        const size_t fim = std::min(Linhas.size(), inicio + LinhasPorInstrucao);
        std::string sql = "INSERT INTO " + Tabela + " (" + colunas + ") VALUES ";
        std::vector<QVariant> valores;
        valores.reserve((fim - inicio) * Colunas.size());
        for (size_t i = inicio; i < fim; ++i) {
            sql += (i == inicio ? "(" : ", (") + marcas + ")";
            valores.insert(valores.end(), Linhas[i].begin(), Linhas[i].end());
        }
        Conexao.Executar(sql, valores);
    }
}

// An empty Banco matches no schema, so here it does not stand for the connection's own database as
// it does in PreencherTabelaInicial.
bool TabelaExiste(TConexaoBanco& Conexao, const std::string& Banco, const char* Tabela) {
    return !Conexao
                .Consultar(
                    "SELECT 1 FROM information_schema.TABLES WHERE LOWER(TABLE_SCHEMA) = LOWER(?) AND TABLE_NAME = ?",
                    {QString::fromStdString(Banco), QString::fromUtf8(Tabela)})
                .empty();
}

}  // namespace

size_t PreencherTabelaInicial(TConexaoBanco& Conexao, TTabelaInicial Tabela, const std::string& Banco) {
    const TDescricaoTabela& d = Descricao(Tabela);
    const TLinhas linhas = d.Linhas();
    const std::string tabela = (Banco.empty() ? "" : Identificador(Banco) + ".") + Identificador(d.Tabela);
    // Declared outside the transaction, so that it is released only after the transaction has
    // ended and the next holder's check finds the committed rows.
    const TTravaServidor trava(
        Conexao, TravaPreenchimento, EsperaTravaSegundos,
        std::string("A tabela ") + d.Nome + " está sendo preenchida por outra estação; tente novamente.");
    size_t inseridas = 0;
    // The check reads after the lock is held, so that a table another connection has just filled counts.
    EmTransacao(Conexao, [&] {
        // Leaves only the lambda; inseridas stays 0 and the transaction ends with nothing written.
        if (!Conexao.Consultar("SELECT 1 FROM " + tabela + " LIMIT 1").empty()) return;
        Inserir(Conexao, tabela, d.Colunas, linhas);
        inseridas = linhas.size();
    });
    return inseridas;
}

std::vector<std::string> PreencherTabelasIniciais(TConexaoBanco& Conexao, const std::string& Banco) {
    std::vector<std::string> falhas;
    for (const TTabelaInicial tabela : Todas) {
        const TDescricaoTabela& d = Descricao(tabela);
        // The try is inside the loop so that one table's failure does not keep the next from being
        // filled. A table that does not exist is passed over without a message.
        try {
            if (TabelaExiste(Conexao, Banco, d.Tabela)) PreencherTabelaInicial(Conexao, tabela, Banco);
        } catch (const std::exception& e) {
            falhas.push_back(std::string("A tabela ") + d.Nome + " do banco de dados \"" + NomeBancoMostrado(Banco) +
                             "\" não foi preenchida: " + e.what());
        }
    }
    return falhas;
}
