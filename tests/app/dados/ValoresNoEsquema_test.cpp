// Values reach the tables of the schema only as bound parameters, in every kind of text column and under the
// awkward names the schema keeps.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/InstrucoesEsquema.h"
#include "platform/db/EscritorDDL.h"

namespace {

const char* const TextoDificil = "Ação 'x' %";

TEST(ValoresNoEsquema, TextoComAspasEPorcentoEmCadaTipoDeColuna) {
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* valor = TextoDificil;
    };
    const Caso casos[] = {
        // varchar of an exact type, mediumtext, names with slashes and blanks
        {"notassai", "RazaoSocial"},
        {"notassai", "OPCIONAL"},
        {"notassai", "Cnpj/Cpf"},
        {"notassai", "Cod Tribut", "ÇÃO"},  // varchar(3): characters, not bytes
        {"notassai", "Bairro/Distrito"},
        // varchar and memo of a kind, names with "@", blanks, reserved words and digits only
        {"clientes", "Referencias"},
        {"clientes", "REFERNCIAS1"},
        {"clientes", "@mail"},
        {"clientes", "ORG EXPEDICAO"},
        {"transp", "@email"},
        {"lancpag", "Plano Contas"},
        {"estoque", "Desc"},
        {"itenscomp", "15", "Ação 'x'%"},  // varchar(9)
        {"itenscomp", "45", "Ação 'x'%"},
        // latin1 columns after queryalteraitensnf and queryalteraestoque, and the latin1-capable planilhas
        {"itensnota", "Descprod"},
        {"estoque", "Descricao"},
        {"planilhas", "obs"},
    };
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    for (const char* instrucao : {"queryalteraitensnf", "queryalteraestoque"})
        ASSERT_TRUE(ExecutarInstrucao(c, instrucao)) << instrucao;
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabela) + "." + caso.coluna);
        const std::string tabela = Identificador(caso.tabela);
        const std::string coluna = Identificador(caso.coluna);
        c.Executar("DELETE FROM " + tabela);
        c.Executar("INSERT INTO " + tabela + " (" + coluna + ") VALUES (?)", {QString::fromUtf8(caso.valor)});
        const auto linhas = c.Consultar("SELECT " + coluna + " FROM " + tabela + " WHERE " + coluna + " = ?",
                                        {QString::fromUtf8(caso.valor)});
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0][0].toString().toStdString(), caso.valor);
    }
}

TEST(ValoresNoEsquema, DataEmColunaComEspacos) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    c.Executar("INSERT INTO `clientes` (`CNPJ`, `Data de Cadastro`) VALUES (?, ?)",
               {QString("11222333000181"), QDate(2024, 2, 29)});
    const auto linhas = c.Consultar("SELECT `Data de Cadastro`, `Index`, `Campo10` FROM `clientes`");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][0].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(linhas[0][1].toInt(), 1);                // AUTO_INCREMENT
    EXPECT_TRUE(linhas[0][2].toDateTime().isValid());  // current_timestamp() by default
}

// The SQL of the program spells table names in other cases; the server compares them without case.
TEST(ValoresNoEsquema, NomesDeTabelaEmOutraCaixa) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    c.Executar("INSERT INTO `notassai` (`NotaFiscal`, `RazaoSocial`) VALUES (?, ?)",
               {QString("123"), QString::fromUtf8(TextoDificil)});
    c.Executar("INSERT INTO `itenssintegra` (`ITEM`, `NumNota`) VALUES (1, 123), (1, 123)");
    for (const char* sql : {"SELECT * FROM NOTASSAI", "SELECT * FROM ItenSSINTEGRA",
                            "select RAZAOSOCIAL  from notasSAI", "SELECT * FROM NOTASSAI ORDER BY  DATAEMISSAO"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(c.Consultar(sql).empty());
    }
    EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM ItenSSINTEGRA")[0][0].toInt(), 2);  // no key: both rows stay
    EXPECT_EQ(c.Consultar("SELECT @@sql_mode")[0][0].toString(), "NO_ENGINE_SUBSTITUTION");
}

}  // namespace
