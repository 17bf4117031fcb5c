/*
 * Checks the table definitions the program keeps in code, first against literal expectations and
 * then against the columns a server reports for databases made from them. The first tests read the
 * definitions alone, through TabelasBanco for a whole database and TabelaEsquema for one table.
 * The last two make a temporary database, run CriarBancoDoEsquema on it and read it back with
 * ColunasNoServidor. Column order matters throughout, since tables are compared position by
 * position.
 */
#include "app/dados/EsquemaBanco.h"

#include <algorithm>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ColunasServidor.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The match is exact, case included. A missing column gives Colunas.size(), one past the last
// valid index, so the result is an index only when the column exists.
size_t Posicao(const TTabelaEsquema& Tabela, const std::string& Coluna) {
    for (size_t i = 0; i < Tabela.Colunas.size(); ++i)
        if (Tabela.Colunas[i].Nome == Coluna) return i;
    return Tabela.Colunas.size();
}

TEST(EsquemaBanco, TabelasDosDoisBancos) {
    const auto& empresas = TabelasBanco(TBancoEsquema::Empresas);
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(empresas.size(), 2u);
    EXPECT_EQ(empresas[0].Nome, "empresa");
    EXPECT_EQ(empresas[1].Nome, "empresa_em_uso");

    const auto& empresa = TabelasBanco(TBancoEsquema::Empresa);
    EXPECT_EQ(empresa.size(), 56u);
    std::set<std::string> nomes;
    for (const auto& t : empresa) {
        SCOPED_TRACE(t.Nome);
        // Names are folded to lower case before the insert, so two tables differing only in case
        // count as a duplicate: whether a MySQL server tells such names apart depends on its
        // platform and settings.
        EXPECT_TRUE(nomes.insert(LowerCase(t.Nome)).second);
        EXPECT_FALSE(t.Colunas.empty());
    }
    EXPECT_EQ(empresa[0].Nome, "notassai");
    EXPECT_EQ(empresa[1].Nome, "notassaitemp");
    EXPECT_EQ(empresa[2].Nome, "itensnota");
}

// The SQL type is compared as written in the schema, so "integer" and "int(11)" are different
// texts though both give ftInteger. Tamanho is the size of the program's field and need not be the
// column's width: NaturezaOp is varchar(200) with a field of 60. The numeric, date, time, memo and
// blob cases expect 0.
TEST(EsquemaBanco, ColunasQueAsRegrasCitam) {
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* tipoSql;
        TTipoCampo campo;
        int tamanho;
        bool obrigatorio;
    };
    const Caso casos[] = {
        {"notassai", "NaturezaOp", "varchar(200)", TTipoCampo::ftString, 60, false},
        {"notassai", "Cancelada", "tinyint(3) UNSIGNED", TTipoCampo::ftSmallint, 0, false},
        {"notassai", "INDEX", "int(11)", TTipoCampo::ftInteger, 0, true},
        {"notassai", "OPCIONAL", "mediumtext", TTipoCampo::ftMemo, 0, false},
        {"notassaitemp", "mva", "varchar(20)", TTipoCampo::ftString, 20, false},
        {"itensnota", "incluidomdfe", "varchar(10)", TTipoCampo::ftString, 10, false},
        {"empresa", "Permitir", "varchar(50)", TTipoCampo::ftString, 50, true},
        {"clientes", "Campo10", "datetime", TTipoCampo::ftDateTime, 0, true},
        {"clientes", "Arqfoto1", "longblob", TTipoCampo::ftBlob, 0, false},
        {"lancbanco", "Movimento", "double", TTipoCampo::ftFloat, 0, true},
        {"planilhas", "Valor", "float", TTipoCampo::ftFloat, 0, false},
        {"mdfe", "enviado", "integer", TTipoCampo::ftInteger, 0, false},
        {"mdfe_uf_percurso", "uf", "varchar(2)", TTipoCampo::ftString, 2, true},
        {"itenscomp", "45", "varchar(9)", TTipoCampo::ftString, 9, false},
        {"fcadast", "Horas1t", "time", TTipoCampo::ftTime, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const TColunaEsquema* col = TabelaEsquema(c.tabela).Coluna(c.coluna);
        // Stops the whole test at the first column not found, since the checks after it go through
        // the pointer.
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->TipoSql, c.tipoSql);
        EXPECT_EQ(col->Tipo, c.campo);
        EXPECT_EQ(col->Tamanho, c.tamanho);
        EXPECT_EQ(col->Obrigatorio, c.obrigatorio);
    }
}

// The twin leaves out the environment of the authorization, which no report lists.
TEST(EsquemaBanco, NotassaitempEhNotassaiComMva) {
    // A copy, so that taking tpamb out below leaves the schema's own table as it is for the other
    // tests.
    TTabelaEsquema notassai = TabelaEsquema("notassai");
    // erase_if returns how many columns it removed; asking for exactly one makes the test fail
    // here if tpamb is renamed or dropped from notassai.
    ASSERT_EQ(std::erase_if(notassai.Colunas, [](const TColunaEsquema& c) { return c.Nome == "tpamb"; }), 1u);
    const auto& temp = TabelaEsquema("notassaitemp");
    ASSERT_EQ(temp.Colunas.size(), notassai.Colunas.size() + 1);
    const size_t mva = Posicao(temp, "mva");
    EXPECT_EQ(mva, Posicao(temp, "emailcli") + 1);
    EXPECT_EQ(temp.Colunas[mva + 1].Nome, "fichavale");
    EXPECT_EQ(temp.Colunas[mva].Padrao, std::optional<std::string>("'0'"));
    EXPECT_FALSE(temp.TemChave());
    EXPECT_TRUE(notassai.TemChave());
    for (size_t i = 0, j = 0; i < notassai.Colunas.size(); ++i, ++j) {
        // From mva on, the twin's index runs one ahead. With mva at position 10, columns 0 to 9
        // are compared with the same position, then notassai's 10 with the twin's 11, and so on.
        if (j == mva) ++j;
        SCOPED_TRACE(notassai.Colunas[i].Nome);
        EXPECT_EQ(temp.Colunas[j].Nome, notassai.Colunas[i].Nome);
        EXPECT_EQ(temp.Colunas[j].TipoSql, notassai.Colunas[i].TipoSql);
        EXPECT_EQ(temp.Colunas[j].Padrao, notassai.Colunas[i].Padrao);
        EXPECT_EQ(temp.Colunas[j].AceitaNulo, notassai.Colunas[i].AceitaNulo);
    }
}

TEST(EsquemaBanco, ChavesDosRegistros) {
    struct Caso {
        const char* tabela;
        std::vector<std::string> chave;
        const char* autoIncremento;  // empty: none
    };
    const Caso casos[] = {
        {"notassai", {"INDEX"}, "INDEX"},
        {"itensnota", {"ITEM"}, "ITEM"},
        {"clientes", {"Index"}, "Index"},
        {"lancpag", {"Documento"}, "Documento"},
        {"materia", {"ITENSCOMPOSICAO"}, "ITENSCOMPOSICAO"},
        {"matforn", {"ITEM"}, "ITEM"},
        {"estoque", {"ITENSCOMPOSICAO"}, "ITENSCOMPOSICAO"},
        {"empresa", {"Codigo"}, "Codigo"},
        {"lancbanco", {"Movimento"}, ""},
        {"transp", {"CNPJ"}, ""},
        {"planilhas", {"id", "codaidf"}, "id"},
        {"mdfe_reboque", {"id", "num_mdfe"}, "id"},
        {"notassaitemp", {}, ""},
        {"itenssintegra", {}, ""},
        {"duplibanco", {}, ""},
        {"mdfe", {"id"}, "id"},
        {"mdfe_nfs", {"id"}, "id"},
        {"mdfeencerrados", {"id"}, "id"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        std::vector<std::string> chave;
        std::string autoIncremento;
        for (const auto& col : TabelaEsquema(c.tabela).Colunas) {
            // Key columns are gathered in column order, so {"id", "codaidf"} also requires id to
            // come first in planilhas. A key need not be numbered by the server: lancbanco has
            // Movimento as its key and no AUTO_INCREMENT column.
            if (col.Chave) chave.push_back(col.Nome);
            if (col.AutoIncremento) autoIncremento = col.Nome;
        }
        EXPECT_EQ(chave, c.chave);
        EXPECT_EQ(autoIncremento, c.autoIncremento);
    }
}

// A database made from the schema has, for every table, exactly the columns of the schema rows: order, type,
// nullability, default, AUTO_INCREMENT and key; and every table is InnoDB, the counters' tables beside them too.
TEST(EsquemaBanco, BancosNovosIguaisAoEsquema) {
    struct Caso {
        TBancoEsquema banco;
        const char* sufixo;
    };
    for (const Caso& caso : {Caso{TBancoEsquema::Empresa, "_empresa"}, Caso{TBancoEsquema::Empresas, "_empresas"}}) {
        SCOPED_TRACE(caso.sufixo);
        TBancoTemporario banco(caso.sufixo);
        CriarBancoDoEsquema(banco.Conexao(), caso.banco, banco.Nome());
        CriarBancoDoEsquema(banco.Conexao(), caso.banco, banco.Nome());  // a second time changes nothing
        const auto& tabelas = TabelasBanco(caso.banco);
        const auto motores =
            banco.Conexao().Consultar("SELECT TABLE_NAME, ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?",
                                      {QString::fromStdString(banco.Nome())});
        // The counters' tables are not among the schema's, so they are added to the expected
        // total, one for each statement of InstrucoesContadores.
        EXPECT_EQ(motores.size(), tabelas.size() + InstrucoesContadores("").size());
        for (const auto& m : motores) EXPECT_EQ(m[1].toString(), "InnoDB") << m[0].toString().toStdString();
        for (const auto& tabela : tabelas) {
            SCOPED_TRACE(tabela.Nome);
            const auto servidor = ColunasNoServidor(banco.Conexao(), banco.Nome(), tabela.Nome);
            const auto esperadas = ColunasEsperadas(tabela);
            // Fatal, so that the loop below never indexes past the shorter list.
            ASSERT_EQ(servidor.size(), esperadas.size());
            for (size_t i = 0; i < esperadas.size(); ++i) EXPECT_EQ(servidor[i], esperadas[i]) << "position " << i;
        }
    }
}

// Literal values here, without ColunasEsperadas, so a mistake in how that helper derives its
// expectations cannot hide a wrong column. The server's type text is in lower case, "unsigned"
// where the schema writes "UNSIGNED".
TEST(EsquemaBanco, ExemplosNoServidor) {
    TBancoTemporario banco;
    CriarBancoDoEsquema(banco.Conexao(), TBancoEsquema::Empresa, banco.Nome());
    const auto notassai = ColunasNoServidor(banco.Conexao(), banco.Nome(), "notassai");
    const auto temp = ColunasNoServidor(banco.Conexao(), banco.Nome(), "notassaitemp");
    // Returns an iterator into the caller's vector, which must therefore outlive it; end() means
    // the column is absent.
    auto achar = [](const std::vector<TColunaServidor>& colunas, const std::string& nome) {
        return std::find_if(colunas.begin(), colunas.end(), [&](const auto& c) { return c.Nome == nome; });
    };
    EXPECT_EQ(achar(notassai, "NaturezaOp")->Tipo, "varchar(200)");
    EXPECT_EQ(achar(notassai, "Cancelada")->Tipo, "tinyint(3) unsigned");
    const auto mva = achar(temp, "mva");
    ASSERT_NE(mva, temp.end());
    // The quotes belong to the expected text: the default is held as an SQL literal, and an empty
    // optional would be a different value.
    EXPECT_EQ(mva->Padrao, std::optional<std::string>("'0'"));
    // The neighbours are reached by stepping the iterator, which works because the list follows
    // the table's column order.
    EXPECT_EQ((mva - 1)->Nome, "emailcli");
    EXPECT_EQ((mva + 1)->Nome, "fichavale");
}

}  // namespace
