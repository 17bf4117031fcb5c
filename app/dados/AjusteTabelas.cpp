/*
 * Brings a table up to what the program needs of it, comparing the needs with information_schema
 * and sending a single ALTER TABLE for the differences. Small builders turn schema rows and names
 * into TExigencia values. AjustarTabela takes one reading of the catalogue, keeps the needs that
 * Atendida finds unmet and joins their clauses; TextoAjuste joins the same clauses for all the
 * needs, so both statements are worded alike. A change that is refused or that waits too long
 * comes back as text for the clerk, while a failure to read the catalogue is raised.
 */
#include "app/dados/AjusteTabelas.h"

#include <algorithm>
#include <map>

#include <QString>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A column as the catalogue describes it.
struct TColunaCatalogo {
    std::string Tipo;     // COLUMN_TYPE, lower case
    std::string Colacao;  // empty for a column that holds no text
    bool AceitaNulo = true;
    std::optional<std::string> Padrao;  // "NULL" for a NULL default; nothing for none
    bool AutoIncremento = false;
};

// What the catalogue holds of one table; names in lower case, as the server compares them.
struct TCatalogo {
    std::string Colacao;  // the table's own
    std::map<std::string, TColunaCatalogo> Colunas;
    // Atendida compares leading columns by position, so the order here has to be the order within
    // the index.
    std::map<std::string, std::vector<std::string>> Indices;  // each index's columns, in order
};

std::vector<QVariant> DaTabela(const std::string& Tabela) { return {QString::fromStdString(Tabela)}; }

// The table as the catalogue holds it, its columns and indexes read only when the needs Exigencias look at them;
// nothing for a table the database lacks.
std::optional<TCatalogo> LerCatalogo(TConexaoBanco& Conexao, const std::string& Tabela,
                                     const std::vector<TExigencia>& Exigencias) {
    const auto tabela = Conexao.Consultar(
        "SELECT TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
        DaTabela(Tabela));
    // No row means no such table, which is kept apart from a table whose maps are empty:
    // AjustarTabela leaves the first alone but would send clauses for the second.
    if (tabela.empty()) return std::nullopt;
    // Spares the queries nobody needs. A map left unread stays empty, so a new kind of need that
    // looks at columns or indexes must be added to the matching call below, or it would always
    // seem unmet.
    const auto algumaDe = [&](TTipoExigencia A, TTipoExigencia B) {
        return std::ranges::any_of(Exigencias, [&](const TExigencia& E) { return E.Tipo == A || E.Tipo == B; });
    };
    TCatalogo catalogo;
    catalogo.Colacao = LowerCase(tabela[0][0].toString().toStdString());
    if (algumaDe(TTipoExigencia::Coluna, TTipoExigencia::Definicao))
        for (const auto& l : Conexao.Consultar(
                 "SELECT COLUMN_NAME, COLUMN_TYPE, COLLATION_NAME, IS_NULLABLE, COLUMN_DEFAULT, EXTRA FROM "
                 "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
                 DaTabela(Tabela))) {
            TColunaCatalogo& c = catalogo.Colunas[LowerCase(l[0].toString().toStdString())];
            c.Tipo = LowerCase(l[1].toString().toStdString());
            // COLLATION_NAME is NULL for a number or a date, and becomes the empty text that
            // MesmaDefinicao takes as "no collation to compare".
            c.Colacao = LowerCase(l[2].toString().toStdString());
            c.AceitaNulo = l[3].toString() == "YES";
            // Without the null test a column that has no default would hold an empty text, and
            // would no longer equal the nullopt MesmaDefinicao expects for a NOT NULL column
            // without one.
            if (!l[4].isNull()) c.Padrao = l[4].toString().toStdString();
            c.AutoIncremento = l[5].toString().contains("auto_increment", Qt::CaseInsensitive);
        }
    // One row arrives per indexed column. SEQ_IN_INDEX sorts them within each index, so that
    // push_back rebuilds an index on (a, b) as {a, b}.
    if (algumaDe(TTipoExigencia::ChavePrimaria, TTipoExigencia::Indice))
        for (const auto& l : Conexao.Consultar("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                               "WHERE TABLE_SCHEMA = DATABASE() AND "
                                               "TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX",
                                               DaTabela(Tabela)))
            catalogo.Indices[LowerCase(l[0].toString().toStdString())].push_back(
                LowerCase(l[1].toString().toStdString()));
    return catalogo;
}

// The type as the server reports it.
std::string TipoNoServidor(const std::string& Tipo) {
    // "INTEGER" and "INT" both become "int(11)", while "VARCHAR(20)" is only lowered to
    // "varchar(20)". Any other type has to be spelled in the schema as COLUMN_TYPE shows it, or
    // the column would differ at each start and be altered again.
    const std::string tipo = LowerCase(Tipo);
    return tipo == "integer" || tipo == "int" ? "int(11)" : tipo;
}

// One differing attribute is enough to ask for a MODIFY. The default is compared letter for letter
// with the catalogue's text. The collation counts only for a column that has one: with Colacao
// empty it must equal the table's, otherwise the one named.
bool MesmaDefinicao(const TColunaEsquema& Esperada, const std::string& Colacao, const TColunaCatalogo& Atual,
                    const std::string& ColacaoTabela) {
    // The server reports a nullable column without a default clause as defaulting to NULL.
    const std::optional<std::string> padrao = Esperada.Padrao       ? Esperada.Padrao
                                              : Esperada.AceitaNulo ? std::optional<std::string>("NULL")
                                                                    : std::nullopt;
    return Atual.Tipo == TipoNoServidor(Esperada.TipoSql) && Atual.AceitaNulo == Esperada.AceitaNulo &&
           Atual.Padrao == padrao && Atual.AutoIncremento == Esperada.AutoIncremento &&
           (Atual.Colacao.empty() || Atual.Colacao == (Colacao.empty() ? ColacaoTabela : LowerCase(Colacao)));
}

std::vector<std::string> Minusculas(const std::vector<std::string>& Nomes) {
    std::vector<std::string> minusculas;
    for (const std::string& n : Nomes) minusculas.push_back(LowerCase(n));
    return minusculas;
}

// Whether the table holds E as the program needs it. A column to redefine that the table lacks is no change of this
// need's: nothing can be redefined there.
bool Atendida(const TExigencia& E, const TCatalogo& Catalogo) {
    // Looked up for every kind of need, but used only by the two kinds about columns; for an index
    // the name found here would mean nothing.
    const auto coluna = Catalogo.Colunas.find(LowerCase(E.Nome));
    switch (E.Tipo) {
        case TTipoExigencia::Coluna:
            return coluna != Catalogo.Colunas.end();
        case TTipoExigencia::Definicao:
            return coluna == Catalogo.Colunas.end() ||
                   MesmaDefinicao(*E.Coluna, E.Colacao, coluna->second, Catalogo.Colacao);
        case TTipoExigencia::ChavePrimaria:
            // The server names this index PRIMARY whatever its columns are, so a key on columns
            // other than E.Colunas also meets the need.
            return Catalogo.Indices.contains("primary");
        case TTipoExigencia::Indice: {
            if (Catalogo.Indices.contains(LowerCase(E.Nome))) return true;  // ADD KEY IF NOT EXISTS would keep it
            const std::vector<std::string> colunas = Minusculas(E.Colunas);
            // An index serves when it starts with the wanted columns: (a, b) is met by (a, b, c),
            // but not by (a) or (b, a). The size is tested first because std::equal, given no end
            // for the second range, would read past a shorter index.
            return std::ranges::any_of(Catalogo.Indices, [&](const auto& I) {
                return I.second.size() >= colunas.size() &&
                       std::equal(colunas.begin(), colunas.end(), I.second.begin());
            });
        }
    }
    return false;
}

std::string ListaColunas(const std::vector<std::string>& Colunas) {
    std::string lista;
    for (const std::string& c : Colunas) lista += (lista.empty() ? "" : ", ") + Identificador(c);
    return "(" + lista + ")";
}

// ADD PRIMARY KEY has no IF NOT EXISTS here, so it relies on Atendida having found no key. A
// Definicao need must carry its schema row, which is dereferenced without a test.
std::string Clausula(const TExigencia& E) {
    switch (E.Tipo) {
        case TTipoExigencia::Coluna:
            return "ADD COLUMN IF NOT EXISTS " + E.Definicao +
                   (E.Depois.empty() ? "" : " AFTER " + Identificador(E.Depois));
        case TTipoExigencia::Definicao:
            return "MODIFY " + DefinicaoColuna(*E.Coluna, true, E.Colacao);
        case TTipoExigencia::ChavePrimaria:
            return "ADD PRIMARY KEY " + ListaColunas(E.Colunas);
        case TTipoExigencia::Indice:
            return "ADD KEY IF NOT EXISTS " + Identificador(E.Nome) + " " + ListaColunas(E.Colunas);
    }
    return {};
}

// What the need is, for the clerk.
std::string Descricao(const TExigencia& E) {
    switch (E.Tipo) {
        case TTipoExigencia::Coluna:
            return "a coluna " + E.Nome;
        case TTipoExigencia::Definicao:
            return "a coluna " + E.Nome + " (" + E.Coluna->TipoSql + (E.Colacao.empty() ? "" : ", " + E.Colacao) + ")";
        case TTipoExigencia::ChavePrimaria:
            return "a chave primária (" + EnumerarTexto(E.Colunas) + ")";
        case TTipoExigencia::Indice:
            return "o índice " + E.Nome;
    }
    return {};
}

// The order of the needs is kept, so that a column's AFTER may name a column added by an earlier
// clause of the same statement. No needs give an empty text, which is why AjustarTabela returns
// before calling this with none.
std::string Clausulas(const std::vector<const TExigencia*>& Exigencias) {
    std::string texto;
    for (const TExigencia* e : Exigencias) texto += (texto.empty() ? "" : ", ") + Clausula(*e);
    return texto;
}

// What the clerk is told of the needs Faltam of Ajuste left for the next start: Motivo, the server's refusal (empty:
// another station held the table).
std::string TextoNaoFeito(const TAjusteTabela& Ajuste, const std::vector<const TExigencia*>& Faltam,
                          const std::string& Motivo) {
    // The text built on Para speaks of a busy table, so a refusal by the server skips it and lists
    // the changes with the server's words.
    if (Motivo.empty() && !Ajuste.Para.empty()) return TextoTabelaOcupada(Ajuste.Tabela, Ajuste.Para);
    std::vector<std::string> oQue;
    for (const TExigencia* e : Faltam) oQue.push_back(Descricao(*e));
    return "O programa não pôde ajustar " + std::string(Motivo.empty() ? "agora " : "") + "a tabela " + Ajuste.Tabela +
           " (" + EnumerarTexto(oQue) + ")" +
           (Motivo.empty() ? ", porque outra estação está usando essa tabela" : ": " + Motivo) +
           ". O programa tenta de novo na próxima vez que for aberto.";
}

}  // namespace

TExigencia ColunaComo(const TColunaEsquema& Coluna, const std::string& Colacao) {
    return {.Tipo = TTipoExigencia::Definicao, .Nome = Coluna.Nome, .Coluna = Coluna, .Colacao = Colacao};
}

// Only the presence of the column is checked later: one that exists with another type is left as
// it is. ColunaComo is the need that compares the type.
TExigencia ColunaPresente(const TColunaEsquema& Coluna, const std::string& Depois) {
    return {.Tipo = TTipoExigencia::Coluna,
            .Nome = Coluna.Nome,
            .Definicao = DefinicaoColuna(Coluna, false),
            .Depois = Depois,
            .Coluna = Coluna};
}

// Nome serves the lookup and the clerk's message alone, so Definicao must itself begin with the
// column's name.
TExigencia ColunaAcrescentada(const std::string& Nome, const std::string& Definicao) {
    return {.Tipo = TTipoExigencia::Coluna, .Nome = Nome, .Definicao = Definicao};
}

TExigencia ChavePrimaria(const std::vector<std::string>& Colunas) {
    return {.Tipo = TTipoExigencia::ChavePrimaria, .Colunas = Colunas};
}

TExigencia Indice(const std::string& Nome, const std::vector<std::string>& Colunas) {
    return {.Tipo = TTipoExigencia::Indice, .Nome = Nome, .Colunas = Colunas};
}

// Reads no catalogue and sets no WAIT. The pointers refer to Ajuste's own needs and are used only
// during the call.
std::string TextoAjuste(const TAjusteTabela& Ajuste) {
    std::vector<const TExigencia*> todas;
    for (const TExigencia& e : Ajuste.Exigencias) todas.push_back(&e);
    return "ALTER TABLE " + Identificador(Ajuste.Tabela) + " " + Clausulas(todas) + ";";
}

TResultadoAjuste AjustarTabela(TConexaoBanco& Conexao, const TAjusteTabela& Ajuste) {
    const std::optional<TCatalogo> catalogo = LerCatalogo(Conexao, Ajuste.Tabela, Ajuste.Exigencias);
    if (!catalogo) return {};
    std::vector<const TExigencia*> faltam;
    for (const TExigencia& e : Ajuste.Exigencias)
        if (!Atendida(e, *catalogo)) faltam.push_back(&e);
    if (faltam.empty()) return {};
    // All the missing clauses travel in one statement, so the table is waited for once, and a
    // refusal of one clause leaves them all undone; the notice therefore lists every need in
    // faltam. The catalogue is read before this block, so that its errors reach the caller.
    try {
        if (AlterarTabelaComEspera(Conexao, Ajuste.Tabela, Clausulas(faltam))) return {.Alterada = true};
        return {.Aviso = TextoNaoFeito(Ajuste, faltam, "")};
    } catch (const EBancoDados& e) {
        return {.Aviso = TextoNaoFeito(Ajuste, faltam, e.TextoServidor())};
    }
}

bool TemTabela(TConexaoBanco& Conexao, const std::string& Tabela) {
    return !Conexao
                .Consultar("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
                           DaTabela(Tabela))
                .empty();
}

// Also false when the table itself is missing.
bool TemColuna(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Coluna) {
    return !Conexao
                .Consultar(
                    "SELECT 1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                    "COLUMN_NAME = ?",
                    {QString::fromStdString(Tabela), QString::fromStdString(Coluna)})
                .empty();
}

// Tabela "x" with "ADD KEY ..." is sent as ALTER TABLE x WAIT 3 ADD KEY ..., its name passed
// through Identificador. Alteracoes goes in as written, so it must never hold typed text.
bool AlterarTabelaComEspera(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Alteracoes) {
    try {
        Conexao.Executar("ALTER TABLE " + Identificador(Tabela) + " WAIT " + std::to_string(EsperaAlteracaoSegundos) +
                         " " + Alteracoes);
        return true;
    } catch (const ELinhaPresa&) {
        return false;
    }
}

// Para lands in mid-sentence, so it is a noun phrase without a full stop.
std::string TextoTabelaOcupada(const std::string& Tabela, const std::string& Para) {
    return "O programa não pôde preparar agora " + Para + " (tabela " + Tabela +
           "), porque outra estação está usando essa tabela. Tudo funciona assim, só que mais devagar; o programa "
           "tenta de novo na próxima vez que for aberto.";
}
