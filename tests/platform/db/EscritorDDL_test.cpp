/*
 * Checks, as exact text, the MySQL DDL built from schema lines, without connecting to a server. A
 * line goes through ResolverColuna to give one column, which DefinicaoColuna writes out, or a list
 * goes through MontarTabelas to give the tables that CriarTabela writes out. CampoDoTipoSql covers
 * the other direction, from an SQL type back to a field type. The tests share no state, so they
 * can run in any order.
 */
#include "platform/db/EscritorDDL.h"

#include <gtest/gtest.h>

#include "platform/rtl/Excecoes.h"

namespace {

// Quoting is unconditional because names here hold slashes, spaces, only digits or a reserved word
// such as Desc, which MySQL would reject or misread when bare. The last name has three characters
// and comes out with six: two outer quotes, and the inner one doubled.
TEST(EscritorDDL, IdentificadoresSempreEntreCrases) {
    struct Caso {
        const char* nome;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Cnpj/Cpf", "`Cnpj/Cpf`"}, {"Data de Cadastro", "`Data de Cadastro`"},
        {"@email", "`@email`"},     {"15", "`15`"},
        {"Desc", "`Desc`"},         {"Ação", "`Ação`"},
        {"a`b", "`a``b`"},  // an inner backquote cannot close the name
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Identificador(c.nome), c.esperado);
    }
}

TEST(EscritorDDL, DefinicaoDeCadaTipoDeColuna) {
    struct Caso {
        // The braces give table, column, type, flags and default, in that order; the type itself
        // holds the field type, the size and an optional SQL type.
        TLinhaEsquema linha;
        const char* esperado;
    };
    // An SQL type given in the line wins over the field type, so ftString with tinyint(3) UNSIGNED
    // is written as the latter. The default is SQL text copied as it stands, hence the quotes
    // inside '0'; without one there is no DEFAULT clause. ocChave leaves no trace here, since
    // CriarTabela writes the key.
    const Caso casos[] = {
        {{"t", "Nome", {TTipoCampo::ftString, 40}}, "`Nome` varchar(40)"},
        {{"t", "Index", {TTipoCampo::ftInteger}, ocObrigatorio | ocNaoNulo | ocChave | ocAutoIncremento},
         "`Index` int(11) NOT NULL AUTO_INCREMENT"},
        {{"t", "Ativo", {TTipoCampo::ftSmallint}}, "`Ativo` smallint(6)"},
        {{"t", "Valor", {TTipoCampo::ftFloat}}, "`Valor` double"},
        {{"t", "Data de Cadastro", {TTipoCampo::ftDate}}, "`Data de Cadastro` date"},
        {{"t", "Campo10", {TTipoCampo::ftDateTime}, ocObrigatorio | ocNaoNulo, "current_timestamp()"},
         "`Campo10` datetime NOT NULL DEFAULT current_timestamp()"},
        {{"t", "HoraSaida", {TTipoCampo::ftTime}}, "`HoraSaida` time"},
        {{"t", "Obs", {TTipoCampo::ftMemo}}, "`Obs` mediumtext"},
        {{"t", "Arqfoto1", {TTipoCampo::ftBlob}}, "`Arqfoto1` longblob"},
        {{"t", "Cancelada", {TTipoCampo::ftString, 0, "tinyint(3) UNSIGNED"}, 0, "NULL"},
         "`Cancelada` tinyint(3) UNSIGNED DEFAULT NULL"},
        {{"t", "NotaFiscal", {TTipoCampo::ftString, 0, "varchar(20)"}, ocObrigatorio | ocNaoNulo, "''"},
         "`NotaFiscal` varchar(20) NOT NULL DEFAULT ''"},
        {{"t", "mva", {TTipoCampo::ftString, 0, "varchar(20)"}, 0, "'0'"}, "`mva` varchar(20) DEFAULT '0'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.Nome);
        EXPECT_EQ(DefinicaoColuna(ResolverColuna(c.linha)), c.esperado);
    }
}

TEST(EscritorDDL, CampoDeclaradoDoTipoSql) {
    struct Caso {
        const char* sql;
        TTipoCampo tipo;
        int tamanho;
    };
    // Only the varchar number becomes a size: varchar(200) gives 200, while int(11) gives 0
    // because its number is a display width. Different SQL types can share a field type, as double
    // and float do, so the original type cannot be recovered from the result.
    const Caso casos[] = {
        {"varchar(200)", TTipoCampo::ftString, 200},
        {"int(11)", TTipoCampo::ftInteger, 0},
        {"integer", TTipoCampo::ftInteger, 0},
        {"int(20)", TTipoCampo::ftInteger, 0},
        {"tinyint(3) UNSIGNED", TTipoCampo::ftSmallint, 0},
        {"double", TTipoCampo::ftFloat, 0},
        {"float", TTipoCampo::ftFloat, 0},
        {"date", TTipoCampo::ftDate, 0},
        {"datetime", TTipoCampo::ftDateTime, 0},
        {"time", TTipoCampo::ftTime, 0},
        {"mediumtext", TTipoCampo::ftMemo, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const TTipoColuna campo = CampoDoTipoSql(c.sql);
        EXPECT_EQ(campo.Tipo, c.tipo);
        EXPECT_EQ(campo.Tamanho, c.tamanho);
    }
    // An unknown type must raise instead of falling back to some field type, and the message has
    // to name it.
    try {
        CampoDoTipoSql("geometry");
        FAIL() << "an unknown SQL type was accepted";
    } catch (const EROZuException& e) {
        EXPECT_NE(std::string(e.what()).find("geometry"), std::string::npos) << e.what();
    }
}

// The column's width and the field's size are kept apart: the SQL type stays at 200 characters
// while the field keeps its declared 50.
TEST(EscritorDDL, TamanhoDoCampoMenorQueODaColuna) {
    const TColunaEsquema c =
        ResolverColuna({"notassai", "NaturezaOp", {TTipoCampo::ftString, 50, "varchar(200)"}, 0, "NULL"});
    EXPECT_EQ(c.TipoSql, "varchar(200)");
    EXPECT_EQ(c.Tipo, TTipoCampo::ftString);
    EXPECT_EQ(c.Tamanho, 50);
}

TEST(EscritorDDL, CriarTabelaComChaveEOpcoes) {
    const TLinhaEsquema linhas[] = {
        {"planilhas",
         "id",
         {TTipoCampo::ftString, 0, "int(20)"},
         ocObrigatorio | ocNaoNulo | ocChave | ocAutoIncremento},
        {"planilhas", "codaidf", {TTipoCampo::ftString, 0, "int(20)"}, ocObrigatorio | ocNaoNulo | ocChave},
        {"planilhas", "obs", {TTipoCampo::ftString, 30}},
    };
    const auto tabelas = MontarTabelas(linhas);
    // Stops the test here if the three lines did not form one table, because tabelas[0] is read
    // next.
    ASSERT_EQ(tabelas.size(), 1u);
    EXPECT_EQ(CriarTabela(tabelas[0]),
              "CREATE TABLE IF NOT EXISTS `planilhas` (\n"
              "  `id` int(20) NOT NULL AUTO_INCREMENT,\n"
              "  `codaidf` int(20) NOT NULL,\n"
              "  `obs` varchar(30),\n"
              "  PRIMARY KEY (`id`,`codaidf`)\n"
              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");

    // SomenteTiposExatos keeps only columns whose line gives an SQL type, so obs, declared by
    // field type and size, drops out. AUTO_INCREMENT disappears along with the PRIMARY KEY, as
    // MySQL accepts an automatic column only when it is a key. Database and table are quoted
    // separately, with the dot outside the quotes.
    TOpcoesCriacao semChave;
    semChave.SeNaoExistir = false;
    semChave.SomenteTiposExatos = true;
    semChave.ComChave = false;
    semChave.OpcoesTabela = "ENGINE=InnoDB";
    semChave.Banco = "Ação";
    EXPECT_EQ(CriarTabela(tabelas[0], semChave),
              "CREATE TABLE `Ação`.`planilhas` (\n"
              "  `id` int(20) NOT NULL,\n"
              "  `codaidf` int(20) NOT NULL\n"
              ") ENGINE=InnoDB;");
}

// Column names clash regardless of case, as they do in MySQL, and the message carries the second
// spelling, NOME. The lines of a table must be contiguous: in a, b, a the return to a raises.
TEST(EscritorDDL, MontarTabelasRecusaLinhasIncoerentes) {
    struct Caso {
        const char* descricao;
        std::vector<TLinhaEsquema> linhas;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"coluna repetida em outra caixa",
         {{"t", "Nome", {TTipoCampo::ftString, 5}}, {"t", "NOME", {TTipoCampo::ftString, 5}}},
         "Coluna repetida: t.NOME"},
        {"tabela fora de sequência",
         {{"a", "x", {TTipoCampo::ftInteger}},
          {"b", "y", {TTipoCampo::ftInteger}},
          {"a", "z", {TTipoCampo::ftInteger}}},
         "Linhas da tabela a fora de sequência"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        try {
            MontarTabelas(c.linhas);
            FAIL() << "accepted";
        } catch (const EROZuException& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
}

}  // namespace
