/*
 * Resolves constant schema rows into tables whose columns carry both a field kind and an SQL type.
 * MontarTabelas walks the rows once and hands each to ResolverColuna, which goes one of two ways:
 * an exact SQL type is read back into a kind by CampoDoTipoSql, a plain kind is spelled as SQL by
 * TipoSqlDoCampo. An unknown kind or type, or a row out of place, raises EROZuException, so no
 * partial schema is returned.
 */
#include "platform/db/EsquemaTabela.h"

#include <charconv>

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The length inside "name(N)" of a type, or 0.
int TamanhoEntreParenteses(std::string_view Tipo) {
    // For "varchar(20)" abre is 7 and fecha 10, so the digits between them give 20. Without a "("
    // the second search starts at npos and finds nothing either.
    const size_t abre = Tipo.find('(');
    const size_t fecha = Tipo.find(')', abre);
    if (abre == std::string_view::npos || fecha == std::string_view::npos) return 0;
    int n = 0;
    std::from_chars(Tipo.data() + abre + 1, Tipo.data() + fecha, n);
    return n;
}

}  // namespace

// The pointer leads into Colunas, so adding columns may invalidate it; it is null when no column
// has the name.
const TColunaEsquema* TTabelaEsquema::Coluna(std::string_view NomeColuna) const {
    for (const auto& c : Colunas)
        if (SameText(c.Nome, NomeColuna)) return &c;
    return nullptr;
}

bool TTabelaEsquema::TemChave() const {
    for (const auto& c : Colunas)
        if (c.Chave) return true;
    return false;
}

std::string TipoSqlDoCampo(TTipoCampo Tipo, int Tamanho) {
    switch (Tipo) {
        case TTipoCampo::ftString:
            return "varchar(" + std::to_string(Tamanho) + ")";
        case TTipoCampo::ftInteger:
            return "int(11)";
        case TTipoCampo::ftSmallint:
            return "smallint(6)";
        case TTipoCampo::ftFloat:
            return "double";
        case TTipoCampo::ftDate:
            return "date";
        case TTipoCampo::ftDateTime:
            return "datetime";
        case TTipoCampo::ftTime:
            return "time";
        case TTipoCampo::ftMemo:
            return "mediumtext";
        case TTipoCampo::ftBlob:
            return "longblob";
    }
    throw EROZuException("Tipo de campo desconhecido: " + std::to_string(static_cast<int>(Tipo)));
}

TTipoColuna CampoDoTipoSql(std::string_view TipoSql) {
    const std::string tipo = LowerCase(TipoSql);
    // Cuts at the first "(" or blank: "tinyint(3) UNSIGNED" becomes "tinyint", while "date" has
    // neither and stays whole.
    const std::string base = tipo.substr(0, tipo.find_first_of("( "));
    if (base == "varchar" || base == "char") return {TTipoCampo::ftString, TamanhoEntreParenteses(tipo)};
    if (base == "int" || base == "integer" || base == "bigint" || base == "mediumint") return {TTipoCampo::ftInteger};
    if (base == "tinyint" || base == "smallint") return {TTipoCampo::ftSmallint};
    if (base == "double" || base == "float" || base == "decimal") return {TTipoCampo::ftFloat};
    if (base == "date") return {TTipoCampo::ftDate};
    if (base == "datetime" || base == "timestamp") return {TTipoCampo::ftDateTime};
    if (base == "time") return {TTipoCampo::ftTime};
    if (base == "text" || base == "mediumtext" || base == "longtext") return {TTipoCampo::ftMemo};
    if (base == "blob" || base == "mediumblob" || base == "longblob") return {TTipoCampo::ftBlob};
    throw EROZuException("Tipo SQL sem campo correspondente: " + std::string(TipoSql));
}

TColunaEsquema ResolverColuna(const TLinhaEsquema& Linha) {
    TColunaEsquema c;
    c.Nome = Linha.Nome;
    c.Obrigatorio = (Linha.Opcoes & ocObrigatorio) != 0;
    c.AceitaNulo = (Linha.Opcoes & ocNaoNulo) == 0;
    c.Chave = (Linha.Opcoes & ocChave) != 0;
    c.AutoIncremento = (Linha.Opcoes & ocAutoIncremento) != 0;
    if (Linha.Padrao) c.Padrao = Linha.Padrao;
    c.Forma = Linha.Forma;
    if (Linha.Tipo.Sql) {
        const TTipoColuna campo = CampoDoTipoSql(Linha.Tipo.Sql);
        c.Tipo = campo.Tipo;
        // A row with "varchar(60)" and Tamanho 20 gives a field of 20 characters over a column of
        // 60; with Tamanho 0 the field takes 60.
        c.Tamanho = Linha.Tipo.Tamanho > 0 ? Linha.Tipo.Tamanho : campo.Tamanho;
        c.TipoSql = Linha.Tipo.Sql;
        c.TipoExato = true;
    } else {
        c.Tipo = Linha.Tipo.Tipo;
        c.Tamanho = Linha.Tipo.Tipo == TTipoCampo::ftString ? Linha.Tipo.Tamanho : 0;
        c.TipoSql = TipoSqlDoCampo(Linha.Tipo.Tipo, Linha.Tipo.Tamanho);
    }
    return c;
}

std::vector<TTabelaEsquema> MontarTabelas(std::span<const TLinhaEsquema> Linhas) {
    std::vector<TTabelaEsquema> tabelas;
    for (const auto& linha : Linhas) {
        // This comparison is exact but the search below ignores case, so "Cliente" followed by
        // "cliente" raises instead of opening a second table.
        if (tabelas.empty() || tabelas.back().Nome != linha.Tabela) {
            for (const auto& t : tabelas)
                if (SameText(t.Nome, linha.Tabela))
                    throw EROZuException(std::string("Linhas da tabela ") + linha.Tabela + " fora de sequência");
            tabelas.push_back({linha.Tabela, {}});
        }
        // Taken after the push_back, which may move the tables in memory.
        auto& tabela = tabelas.back();
        if (tabela.Coluna(linha.Nome)) throw EROZuException("Coluna repetida: " + tabela.Nome + "." + linha.Nome);
        tabela.Colunas.push_back(ResolverColuna(linha));
    }
    return tabelas;
}
