/*
 * Runs the named schema statements against temporary databases and compares the columns the server
 * then reports with those the schema rows describe. The checks go from the list of statements
 * itself, through fresh tables and older ones brought up to date, to statements run a second time
 * and the keys they add. Two kinds of run occur: Executar expects success from the statements it
 * is given, while tests in which a failure is normal call ExecutarInstrucao directly and judge or
 * ignore its result. Statements that alter a table depend on the one that creates it, so the order
 * inside a case's list matters.
 */
#include "app/dados/InstrucoesEsquema.h"

#include <set>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ColunasServidor.h"
#include "app/dados/CriacaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Lower-cases the names so that a comparison ignores how the server or the schema spells them. A
// list compared with the result must itself be in lower case, as the depoisDe lists below are.
std::vector<std::string> Nomes(const std::vector<TColunaServidor>& Colunas) {
    std::vector<std::string> nomes;
    for (const auto& c : Colunas) nomes.push_back(LowerCase(c.Nome));
    return nomes;
}

// Runs the statements in the order given. A failure is reported with the statement's name and
// error text but does not stop the rest, so one run shows all that fail.
void Executar(TConexaoBanco& Conexao, const std::vector<std::string>& Instrucoes) {
    for (const auto& nome : Instrucoes) {
        std::string erro;
        EXPECT_TRUE(ExecutarInstrucao(Conexao, nome, &erro)) << nome << ": " << erro;
    }
}

TEST(InstrucoesEsquema, AsTrintaEOitoInstrucoes) {
    const auto& instrucoes = InstrucoesEsquema();
    // Adding or removing a statement means changing this number, and the checks on the first and
    // last entries below if it falls at either end.
    ASSERT_EQ(instrucoes.size(), 38u);
    std::set<std::string> nomes;
    int noBancoDeEmpresas = 0;
    for (const auto& i : instrucoes) {
        SCOPED_TRACE(i.Nome);
        // insert gives false in second for a name already seen. Statements are looked up by name,
        // so two under one name could not be told apart.
        EXPECT_TRUE(nomes.insert(i.Nome).second);
        EXPECT_FALSE(ContainsText(i.Texto, "MyISAM"));
        if (StartsText("CREATE", i.Texto)) {
            EXPECT_TRUE(ContainsText(i.Texto, "ENGINE=InnoDB"));
        }
        // Statements for the companies database are counted apart: there must be three, and their
        // names must start with queryalteraempresa. A new one under another name fails here even
        // if the count is adjusted.
        if (i.Banco == TBancoEsquema::Empresas) {
            ++noBancoDeEmpresas;
            EXPECT_TRUE(StartsText("queryalteraempresa", i.Nome));
        }
    }
    EXPECT_EQ(noBancoDeEmpresas, 3);
    EXPECT_EQ(instrucoes.front().Nome, "ZQuerymanifest");
    EXPECT_EQ(instrucoes.back().Nome, "queryalteraempresa3");
    EXPECT_TRUE(EndsStr("ENGINE=InnoDB DEFAULT CHARSET=latin1;", InstrucaoEsquema("zqcriaplanilhas").Texto));
    // An unknown name must throw, so that a misspelt statement cannot pass for one with nothing to
    // do.
    EXPECT_THROW(InstrucaoEsquema("naoexiste"), EROZuException);
}

// The tables that the program creates itself come out of their statements as the schema rows describe them.
TEST(InstrucoesEsquema, TabelasCriadasPelasInstrucoes) {
    struct Caso {
        const char* tabela;
        std::vector<std::string> instrucoes;
    };
    const Caso casos[] = {
        {"manifestacao", {"ZQuerymanifest"}},
        {"mdfe", {"QueryMDFE", "qchavemdfe"}},
        {"mdfe_localcarga", {"QUERYLOCAL", "qchavemdfelocal"}},
        {"mdfe_uf_percurso", {"QUERYUFS", "qchavemdfeufs"}},
        {"mdfe_veiculo", {"QUERYVEI", "qchavemdfeveiculo"}},
        {"mdfe_mun_descarga", {"QUERYDESCARGA", "qchavemdfedescarga"}},
        {"mdfe_ctes", {"QUERYCTES", "qchavemdfectes"}},
        {"mdfe_nfs", {"QUERYNFES", "qchavemdfenfs"}},
        {"mdfeencerrados", {"queryencerrrados", "ZQencerrados", "qchavemdfeencerrados"}},
        {"planilhas", {"zqcriaplanilhas", "qalteraplanilhas", "qalteraplanilhas1"}},
        {"mdfe_reboque", {"QUERYREBOQUE", "qalterareboque1", "qalterareboque2"}},
        {"notassaitemp", {"qcreatenotas"}},
    };
    // One database serves all the cases, which works because no two of them name the same table.
    TBancoTemporario banco;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // The first statement creates the table and the later ones change it. For mdfeencerrados,
        // queryencerrrados creates it, ZQencerrados brings motorista and uf, and
        // qchavemdfeencerrados follows; run earlier, the last two would have no table to work on.
        Executar(banco.Conexao(), c.instrucoes);
        const auto servidor = ColunasNoServidor(banco.Conexao(), banco.Nome(), c.tabela);
        const auto esperadas = ColunasEsperadas(TabelaEsquema(c.tabela));
        // Must stop the test on a mismatch: the loop below indexes both lists by the size of
        // esperadas and would read past the end of a shorter servidor.
        ASSERT_EQ(servidor.size(), esperadas.size());
        for (size_t i = 0; i < esperadas.size(); ++i) EXPECT_EQ(servidor[i], esperadas[i]) << "position " << i;
    }
}

// A database of an older installation: a table without the columns that upgrade statements add, with one row.
// The statements add them, in their places, NULL in the row that was there.
TEST(InstrucoesEsquema, BancoDeInstalacaoAntiga) {
    struct Caso {
        const char* tabela;
        std::vector<std::string> faltando;    // columns the older table lacks
        std::vector<std::string> instrucoes;  // run in this order
        std::vector<std::string> depoisDe;    // the column the added ones follow, and the added ones in order
    };
    const Caso casos[] = {
        {"notassai",
         {"fichavale", "planilha", "nomecliente", "denegada", "mdfeenviado", "averbacao", "tpamb"},
         {"qalteranotas"},
         {"emailcli", "fichavale", "planilha", "nomecliente", "denegada", "mdfeenviado", "averbacao", "tpamb"}},
        // As the start-up runs them when itensnota does not open; the first adds all three after Vicmscred.
        {"itensnota",
         {"cteenviado", "mdfeenviado", "incluidomdfe"},
         {"qalteraitensnota", "zqalteraitens"},
         {"vicmscred", "cteenviado", "mdfeenviado", "incluidomdfe"}},
        {"empresa",
         {"Permitir", "Contabilidade", "xseg", "cnpjseg", "apol", "averl", "email1", "email2", "email3", "numeroserie",
          "SSLLib", "CryptLib", "HttpLib", "XmlSignLib", "campo1", "campo2", "campo3", "campo4", "ssltype"},
         {"queryalteraempresa1", "queryalteraempresa2", "queryalteraempresa3"},
         {"fantasia",   "permitir", "contabilidade", "xseg",        "cnpjseg", "apol",     "averl",
          "email1",     "email2",   "email3",        "numeroserie", "ssllib",  "cryptlib", "httplib",
          "xmlsignlib", "campo1",   "campo2",        "campo3",      "campo4",  "ssltype"}},
        {"fimpcadast",
         {"setor", "funcao", "cond", "cond2", "cond3", "data", "mes", "ano"},
         {"qalterafunc"},
         {"obs", "setor", "funcao", "cond", "cond2", "cond3", "data", "mes", "ano"}},
        {"mdfeencerrados", {"motorista", "uf"}, {"ZQencerrados"}, {"situacao", "motorista", "uf"}},
        {"mdfe_nfs", {"averbacao"}, {"qalteramdfenfs"}, {"seguro", "averbacao"}},
        {"lancbanco", {"ParcelasDoFinanceiro"}, {"qalteralancbanco"}, {"codred", "parcelasdofinanceiro"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        TBancoTemporario banco;
        auto& conexao = banco.Conexao();
        // The older table is a copy of today's schema less the missing columns, so a column later
        // added to the schema without an upgrade statement is present here from the start and goes
        // unnoticed.
        TTabelaEsquema antiga = TabelaEsquema(c.tabela);
        // The names are compared exactly, case included, so faltando must spell them as the schema
        // does.
        std::erase_if(antiga.Colunas, [&](const TColunaEsquema& col) {
            return std::find(c.faltando.begin(), c.faltando.end(), col.Nome) != c.faltando.end();
        });
        // Proves that each name in faltando removed a column. With one name misspelt, nothing is
        // erased for it and the sum comes out one too high.
        ASSERT_EQ(antiga.Colunas.size() + c.faltando.size(), TabelaEsquema(c.tabela).Colunas.size());
        conexao.Executar(CriarTabela(antiga));
        conexao.Executar("INSERT INTO " + Identificador(c.tabela) + " () VALUES ()");

        Executar(conexao, c.instrucoes);

        const auto nomes = Nomes(ColunasNoServidor(conexao, banco.Nome(), c.tabela));
        ASSERT_EQ(nomes.size(), TabelaEsquema(c.tabela).Colunas.size());
        auto inicio = std::find(nomes.begin(), nomes.end(), c.depoisDe.front());
        ASSERT_NE(inicio, nomes.end());
        // The slice is cut at the end of the table. If codred were the last column of lancbanco,
        // only one name would be left for the two expected, and the comparison would fail instead
        // of reading past the end.
        EXPECT_EQ(std::vector<std::string>(inicio, inicio + std::min<size_t>(c.depoisDe.size(), nomes.end() - inicio)),
                  c.depoisDe);
        for (const auto& coluna : c.faltando) {
            SCOPED_TRACE(coluna);
            const auto valores =
                conexao.Consultar("SELECT " + Identificador(coluna) + " FROM " + Identificador(c.tabela));
            ASSERT_EQ(valores.size(), 1u);
            EXPECT_TRUE(valores[0][0].isNull());
        }
    }
}

// Compares the full column descriptions, where the test above looks at names, places and NULLs.
TEST(InstrucoesEsquema, NotassaiAtualizadaIgualAoEsquema) {
    TBancoTemporario banco;
    TTabelaEsquema antiga = TabelaEsquema("notassai");
    // Relies on the seven columns that qalteranotas adds being the last of the schema. The check
    // on emailcli stops the test if a column is ever added after them or the order changes.
    antiga.Colunas.resize(antiga.Colunas.size() - 7);
    ASSERT_EQ(antiga.Colunas.back().Nome, "emailcli");
    banco.Conexao().Executar(CriarTabela(antiga));
    Executar(banco.Conexao(), {"qalteranotas"});
    EXPECT_EQ(ColunasNoServidor(banco.Conexao(), banco.Nome(), "notassai"),
              ColunasEsperadas(TabelaEsquema("notassai")));
}

// Each statement, run a second time, leaves the schema as the first run left it: on a database made from the
// schema and on an empty one (where the upgrades of missing tables fail both times).
TEST(InstrucoesEsquema, SegundaExecucaoNaoMudaNada) {
    for (const bool doEsquema : {true, false}) {
        SCOPED_TRACE(doEsquema ? "database from the schema" : "empty database");
        TBancoTemporario banco(doEsquema ? "_esquema" : "_vazio");
        auto& conexao = banco.Conexao();
        if (doEsquema) {
            CriarBancoDoEsquema(conexao, TBancoEsquema::Empresa, banco.Nome());
            // Both kinds of tables go into the same database, since the loop below runs the
            // statements of both kinds over one connection.
            CriarBancoDoEsquema(conexao, TBancoEsquema::Empresas, banco.Nome());
        }
        for (const auto& instrucao : InstrucoesEsquema()) {
            SCOPED_TRACE(instrucao.Nome);
            // The result is ignored because a failure is allowed here; what counts is the schema
            // left behind. Changes pile up from one statement to the next, so the picture is taken
            // again after each first run.
            ExecutarInstrucao(conexao, instrucao.Nome);
            const auto primeira = RetratoDoBanco(conexao, banco.Nome());
            ExecutarInstrucao(conexao, instrucao.Nome);
            EXPECT_EQ(RetratoDoBanco(conexao, banco.Nome()), primeira);
        }
    }
}

TEST(InstrucoesEsquema, PlanilhasMantemSuaChave) {
    TBancoTemporario banco;
    auto& conexao = banco.Conexao();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        std::string erro;
        EXPECT_TRUE(ExecutarInstrucao(conexao, "zqcriaplanilhas"));
        // On the second pass this statement alone must fail, while the creation before it and the
        // change after it must still succeed with the table already there.
        EXPECT_EQ(ExecutarInstrucao(conexao, "qalteraplanilhas", &erro), vez == 0) << erro;  // the key exists
        EXPECT_TRUE(ExecutarInstrucao(conexao, "qalteraplanilhas1"));
        const auto colunas = ColunasNoServidor(conexao, banco.Nome(), "planilhas");
        ASSERT_GE(colunas.size(), 2u);
        EXPECT_EQ(colunas[0].Nome, "id");
        EXPECT_TRUE(colunas[0].Chave);
        EXPECT_TRUE(colunas[0].AutoIncremento);
        EXPECT_EQ(colunas[1].Nome, "codaidf");
        EXPECT_TRUE(colunas[1].Chave);
        // STATISTICS holds one row for each column of the key, and SEQ_IN_INDEX gives their order.
        // The order matters: InnoDB wants an AUTO_INCREMENT column to lead an index, so id comes
        // before codaidf.
        const auto chave = conexao.Consultar(
            "SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = "
            "'planilhas' AND INDEX_NAME = 'PRIMARY' ORDER BY SEQ_IN_INDEX",
            {QString::fromStdString(banco.Nome())});
        ASSERT_EQ(chave.size(), 2u);
        EXPECT_EQ(chave[0][0].toString(), "id");
        EXPECT_EQ(chave[1][0].toString(), "codaidf");
    }
    // Both rows carry codaidf 7 and are accepted because the generated id makes the pairs differ,
    // as in (1, 7) and (2, 7). The accents, quotes and percent sign must come back unchanged.
    conexao.Executar("INSERT INTO `planilhas` (`codaidf`, `destinatario`) VALUES (?, ?), (?, ?)",
                     {7, QString::fromUtf8("Ação"), 7, QString::fromUtf8("Ação 'x' %")});
    const auto linhas = conexao.Consultar("SELECT `id`, `destinatario` FROM `planilhas` ORDER BY `id`");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0][0].toInt() + 1, linhas[1][0].toInt());
    EXPECT_EQ(linhas[1][1].toString().toStdString(), "Ação 'x' %");
}

// A table made by the old creation statement, holding rows stored with id 0, gets distinct ids, the key and
// rising numbers for new rows; a second run fails harmlessly on the existing key and keeps every row.
TEST(InstrucoesEsquema, ChavesDasTabelasMdfe) {
    TBancoTemporario banco;
    auto& conexao = banco.Conexao();
    const auto chaves = InstrucoesChavesMdfe();
    ASSERT_EQ(chaves.size(), 8u);
    const std::pair<const char*, const char*> tabelas[] = {
        {"QueryMDFE", "mdfe"},        {"QUERYLOCAL", "mdfe_localcarga"},      {"QUERYUFS", "mdfe_uf_percurso"},
        {"QUERYVEI", "mdfe_veiculo"}, {"QUERYDESCARGA", "mdfe_mun_descarga"}, {"QUERYCTES", "mdfe_ctes"},
        {"QUERYNFES", "mdfe_nfs"},    {"queryencerrrados", "mdfeencerrados"}};
    // All the tables exist and hold their rows before any key statement runs, so this list need
    // not follow the order of chaves.
    for (const auto& [criacao, tabela] : tabelas) {
        Executar(conexao, {criacao});
        const std::string t = Identificador(tabela);
        conexao.Executar("INSERT INTO " + t + " (`id`) VALUES (0), (0)");
    }
    // The first pass must succeed for all eight statements before the second begins, in which all
    // eight must fail.
    for (int vez = 0; vez < 2; ++vez)
        for (size_t i = 0; i < chaves.size(); ++i)
            EXPECT_EQ(ExecutarInstrucao(conexao, chaves[i]), vez == 0) << chaves[i];
    for (const auto& [criacao, tabela] : tabelas) {
        SCOPED_TRACE(tabela);
        const std::string t = Identificador(tabela);
        // A NULL id asks the server for the next number. The two old rows, renumbered from 0 to 1
        // and 2 for example, are then followed by 3, and the strict comparisons below also rule
        // out duplicates.
        conexao.Executar("INSERT INTO " + t + " (`id`) VALUES (NULL)");
        const auto linhas = conexao.Consultar("SELECT `id` FROM " + t + " ORDER BY `id`");
        ASSERT_EQ(linhas.size(), 3u);
        EXPECT_GT(linhas[0][0].toInt(), 0);
        EXPECT_LT(linhas[0][0].toInt(), linhas[1][0].toInt());
        EXPECT_LT(linhas[1][0].toInt(), linhas[2][0].toInt());
        const auto colunas = ColunasNoServidor(conexao, banco.Nome(), tabela);
        ASSERT_FALSE(colunas.empty());
        EXPECT_TRUE(colunas[0].Chave);
        EXPECT_TRUE(colunas[0].AutoIncremento);
    }
}

}  // namespace
