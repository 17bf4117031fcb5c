/*
 * Adds the missing lookup indexes table by table, with at most one ALTER TABLE for each.
 * CriarIndicesCTe walks Tabelas, picks that table's rows out of Indices, asks the catalogue which
 * columns already lead an index, and joins the rest into one statement. AlterarTabelaComEspera
 * runs it with a bounded wait, and a false from it becomes a text from TextoTabelaOcupada.
 */
#include "app/dados/IndicesCTe.h"

#include <algorithm>

#include <QString>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

struct TIndiceBusca {
    const char* Tabela;
    const char* Nome;
    const char* Coluna;
};

// A table named here must also stand in Tabelas below: the loop goes by that list, so an index of
// a table absent from it would not be made.
constexpr TIndiceBusca Indices[] = {
    {"notassai", "chave_acesso", "Chave_acesso"},
    {"notassai", "protocolo", "Protocolo"},
    {"notassai", "notafiscal", "NotaFiscal"},
    {"itensnota", "numnota", "NumNota"},
    {"envio_cte", "chave", "chave"},
    {"lancpag", "numnota", "Numnota"},
};

// Each table, with what its indexes serve, as the clerk is told when the start could not add them.
constexpr struct {
    const char* Nome;
    const char* Para;
} Tabelas[] = {
    {"notassai", "as buscas rápidas por chave de acesso, protocolo e número"},
    {"itensnota", "as buscas rápidas por chave de acesso, protocolo e número"},
    {"envio_cte", "as buscas rápidas por chave de acesso, protocolo e número"},
    {"lancpag", "as buscas rápidas das parcelas de cada movimento do financeiro"},
};

// Whether an index of Tabela begins with Coluna, whatever its name (a database may have one of its own).
bool Indexada(TConexaoBanco& Conexao, const char* Tabela, const char* Coluna) {
    // SEQ_IN_INDEX = 1 asks for the leading column, since an index holding the column in second
    // place does not serve a search by that column alone.
    return !Conexao
                .Consultar(
                    "SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                    "TABLE_NAME = ? AND COLUMN_NAME = ? AND SEQ_IN_INDEX = 1 LIMIT 1",
                    {QString(Tabela), QString(Coluna)})
                .empty();
}

bool ExisteTabela(TConexaoBanco& Conexao, const char* Tabela) {
    return !Conexao
                .Consultar("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
                           {QString(Tabela)})
                .empty();
}

}  // namespace

std::vector<std::string> CriarIndicesCTe(TConexaoBanco& Conexao) {
    std::vector<std::string> avisos;
    for (const auto& [tabela, para] : Tabelas) {
        // A table the database does not have is passed over without a warning.
        if (!ExisteTabela(Conexao, tabela)) continue;
        std::string alteracoes;
        // Names are compared as text through string_view, as two const char* would compare
        // addresses. If notassai lacks just the indexes on Chave_acesso and NotaFiscal, the two
        // ADD KEY clauses are joined by a comma, so the table is waited for and altered once.
        for (const TIndiceBusca& i : Indices)
            if (std::string_view(i.Tabela) == tabela && !Indexada(Conexao, tabela, i.Coluna))
                alteracoes += (alteracoes.empty() ? "" : ", ") + std::string("ADD KEY IF NOT EXISTS ") +
                              Identificador(i.Nome) + " (" + Identificador(i.Coluna) + ")";
        if (!alteracoes.empty() && !AlterarTabelaComEspera(Conexao, tabela, alteracoes))
            avisos.push_back(TextoTabelaOcupada(tabela, para));
    }
    return avisos;
}

bool AlterarTabelaComEspera(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Alteracoes) {
    try {
        // WAIT stands between the table's name and its changes, as in ALTER TABLE notassai WAIT 3
        // ADD KEY ...
        Conexao.Executar("ALTER TABLE " + Identificador(Tabela) + " WAIT " + std::to_string(EsperaAlteracaoSegundos) +
                         " " + Alteracoes);
        return true;
    } catch (const ELinhaPresa&) {
        // Only the lock that was not obtained is turned into false; other database errors pass
        // through to the caller.
        return false;
    }
}

std::string TextoTabelaOcupada(const std::string& Tabela, const std::string& Para) {
    return "O programa não pôde preparar agora " + Para + " (tabela " + Tabela +
           "), porque outra estação está usando essa tabela. Tudo funciona assim, só que mais devagar; o programa "
           "tenta de novo na próxima vez que for aberto.";
}
