// A table is changed only where the server's catalogue differs from what the program needs, comparing a column's whole
// definition; a database with nothing to change is sent no ALTER at all; and a table another station holds is waited
// for a bounded time, the change told and left for the next start.
#include "app/dados/AjusteTabelas.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ColunasServidor.h"
#include "RegistroGeral.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EsquemaBanco.h"
#include "app/dados/EsquemaLinhas.h"
#include "app/dados/InstrucoesEsquema.h"
#include "app/dados/LargurasColunas.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/EscritorDDL.h"

namespace ajuste_tabelas {
namespace {

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point Desde) { return std::chrono::duration<double>(Relogio::now() - Desde).count(); }

// A column's description in the catalogue, its character set and collation among it.
std::string Descrita(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Coluna) {
    const auto l = Conexao.Consultar(
        "SELECT CONCAT_WS('|', COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, '-'), EXTRA, "
        "COALESCE(CHARACTER_SET_NAME, '-'), COALESCE(COLLATION_NAME, '-')) FROM information_schema.COLUMNS WHERE "
        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?",
        {QString::fromStdString(Tabela), QString::fromStdString(Coluna)});
    return l.empty() ? "" : l[0][0].toString().toStdString();
}

class AjusteTabelas : public ::testing::Test {
protected:
    AjusteTabelas() { CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome()); }
    TConexaoBanco& C() { return banco_.Conexao(); }
    TParametrosConexao Parametros() {
        TParametrosConexao p = ParametrosServidorTeste();
        p.Banco = banco_.Nome();
        p.LeituraConfirmada = true;
        return p;
    }
    // What the start does to the company database: each schema statement and the widenings, then the numbering.
    std::vector<std::string> Partida() {
        std::vector<std::string> avisos;
        for (const TInstrucaoEsquema& i : InstrucoesEsquema())
            if (i.Banco == TBancoEsquema::Empresa && (i.Ajuste || !i.Criada.empty()))
                if (const auto aviso = AjustarInstrucao(C(), i.Nome)) avisos.push_back(i.Nome + ": " + *aviso);
        for (const TAjusteTabela& a : AjustesLarguras(TBancoEsquema::Empresa))
            if (const auto aviso = AjustarTabela(C(), a).Aviso) avisos.push_back(a.Tabela + ": " + *aviso);
        for (const std::string& a : AtualizarNumeracao(C())) avisos.push_back(a);
        return avisos;
    }

    TBancoTemporario banco_;
};

// The description of the product on a line, in latin1 as the entry import expects: each way an older database holds it
// otherwise, in a whole part of its definition, is changed to it, keeping the value; as it is, nothing is sent.
TEST_F(AjusteTabelas, DefinicaoInteiraComparada) {
    const TAjusteTabela ajuste{
        "itensnota", {ColunaComo(*TabelaEsquema("itensnota").Coluna("Descprod"), "latin1_swedish_ci")}, ""};
    ASSERT_TRUE(AjustarTabela(C(), ajuste).Alterada) << "made from the schema in the table's utf8mb4";
    const std::string esperada = "varchar(200)|YES|NULL||latin1|latin1_swedish_ci";
    ASSERT_EQ(Descrita(C(), "itensnota", "Descprod"), esperada);
    C().Executar("INSERT INTO itensnota (NumNota, Descprod) VALUES ('1', ?)", {QString::fromUtf8("Ação São João")});
    const struct {
        const char* Caso;
        const char* Antes;  // the column as the older database holds it
        bool Muda;
    } casos[] = {
        {"as needed", "varchar(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci NULL DEFAULT NULL", false},
        {"shorter", "varchar(150) CHARACTER SET latin1 COLLATE latin1_swedish_ci NULL DEFAULT NULL", true},
        {"longer", "varchar(250) CHARACTER SET latin1 COLLATE latin1_swedish_ci NULL DEFAULT NULL", true},
        {"another type", "char(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci NULL DEFAULT NULL", true},
        {"another character set", "varchar(200) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci NULL", true},
        {"another collation", "varchar(200) CHARACTER SET latin1 COLLATE latin1_general_ci NULL DEFAULT NULL", true},
        {"NOT NULL", "varchar(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci NOT NULL DEFAULT ''", true},
        {"a default", "varchar(200) CHARACTER SET latin1 COLLATE latin1_swedish_ci NULL DEFAULT 'X'", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        C().Executar(std::string("ALTER TABLE itensnota MODIFY Descprod ") + c.Antes);
        const TResultadoAjuste feito = AjustarTabela(C(), ajuste);
        EXPECT_EQ(feito.Alterada, c.Muda);
        EXPECT_EQ(feito.Aviso, std::nullopt);
        EXPECT_EQ(Descrita(C(), "itensnota", "Descprod"), esperada);
        EXPECT_EQ(C().Consultar("SELECT Descprod FROM itensnota")[0][0].toString().toStdString(), "Ação São João");
        EXPECT_FALSE(AjustarTabela(C(), ajuste).Alterada) << "once changed, nothing more";
    }
}

// A column without a collation of its own needs the table's: in a table an older program kept in latin1, the widened
// column in latin1 is as needed, and one in another character set is brought to the table's.
TEST_F(AjusteTabelas, ColunaSemColacaoPropriaTemADaTabela) {
    C().Executar("ALTER TABLE transp CONVERT TO CHARACTER SET latin1");
    const TAjusteTabela ajuste{"transp", {ColunaComo(*TabelaEsquema("transp").Coluna("Cidade"))}, ""};
    EXPECT_FALSE(AjustarTabela(C(), ajuste).Alterada);
    C().Executar("ALTER TABLE transp MODIFY Cidade " + TabelaEsquema("transp").Coluna("Cidade")->TipoSql +
                 " CHARACTER SET utf8mb4");
    EXPECT_TRUE(AjustarTabela(C(), ajuste).Alterada);
    EXPECT_EQ(Descrita(C(), "transp", "Cidade"),
              TabelaEsquema("transp").Coluna("Cidade")->TipoSql + "|YES|NULL||latin1|latin1_swedish_ci");
}

// Each kind of need is sent only when the table lacks it: a column, a primary key, an index (one of another name on
// the same columns serves); a column to redefine that the table lacks, and a table the database lacks, are left alone.
TEST_F(AjusteTabelas, CadaNecessidadeSoQuandoFalta) {
    C().Executar("CREATE TABLE prova (a INT NOT NULL, b VARCHAR(10)) ENGINE=InnoDB");
    const TColunaEsquema c = ResolverColuna({"prova", "c", esquema::Texto(20)});
    const struct {
        const char* Caso;
        TExigencia Exigencia;
        const char* JaAssim;  // what makes the table hold it already
    } casos[] = {
        {"a column", ColunaPresente(c, "a"), "ALTER TABLE prova ADD COLUMN c VARCHAR(20)"},
        {"a primary key", ChavePrimaria({"a"}), "ALTER TABLE prova ADD PRIMARY KEY (a)"},
        {"an index", Indice("por_b", {"b"}), "ALTER TABLE prova ADD KEY outro_nome (b, a)"},
        {"a generated column", ColunaAcrescentada("d", "`d` INT AS (`a` + 1) VIRTUAL INVISIBLE"),
         "ALTER TABLE prova ADD COLUMN d INT AS (a + 1) VIRTUAL INVISIBLE"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Caso);
        const TAjusteTabela ajuste{"prova", {k.Exigencia}, ""};
        const auto antes = RetratoDoBanco(C(), banco_.Nome());
        EXPECT_TRUE(AjustarTabela(C(), ajuste).Alterada);
        EXPECT_NE(RetratoDoBanco(C(), banco_.Nome()), antes);
        EXPECT_FALSE(AjustarTabela(C(), ajuste).Alterada);
        C().Executar("DROP TABLE prova");
        C().Executar("CREATE TABLE prova (a INT NOT NULL, b VARCHAR(10)) ENGINE=InnoDB");
        C().Executar(k.JaAssim);
        EXPECT_FALSE(AjustarTabela(C(), ajuste).Alterada) << "held already";
    }
    EXPECT_FALSE(AjustarTabela(C(), {"prova", {ColunaComo(c)}, ""}).Alterada) << "no column c to redefine";
    EXPECT_EQ(AjustarTabela(C(), {"nao_existe", {ColunaPresente(c, "")}, ""}).Aviso, std::nullopt);
}

// A database the start brought up to date: a second start sends no ALTER (as the server's log shows), and tells
// nothing; while another station holds a CT-e row in an open transaction, it waits for nothing.
TEST_F(AjusteTabelas, NadaAMudarNenhumAlter) {
    C().Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('1', 'X', '57', '1')");
    ASSERT_EQ(Partida(), std::vector<std::string>{}) << "the first start";
    TConexaoBanco outra(Parametros());
    outra.Conectar();
    outra.StartTransaction();
    outra.Consultar("SELECT `INDEX` FROM notassai WHERE NotaFiscal = '1' FOR UPDATE");

    TRegistroGeral registro(C());
    const QVariant sessao = C().Consultar("SELECT CONNECTION_ID()")[0][0];
    registro.Limpar();
    const auto inicio = Relogio::now();
    EXPECT_EQ(Partida(), std::vector<std::string>{});
    // A wait for the row held would last the server's lock wait (50 s) or the link's (60 s).
    EXPECT_LT(Segundos(inicio), 20) << "waited for the row held";
    const std::vector<std::string> enviadas = registro.Instrucoes(sessao);
    EXPECT_GT(enviadas.size(), 10u);
    for (const std::string& instrucao : enviadas) {
        const QString sql = QString::fromStdString(instrucao).trimmed();
        for (const char* mudanca : {"ALTER", "CREATE INDEX", "DROP", "UPDATE", "DELETE", "INSERT", "REPLACE"})
            EXPECT_FALSE(sql.startsWith(mudanca, Qt::CaseInsensitive)) << instrucao;
    }
    outra.Rollback();
}

// A column to change on the CT-e table while another station holds one of its rows in an open transaction: the change
// waits for the table at most its bound, and is told naming the table and the column; a plain read of a third station
// issued meanwhile waits no longer than that bound. Once the station lets go, the change is made.
TEST_F(AjusteTabelas, TabelaPresaEsperaSoOPrazo) {
    C().Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('1', 'X', '57', '1')");
    C().Executar("ALTER TABLE notassai MODIFY `Cod Tribut` varchar(1) NULL DEFAULT NULL");
    const TColunaEsquema& coluna = *TabelaEsquema("notassai").Coluna("Cod Tribut");
    const TAjusteTabela ajuste{"notassai", {ColunaComo(coluna)}, ""};
    TConexaoBanco outra(Parametros());
    outra.Conectar();
    outra.StartTransaction();
    outra.Consultar("SELECT `INDEX` FROM notassai WHERE NotaFiscal = '1' FOR UPDATE");

    std::atomic<bool> terminou = false;
    double leitura = -1;
    std::thread terceira([&] {
        TConexaoBanco c(Parametros());
        c.Conectar();
        EsperarSessaoBloqueada(c, banco_.Nome(), [&] { return terminou.load(); });
        const auto inicio = Relogio::now();
        c.Consultar("SELECT COUNT(*) FROM notassai");
        leitura = Segundos(inicio);
    });
    const auto inicio = Relogio::now();
    const TResultadoAjuste feito = AjustarTabela(C(), ajuste);
    const double alteracao = Segundos(inicio);
    terminou = true;
    terceira.join();

    EXPECT_FALSE(feito.Alterada);
    EXPECT_EQ(feito.Aviso, "O programa não pôde ajustar agora a tabela notassai (a coluna Cod Tribut (" +
                               coluna.TipoSql +
                               ")), porque outra estação está usando essa tabela. O programa tenta de novo na próxima "
                               "vez que for aberto.");
    EXPECT_GE(alteracao, EsperaAlteracaoSegundos - 0.5);
    EXPECT_LT(alteracao, EsperaAlteracaoSegundos + 2);
    EXPECT_GE(leitura, 0) << "the third station read";
    EXPECT_LT(leitura, EsperaAlteracaoSegundos + 2);
    EXPECT_EQ(Descrita(C(), "notassai", "Cod Tribut"), "varchar(1)|YES|NULL||utf8mb4|utf8mb4_general_ci");

    outra.Rollback();
    EXPECT_TRUE(AjustarTabela(C(), ajuste).Alterada);
    EXPECT_EQ(Descrita(C(), "notassai", "Cod Tribut"), coluna.TipoSql + "|YES|NULL||utf8mb4|utf8mb4_general_ci");
}

}  // namespace
}  // namespace ajuste_tabelas
