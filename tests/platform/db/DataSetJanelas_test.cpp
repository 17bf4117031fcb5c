#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ValoresTeste.h"
#include "platform/db/DataSet.h"

namespace {

constexpr int Linhas = 20000;

// A table of 20,000 rows: id 1..20000, nome "nome<id>", saida "X" on odd ids and "x" on even ones.
class DataSetJanelas : public ::testing::Test {
protected:
    void SetUp() override {
        c().Executar("CREATE TABLE `grande` (`id` int NOT NULL PRIMARY KEY, `nome` varchar(30), `saida` varchar(2))");
        c().Executar("SET SESSION max_recursive_iterations = 100000");
        c().Executar(
            "INSERT INTO `grande` WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(Linhas) + ") SELECT n, CONCAT('nome', n), IF(n % 2 = 1, 'X', 'x') FROM s");
    }
    TConexaoBanco& c() { return banco_.Conexao(); }
    // Rows the connection returned while Passo ran.
    template <class F>
    int64_t LinhasLidas(F&& Passo) {
        const int64_t antes = c().LinhasLidas();
        Passo();
        return c().LinhasLidas() - antes;
    }
    TBancoTemporario banco_;
};

// Besides the window: the key's columns and the count.
constexpr int64_t UmaJanela = TDataSet::TamanhoJanela + 2;

TEST_F(DataSetJanelas, AbrirLeSoUmaJanela) {
    std::vector<std::unique_ptr<TDataSet>> casos;
    casos.push_back(std::make_unique<TTable>("tbl", c(), "grande"));
    casos.push_back(std::make_unique<TQuery>("q", c(), "SELECT * FROM grande"));
    casos.push_back(std::make_unique<TQuery>("qordem", c(), "select * from `grande` order by  nome"));
    casos.push_back(std::make_unique<TQuery>("qcoluna", c(), "SELECT nome FROM grande"));
    for (auto& ds : casos) {
        SCOPED_TRACE(ds->Name());
        EXPECT_LE(LinhasLidas([&] { ds->Open(); }), UmaJanela);
        EXPECT_TRUE(ds->LidoEmJanelas());
        EXPECT_EQ(ds->RecordCount(), Linhas);
        EXPECT_FALSE(ds->IsEmpty());
    }
    EXPECT_EQ(casos[0]->FieldByName("nome").AsString(), "nome1");
    EXPECT_EQ(casos[2]->FieldByName("nome").AsString(), "nome1");
    casos[2]->Next();
    EXPECT_EQ(casos[2]->FieldByName("nome").AsString(), "nome10");  // the query's order
    casos[3]->Last();
    EXPECT_EQ(casos[3]->FieldByName("nome").AsString(), "nome20000");  // the key's order
}

TEST_F(DataSetJanelas, NavegacaoLeAsJanelasQueAlcanca) {
    TTable t("tbl", c(), "grande");
    t.Open();
    EXPECT_LE(LinhasLidas([&] { t.Last(); }), UmaJanela);
    EXPECT_EQ(t.FieldByName("id").AsInteger(), Linhas);
    EXPECT_TRUE(t.Eof());
    t.Prior();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), Linhas - 1);
    t.First();
    std::vector<int64_t> ids;
    for (int i = 0; i < 450; ++i, t.Next()) ids.push_back(t.FieldByName("id").AsInteger());
    for (int i = 0; i < 450; ++i) ASSERT_EQ(ids[i], i + 1);
    EXPECT_EQ(t.ValorNaLinha(9999, 0).toLongLong(), 10000);  // as a grid reads a line
    t.SetRecNo(12345);
    EXPECT_EQ(t.FieldByName("nome").AsString(), "nome12345");
}

TEST_F(DataSetJanelas, LocateNoServidorComparaComoOCliente) {
    TTable t("tbl", c(), "grande");
    t.Open();
    struct Caso {
        const char* campos;
        std::vector<QVariant> valores;
        int64_t id;  // 0: not found
    };
    const std::vector<Caso> casos = {
        {"nome", {Q("nome15000")}, 15000},
        {"nome", {Q("NOME15000")}, 0},  // exact: the server's loose match is not taken
        {"nome;saida", {Q("nome15001"), Q("X")}, 15001},
        {"nome;saida", {Q("nome15001"), Q("x")}, 0},
        {"id", {19999}, 19999},
        {"nome", {Q("nome3")}, 3},
        {"nome", {Q("inexistente")}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campos + std::string(" ") + caso.valores[0].toString().toStdString());
        t.First();
        bool achado = false;
        EXPECT_LE(LinhasLidas([&] { achado = t.Locate(caso.campos, caso.valores); }), 3 * UmaJanela);
        EXPECT_EQ(achado, caso.id != 0);
        if (achado) {
            EXPECT_EQ(t.FieldByName("id").AsInteger(), caso.id);
            EXPECT_EQ(t.RecNo(), caso.id);
        }
    }
}

// Another connection adds or deletes rows before the one looked for after the rows were counted and some read: the
// row, not read yet, is still found by its key, with its own values, at its place as the server now holds it, by a
// locate of its key, a locate of another field and a read again; a write goes to it. The rows counted at the open
// stay the count, until the last window is read from a row whose place is known.
TEST_F(DataSetJanelas, ChaveMovidaPorOutraConexaoAchadaPelaChave) {
    TConexaoBanco outra(c().Parametros());
    outra.Conectar();
    constexpr int Lidas = 10001;
    const struct {
        const char* Descricao;
        const char* Mudanca;
        int Antes;  // rows put before the first one, or taken from there
    } mudancas[] = {
        {"rows added before it", "INSERT INTO `grande` VALUES (-3, 'a', 'X'), (-2, 'b', 'X'), (-1, 'c', 'X')", 3},
        {"rows deleted before it", "DELETE FROM `grande` WHERE `id` BETWEEN 1 AND 3", -3},
    };
    const struct {
        const char* Descricao;
        int Id;
        std::function<bool(TDataSet&, int)> Ir;
        bool AteOFim;  // the window read holds the last row
    } buscas[] = {
        {"Locate of the key, near the end", Linhas - 1, [](TDataSet& D, int Id) { return D.Locate("id", {Id}); }, true},
        {"Locate of the key, just before rows read", Lidas - 2,
         [](TDataSet& D, int Id) { return D.Locate("id", {Id}); }, false},
        {"Locate of another field", Lidas - 2,
         [](TDataSet& D, int Id) { return D.Locate("nome", {Q("nome" + std::to_string(Id))}); }, false},
        {"Refresh on the row", Lidas - 2,
         [](TDataSet& D, int Id) {
             D.Refresh();
             return D.FieldByName("id").AsInteger() == Id;
         },
         false},
    };
    for (const auto& m : mudancas) {
        for (const auto& b : buscas) {
            SCOPED_TRACE(std::string(m.Descricao) + ", " + b.Descricao);
            TTable t("tbl", c(), "grande");
            t.Open();
            t.SetRecNo(Lidas);  // counted, the window from id Lidas read
            if (std::string(b.Descricao).starts_with("Refresh")) {
                ASSERT_TRUE(t.Locate("id", {b.Id}));
            }
            outra.Executar(m.Mudanca);
            ASSERT_TRUE(b.Ir(t, b.Id));
            EXPECT_EQ(t.FieldByName("id").AsInteger(), b.Id);
            EXPECT_EQ(t.FieldByName("nome").AsString(), "nome" + std::to_string(b.Id));
            EXPECT_EQ(t.RecNo(), b.Id + m.Antes);
            EXPECT_EQ(t.RecordCount(), Linhas + (b.AteOFim ? m.Antes : 0));
            t.Edit();
            t.FieldByName("saida").SetAsString("Z");
            t.Post();
            EXPECT_EQ(outra.Consultar("SELECT `id` FROM `grande` WHERE `saida` = 'Z'"),
                      (std::vector<std::vector<QVariant>>{{b.Id}}));
            outra.Executar("UPDATE `grande` SET `saida` = 'X' WHERE `saida` = 'Z'");
            outra.Executar(m.Antes > 0 ? "DELETE FROM `grande` WHERE `id` < 0"
                                       : "INSERT INTO `grande` VALUES (1, 'nome1', 'X'), (2, 'nome2', 'x'), "
                                         "(3, 'nome3', 'X')");
        }
    }
}

TEST_F(DataSetJanelas, FiltroNoServidorEFiltroSoDoCliente) {
    TTable t("tbl", c(), "grande");
    t.SetFilter(TFiltroIgual{"saida", "X"});
    t.SetFiltered(true);
    EXPECT_LE(LinhasLidas([&] { t.Open(); }), UmaJanela);
    EXPECT_EQ(t.RecordCount(), Linhas / 2);
    t.Last();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), Linhas - 1);
    EXPECT_TRUE(t.Locate("id", {QVariant(501)}));
    EXPECT_FALSE(t.Locate("id", {QVariant(502)}));
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), Linhas);
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 501);  // the same row after reading again
    // A predicate the server cannot run reads every row, as before.
    t.SetFilter([](const TRegistro& R) { return R.Texto("nome").ends_with("99"); });
    t.SetFiltered(true);
    EXPECT_FALSE(t.LidoEmJanelas());
    EXPECT_EQ(t.RecordCount(), Linhas / 100);
}

// A search typed into a window: the rows the LIKE takes, read in windows, are those a whole read returns, in the
// same order, and a locate, a filter and a delete among them stay within them.
TEST_F(DataSetJanelas, BuscaComLikeLeEmJanelasAsMesmasLinhas) {
    const QVariant procurado = ParametroContem("nome1");  // 1, 10-19, 100-199, 1000-1999, 10000-19999
    constexpr int Achadas = 11111;
    TQuery busca("busca", c());
    busca.SetSQL("SELECT * FROM grande WHERE nome LIKE ?", {procurado});
    TQuery inteira("inteira", c());
    inteira.SetSQL("SELECT * FROM grande WHERE nome LIKE ? ORDER BY id DESC LIMIT 100000", {procurado});
    EXPECT_LE(LinhasLidas([&] { busca.Open(); }), UmaJanela);
    EXPECT_TRUE(busca.LidoEmJanelas());
    inteira.Open();
    EXPECT_FALSE(inteira.LidoEmJanelas());
    ASSERT_EQ(busca.RecordCount(), Achadas);
    ASSERT_EQ(inteira.RecordCount(), Achadas);
    EXPECT_LE(LinhasLidas([&] { busca.Last(); }), UmaJanela);
    for (int i = 0; i < Achadas; ++i) {
        ASSERT_EQ(busca.FieldByName("id").AsInteger(), inteira.FieldByName("id").AsInteger()) << i;
        busca.Prior();
        inteira.Next();
    }
    EXPECT_TRUE(busca.Locate("nome", {Q("nome15000")}));
    EXPECT_FALSE(busca.Locate("nome", {Q("nome2000")}));
    busca.SetFilter(TFiltroIgual{"saida", "X"});
    busca.SetFiltered(true);
    EXPECT_TRUE(busca.LidoEmJanelas());
    EXPECT_EQ(busca.RecordCount(), Achadas / 2 + 1);  // the odd ids among them
    busca.SetFiltered(false);
    ASSERT_TRUE(busca.Locate("id", {QVariant(19999)}));
    busca.Delete();
    EXPECT_EQ(busca.RecordCount(), Achadas - 1);
    EXPECT_EQ(c().Consultar("SELECT COUNT(*) FROM `grande`").at(0).at(0).toInt(), Linhas - 1);
    // A condition of the text's own beside the value is read in windows too; a text that does more than a condition
    // (a limit) reads every row, the same rows.
    for (const char* sql : {"SELECT * FROM grande WHERE nome LIKE ? AND id % 2 = 1",
                            "SELECT * FROM grande WHERE nome LIKE ? AND id % 2 = 1 LIMIT 100000"}) {
        SCOPED_TRACE(sql);
        TQuery outra("outra", c());
        outra.SetSQL(sql, {procurado});
        outra.Open();
        EXPECT_EQ(outra.LidoEmJanelas(), !std::string(sql).ends_with("100000"));
        EXPECT_EQ(outra.RecordCount(), Achadas / 2);  // the odd ids, 19999 deleted
    }
}

TEST_F(DataSetJanelas, IncluirAlterarApagarERelerComLinhasPendentes) {
    TTable t("tbl", c(), "grande");
    t.Open();
    t.Append();
    t.FieldByName("id").SetAsInteger(Linhas + 1);
    t.FieldByName("nome").SetAsString("nova");
    t.Post();
    EXPECT_EQ(t.RecordCount(), Linhas + 1);
    EXPECT_EQ(t.RecNo(), Linhas + 1);
    t.SetRecNo(Linhas);
    EXPECT_EQ(t.FieldByName("id").AsInteger(), Linhas);  // the row before it, read in its window
    ASSERT_TRUE(t.Locate("nome", {Q("nome10000")}));
    t.Edit();
    t.FieldByName("saida").SetAsString("Z");
    t.Post();
    t.Refresh();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 10000);
    EXPECT_EQ(t.FieldByName("saida").AsString(), "Z");
    t.Delete();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 10001);
    EXPECT_EQ(t.RecordCount(), Linhas);
    EXPECT_EQ(c().Consultar("SELECT COUNT(*) FROM `grande`").at(0).at(0).toInt(), Linhas);
}

// Values a write stored, taken by the rows read (TomarGravados): a row of the first window takes them; a row not read
// yet takes nothing and, reached, shows what the server holds.
TEST_F(DataSetJanelas, GravadosSoNasLinhasLidas) {
    TTable t("tbl", c(), "grande");
    t.Open();
    ASSERT_EQ(t.RecordCount(), Linhas);  // counted: the rows after the first window wait to be read
    const struct {
        int Id;
        const char* Alcancado;  // what the row holds when reached
    } casos[] = {
        {10, "tomado10"},
        {5000, "servidor5000"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Id);
        const std::string noServidor = "servidor" + std::to_string(caso.Id);
        c().Executar("UPDATE `grande` SET `nome` = ? WHERE `id` = ?", {Q(noServidor), caso.Id});
        t.TomarGravados({caso.Id}, {{"nome", Q("tomado" + std::to_string(caso.Id))}});
        ASSERT_TRUE(t.Locate("id", {caso.Id}));
        EXPECT_EQ(t.FieldByName("nome").AsString(), caso.Alcancado);
        EXPECT_FALSE(t.Alterado());
    }
}

}  // namespace
