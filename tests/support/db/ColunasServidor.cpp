/*
 * Describes table columns in one common form, so a test can compare what the server holds with
 * what the program's schema declares. ColunasNoServidor reads information_schema and
 * ColunasEsperadas converts a table definition, both to the same structure and with the type in
 * lower case. The stream operator makes such a column readable in a test message. RetratoDoBanco
 * goes wider and turns the structure of a whole database into lines of text that can be compared
 * as a list.
 */
#include "ColunasServidor.h"

#include <ostream>

#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/TextUtil.h"

std::ostream& operator<<(std::ostream& os, const TColunaServidor& c) {
    // An integer key prints as "id int(11) NOT NULL (no default) AUTO_INCREMENT KEY".
    return os << c.Nome << " " << c.Tipo << (c.AceitaNulo ? " NULL" : " NOT NULL")
              << (c.Padrao ? " DEFAULT " + *c.Padrao : std::string(" (no default)"))
              << (c.AutoIncremento ? " AUTO_INCREMENT" : "") << (c.Chave ? " KEY" : "");
}

std::vector<TColunaServidor> ColunasNoServidor(TConexaoBanco& Conexao, const std::string& Banco,
                                               const std::string& Tabela) {
    std::vector<TColunaServidor> colunas;
    // Sorted by position, so a column that moved shows up as a difference. A table that does not
    // exist gives an empty list, not an error.
    const auto linhas = Conexao.Consultar(
        "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_KEY "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION",
        {QString::fromStdString(Banco), QString::fromStdString(Tabela)});
    for (const auto& l : linhas) {
        TColunaServidor c;
        c.Nome = l[0].toString().toStdString();
        c.Tipo = LowerCase(l[1].toString().toStdString());
        c.AceitaNulo = l[2].toString() == "YES";
        // A database null means no default at all and leaves Padrao unset, which is different from
        // a default reported as the text NULL.
        if (!l[3].isNull()) c.Padrao = l[3].toString().toStdString();
        // EXTRA can hold other words as well, so it is searched rather than compared.
        c.AutoIncremento = l[4].toString().contains("auto_increment");
        // Only the primary key counts; columns of unique or plain indexes carry other marks here.
        c.Chave = l[5].toString() == "PRI";
        colunas.push_back(c);
    }
    return colunas;
}

std::vector<TColunaServidor> ColunasEsperadas(const TTabelaEsquema& Tabela) {
    std::vector<TColunaServidor> colunas;
    for (const auto& col : Tabela.Colunas) {
        TColunaServidor c;
        c.Nome = col.Nome;
        // The server shows a plain integer with its display width, so that spelling is translated
        // before comparing. The test is for exactly "integer" in lower case; other types are only
        // put in lower case.
        c.Tipo = LowerCase(col.TipoSql == "integer" ? "int(11)" : col.TipoSql);
        c.AceitaNulo = col.AceitaNulo;
        // The server reports a nullable column without a default clause as defaulting to NULL.
        if (col.Padrao)
            c.Padrao = *col.Padrao;
        else if (col.AceitaNulo)
            c.Padrao = "NULL";
        c.AutoIncremento = col.AutoIncremento;
        c.Chave = col.Chave;
        colunas.push_back(c);
    }
    return colunas;
}

// The lines leave out the name of the database, so two databases built in different ways can be
// compared directly.
std::vector<std::string> RetratoDoBanco(TConexaoBanco& Conexao, const std::string& Banco) {
    std::vector<std::string> retrato;
    const QVariantList nome{QString::fromStdString(Banco)};
    // A null would turn into empty text below, so the dash keeps a column without a default apart
    // from one whose default is empty.
    const auto colunas = Conexao.Consultar(
        "SELECT TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, '-'), "
        "EXTRA, COLUMN_KEY, COALESCE(CHARACTER_SET_NAME, '-') FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = ? ORDER BY TABLE_NAME, ORDINAL_POSITION",
        {nome[0]});
    // An index over several columns gives one line for each, and SEQ_IN_INDEX keeps their order
    // visible.
    const auto indices = Conexao.Consultar(
        "SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME FROM information_schema.STATISTICS "
        "WHERE TABLE_SCHEMA = ? ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX",
        {nome[0]});
    const auto tabelas = Conexao.Consultar(
        "SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
        "ORDER BY TABLE_NAME",
        {nome[0]});
    // Tables come first, then columns, then indexes. With the sorting in each query this makes the
    // order of the lines repeatable. Every value ends with a bar, so an InnoDB table called itens
    // starts as "itens|InnoDB|".
    for (const auto* grupo : {&tabelas, &colunas, &indices})
        for (const auto& l : *grupo) {
            std::string linha;
            for (const auto& v : l) linha += v.toString().toStdString() + "|";
            retrato.push_back(linha);
        }
    return retrato;
}
