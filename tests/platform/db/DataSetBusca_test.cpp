#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDate>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "CustoServidor.h"
#include "ValoresTeste.h"
#include "platform/db/DataSet.h"

namespace dataset_busca_test {
namespace {

constexpr int Linhas = 20000;
constexpr int64_t Janela = TDataSet::TamanhoJanela;
// What the server examines for a window of the filter's rows, which take one row in two.
constexpr int64_t UmaJanela = 2 * Janela + 10;

double Movimento(int N) { return N / 10.0; }
QDate Data(int N) { return QDate(2020, 1, 1).addDays(N % 1000); }

// The finance's movements, several windows of them: a real-number key (Movimento = n / 10), a kind ("NF" on every
// third), a FLOAT, a DECIMAL, a date (one per thousand days), a name, and the mark "X" on odd n ("E" on even ones,
// "x" on every fiftieth). The columns searched and filtered have indexes, as the tables of the program do.
class DataSetBusca : public ::testing::Test {
protected:
    void SetUp() override {
        c().Executar(
            "CREATE TABLE `movimentos` (`Movimento` double NOT NULL PRIMARY KEY, `Especie` varchar(20), "
            "`Valor` float, `Preco` decimal(12,2), `Data` date, `Nome` varchar(40), `Saida` varchar(2), "
            "KEY (`Valor`), KEY (`Preco`), KEY (`Nome`), KEY `saida_data` (`Saida`, `Data`), KEY (`Especie`))");
        c().Executar("SET SESSION max_recursive_iterations = 100000");
        c().Executar(
            "INSERT INTO `movimentos` WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(Linhas) +
            ") SELECT n / 10, IF(n % 3 = 0, 'NF', 'DP'), n * 1.1, n * 0.37, DATE_ADD('2020-01-01', INTERVAL n % 1000 "
            "DAY), CONCAT('Nome ', n), IF(n % 2 = 1, 'X', IF(n % 50 = 0, 'x', 'E')) FROM s");
    }
    TConexaoBanco& c() { return banco_.Conexao(); }
    // A column of row N as a dataset reads it (a FLOAT, say, as the driver gives it).
    QVariant ComoLido(int N, const char* Coluna) {
        TQuery q("lida", c(), "SELECT * FROM `movimentos` WHERE `Movimento` = ?");
        q.SetSQL(q.SQL(), {Movimento(N)});
        q.Open();
        return q.FieldByName(Coluna).Value();
    }
    // The rows examined while Passo ran; its statements are kept.
    int64_t Custo(const std::function<void()>& Passo) {
        ultimo_ = MedirCusto(c(), Passo);
        contagens_ += ultimo_.Contagens();
        enviadas_.Instrucoes.insert(enviadas_.Instrucoes.end(), ultimo_.Instrucoes.begin(), ultimo_.Instrucoes.end());
        return ultimo_.Examinadas;
    }

    TCustoServidor enviadas_, ultimo_;
    int contagens_ = 0;
    TBancoTemporario banco_;
};

// The fields, declared as the program's datasets declare theirs.
std::vector<TFieldDef> Campos() {
    using enum TTipoCampo;
    return {{"Movimento", ftFloat}, {"Especie", ftString, 20}, {"Valor", ftFloat},    {"Preco", ftFloat},
            {"Data", ftDate},       {"Nome", ftString, 40},    {"Saida", ftString, 2}};
}

// What a grid asks at every change: the lines, the current line and the lines it shows around it.
void ComoUmaGrade(TDataSet& D) {
    D.Observar([&D](TMudancaDataSet Mudanca, int) {
        if (Mudanca != TMudancaDataSet::Dados || !D.Active()) return;
        const int linhas = D.RecordCount(), atual = D.RecNo();
        for (int l = std::max(0, atual - 10); l < std::min(linhas, atual + 20); ++l) D.ValorNaLinha(l, 0);
    });
}

struct TLocalizar {
    const char* Caso;
    const char* Campos;
    std::vector<QVariant> Valores;
    int N;  // the row found; 0: none
};

// Each a row far past the first window, on the filter's rows (odd n). Valor: the FLOAT as a dataset reads it.
std::vector<TLocalizar> Localizacoes(const QVariant& Valor) {
    return {
        {"a real-number key alone", "Movimento", {Movimento(19991)}, 19991},
        {"a real-number key with a text (the finance's)", "Movimento;Especie", {Movimento(19995), Q("NF")}, 19995},
        {"the same, of another kind", "Movimento;Especie", {Movimento(19993), Q("NF")}, 0},
        {"a real number that is no key", "Valor", {Valor}, 19989},
        {"a decimal", "Preco", {Q("7395.93")}, 19989},  // 19989 * 0.37
        {"a date", "Data", {Data(983)}, 983},
        {"a text", "Nome", {Q("Nome 19985")}, 19985},
        {"a text, in other case", "Nome", {Q("nome 19985")}, 0},
        {"a text of a row the filter leaves out", "Nome", {Q("Nome 19950")}, 0},
        {"a real-number key near the start", "Movimento", {Movimento(1201)}, 1201},
    };
}

// A filtered dataset read in windows (the mark "X", which an index serves), on a table of several windows: each
// operation has the server examine a window or two, never the table; with a grid, also the rows before the row found
// (its line) and, once per open, every row (the lines). Without a grid nothing is counted. Every statement sent is
// planned on an index. Also ordered by a column that is no key.
TEST_F(DataSetBusca, CadaOperacaoExaminaUmaJanela) {
    const struct {
        const char* Caso;
        bool Grade;
        bool PorData;
    } variantes[] = {{"no grid", false, false}, {"a grid", true, false}, {"ordered by date, no grid", false, true}};
    for (const auto& v : variantes) {
        SCOPED_TRACE(v.Caso);
        enviadas_ = {};
        contagens_ = 0;
        TTable t("movs", c(), "movimentos");
        t.DefinirCampos(Campos());
        t.SetFilter(TFiltroIgual{"Saida", "X"});
        t.SetFiltered(true);
        if (v.PorData) t.SetOrdem({{"Data"}});
        if (v.Grade) ComoUmaGrade(t);
        const int64_t todas = Linhas / 2;  // the filter's rows
        EXPECT_LE(Custo([&] { t.Open(); }), UmaJanela + (v.Grade ? Linhas / 2 + Linhas / 50 : 0));
        ASSERT_TRUE(t.LidoEmJanelas());
        for (const TLocalizar& l : Localizacoes(ComoLido(19989, "Valor"))) {
            SCOPED_TRACE(l.Caso);
            bool achado = false;
            // With a grid, the row's line: the rows before its key.
            const int64_t antes = v.Grade ? l.N : 0;
            EXPECT_LE(Custo([&] { achado = t.Locate(l.Campos, l.Valores); }), 3 * UmaJanela + antes);
            EXPECT_LE(ultimo_.Contagens(), v.Grade ? 1 : 0);
            ASSERT_EQ(achado, l.N != 0);
            if (!achado) continue;
            EXPECT_DOUBLE_EQ(t.FieldByName("Movimento").AsFloat(), Movimento(l.N));
            if (v.Grade) EXPECT_EQ(t.RecNo(), (l.N + 1) / 2);
        }
        EXPECT_LE(Custo([&] { t.First(); }), UmaJanela);
        EXPECT_DOUBLE_EQ(t.FieldByName("Movimento").AsFloat(), Movimento(1));
        EXPECT_LE(Custo([&] {
                      for (int k = 0; k < Janela; ++k) t.Next();
                  }),
                  2 * UmaJanela);
        EXPECT_LE(Custo([&] { t.Last(); }), UmaJanela);
        EXPECT_DOUBLE_EQ(t.FieldByName("Movimento").AsFloat(), Movimento(Linhas - 1));
        if (v.Grade) EXPECT_EQ(t.RecNo(), todas);
        EXPECT_LE(Custo([&] { ASSERT_TRUE(t.Locate("Movimento", {Movimento(1501)})); }),
                  3 * UmaJanela + (v.Grade ? 1501 : 0));
        EXPECT_LE(Custo([&] {
                      t.Edit();
                      t.FieldByName("Nome").SetAsString("Nome alterado");
                      t.Post();
                  }),
                  Janela);
        EXPECT_EQ(c().Consultar("SELECT `Nome` FROM `movimentos` WHERE `Movimento` = ?", {Movimento(1501)})[0][0],
                  Q("Nome alterado"));
        if (v.Grade) EXPECT_EQ(t.RecordCount(), todas);
        if (!v.Grade) EXPECT_EQ(contagens_, 0);
        EXPECT_GT(ConferirPlanos(c(), enviadas_), 0);
    }
}

// Memory follows the windows: a walk over every row, as a sweep does, holds a few windows at a time; a grid's lines
// far from the current row are read apart and do not move it.
TEST_F(DataSetBusca, VarreduraGuardaPoucasJanelas) {
    TTable t("movs", c(), "movimentos");
    t.Open();
    size_t maior = 0;
    int lidas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        ++lidas;
        maior = std::max(maior, t.LinhasNaMemoria());
    }
    EXPECT_EQ(lidas, Linhas);
    EXPECT_LE(maior, static_cast<size_t>(6 * Janela));
    t.First();
    for (int linha : {12500, 10, 1200, 19999})
        EXPECT_DOUBLE_EQ(t.ValorNaLinha(linha, 0).toDouble(), Movimento(linha + 1)) << linha;
    EXPECT_DOUBLE_EQ(t.FieldByName("Movimento").AsFloat(), Movimento(1));
    EXPECT_LE(t.LinhasNaMemoria(), static_cast<size_t>(5 * Janela));
    // Backwards, from the end.
    t.Last();
    int atras = 0;
    for (; !t.Bof(); t.Prior()) ++atras;
    EXPECT_EQ(atras, Linhas);
    EXPECT_LE(t.LinhasNaMemoria(), static_cast<size_t>(6 * Janela));
}

}  // namespace
}  // namespace dataset_busca_test
