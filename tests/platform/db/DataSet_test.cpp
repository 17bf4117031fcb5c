#include "platform/db/DataSet.h"

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ValoresTeste.h"

namespace {

class DataSetTeste : public ::testing::Test {
protected:
    void SetUp() override {
        c().Executar(
            "CREATE TABLE `cli` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60), "
            "`cidade` varchar(40) NOT NULL DEFAULT '', `valor` double)");
        c().Executar(
            "INSERT INTO `cli` (`nome`, `cidade`, `valor`) VALUES ('Ana', 'Lins', 1.5), ('Bruno', 'Bauru', 2), "
            "('ana', 'Lins', 3), ('Carla', 'Bauru', NULL)");
    }
    TConexaoBanco& c() { return banco_.Conexao(); }
    // What a second connection sees: committed data only.
    std::vector<std::vector<QVariant>> Outra(const std::string& Sql) {
        TParametrosConexao p = c().Parametros();
        TConexaoBanco outra(p);
        outra.Conectar();
        return outra.Consultar(Sql);
    }
    TBancoTemporario banco_;
};

TEST_F(DataSetTeste, NavegacaoEEstados) {
    TTable t("tblcli", c(), "cli");
    EXPECT_EQ(t.State(), TDataSetState::dsInactive);
    t.Open();
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(t.Bof());
    std::vector<std::string> nomes;
    for (t.First(); !t.Eof(); t.Next()) nomes.push_back(t.FieldByName("NOME").AsString());
    EXPECT_EQ(nomes, (std::vector<std::string>{"Ana", "Bruno", "ana", "Carla"}));
    t.Prior();
    EXPECT_EQ(t.FieldByName("nome").AsString(), "ana");
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.FieldByName("valor").IsNull());
    EXPECT_THROW(t.FieldByName("nome").SetAsString("x"), EBancoDados);  // browse state
    EXPECT_THROW(t.FieldByName("naoexiste"), EBancoDados);
}

TEST_F(DataSetTeste, EdicaoGravadaAoMoverCanceladaOuDesfeita) {
    TTable t("tblcli", c(), "cli");
    t.Open();
    t.Edit();
    t.FieldByName("nome").SetAsString("Ana Ação");
    t.Next();  // posts
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 1")[0][0]), "Ana Ação");

    t.Edit();
    t.FieldByName("nome").SetAsString("Descartado");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("nome").AsString(), "Bruno");
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 2")[0][0]), "Bruno");

    c().StartTransaction();
    t.Edit();
    t.FieldByName("valor").SetAsFloat(99);
    t.Post();
    t.Append();
    t.FieldByName("nome").SetAsString("Dentro da transação");
    t.Post();
    EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli`")[0][0].toInt(), 4);  // not committed yet
    c().Rollback();
    EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli`")[0][0].toInt(), 4);
    EXPECT_EQ(Outra("SELECT `valor` FROM `cli` WHERE `id` = 2")[0][0].toDouble(), 2.0);
}

TEST_F(DataSetTeste, InclusaoRecebeONumeroDaChaveEExclusao) {
    TTable t("tblcli", c(), "cli");
    t.Open();
    t.Append();
    t.FieldByName("nome").SetAsString("Novo");
    t.Post();
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("cidade").AsString(), "");
    t.Delete();
    EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli`")[0][0].toInt(), 4);
    EXPECT_EQ(t.RecordCount(), 4);
}

// Editing needs a row: on a table without rows, on a filter that hides them all and on a detail whose master has
// none, Edit refuses and makes none, and a post after it writes nothing; EditarOuIniciar begins the row instead
// (a detail's taking the master's value), which a post writes.
TEST_F(DataSetTeste, EdicaoSemRegistroNaoCriaLinha) {
    c().Executar("CREATE TABLE `vazia` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(20))");
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(20))");
    TTable mestre("tblcli", c(), "cli");
    mestre.Open();
    const struct {
        const char* Caso;
        const char* Tabela;
        const char* Campo;
        std::function<void(TTable&)> Preparar;
        const char* Gravada;  // what the post of the row begun stores
    } casos[] = {
        {"tabela sem linhas", "vazia", "nome", [](TTable&) {}, "SELECT `nome` FROM `vazia`"},
        {"filtro que esconde todas", "cli", "nome",
         [](TTable& T) {
             T.SetFilter([](const TRegistro&) { return false; });
             T.SetFiltered(true);
         },
         "SELECT `nome` FROM `cli` WHERE `id` = 5"},
        {"detalhe sem linhas do mestre", "itens", "desc", [&](TTable& T) { T.SetMaster(&mestre, "cli", "id"); },
         "SELECT CONCAT(`cli`, ' ', `desc`) FROM `itens`"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const std::string contar = std::string("SELECT COUNT(*) FROM `") + caso.Tabela + "`";
        const int antes = Outra(contar)[0][0].toInt();
        TTable t("tbl", c(), caso.Tabela);
        caso.Preparar(t);
        t.Open();
        ASSERT_TRUE(t.IsEmpty());
        try {
            t.Edit();
            ADD_FAILURE() << "Edit sem registro aceito";
        } catch (const EBancoDados& e) {
            EXPECT_STREQ(e.what(), "Não há registro para alterar");
            EXPECT_EQ(e.TextoServidor(), "tbl: não há registro para alterar (Edit)");
        }
        EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(t.IsEmpty());
        EXPECT_EQ(t.RecordCount(), 0);
        EXPECT_THROW(t.Post(), EBancoDados);
        EXPECT_EQ(Outra(contar)[0][0].toInt(), antes);

        EditarOuIniciar(t);
        EXPECT_EQ(t.State(), TDataSetState::dsInsert);
        t.FieldByName(caso.Campo).SetAsString("1");
        t.Post();
        EXPECT_EQ(Outra(contar)[0][0].toInt(), antes + 1);
        EXPECT_EQ(Texto(Outra(caso.Gravada)[0][0]), caso.Tabela == std::string("itens") ? "1 1" : "1");
    }
}

TEST_F(DataSetTeste, ValoresDificeisIdaEVolta) {
    const char* valores[] = {"O'Brien", "100%", "C:\\TALVI\\", "Ação", "'; DROP TABLE `cli`; --", "_"};
    TTable t("tblcli", c(), "cli");
    t.Open();
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        t.Append();
        t.FieldByName("nome").SetAsString(v);
        t.Post();
        const auto lido =
            Outra("SELECT `nome` FROM `cli` WHERE `id` = " + std::to_string(t.FieldByName("id").AsInteger()));
        EXPECT_EQ(Texto(lido[0][0]), v);
    }
    t.Close();
    t.Open();
    EXPECT_TRUE(t.Locate("nome", {Q("O'Brien")}));
    EXPECT_EQ(t.RecordCount(), 4 + 6);
}

TEST_F(DataSetTeste, Locate) {
    struct Caso {
        const char* campos;
        std::vector<QVariant> valores;
        bool achado;
        int id;  // the row current afterwards
    };
    const Caso casos[] = {
        {"nome", {Q("Bruno")}, true, 2},
        {"nome", {Q("Zé")}, false, 2},   // absent: stays where it was
        {"nome", {Q("ANA")}, false, 2},  // case counts
        {"nome", {Q("ana")}, true, 3},
        {"cidade;nome", {Q("Bauru"), Q("Carla")}, true, 4},
        {"cidade; NOME", {Q("Lins"), Q("Ana")}, true, 1},
        {"cidade;nome", {Q("Lins"), Q("Carla")}, false, 1},
        {"valor", {Q("3")}, true, 3},      // a number typed as text
        {"valor", {QVariant()}, true, 4},  // null finds null
    };
    TTable t("tblcli", c(), "cli");
    t.Open();
    t.Next();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campos);
        EXPECT_EQ(t.Locate(caso.campos, caso.valores), caso.achado);
        EXPECT_EQ(t.FieldByName("id").AsInteger(), caso.id);
    }
    EXPECT_THROW(t.Locate("nome;cidade", {Q("Ana")}), EBancoDados);
}

TEST_F(DataSetTeste, CamposDeclaradosEObrigatorios) {
    TTable t("tblcli", c(), "cli");
    t.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                     {"nome", TTipoCampo::ftString, 60, true},
                     {"cidade", TTipoCampo::ftString, 40}});
    t.Open();
    EXPECT_EQ(t.FieldCount(), 3);
    const char* vazios[] = {"", nullptr};
    for (const char* vazio : vazios) {
        SCOPED_TRACE(vazio ? "empty text" : "null");
        t.Edit();
        if (vazio)
            t.FieldByName("nome").SetAsString(vazio);
        else
            t.FieldByName("nome").Clear();
        try {
            t.Post();
            FAIL() << "posted without a value";
        } catch (const EBancoDados& e) {
            EXPECT_NE(std::string(e.what()).find("nome"), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.State(), TDataSetState::dsEdit);
        t.Cancel();
    }
    t.Append();  // the key numbered by the server needs no value
    t.FieldByName("nome").SetAsString("Com chave automática");
    EXPECT_NO_THROW(t.Post());

    TTable falta("tblcli", c(), "cli");
    falta.DefinirCampos({{"nome", TTipoCampo::ftString, 60}, {"averbacao", TTipoCampo::ftString, 100}});
    try {
        falta.Open();
        FAIL() << "opened without the column";
    } catch (const EBancoDados& e) {
        EXPECT_NE(std::string(e.what()).find("averbacao"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(falta.Active());
}

// A column with a caption is named by it alone in the messages of a missing or malformed value; the technical
// text keeps the dataset's and the column's names.
TEST_F(DataSetTeste, RotuloNomeiaOCampoNasMensagens) {
    TTable t("tblcli", c(), "cli");
    t.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                     {"nome", TTipoCampo::ftString, 60, true},
                     {"cidade", TTipoCampo::ftString, 40}});
    t.DefinirRotulo("NOME", "Razão Social");
    t.DefinirRotulo("id", "Código");
    t.Open();
    t.Append();
    const struct {
        std::function<void()> acao;
        std::string mensagem, tecnico;
    } casos[] = {
        {[&] { t.Post(); }, "\"Razão Social\" precisa de um valor", "tblcli: o campo nome precisa de um valor"},
        {[&] { t.FieldByName("id").SetAsString("doze"); }, "\"doze\" não é um valor válido para \"Código\"",
         "tblcli: \"doze\" não é um valor válido para o campo id"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        try {
            caso.acao();
            ADD_FAILURE() << "no failure";
        } catch (const EBancoDados& e) {
            EXPECT_EQ(e.what(), caso.mensagem);
            EXPECT_EQ(e.TextoServidor(), caso.tecnico);
        }
    }
    t.Cancel();
}

// A text longer than its declared field is refused before anything is written, naming the field (by its caption
// when it has one), counted in characters; a row already holding a longer value still posts its other changes.
TEST_F(DataSetTeste, TextoMaiorQueOCampoRecusado) {
    c().Executar("UPDATE `cli` SET `cidade` = 'São José do Rio Preto' WHERE `nome` = 'Carla'");
    TTable t("tblcli", c(), "cli");
    t.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                     {"nome", TTipoCampo::ftString, 5},
                     {"cidade", TTipoCampo::ftString, 10}});
    t.DefinirRotulo("cidade", "Cidade");
    t.Open();
    const struct {
        const char* campo;
        const char* valor;
        std::string mensagem;  // empty: posts
    } casos[] = {
        {"nome", "Ãção", ""},  // four characters in eight bytes
        {"nome", "Joana", ""},
        {"nome", "Mariana", "tblcli: o campo nome aceita no máximo 5 caracteres (recebeu 7)"},
        {"cidade", "Ribeirão Preto", "\"Cidade\" aceita no máximo 10 caracteres (recebeu 14)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        ASSERT_TRUE(t.Locate("id", {2}));
        t.Edit();
        t.FieldByName(caso.campo).SetAsString(caso.valor);
        if (caso.mensagem.empty()) {
            EXPECT_NO_THROW(t.Post());
            continue;
        }
        try {
            t.Post();
            ADD_FAILURE() << "posted";
        } catch (const EBancoDados& e) {
            EXPECT_EQ(e.what(), caso.mensagem);
        }
        EXPECT_EQ(t.State(), TDataSetState::dsEdit);
        t.Cancel();
    }
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 2")[0][0]), "Joana");
    ASSERT_TRUE(t.Locate("nome", {Q("Carla")}));
    t.Edit();
    t.FieldByName("nome").SetAsString("Carol");
    EXPECT_NO_THROW(t.Post());
    EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `nome` = 'Carol'")[0][0]), "São José do Rio Preto");
}

// What counts as values not stored: a changed field of a row being edited, a begun row holding more than its link to
// the master, cached updates not applied; and ConferirAlterados refuses what a post would refuse before anything is
// written, leaving the rows as they were.
TEST_F(DataSetTeste, AlteradoEConferidoAntesDeGravar) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(3))");
    TTable mestre("tblcli", c(), "cli");
    TTable detalhe("tblitens", c(), "itens");
    detalhe.DefinirCampos({{"n", TTipoCampo::ftInteger, 0, true, true},
                           {"cli", TTipoCampo::ftInteger},
                           {"desc", TTipoCampo::ftString, 3}});
    detalhe.SetMaster(&mestre, "cli", "id");
    mestre.Open();
    detalhe.Open();
    EXPECT_FALSE(mestre.Alterado());
    mestre.Edit();
    EXPECT_FALSE(mestre.Alterado());  // editing alone changes nothing
    mestre.FieldByName("nome").SetAsString("Ana");
    EXPECT_FALSE(mestre.Alterado());  // the value it had
    mestre.FieldByName("nome").SetAsString("Ana Maria");
    EXPECT_TRUE(mestre.Alterado());
    detalhe.Append();
    EXPECT_FALSE(detalhe.Alterado());  // its link to the master only
    detalhe.FieldByName("desc").SetAsString("longo");
    EXPECT_TRUE(detalhe.Alterado());

    EXPECT_THROW(ConferirAlterados({&mestre, &detalhe}), EBancoDados);
    EXPECT_EQ(mestre.State(), TDataSetState::dsEdit);
    EXPECT_EQ(detalhe.FieldByName("desc").AsString(), "longo");
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 1")[0][0]), "Ana");
    detalhe.FieldByName("desc").SetAsString("a1");
    EXPECT_NO_THROW(ConferirAlterados({&mestre, &detalhe}));
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 1")[0][0]), "Ana");
    detalhe.Cancel();
    mestre.Cancel();

    TTable cache("tblcache", c(), "cli");
    cache.SetCachedUpdates(true);
    cache.Open();
    cache.Edit();
    cache.FieldByName("cidade").SetAsString("Marília");
    cache.Post();
    EXPECT_TRUE(cache.Alterado());
    cache.CancelUpdates();
    EXPECT_FALSE(cache.Alterado());
}

// A required column with a default is left to the server on insert and read back from it, so the row posts
// again later; a read row still needs its value.
TEST_F(DataSetTeste, ObrigatorioComPadraoDoServidor) {
    c().Executar(
        "CREATE TABLE `carimbo` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(20), "
        "`quando` datetime NOT NULL DEFAULT current_timestamp(), `codigo` varchar(5) NOT NULL DEFAULT 'X')");
    TTable t("tblcarimbo", c(), "carimbo");
    t.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, true, true},
                     {"nome", TTipoCampo::ftString, 20},
                     {"quando", TTipoCampo::ftDateTime, 0, true, false, true},
                     {"codigo", TTipoCampo::ftString, 5, true, false, true}});
    t.Open();
    t.Append();
    t.FieldByName("nome").SetAsString("Ação");
    ASSERT_NO_THROW(t.Post());
    EXPECT_FALSE(t.FieldByName("quando").IsNull());
    EXPECT_EQ(t.FieldByName("codigo").AsString(), "X");
    t.Edit();
    t.FieldByName("nome").SetAsString("Outra");
    ASSERT_NO_THROW(t.Post());
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `carimbo`")[0][0]), "Outra");
    t.Append();
    t.FieldByName("codigo").SetAsString("Y");  // a value given is written as it stands
    t.Post();
    EXPECT_EQ(Texto(Outra("SELECT `codigo` FROM `carimbo` ORDER BY `id` DESC")[0][0]), "Y");
    t.Edit();
    t.FieldByName("codigo").Clear();
    EXPECT_THROW(t.Post(), EBancoDados);
    t.Cancel();
}

TEST_F(DataSetTeste, MestreDetalheFiltroEOrdem) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(20))");
    c().Executar("INSERT INTO `itens` (`cli`, `desc`) VALUES (1, 'a1'), (2, 'b1'), (1, 'a2'), (3, 'c1'), (1, 'a3')");
    TTable mestre("tblcli", c(), "cli");
    TTable detalhe("tblitens", c(), "itens");
    detalhe.SetMaster(&mestre, "cli", "id");
    detalhe.SetOrdem({{"desc", true}});
    mestre.Open();
    detalhe.Open();
    auto descricoes = [&] {
        std::vector<std::string> r;
        for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) r.push_back(detalhe.FieldByName("desc").AsString());
        return r;
    };
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"a3", "a2", "a1"}));
    mestre.Next();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"b1"}));
    mestre.Next();
    mestre.Prior();
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"b1"}));
    detalhe.Append();  // a new line takes the master's value
    detalhe.FieldByName("desc").SetAsString("b2");
    detalhe.Post();
    EXPECT_EQ(Outra("SELECT `cli` FROM `itens` WHERE `desc` = 'b2'")[0][0].toInt(), 2);

    mestre.First();
    detalhe.SetFilter([](const TRegistro& r) { return r.Texto("desc") != "a2"; });
    detalhe.SetFiltered(true);
    EXPECT_EQ(descricoes(), (std::vector<std::string>{"a3", "a1"}));
    detalhe.SetFiltered(false);
    EXPECT_EQ(detalhe.RecordCount(), 3);

    detalhe.SetMaster(nullptr);  // detached: every row
    EXPECT_EQ(detalhe.RecordCount(), 6);
    mestre.Next();
    EXPECT_EQ(detalhe.RecordCount(), 6);
}

TEST_F(DataSetTeste, ConsultaComParametrosNaoMudaOTexto) {
    c().Executar("INSERT INTO `cli` (`nome`, `cidade`) VALUES ('D''Ávila', 'Ação'), ('50% off', 'x'), ('a_b', 'y')");
    struct Caso {
        const char* digitado;
        std::vector<std::string> achados;
    };
    const Caso casos[] = {
        {"'Á", {"D'Ávila"}}, {"%", {"50% off"}},  // a typed % stays a wildcard of LIKE: every name
        {"' OR '1'='1", {}}, {"_", {}},          {"ção", {}},
    };
    TQuery q("query1", c(), "SELECT * FROM `cli`");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        const std::string sql = "SELECT * FROM `cli` WHERE `nome` LIKE ? ORDER BY `id`";
        q.Close();
        q.SetSQL(sql, {ParametroContem(caso.digitado)});
        q.Open();
        EXPECT_EQ(q.SQL(), sql);
        EXPECT_EQ(q.Params().at(0).toString().toStdString(), "%" + std::string(caso.digitado) + "%");
        std::vector<std::string> achados;
        for (; !q.Eof(); q.Next()) achados.push_back(q.FieldByName("nome").AsString());
        if (std::string(caso.digitado) == "%" || std::string(caso.digitado) == "_") {
            EXPECT_EQ(achados.size(), 7u);  // wildcards match every name
        } else {
            EXPECT_EQ(achados, caso.achados);
        }
    }
    EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli`")[0][0].toInt(), 7);
    // A query over one table is changed through it.
    EXPECT_EQ(q.UpdateTable(), "cli");
}

TEST_F(DataSetTeste, TabelaSemChaveMudaSoUmaLinha) {
    c().Executar("CREATE TABLE `semchave` (`item` int, `desc` varchar(20), `valor` double)");
    c().Executar("INSERT INTO `semchave` VALUES (1, 'igual', 2.5), (1, 'igual', 2.5), (2, 'outra', NULL)");
    TQuery q("tblitenssintegra", c(), "SELECT * FROM semchave");
    q.SetCachedUpdates(true);
    q.SetWhereAll(true);
    q.Open();
    q.Edit();
    q.FieldByName("desc").SetAsString("mudou");
    q.Post();
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(Outra("SELECT COUNT(*) FROM `semchave` WHERE `desc` = 'mudou'")[0][0].toInt(), 0);
    q.Last();  // a null value is matched too
    q.Delete();
    q.ApplyUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    const auto linhas = Outra("SELECT `desc` FROM `semchave` ORDER BY `desc`");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(Texto(linhas[0][0]), "igual");
    EXPECT_EQ(Texto(linhas[1][0]), "mudou");

    q.Edit();
    q.FieldByName("desc").SetAsString("desfeito");
    q.Post();
    q.CancelUpdates();
    EXPECT_EQ(q.FieldByName("desc").AsString() == "desfeito", false);
}

TEST_F(DataSetTeste, SomenteLeitura) {
    TQuery q("qibge", c(), "SELECT * FROM cli");
    q.SetReadOnly(true);
    q.Open();
    EXPECT_THROW(q.Edit(), EBancoDados);
    EXPECT_THROW(q.Delete(), EBancoDados);
    TQuery juntas("qjuntas", c(), "SELECT a.`nome`, b.`nome` AS `outro` FROM cli a JOIN cli b ON a.id = b.id");
    juntas.Open();
    EXPECT_THROW(juntas.Edit(), EBancoDados);  // no single table to write to
}

// What data-aware controls rely on: every move, read, post and cancel is told as Dados, a field's value as Campo
// with its index, the start of editing as Estado; a post first asks for what the controls hold, and a value set
// then is written. Details tell their own observers when the master moves. Rows are readable without moving.
TEST_F(DataSetTeste, ObservadoresSabemDeCadaMudanca) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(20))");
    c().Executar("INSERT INTO `itens` (`cli`, `desc`) VALUES (1, 'a1'), (2, 'b1')");
    TTable t("tblcli", c(), "cli");
    TTable itens("tblitens", c(), "itens");
    itens.SetMaster(&t, "cli", "id");
    std::vector<std::string> avisos, avisosItens;
    const char* nomes[] = {"Dados", "Estado", "Campo", "AntesGravar"};
    std::string digitado;
    const int numero = t.Observar([&](TMudancaDataSet m, int campo) {
        avisos.push_back(nomes[static_cast<int>(m)] + (campo >= 0 ? ":" + t.Fields(campo).FieldName() : ""));
        if (m == TMudancaDataSet::AntesGravar && !digitado.empty()) t.FieldByName("cidade").SetAsString(digitado);
    });
    itens.Observar([&](TMudancaDataSet m, int) { avisosItens.push_back(nomes[static_cast<int>(m)]); });
    const std::pair<std::function<void()>, std::vector<std::string>> passos[] = {
        {[&] { t.Open(); }, {"Dados"}},
        {[&] { t.Next(); }, {"Dados"}},
        {[&] { t.Edit(); }, {"Estado"}},
        {[&] { t.FieldByName("nome").SetAsString("Bia"); }, {"Campo:nome"}},
        {[&] { t.Cancel(); }, {"Dados"}},
        {[&] {
             t.Edit();
             digitado = "São Paulo";
         },
         {"Estado"}},
        {[&] { t.Post(); }, {"AntesGravar", "Campo:cidade", "Dados"}},
        {[&] { t.SetRecNo(4); }, {"Dados"}},
        {[&] { t.Append(); }, {"Dados"}},
        {[&] { t.Delete(); }, {"Dados"}},
        {[&] { t.Close(); }, {"Dados"}},
    };
    for (const auto& [passo, esperados] : passos) {
        avisos.clear();
        passo();
        EXPECT_EQ(avisos, esperados) << ::testing::PrintToString(esperados);
    }
    EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `id` = 2")[0][0]), "São Paulo");

    t.Open();
    itens.Open();
    avisosItens.clear();
    t.Next();
    EXPECT_EQ(avisosItens, (std::vector<std::string>{"Dados"}));
    EXPECT_EQ(Texto(itens.ValorNaLinha(0, itens.IndiceCampo("desc"))), "b1");
    EXPECT_EQ(Texto(t.ValorNaLinha(3, t.IndiceCampo("nome"))), "Carla");
    EXPECT_EQ(t.RecNo(), 2);  // reading another row did not move
    EXPECT_TRUE(t.ValorNaLinha(4, 0).isNull());
    EXPECT_TRUE(t.ValorNaLinha(0, 99).isNull());

    t.DeixarDeObservar(numero);
    avisos.clear();
    t.Next();
    EXPECT_TRUE(avisos.empty());
}

// A post of the master leaves the detail on the same row (by its key) when the value it was read for stays, else on
// the first row of the value the master holds after it: a line pending in the detail is posted first, and a post
// that changed the value (or a new master row) brings that value's rows, for a detail kept on such posts as for any
// other.
TEST_F(DataSetTeste, DetalheDepoisDoPostDoMestre) {
    c().Executar(
        "CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cidade` varchar(40), "
        "`desc` varchar(20))");
    c().Executar("INSERT INTO `itens` (`cidade`, `desc`) VALUES ('Lins', 'l1'), ('Lins', 'l2'), ('Bauru', 'b1')");
    struct Caso {
        const char* nome;
        std::function<void(TDataSet&)> edicao;
        std::vector<std::string> linhas;
        int linha;
    };
    const Caso casos[] = {
        {"outro campo",
         [](TDataSet& m) {
             m.Edit();
             m.FieldByName("nome").SetAsString("Ana Maria");
         },
         {"l1", "l2x"},
         2},
        {"o vínculo",
         [](TDataSet& m) {
             m.Edit();
             m.FieldByName("cidade").SetAsString("Bauru");
         },
         {"b1"},
         1},
        {"registro novo",
         [](TDataSet& m) {
             m.Append();
             m.FieldByName("nome").SetAsString("Davi");
             m.FieldByName("cidade").SetAsString("Bauru");
         },
         {"b1"},
         1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        c().Executar("UPDATE `cli` SET `nome` = 'Ana', `cidade` = 'Lins' WHERE `id` = 1");
        c().Executar("UPDATE `itens` SET `desc` = 'l2' WHERE `n` = 2");
        c().Executar("DELETE FROM `cli` WHERE `id` > 4");
        TTable mestre("tblcli", c(), "cli");
        TTable detalhe("tblitens", c(), "itens");
        detalhe.SetMaster(&mestre, "cidade", "cidade");
        detalhe.SetMantidoNoPostDoMestre(true);
        mestre.Open();
        detalhe.Open();
        detalhe.Next();
        detalhe.Edit();
        detalhe.FieldByName("desc").SetAsString("l2x");
        caso.edicao(mestre);
        mestre.Post();
        EXPECT_EQ(detalhe.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(detalhe.RecNo(), caso.linha);
        std::vector<std::string> linhas;
        for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) linhas.push_back(detalhe.FieldByName("desc").AsString());
        EXPECT_EQ(linhas, caso.linhas);
        EXPECT_EQ(Texto(Outra("SELECT `desc` FROM `itens` WHERE `n` = 2")[0][0]), "l2x");
    }

    // Any other detail reads its rows again on every post of the master, and stays on its row.
    TTable mestre("tblcli", c(), "cli");
    TTable detalhe("tblitens", c(), "itens");
    detalhe.SetMaster(&mestre, "cidade", "cidade");
    mestre.Open();
    detalhe.Open();
    detalhe.Next();
    c().Executar("INSERT INTO `itens` (`n`, `cidade`, `desc`) VALUES (-1, 'Lins', 'l0')");
    mestre.Edit();
    mestre.FieldByName("nome").SetAsString("Ana");
    mestre.Post();
    EXPECT_EQ(detalhe.RecordCount(), 3);
    EXPECT_EQ(detalhe.FieldByName("desc").AsString(), "l2x");
    EXPECT_EQ(detalhe.RecNo(), 3);
}

// With the controls off, observers hear only the requests before posts (what they hold is still written); the
// details follow the master all the same, and turning the controls back on (the last of nested calls) tells the
// observers once.
TEST_F(DataSetTeste, ControlesDesligados) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(20))");
    c().Executar("INSERT INTO `itens` (`cli`, `desc`) VALUES (1, 'a1'), (2, 'b1')");
    TTable t("tblcli", c(), "cli");
    TTable itens("tblitens", c(), "itens");
    itens.SetMaster(&t, "cli", "id");
    t.Open();
    itens.Open();
    std::vector<TMudancaDataSet> avisos, avisosItens;
    t.Observar([&](TMudancaDataSet m, int) {
        avisos.push_back(m);
        if (m == TMudancaDataSet::AntesGravar) t.FieldByName("cidade").SetAsString("Recife");
    });
    itens.Observar([&](TMudancaDataSet m, int) { avisosItens.push_back(m); });
    {
        const TControlesDesligados fora(t);
        t.DisableControls();
        t.Next();
        EXPECT_EQ(Texto(itens.FieldByName("desc").Value()), "b1");
        t.Edit();
        t.FieldByName("nome").SetAsString("Bia");
        t.Post();
        t.EnableControls();
        EXPECT_EQ(avisos, (std::vector<TMudancaDataSet>{TMudancaDataSet::AntesGravar}));
    }
    EXPECT_EQ(avisos, (std::vector<TMudancaDataSet>{TMudancaDataSet::AntesGravar, TMudancaDataSet::Dados}));
    EXPECT_FALSE(avisosItens.empty());  // the details' own controls are on
    EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `id` = 2")[0][0]), "Recife");
}

// What a bound control holds without having handed it over reaches the row before every post, move, read again
// and apply, also from browse state; a refusal stops the action; a hand-over that itself posts or moves is not asked
// again; one removed is asked no more.
TEST_F(DataSetTeste, PendentesEntreguesAntesDeCadaAcao) {
    TTable t("tblcli", c(), "cli");
    t.Open();
    std::string digitado;
    bool recusar = false;
    int vezes = 0;
    const int numero = t.AoEntregar([&] {
        ++vezes;
        if (recusar) throw EBancoDados("\"valor\" recusado");
        if (digitado.empty()) return;
        t.Edit();
        t.FieldByName("nome").SetAsString(std::exchange(digitado, ""));
        t.CheckBrowseMode();  // a hand-over may post by itself
    });
    const std::pair<const char*, std::function<void()>> acoes[] = {
        {"Next", [&] { t.Next(); }},          {"Prior", [&] { t.Prior(); }},
        {"First", [&] { t.First(); }},        {"Last", [&] { t.Last(); }},
        {"SetRecNo", [&] { t.SetRecNo(2); }}, {"Locate", [&] { t.Locate("cidade", {"Lins"}); }},
        {"Refresh", [&] { t.Refresh(); }},    {"CheckBrowseMode", [&] { t.CheckBrowseMode(); }},
        {"Append", [&] { t.Append(); }},
    };
    for (const auto& [nome, acao] : acoes) {
        SCOPED_TRACE(nome);
        const int linha = t.RecNo();
        const int id = t.FieldByName("id").AsInteger();
        digitado = std::string("Nome ") + nome;
        vezes = 0;
        acao();
        EXPECT_EQ(vezes, 1);
        EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = " + std::to_string(id))[0][0]),
                  std::string("Nome ") + nome)
            << "from row " << linha;
        if (t.State() == TDataSetState::dsInsert) t.Cancel();
    }
    t.Edit();
    t.FieldByName("cidade").SetAsString("Olinda");
    vezes = 0;
    t.Post();
    EXPECT_EQ(vezes, 1);

    t.First();
    t.Edit();
    t.FieldByName("cidade").SetAsString("Recife");
    recusar = true;
    EXPECT_THROW(t.Post(), EBancoDados);
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    EXPECT_THROW(t.Next(), EBancoDados);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_NE(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `id` = 1")[0][0]), "Recife");
    t.Cancel();  // a cancel drops what is pending: nothing is asked

    recusar = false;
    t.SetCachedUpdates(true);
    t.Edit();
    t.FieldByName("cidade").SetAsString("Natal");
    digitado = "Nome aplicado";
    vezes = 0;
    t.ApplyUpdates();
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(Texto(Outra("SELECT `nome` FROM `cli` WHERE `id` = 1")[0][0]), "Nome aplicado");

    t.DeixarDeEntregar(numero);
    vezes = 0;
    t.Next();
    EXPECT_EQ(vezes, 0);
}

// A post of the master that keeps the value a detail was read for posts a row begun in the detail, unless the detail
// keeps such rows: then not posted, still current, still being typed; a move of the master posts it as before.
TEST_F(DataSetTeste, LinhaIniciadaNoDetalheFicaNoPostDoMestre) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(20))");
    c().Executar("INSERT INTO `itens` (`cli`, `desc`) VALUES (1, 'a1'), (1, 'a2'), (2, 'b1')");
    for (const bool mantido : {false, true}) {
        SCOPED_TRACE(mantido ? "mantido no post do mestre" : "relido no post do mestre");
        c().Executar("DELETE FROM `itens` WHERE `desc` = 'a3'");
        TTable mestre("tblcli", c(), "cli");
        TTable itens("tblitens", c(), "itens");
        itens.SetMaster(&mestre, "cli", "id");
        itens.SetMantidoNoPostDoMestre(mantido);
        mestre.Open();
        itens.Open();
        itens.Next();
        itens.Insert();
        itens.FieldByName("desc").SetAsString("a4");
        mestre.Edit();
        mestre.FieldByName("nome").SetAsString("Ana");
        mestre.Post();
        EXPECT_EQ(itens.State(), TDataSetState::dsBrowse) << "not kept: posted with the master";
        EXPECT_EQ(Outra("SELECT COUNT(*) FROM `itens` WHERE `desc` = 'a4'")[0][0].toInt(), 1);
        c().Executar("DELETE FROM `itens` WHERE `desc` = 'a4'");
        itens.Refresh();
        itens.SetInclusaoMantidaNoPostDoMestre(true);
        itens.Next();
        itens.Insert();
        const int linha = itens.RecNo();
        mestre.Edit();
        mestre.FieldByName("nome").SetAsString("Ana Maria");
        mestre.Post();
        EXPECT_EQ(itens.State(), TDataSetState::dsInsert);
        EXPECT_EQ(itens.RecNo(), linha);
        EXPECT_EQ(Outra("SELECT COUNT(*) FROM `itens`")[0][0].toInt(), 3);
        itens.FieldByName("desc").SetAsString("a3");
        mestre.Next();
        EXPECT_EQ(Outra("SELECT COUNT(*) FROM `itens` WHERE `cli` = 1 AND `desc` = 'a3'")[0][0].toInt(), 1);
    }
}

// A save that failed and whose rows could not be read again puts them back as they were before it, the typing
// pending, marked as not read again; the next post reads them first and writes what was typed once: a row being
// inserted once whether or not the failed save stored it, a row being edited with only the fields typed in it, over
// what another station stored meanwhile. While the rows cannot be read, the post fails and writes nothing. A
// dataset closed before the save and opened by it is closed again, showing nothing the save read.
TEST_F(DataSetTeste, NaoRelidoLidoAntesDaGravacaoSeguinte) {
    const struct {
        const char* Descricao;
        bool Inclusao;
        bool GuardadaPelaFalha;  // the failed save's COMMIT reached the server
    } casos[] = {{"insert lost", true, false}, {"insert stored", true, true}, {"edit lost", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        this->c().Executar("DELETE FROM `cli` WHERE `id` > 4");
        this->c().Executar("UPDATE `cli` SET `nome` = 'Bruno', `cidade` = 'Bauru' WHERE `id` = 2");
        TTable t("tblcli", this->c(), "cli");
        t.Open();
        if (c.Inclusao) {
            t.Append();
        } else {
            ASSERT_TRUE(t.Locate("id", {2}));
            t.Edit();
        }
        t.FieldByName("nome").SetAsString("Ação");
        TDataSet::TMemoria antes = t.GuardarMemoria();
        TTable fechada("tblfechada", this->c(), "cli");
        TDataSet::TMemoria fechadaAntes = fechada.GuardarMemoria();
        this->c().StartTransaction();
        t.Post();
        fechada.Open();
        fechada.Append();
        fechada.FieldByName("nome").SetAsString("Postada na transação");
        fechada.Post();
        if (c.GuardadaPelaFalha) {
            fechada.Delete();
            this->c().Commit();
        } else {
            this->c().Rollback();
        }
        t.VoltarSemReler(std::move(antes));
        fechada.VoltarSemReler(std::move(fechadaAntes));
        EXPECT_FALSE(fechada.Active());
        EXPECT_TRUE(t.NaoRelido());
        EXPECT_EQ(t.State(), c.Inclusao ? TDataSetState::dsInsert : TDataSetState::dsEdit);
        EXPECT_EQ(t.FieldByName("nome").AsString(), "Ação");
        EXPECT_EQ(t.RecordCount(), c.Inclusao ? 5 : 4);

        this->c().Executar("UPDATE `cli` SET `cidade` = 'Marília' WHERE `id` = 2");  // another station
        this->c().Executar("RENAME TABLE `cli` TO `cli_fora`");
        EXPECT_THROW(t.Post(), EBancoDados);
        this->c().Executar("RENAME TABLE `cli_fora` TO `cli`");
        EXPECT_TRUE(t.NaoRelido());
        EXPECT_EQ(t.FieldByName("nome").AsString(), "Ação");

        t.Post();
        EXPECT_FALSE(t.NaoRelido());
        EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli` WHERE `nome` = 'Ação'")[0][0].toInt(), 1);
        EXPECT_EQ(Outra("SELECT COUNT(*) FROM `cli`")[0][0].toInt(), c.Inclusao ? 5 : 4);
        EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `id` = 2")[0][0]), "Marília");
        EXPECT_EQ(t.FieldByName("nome").AsString(), "Ação");
        EXPECT_EQ(t.RecordCount(), c.Inclusao ? 5 : 4);
    }
}

// Rows a failed save left not read again, standing on Bruno's row: read again before the next write, they stand on
// that row, found by its key (by all its values in a table without one), when the server still holds it, and say
// so; when it holds it no more, they say that instead, so that the write meant for that row falls on no other.
TEST_F(DataSetTeste, RelidoFicaNaLinhaMostrada) {
    c().Executar("CREATE TABLE `semchave` SELECT `nome`, `cidade` FROM `cli`");
    const struct {
        const char* Tabela;
        const char* OutraEstacao;
        bool NaLinha;
    } casos[] = {
        {"cli", "UPDATE `cli` SET `cidade` = 'Marília' WHERE `nome` = 'Bruno'", true},
        {"cli", "DELETE FROM `cli` WHERE `nome` = 'Bruno'", false},
        {"semchave", "UPDATE `semchave` SET `nome` = 'Bia' WHERE `nome` = 'Ana'", true},
        {"semchave", "UPDATE `semchave` SET `cidade` = 'Marília' WHERE `nome` = 'Bruno'", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.OutraEstacao);
        TTable t("tbl", this->c(), c.Tabela);
        t.Open();
        ASSERT_TRUE(t.Locate("nome", {"Bruno"}));
        TDataSet::TMemoria antes = t.GuardarMemoria();
        t.VoltarSemReler(std::move(antes));
        ASSERT_TRUE(t.NaoRelido());
        this->c().Executar(c.OutraEstacao);
        EXPECT_EQ(t.RelerSeNaoRelido(), c.NaLinha);
        EXPECT_FALSE(t.NaoRelido());
        if (c.NaLinha) EXPECT_EQ(t.FieldByName("nome").AsString(), "Bruno");
    }
}

// Bruno's row being edited, left not read again by a failed save, while another station changes its city: the post
// reads it again, keeping the name typed, and its lock is told the city the window showed (ValorMostrado), not the one
// read again (ValorGravado); once posted, or its edit cancelled, the window shows what was read again.
TEST_F(DataSetTeste, TravaSabeOQueAJanelaMostrava) {
    for (const bool gravar : {true, false}) {
        SCOPED_TRACE(gravar ? "posted" : "cancelled");
        c().Executar("UPDATE `cli` SET `nome` = 'Bruno', `cidade` = 'Bauru' WHERE `id` = 2");
        TTable t("tbl", c(), "cli");
        std::vector<std::string> naTrava;
        t.SetTravaDaLinha([&](bool) {
            naTrava = {t.ValorMostrado("cidade").toString().toStdString(),
                       t.ValorGravado("cidade").toString().toStdString()};
        });
        t.Open();
        ASSERT_TRUE(t.Locate("nome", {"Bruno"}));
        t.Edit();
        t.FieldByName("nome").SetAsString("Bruna");
        t.VoltarSemReler(t.GuardarMemoria());
        c().Executar("UPDATE `cli` SET `cidade` = 'Marília' WHERE `nome` = 'Bruno'");  // another station
        EXPECT_EQ(t.ValorMostrado("cidade").toString(), "Bauru");
        if (gravar) {
            t.Post();
            EXPECT_EQ(naTrava, (std::vector<std::string>{"Bauru", "Marília"}));
            EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `nome` = 'Bruna'")[0][0]), "Marília");
        } else {
            ASSERT_TRUE(t.RelerSeNaoRelido());
            EXPECT_EQ(t.ValorMostrado("cidade").toString(), "Bauru");
            t.Cancel();
            EXPECT_TRUE(naTrava.empty());
        }
        EXPECT_EQ(t.ValorMostrado("cidade").toString(), "Marília");
    }
}

// A row edited on one connection while another station deletes it: the post (or, cached, the apply that writes it) is
// refused once naming it, the dataset off that row and usable at once, the typing handed back for a new row; with
// cached updates the other pending changes stay for the next apply.
TEST_F(DataSetTeste, GravacaoDeLinhaExcluidaEmOutraEstacao) {
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cached updates" : "post");
        c().Executar("DELETE FROM `cli`");
        c().Executar(
            "INSERT INTO `cli` (`id`, `nome`, `cidade`) VALUES (1, 'Ana', 'Lins'), (2, 'Bruno', 'Bauru'), "
            "(3, 'Carla', 'Bauru')");
        TTable a("tblcli", c(), "cli");
        a.SetCachedUpdates(cache);
        // The key declared as numbered by the server, as the data module declares its tables.
        a.DefinirCampos({{"id", TTipoCampo::ftInteger, 0, false, true},
                         {"nome", TTipoCampo::ftString, 60},
                         {"cidade", TTipoCampo::ftString, 40},
                         {"valor", TTipoCampo::ftFloat}});
        a.NomearRegistros([](const TRegistro& R) -> TNomeRegistro {
            return {"O CLIENTE " + R.Texto("id") + " - " + R.Texto("nome"), false, "cliente"};
        });
        a.Open();
        if (cache) {  // another change waiting in the cache
            a.Edit();
            a.FieldByName("cidade").SetAsString("Marília");
            a.Post();
        }
        ASSERT_TRUE(a.Locate("id", {2}));
        a.Edit();
        a.FieldByName("nome").SetAsString("Bruno Digitado");

        TConexaoBanco outra(c().Parametros());
        outra.Conectar();
        TTable b("tblcli", outra, "cli");
        b.Open();
        ASSERT_TRUE(b.Locate("id", {2}));
        b.Delete();

        std::vector<QVariant> digitado;
        try {
            if (cache)
                a.ApplyUpdates();
            else
                a.Post();
            ADD_FAILURE() << "not refused";
        } catch (const ELinhaExcluida& e) {
            EXPECT_STREQ(e.what(),
                         "O CLIENTE 2 - Bruno FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que "
                         "foi digitado nele não foi gravado, mas foi guardado: pode ser incluído como um novo "
                         "cliente, para conferir e gravar, ou descartado.");
            EXPECT_EQ(&e.DataSet(), &a);
            digitado = e.Digitado();
        }
        EXPECT_EQ(a.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(a.RecordCount(), 2);
        EXPECT_FALSE(a.Locate("id", {2}));
        a.First();
        a.Next();
        EXPECT_EQ(a.FieldByName("nome").AsString(), "Carla");
        EXPECT_EQ(a.UpdatesPending(), cache);
        if (cache) a.ApplyUpdates();
        EXPECT_EQ(Texto(Outra("SELECT `cidade` FROM `cli` WHERE `id` = 1")[0][0]), cache ? "Marília" : "Lins");

        a.IncluirDigitado(digitado);
        EXPECT_EQ(a.State(), TDataSetState::dsInsert);
        EXPECT_TRUE(a.FieldByName("id").IsNull());
        EXPECT_EQ(a.FieldByName("nome").AsString(), "Bruno Digitado");
        a.Post();
        if (cache) a.ApplyUpdates();
        const auto nova = Outra("SELECT `nome`, `cidade` FROM `cli` WHERE `id` > 3");
        ASSERT_EQ(nova.size(), 1u);
        EXPECT_EQ(Texto(nova[0][0]) + "/" + Texto(nova[0][1]), "Bruno Digitado/Bauru");
    }
}

// A row another station stored since the rows were read: AbrirOuReler reads it, on the row shown, unless something is
// typed (a row being edited, cached updates, a row begun in a detail), which stays as typed over the rows as read;
// LocateNoServidor finds it where Locate, over the rows read, does not.
TEST_F(DataSetTeste, AbrirOuRelerMostraOQueOutraEstacaoGravou) {
    c().Executar("CREATE TABLE `itens` (`n` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int, `desc` varchar(9))");
    TConexaoBanco outra(c().Parametros());
    outra.Conectar();
    const struct {
        const char* Nome;
        std::function<void(TTable& Mestre, TTable& Detalhe)> Digitar;  // null: nothing typed
    } casos[] = {
        {"nada digitado", nullptr},
        {"linha em edição",
         [](TTable& M, TTable&) {
             M.Edit();
             M.FieldByName("cidade").SetAsString("Tupã");
         }},
        {"alteração em cache",
         [](TTable& M, TTable&) {
             M.SetCachedUpdates(true);
             M.Edit();
             M.FieldByName("cidade").SetAsString("Tupã");
             M.Post();
         }},
        {"linha iniciada no detalhe",
         [](TTable&, TTable& D) {
             D.Append();
             D.FieldByName("desc").SetAsString("caixa");
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        c().Executar("DELETE FROM `cli` WHERE `nome` = 'Dora'");
        TTable mestre("tblcli", c(), "cli");
        TTable detalhe("tblitens", c(), "itens");
        detalhe.SetMaster(&mestre, "cli", "id");
        mestre.Open();
        detalhe.Open();
        ASSERT_TRUE(mestre.Locate("nome", {"Bruno"}));
        if (caso.Digitar) caso.Digitar(mestre, detalhe);
        outra.Executar("INSERT INTO `cli` (`nome`, `cidade`) VALUES ('Dora', 'Lins')");
        const bool digitado = static_cast<bool>(caso.Digitar);
        EXPECT_EQ(mestre.AbrirOuReler(), !digitado);
        EXPECT_EQ(mestre.RecordCount(), digitado ? 4 : 5);
        EXPECT_EQ(mestre.FieldByName("nome").AsString(), "Bruno");
        EXPECT_EQ(mestre.Alterado() || detalhe.Alterado(), digitado);
        if (digitado) continue;
        EXPECT_FALSE(mestre.Locate("nome", {"Eva"}));
        outra.Executar("INSERT INTO `cli` (`nome`, `cidade`) VALUES ('Eva', 'Lins')");
        EXPECT_FALSE(mestre.Locate("nome", {"Eva"}));
        EXPECT_TRUE(mestre.LocateNoServidor("nome", {"Eva"}));
        EXPECT_EQ(mestre.FieldByName("nome").AsString(), "Eva");
        c().Executar("DELETE FROM `cli` WHERE `nome` = 'Eva'");
    }
}

}  // namespace
