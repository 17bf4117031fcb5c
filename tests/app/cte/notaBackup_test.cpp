/*
 * Runs the backup and the table repair of the maintenance page with the real command-line tools on
 * temporary databases and folders. The backup copies XML files to a drive folder, dumps two
 * databases and zips each dump; the tests then list the archives and restore the dumps elsewhere
 * to compare rows. ExecutorVigiado stands between the program and the tools, so arguments and
 * option files can be examined while a tool runs, and it has to exist before the action it
 * watches. The executor and the date format are shared state, so whoever sets them puts them back.
 */
#include <filesystem>
#include <map>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "Programa.h"
#include "TestPaths.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/ProcessoFilho.h"
#include "app/manutencao/CopiaSeguranca.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

namespace fs = std::filesystem;

namespace {

// Runs the tools for real and keeps every argument list, checking while each tool runs that its option file
// is the owner's alone and holds a password, which no argument does.
class ExecutorVigiado {
public:
    // The installed function keeps a pointer to this object, so the object must stay at its
    // address and outlive every call made through it.
    explicit ExecutorVigiado(std::string Senha) : senha_(std::move(Senha)) {
        DefinirExecutorProcesso([this](const std::string& Programa, const std::vector<std::string>& Argumentos) {
            // Recorded before the tool starts, so a tool that fails still counts as a call.
            Chamadas.push_back(Argumentos);
            const std::string opcoes = Argumentos.at(0).substr(std::string("--defaults-file=").size());
            // These checks belong here because the option file exists only around the tool's run.
            // The permissions must be exactly read and write for the owner, so an extra bit for
            // group or others fails.
            EXPECT_EQ(fs::status(opcoes).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            // The line break and the opening quote in the search make sure the password starts its
            // own line and is written as a quoted value.
            EXPECT_NE(LerArquivoBytes(opcoes).find("\npassword=\""), std::string::npos);
            Opcoes.push_back(opcoes);
            // The real result goes back unchanged, so the program reacts to the tool's true exit
            // code and output.
            return ExecutarProcessoReal(Programa, Argumentos);
        });
    }
    // Takes the function out before the lists it writes to are destroyed.
    ~ExecutorVigiado() { DefinirExecutorProcesso({}); }

    // No argument holds the password, and no option file is left.
    void ConferirSegredos() const {
        // Needs a password that is not empty: find with an empty text returns 0 and every argument
        // would count as holding it.
        for (const auto& argumentos : Chamadas)
            for (const std::string& a : argumentos) EXPECT_EQ(a.find(senha_), std::string::npos) << a;
        // Looks for the folder and not just the file, so the temporary folder made for the option
        // file must be gone as well.
        for (const std::string& o : Opcoes) EXPECT_FALSE(fs::exists(fs::path(o).parent_path())) << o;
    }

    std::vector<std::vector<std::string>> Chamadas;
    // Only the paths are kept, for looking afterwards whether anything remains there.
    std::vector<std::string> Opcoes;

private:
    std::string senha_;
};

std::string Memo(Tfrmnota& J) { return J.MemoManutencao->toPlainText().toStdString(); }

class Manutencao : public JanelaCteAtual {
protected:
    // A file of the company's folder with its modification time set that many seconds from now.
    void Arquivo(const fs::path& Caminho, const std::string& Dados, int Segundos) {
        // The content is written first because writing sets the modification time to now; the time
        // is moved afterwards. With -60 a file is newer than one with -120.
        GravarArquivoAtomico(Caminho.string(), Dados);
        fs::last_write_time(Caminho, fs::file_time_type::clock::now() + std::chrono::seconds(Segundos));
    }
    void EscolherUnidade(const std::string& Pasta) {
        // The item's text carries a label after the folder, and its data carries the folder alone,
        // as the window needs the bare path.
        J().DriveComboBox1->addItem(QString::fromStdString(Pasta + " [PENDRIVE]"), QString::fromStdString(Pasta));
        J().DriveComboBox1->setCurrentIndex(J().DriveComboBox1->count() - 1);
    }
    // The SQL of the archive's one entry, run in a new database of this test; its rows by the query.
    std::vector<std::vector<std::string>> Restaurar(const std::string& Zip, const std::string& Entrada,
                                                    const std::string& Sufixo, const std::string& Consulta) {
        const std::string sql = pasta_ + "/" + Sufixo + ".sql";
        // "unzip -p" writes the entry's content to standard output, with no file names mixed in.
        GravarArquivoAtomico(sql, ExecutarPrograma({"unzip", "-p", Zip, Entrada}));
        // The suffix keeps the databases of one test apart, and the vector keeps each one alive
        // until the fixture ends, so it can still be queried.
        restaurados_.push_back(std::make_unique<TBancoTemporario>(Sufixo));
        QProcess cliente;
        // The client reads the dump as its standard input, which has to be set before the process
        // starts.
        cliente.setStandardInputFile(QString::fromStdString(sql));
        cliente.start("mariadb", {QString::fromStdString("--defaults-file=" + ArquivoConexaoTeste()),
                                  QString::fromStdString(restaurados_.back()->Nome())});
        // -1 waits without a limit; the default of QProcess would give up after 30 seconds.
        EXPECT_TRUE(cliente.waitForFinished(-1));
        EXPECT_EQ(cliente.exitCode(), 0) << cliente.readAllStandardError().toStdString();
        std::vector<std::vector<std::string>> linhas;
        for (const auto& linha : restaurados_.back()->Conexao().Consultar(Consulta)) {
            linhas.emplace_back();
            // Every value is compared as text, so a numeric column is expected as its digits.
            for (const QVariant& v : linha) linhas.back().push_back(v.toString().toStdString());
        }
        return linhas;
    }

    const std::string pasta_ = estacao_.Base();  // the test's folder, beside the installation folder
    std::vector<std::unique_ptr<TBancoTemporario>> restaurados_;
};

// The backup copies the newer XML files of the company's tree and archives both databases, whose dumps restore
// the same rows; the archive's date has eight digits whatever the workstation's date format.
TEST_F(Manutencao, CopiaDeSegurancaNoPendrive) {
    // In this format 9 March 2023 reads 9/3/2023, with one-digit day and month, yet the archive's
    // name must hold 09032023.
    DefinirConfiguracaoFormato({.DataCurta = "d/m/yyyy"});
    const fs::path empresa = PastasEmpresa("ALFA BETA").Empresa;
    const fs::path unidade = pasta_ + "/pendrive";
    const fs::path xmls = unidade / "TALVIBACKUP/XMLS/ALFA BETA";
    // Three of the four XML files are due: two that the drive lacks, one of them in a subfolder
    // with its extension in capitals, and antigo.xml, whose source is 60 seconds old against a
    // copy of 120. For atual.xml the ages are reversed, so it counts as up to date. The PDF is
    // neither copied nor counted.
    Arquivo(empresa / "CTE/123-cte.xml", "<cte>Ação</cte>", -60);
    Arquivo(empresa / "CTE/EVENTOS/123-procEventoCTe.XML", "<evento/>", -60);
    Arquivo(empresa / "CTE/123-cte.pdf", "%PDF", -60);
    Arquivo(empresa / "CTE/antigo.xml", "<novo/>", -60);
    Arquivo(xmls / "CTE/antigo.xml", "<velho/>", -120);
    Arquivo(empresa / "CTE/atual.xml", "<origem/>", -120);
    Arquivo(xmls / "CTE/atual.xml", "<copia/>", -60);
    fs::create_directories(unidade);
    NovoCte({{"NotaFiscal", "123"}, {"RazaoSocial", "Transportes Ação Ltda"}, {"ValorTotalNOTA", 1500}},
            {{{"LocalEstoque", "4567"}}});
    EscolherUnidade(unidade.string());
    ExecutorVigiado executor(ParametrosServidorTeste().Senha);

    const std::string empresas = (unidade / "TALVIBACKUP/Empresas.zip").string();
    const std::string datado = (unidade / "TALVIBACKUP/ALFA_BETA09032023.zip").string();
    prompter_.EsperarMensagem(
        "Copia de Seguranca realizada com sucesso.\nArquivos xml copiados: 3 (1 já estavam "
        "atualizados)\n" +
        empresas + "\n" + datado);
    J().BitBtn72->click();
    // Put back right after the click, as the checks below need no special format.
    DefinirConfiguracaoFormato({});

    struct Copia {
        const char* arquivo;
        const char* conteudo;  // null: not copied
    } copias[] = {
        {"CTE/123-cte.xml", "<cte>Ação</cte>"}, {"CTE/EVENTOS/123-procEventoCTe.XML", "<evento/>"},
        {"CTE/123-cte.pdf", nullptr},           {"CTE/antigo.xml", "<novo/>"},
        {"CTE/atual.xml", "<copia/>"},
    };
    for (const Copia& c : copias) {
        SCOPED_TRACE(c.arquivo);
        // The missing PDF is checked by its absence, because reading it would not tell an empty
        // file from none.
        if (!c.conteudo) {
            EXPECT_FALSE(fs::exists(xmls / c.arquivo));
            continue;
        }
        EXPECT_EQ(LerArquivoBytes((xmls / c.arquivo).string()), c.conteudo);
    }
    // The copy takes over the source's modification time, which is what later runs compare.
    EXPECT_EQ(fs::last_write_time(xmls / "CTE/antigo.xml"), fs::last_write_time(empresa / "CTE/antigo.xml"));

    // "unzip -Z1" prints one entry name per line, so this equality also proves that the archive
    // holds nothing else.
    EXPECT_EQ(ExecutarPrograma({"unzip", "-Z1", empresas}), empresas_.Nome() + ".sql\n");
    EXPECT_EQ(ExecutarPrograma({"unzip", "-Z1", datado}), banco_.Nome() + ".sql\n");
    // The dump goes into a database with another name, so it must not switch to its source
    // database, or the new one would have no such table.
    EXPECT_EQ(Restaurar(empresas, empresas_.Nome() + ".sql", "_re", "SELECT Nome, Cidade FROM empresa"),
              (std::vector<std::vector<std::string>>{{"ALFA BETA", "Belo Horizonte"}}));
    EXPECT_EQ(Restaurar(datado, banco_.Nome() + ".sql", "_rc", "SELECT NotaFiscal, RazaoSocial FROM notassai"),
              (std::vector<std::vector<std::string>>{{"123", "Transportes Ação Ltda"}}));

    // One dump per database, the companies' first, with the database as the last argument. The
    // unzip runs above do not pass through the executor and add nothing to the count.
    ASSERT_EQ(executor.Chamadas.size(), 2u);
    EXPECT_EQ(executor.Chamadas[0].back(), empresas_.Nome());
    EXPECT_EQ(executor.Chamadas[1].back(), banco_.Nome());
    executor.ConferirSegredos();
    for (const auto& argumentos : executor.Chamadas) {
        // The dump's path is taken from the fifth argument, so this depends on the order in which
        // the program builds its argument list. The folder that held the plain dump must be gone
        // once it is archived.
        const std::string dump = argumentos.at(4).substr(std::string("--result-file=").size());
        EXPECT_FALSE(fs::exists(fs::path(dump).parent_path())) << dump;
    }
    const std::string memo = Memo(J());
    for (const char* passo : {"Copiando arquivos xml de ", "Fazendo backup das empresas", "Fazendo backup da empresa"})
        EXPECT_NE(memo.find(passo), std::string::npos) << memo;
    J().MemoManutencao->parentWidget()->resize(900, 500);
    GravarImagem(J().MemoManutencao->parentWidget(), "manutencao-copia");
}

// A second backup the same day replaces the dumps in the archives and copies only what changed.
TEST_F(Manutencao, SegundaCopiaSubstituiOsDumps) {
    const fs::path unidade = pasta_ + "/pendrive";
    fs::create_directories(unidade);
    const fs::path empresa = PastasEmpresa("ALFA BETA").Empresa;
    Arquivo(empresa / "1-cte.xml", "<a/>", -60);
    // One request with a fixed date serves both runs, so both aim at the same archive name.
    TPedidoCopia pedido{unidade.string(),      "ALFA BETA",   empresa.string(),
                        empresas_.Nome(),      banco_.Nome(), ParametrosServidorTeste(),
                        EncodeDate(2023, 3, 9)};
    std::vector<std::string> passos;
    const auto progresso = [&](const std::string& p) { passos.push_back(p); };
    EXPECT_EQ(ExecutarCopiaSeguranca(pedido, progresso).XmlCopiados, 1);
    // Stored between the runs, so this name can be only in the second dump.
    Inserir("notassai", {{"NotaFiscal", "200"}, {"RazaoSocial", "Depois"}});
    const TResumoCopia segunda = ExecutarCopiaSeguranca(pedido, progresso);
    EXPECT_EQ(segunda.XmlCopiados, 0);
    EXPECT_EQ(segunda.XmlAtualizados, 1);
    const std::string datado = (unidade / "TALVIBACKUP/ALFA_BETA09032023.zip").string();
    // Still a single entry: the new dump took the old one's place instead of being added beside
    // it.
    EXPECT_EQ(ExecutarPrograma({"unzip", "-Z1", datado}), banco_.Nome() + ".sql\n");
    EXPECT_NE(ExecutarPrograma({"unzip", "-p", datado}).find("'Depois'"), std::string::npos);
    // Three steps are reported per run, for the XML files and the two databases, so two runs give
    // six.
    EXPECT_EQ(passos.size(), 6u);
}

// The archive's name takes the date's digits whatever the date format, and blanks become "_".
TEST(CopiaSeguranca, NomeDoArquivoDatado) {
    // With "mm/dd/yyyy" a name built from the formatted date would begin 0309; the expected one
    // keeps the day first, 0903.
    for (const char* formato : {"dd/mm/yyyy", "d/m/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"}) {
        SCOPED_TRACE(formato);
        DefinirConfiguracaoFormato({.DataCurta = formato});
        EXPECT_EQ(NomeArquivoCopiaEmpresa("ALFA BETA", EncodeDate(2023, 3, 9)), "ALFA_BETA09032023.zip");
        // Each blank becomes its own "_", so two blanks give two, and accented letters stay in the
        // name.
        EXPECT_EQ(NomeArquivoCopiaEmpresa("Ação  Frete", EncodeDate(2023, 12, 13)), "Ação__Frete13122023.zip");
    }
    DefinirConfiguracaoFormato({});
}

// A drive that is not there, or a company name that would leave its folder, stops the backup before anything
// is written.
TEST(CopiaSeguranca, RecusaUnidadeOuEmpresaInvalida) {
    const std::string pasta = PastaTemporariaTeste();
    // An empty erro stands for a refused company name; any other text is the exact message for a
    // drive that is not available.
    struct Caso {
        const char* nome;
        std::string unidade;
        std::string empresa;
        std::string erro;
    } casos[] = {
        {"unidade ausente", pasta + "/sem-pendrive", "ALFA BETA",
         "A unidade \"" + pasta + "/sem-pendrive\" não está disponível"},
        {"sem unidade", "", "ALFA BETA", "A unidade \"\" não está disponível"},
        {"empresa fora da pasta", pasta, "../ALFA", ""},
        {"empresa vazia", pasta, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The connection parameters stay at their defaults because the request must be refused
        // before a database is needed.
        TPedidoCopia pedido{c.unidade, c.empresa, pasta, "talviemp", "alfa", {}, EncodeDate(2023, 3, 9)};
        try {
            // The callback fails the test if a step is announced at all, which shows that the
            // refusal comes before the first one.
            ExecutarCopiaSeguranca(pedido, [](const std::string&) { ADD_FAILURE() << "passo"; });
            ADD_FAILURE() << "sem erro";
        } catch (const ENomeEmpresaInvalido&) {
            EXPECT_TRUE(c.erro.empty());
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.what(), c.erro);
        }
        // The last two cases name an existing drive folder, so for them this proves that the
        // company's name is checked before the backup folder is created.
        EXPECT_FALSE(fs::exists(pasta + "/TALVIBACKUP"));
    }
}

// The repair checks every database the login reaches and shows the tool's output; the password reaches the
// tool only in its option file, which is gone afterwards. A refused login shows the output and the failure.
TEST_F(Manutencao, RepararTabelas) {
    // A login of this test alone that sees only the company's database, with a password the option file must
    // quote and escape.
    const std::string usuario = "rep_" + std::to_string(std::hash<std::string>{}(banco_.Nome()) % 1000000);
    // Quotes, a backslash, "#", ";" and a blank have meaning in an option file, so the login
    // succeeds only if the program escapes them.
    const std::string senha = "a\"b\\c#d;e f'ção";
    // The same password as an SQL literal: the backslash is doubled and the apostrophe escaped,
    // while the double quote stands as it is.
    const std::string literal = "'a\"b\\\\c#d;e f\\'ção'";
    // The server tells accounts apart by host, and a local client may be seen under either name,
    // so both get an account. Dropping first clears what an interrupted run left, as CREATE USER
    // fails on an existing account.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const std::string conta = "'" + usuario + "'@'" + host + "'";
        empresas_.Conexao().Executar("DROP USER IF EXISTS " + conta);
        empresas_.Conexao().Executar("CREATE USER " + conta + " IDENTIFIED BY " + literal);
        empresas_.Conexao().Executar("GRANT ALL PRIVILEGES ON " + Identificador(banco_.Nome()) + ".* TO " + conta);
    }
    struct Caso {
        const char* nome;
        std::string senha;
        bool aceita;
    } casos[] = {{"login aceito", senha, true}, {"login recusado", "outra", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrosConexao conexao = ParametrosServidorTeste();
        conexao.Usuario = usuario;
        conexao.Senha = c.senha;
        // The open connection still uses the fixture's login, so it is closed before the
        // parameters are exchanged for this case's.
        modulo_.FecharConexao(TBancoEsquema::Empresa);
        modulo_.zconection_talvi.DefinirParametros(conexao);
        // Emptied so that the second case cannot find the first one's output.
        J().MemoManutencao->clear();
        // A new watcher per case starts its count at zero and looks for the password of that case,
        // the wrong one included.
        ExecutorVigiado executor(c.senha);
        if (c.aceita)
            prompter_.EsperarMensagem("Tabelas verificadas e reparadas.");
        else
            prompter_.EsperarErro(
                "Reparar Tabelas: mariadb-check terminou com o código 2; veja a saída na página "
                "Manutenção.");
        J().BitBtn44->click();

        ASSERT_EQ(executor.Chamadas.size(), 1u);
        // The first argument names the temporary option file and changes from run to run, so only
        // the rest is compared.
        EXPECT_EQ(std::vector<std::string>(executor.Chamadas[0].begin() + 1, executor.Chamadas[0].end()),
                  (std::vector<std::string>{"--check", "--auto-repair", "--all-databases"}));
        executor.ConferirSegredos();
        const std::string memo = Memo(J());
        if (c.aceita) {
            EXPECT_NE(memo.find(banco_.Nome() + ".notassai"), std::string::npos) << memo;
            EXPECT_NE(memo.find("OK"), std::string::npos) << memo;
            // "--all-databases" reaches just what the login may see, and the companies' database
            // was not granted to it.
            EXPECT_EQ(memo.find(empresas_.Nome()), std::string::npos) << memo;
        } else {
            EXPECT_NE(memo.find("Access denied"), std::string::npos) << memo;
        }
    }
    for (const char* host : {"127.0.0.1", "localhost"})
        empresas_.Conexao().Executar("DROP USER '" + usuario + "'@'" + host + "'");
}

}  // namespace
