/*
 * Checks the data module against two temporary databases made from the schema, one for the company
 * and one for the list of companies. The fixture creates both and hands their names to the module
 * without logging in. A test that needs rows or an altered table prepares them first through the
 * fixture's own connections, then calls Conectar and works with the module's datasets by name. The
 * tests go from the definitions alone to opening, master and detail, filters, refused posts and
 * cached updates. The login test stands apart and builds a new module for each configuration file.
 */
#include "app/dados/module.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "TestPaths.h"
#include "app/dados/CriacaoBanco.h"
#include "platform/certstore/ROZuSegredo.h"

namespace {

// Locate takes its key values as variants; going through fromUtf8 keeps accented letters of the
// source intact.
QVariant Q(const char* Texto) { return QString::fromUtf8(Texto); }

// The walk leaves the dataset at its end, so it suits details and lists; on a master it would move
// the details along with it.
std::vector<std::string> Coluna(TDataSet& Ds, const char* Campo) {
    std::vector<std::string> valores;
    for (Ds.First(); !Ds.Eof(); Ds.Next()) valores.push_back(Ds.FieldByName(Campo).AsString());
    return valores;
}

// Both databases made from the schema on the test server, and the module logged in to them.
class ModuloTeste : public ::testing::Test {
protected:
    ModuloTeste() : empresa_("_e"), empresas_("_m") {
        CriarBancoDoEsquema(empresa_.Conexao(), TBancoEsquema::Empresa, empresa_.Nome());
        CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
        TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
        config.Empresa.Banco = empresa_.Nome();
        config.Empresa.LeituraConfirmada = true;
        config.Empresas.Banco = empresas_.Nome();
        modulo_.ConfigurarConexoes(config);
    }
    // Kept out of the constructor so that a test can look at the module before any login, or
    // change tables and insert rows before the datasets see them.
    void Conectar() {
        modulo_.zconection_talvi.Conectar();
        modulo_.zconection_talviemp.Conectar();
    }
    // This is a session of its own, not the module's. What a test reads here has really reached
    // the server and does not come from a dataset's memory.
    TConexaoBanco& Empresa() { return empresa_.Conexao(); }

    // Members are destroyed in reverse order, so modulo_ must stay declared after the databases:
    // its connections go before the databases they use.
    TBancoTemporario empresa_, empresas_;
    Tfrmmodule modulo_;
};

TEST_F(ModuloTeste, DefinicoesDoModulo) {
    const auto& definicoes = DefinicoesDataSets();
    ASSERT_EQ(definicoes.size(), 90u);
    std::set<std::string> nomes;
    for (const auto& d : definicoes) {
        SCOPED_TRACE(d.Nome);
        // The name is the key by which DataSet() finds a dataset, so a repeated one would hide a
        // definition; insert reports it with second == false.
        EXPECT_TRUE(nomes.insert(d.Nome).second);
        TDataSet& ds = modulo_.DataSet(d.Nome);
        EXPECT_FALSE(ds.Active());  // creation opens nothing
        EXPECT_TRUE(ds.CamposDefinidos());
        EXPECT_GT(ds.FieldDefs().size(), 0u);
        // Addresses are compared, because the dataset must share the module's connection object
        // and not hold an equal copy.
        EXPECT_EQ(&ds.Conexao(), &modulo_.Conexao(d.Banco));
        // A null Mestre or FonteDados means that the definition has none, and the check is left
        // out.
        if (d.Mestre) {
            EXPECT_EQ(ds.Master(), &modulo_.DataSet(d.Mestre));
        }
        if (d.FonteDados) {
            EXPECT_EQ(modulo_.DataSource(d.FonteDados).DataSet, &ds);
        }
    }
    // Every dataset has been fetched and its fields counted by now, so the definitions must be
    // available without a server.
    EXPECT_FALSE(modulo_.zconection_talvi.Connected());
    EXPECT_FALSE(modulo_.zconection_talviemp.Connected());

    struct Fonte {
        const char* nome;
        bool comDataSet;
        bool edicaoAutomatica;
    };
    // The sources without a dataset must still exist by name and keep their own AutoEdit value.
    const Fonte fontes[] = {
        {"DataSource2", true, false}, {"dtsclientes", true, false},          {"dtsnota", true, true},
        {"DTSITENSPED", false, true}, {"dtsitensnotasintegra", false, true}, {"dtsvazio", false, true}};
    for (const auto& f : fontes) {
        SCOPED_TRACE(f.nome);
        EXPECT_EQ(modulo_.DataSource(f.nome).DataSet != nullptr, f.comDataSet);
        EXPECT_EQ(modulo_.DataSource(f.nome).AutoEdit, f.edicaoAutomatica);
    }

    struct Caso {
        const char* nome;
        std::vector<TOrdem> ordem;
        bool filtrado, somenteLeitura, cache;
    };
    // The cases take each flag in both states, plus one dataset with a declared order, which the
    // next lines do not compare.
    const Caso casos[] = {
        {"tblnota", {}, false, false, false},         {"qibge", {}, false, true, false},
        {"tblitenssintegra", {}, false, false, true}, {"tbllistaitensnota", {{"numnota", true}}, false, false, false},
        {"tblduplicli", {}, true, false, false},      {"tblencerrados", {}, true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(modulo_.DataSet(c.nome).Filtered(), c.filtrado);
        EXPECT_EQ(modulo_.DataSet(c.nome).ReadOnly(), c.somenteLeitura);
        EXPECT_EQ(modulo_.DataSet(c.nome).CachedUpdates(), c.cache);
    }
    EXPECT_EQ(modulo_.Table("tblnota").TableName(), "notassai");
    EXPECT_EQ(modulo_.Query("QENTSAI").FieldDefs().size(), 1u);
    // An unknown name must raise an error, not yield an empty dataset.
    EXPECT_THROW(modulo_.DataSet("naoexiste"), EBancoDados);

    // Two moments open datasets, and their lists differ both ways: tblempresa and tblplanilhas
    // belong to apCriacao alone, tblitensped to apTroca alone, and tblcidades to neither.
    const auto criacao = modulo_.DataSetsAbertosPor(apCriacao);
    const auto troca = modulo_.DataSetsAbertosPor(apTroca);
    auto tem = [](const std::vector<std::string>& v, const char* n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    // The position matters here, not just the presence: tblprodutos has to lead the list.
    EXPECT_EQ(criacao.front(), "tblprodutos");
    EXPECT_TRUE(tem(criacao, "tblempresa") && !tem(troca, "tblempresa"));
    EXPECT_TRUE(!tem(criacao, "tblitensped") && tem(troca, "tblitensped"));
    EXPECT_TRUE(tem(criacao, "tblplanilhas") && !tem(troca, "tblplanilhas"));
    EXPECT_FALSE(tem(criacao, "tblcidades") || tem(troca, "tblcidades"));
}

// Every dataset opens on databases made from the schema: its declared fields are the tables' columns.
TEST_F(ModuloTeste, TodosAbremNoEsquema) {
    Conectar();
    // Nothing is closed between the steps, so by the end all the datasets are open together on the
    // two connections.
    for (const auto& d : DefinicoesDataSets()) {
        SCOPED_TRACE(d.Nome);
        EXPECT_NO_THROW(modulo_.DataSet(d.Nome).Open());
        EXPECT_TRUE(modulo_.DataSet(d.Nome).Active());
    }
    // Asks the server for the level of this very session, which shows that the setting made in the
    // fixture took effect at login.
    EXPECT_EQ(modulo_.zconection_talvi.Consultar("SELECT @@tx_isolation")[0][0].toString().toStdString(),
              "READ-COMMITTED");
}

TEST_F(ModuloTeste, NotassaiAntigaAbreDepoisDaAtualizacao) {
    // Dropping the column imitates a table from before the update; it has to happen before the
    // dataset is opened.
    Empresa().Executar("ALTER TABLE `notassai` DROP COLUMN `averbacao`");
    Conectar();
    TDataSet& nota = modulo_.DataSet("tblnota");
    try {
        nota.Open();
        // FAIL returns from the test, so the update below runs only after the expected error.
        FAIL() << "opened without averbacao";
    } catch (const EBancoDados& e) {
        EXPECT_NE(std::string(e.what()).find("averbacao"), std::string::npos) << e.what();
    }
    std::string erro;
    // An assertion that stops the test, since the second Open makes sense only with the column
    // back; erro carries the reason into the message.
    ASSERT_TRUE(modulo_.ExecutarInstrucao("qalteranotas", &erro)) << erro;
    // The same dataset object is opened again, so the failed attempt must leave it usable.
    EXPECT_NO_THROW(nota.Open());
    EXPECT_TRUE(modulo_.ExecutarInstrucao("qalteranotas"));  // a second run changes nothing
}

TEST_F(ModuloTeste, LinhasDaNotaSeguemONavegador) {
    // The dates run against the numbers: 11 is the earliest, then 10, then 12. That tells an order
    // by number from an order by emission date.
    Empresa().Executar(
        "INSERT INTO `notassai` (`NotaFiscal`, `Saida`, `DataEmissao`) VALUES ('10', 'X', '2024-01-02'), "
        "('11', 'X', '2024-01-01'), ('12', 'X', '2024-01-03')");
    // Note 10 has two items, 11 has one, 12 has none, and the item of 99 belongs to no note.
    Empresa().Executar(
        "INSERT INTO `itensnota` (`NumNota`, `CodBarra`) VALUES ('10', 'a'), ('11', 'b'), ('10', 'c'), "
        "('99', 'orfã')");
    Conectar();
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    nota.Open();
    itens.Open();
    EXPECT_EQ(Coluna(itens, "CodBarra"), (std::vector<std::string>{"a", "c"}));
    // Only the master moves. The open detail must fetch its rows again by itself, from note 10 to
    // 11 and then to 12, where it becomes empty.
    nota.Next();
    EXPECT_EQ(Coluna(itens, "CodBarra"), (std::vector<std::string>{"b"}));
    nota.Next();
    EXPECT_TRUE(itens.IsEmpty());
    // Two steps back, from 12 over 11 to 10, show that the detail also follows in the other
    // direction and recovers after being empty.
    nota.Prior();
    nota.Prior();
    EXPECT_EQ(Coluna(itens, "CodBarra"), (std::vector<std::string>{"a", "c"}));

    // Ordered by numnota descending, following qlistanotas (ordered by emission date).
    TDataSet& lista = modulo_.DataSet("tbllistaitensnota");
    TDataSet& notas = modulo_.DataSet("qlistanotas");
    notas.Open();
    lista.Open();
    EXPECT_EQ(notas.FieldByName("NotaFiscal").AsString(), "11");
    EXPECT_EQ(Coluna(lista, "CodBarra"), (std::vector<std::string>{"b"}));
    // Without a master the link no longer restricts the rows, so all four appear, including the
    // one of 99 that no note could show.
    lista.SetMaster(nullptr);
    EXPECT_EQ(Coluna(lista, "NumNota"), (std::vector<std::string>{"99", "11", "10", "10"}));
}

TEST_F(ModuloTeste, DuplicatasEmAbertoEQuitadas) {
    Empresa().Executar("INSERT INTO `lancbanco` (`Movimento`, `NotaFiscal`) VALUES (7, 1)");
    // Of the nine rows, the one of 8 has another master, while '', NULL and the lower-case 'paga'
    // fit neither group: the filter compares with case.
    Empresa().Executar(
        "INSERT INTO `lancpag` (`Numnota`, `Quitado`) VALUES (7, 'A PAGAR'), (7, 'A RECEBER'), (7, 'PAGA'), "
        "(7, 'RECEBIDA'), (7, 'CANCELADA'), (7, ''), (7, NULL), (8, 'A PAGAR'), (7, 'paga')");
    Conectar();
    struct Caso {
        const char* detalhe;
        const char* mestre;
        std::set<std::string> quitados;
    };
    const Caso casos[] = {
        {"tblduplicli", "tbllancamento", {"A PAGAR", "A RECEBER"}},
        {"tblduplicli1", "QLANCAMENTO", {"A PAGAR", "A RECEBER"}},
        {"TBLQUITADOS", "tbllancamento", {"PAGA", "RECEBIDA", "CANCELADA"}},
        {"tblquitados1", "QLANCAMENTO", {"PAGA", "RECEBIDA", "CANCELADA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.detalhe);
        // The master comes first because its only row, with Movimento 7, supplies the value the
        // detail is linked by.
        modulo_.DataSet(c.mestre).Open();
        TDataSet& ds = modulo_.DataSet(c.detalhe);
        ds.Open();
        const auto valores = Coluna(ds, "Quitado");
        EXPECT_EQ(std::set<std::string>(valores.begin(), valores.end()), c.quitados);
        // The set would hide repeats. If the 'A PAGAR' of 8 slipped in, there would be 3 values
        // against a set of 2, and only this line would notice.
        EXPECT_EQ(valores.size(), c.quitados.size());
    }
}

TEST_F(ModuloTeste, EmpresaSemPermitirNaoGrava) {
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Permitir`, `Contabilidade`) VALUES "
        "('1', 'EMPRESA', 'SIM', 'X')");
    Conectar();
    TDataSet& empresa = modulo_.DataSet("tblempresa");
    empresa.Open();
    // Editing acts on the current row, so the test stops here if the company is not found.
    ASSERT_TRUE(empresa.Locate("Nome", {Q("EMPRESA")}));
    empresa.Edit();
    empresa.FieldByName("Permitir").SetAsString("");
    try {
        empresa.Post();
        FAIL() << "posted an empty Permitir";
    } catch (const EBancoDados& e) {
        EXPECT_NE(std::string(e.what()).find("Permitir"), std::string::npos) << e.what();
    }
    // The refused Post leaves the edit pending; it is dropped before the server is asked whether
    // the stored value is still SIM.
    empresa.Cancel();
    EXPECT_EQ(empresas_.Conexao().Consultar("SELECT `Permitir` FROM `empresa`")[0][0].toString().toStdString(), "SIM");
}

TEST_F(ModuloTeste, ItensSintegraSemChaveMudaUmaLinha) {
    // The two rows are equal in every column and the table has no key, so a condition on the old
    // values alone matches both.
    Empresa().Executar(
        "INSERT INTO `itenssintegra` (`ITEM`, `NumNota`, `Descprod`) VALUES (1, 5, 'Ação'), "
        "(1, 5, 'Ação')");
    Conectar();
    TDataSet& itens = modulo_.DataSet("tblitenssintegra");
    itens.Open();
    ASSERT_EQ(itens.RecordCount(), 2);
    itens.Edit();
    // Quote, percent sign and backslash would each be altered or break the statement if the text
    // were pasted into the SQL unescaped.
    itens.FieldByName("Descprod").SetAsString("O'Brien 100% C:\\");
    // There is no Post: leaving the row must keep the edit in the cache, from where ApplyUpdates
    // sends it.
    itens.Next();
    itens.ApplyUpdates();
    // Sorting makes the result predictable whichever row was changed, as "Ação" comes before
    // "O'Brien".
    const auto linhas = Empresa().Consultar("SELECT `Descprod` FROM `itenssintegra` ORDER BY `Descprod`");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0][0].toString().toStdString(), "Ação");
    EXPECT_EQ(linhas[1][0].toString().toStdString(), "O'Brien 100% C:\\");
}

// The connections log in with zroot and zsenha of configcte.ini; a wrong password is named nowhere.
TEST(ModuloConfiguracao, LoginPeloConfigCte) {
    const TParametrosConexao servidor = ParametrosServidorTeste();
    const std::string pasta = PastaTemporariaTeste() + "/modulo-config";
    // A failed assertion returns before the removal at the end, so leftovers of an earlier run are
    // cleared here.
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    // An unusual text, so that finding it in the error message could not be a coincidence.
    const std::string senhaErrada = "Errada-Ação-7731";
    struct Caso {
        const char* nome;
        std::string zsenha;
        bool entra;
    };
    // The value is encrypted with the same folder that LerConfiguracaoBanco receives below, and
    // the folder must exist by then. A clear password has to be accepted as well.
    const Caso casos[] = {
        {"encrypted", TROZuSegredo(pasta).Cifrar(servidor.Senha), true},
        {"older clear value", servidor.Senha, true},
        {"wrong password", senhaErrada, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            // The inner block closes the stream, so the whole file is on disk before it is read;
            // trunc discards the file of the previous case.
            std::ofstream ini(pasta + "/configcte.ini", std::ios::trunc);
            ini << "[zhost]\nzhost=" << servidor.Host << "\n[zport]\nzport=" << servidor.Porta << "\n[zdatabase]\n"
                << "zdatabase=mysql\n[zroot]\nzroot=" << servidor.Usuario << "\n[zsenha]\nzsenha=" << c.zsenha << "\n";
        }
        const TConfiguracaoBanco config = LerConfiguracaoBanco(pasta);
        // The file names no database for the companies, so this name comes from the reader;
        // zdatabase goes to the company connection.
        EXPECT_EQ(config.Empresas.Banco, "talviemp");
        EXPECT_EQ(config.Empresa.Banco, "mysql");
        EXPECT_TRUE(config.Empresa.LeituraConfirmada);
        Tfrmmodule modulo;
        modulo.ConfigurarConexoes(config);
        if (c.entra) {
            EXPECT_NO_THROW(modulo.zconection_talvi.Conectar());
            continue;
        }
        try {
            modulo.zconection_talvi.Conectar();
            FAIL() << "logged in";
        } catch (const EBancoDados& e) {
            // The message must help to find the cause, with user and server, without repeating the
            // password that was tried.
            const std::string msg = e.what();
            EXPECT_NE(msg.find(servidor.Usuario), std::string::npos) << msg;
            EXPECT_NE(msg.find(servidor.Servidor()), std::string::npos) << msg;
            EXPECT_EQ(msg.find(senhaErrada), std::string::npos) << msg;
        }
    }
    std::filesystem::remove_all(pasta);
}

}  // namespace
