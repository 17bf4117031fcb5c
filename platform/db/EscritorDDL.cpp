/*
 * Turns resolved schema columns into MySQL statements, as text alone: nothing here runs them.
 * CriarTabela strings together one DefinicaoColuna per column and gathers the key names on the
 * same pass, and every database, table, column and key name goes through Identificador.
 */
#include "platform/db/EscritorDDL.h"

std::string Identificador(std::string_view Nome) {
    std::string texto = "`";
    for (char c : Nome) {
        if (c == '`') texto += '`';
        texto += c;
    }
    return texto + "`";
}

std::string DefinicaoColuna(const TColunaEsquema& Coluna, bool ComChave, std::string_view Colacao) {
    std::string texto = Identificador(Coluna.Nome) + " " + Coluna.TipoSql;
    if (!Colacao.empty()) texto += " COLLATE " + std::string(Colacao);
    if (!Coluna.AceitaNulo) texto += " NOT NULL";
    // The default is pasted as an SQL expression, so a text one must bring its own quotes, as '0'
    // does.
    if (Coluna.Padrao) texto += " DEFAULT " + *Coluna.Padrao;
    if (ComChave && Coluna.AutoIncremento) texto += " AUTO_INCREMENT";
    return texto;
}

std::string CriarTabela(const TTabelaEsquema& Tabela, const TOpcoesCriacao& Opcoes) {
    std::string texto = Opcoes.SeNaoExistir ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ";
    if (!Opcoes.Banco.empty()) texto += Identificador(Opcoes.Banco) + ".";
    texto += Identificador(Tabela.Nome) + " (";
    std::string chave;
    const char* separador = "\n  ";
    for (const auto& coluna : Tabela.Colunas) {
        if (Opcoes.SomenteTiposExatos && !coluna.TipoExato) continue;
        texto += separador + DefinicaoColuna(coluna, Opcoes.ComChave);
        // Changed only after a column is written, so skipped leading columns leave no stray comma.
        separador = ",\n  ";
        if (coluna.Chave) chave += (chave.empty() ? "" : ",") + Identificador(coluna.Nome);
    }
    if (Opcoes.ComChave && !chave.empty()) texto += ",\n  PRIMARY KEY (" + chave + ")";
    texto += "\n)";
    if (!Opcoes.OpcoesTabela.empty()) texto += " " + Opcoes.OpcoesTabela;
    return texto + ";";
}

std::string CriarBanco(std::string_view Nome) {
    return "CREATE DATABASE IF NOT EXISTS " + Identificador(Nome) +
           " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;";
}
