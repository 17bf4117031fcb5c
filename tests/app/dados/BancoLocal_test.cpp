#include "app/dados/BancoLocal.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/BancosDoPrograma.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/RotinaCriarBanco.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/db/EscritorDDL.h"
#include "platform/ini/IniFiles.h"

namespace {

std::string LerArquivo(const std::string& Caminho) {
    std::ifstream f(Caminho, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string Chave(const std::string& Pasta, const char* Nome) {
    return TMemIniFile(ArquivoConfigCte(Pasta)).ReadString(Nome, Nome, "");
}

class BancoLocal : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = (std::filesystem::temp_directory_path() / ("talvi-banco-local-" + banco_.Nome())).string();
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        preparo_.PastaConfiguracao = pasta_;
        preparo_.Administrador = ParametrosServidorTeste();
        preparo_.Porta = preparo_.Administrador.Porta;
        preparo_.Usuario = "u_" + banco_.Nome().substr(0, 20);
        preparo_.Empresa = banco_.Nome() + "_emp";
        preparo_.BancoEmpresas = banco_.Nome();
        preparo_.BancoControle = banco_.Nome().substr(0, 40) + "_adm";
    }
    void TearDown() override {
        for (const char* host : HostsContaPrograma)
            banco_.Conexao().ExecutarProtegido("DROP USER IF EXISTS '" + preparo_.Usuario + "'@'" + host + "'");
        for (const std::string& banco : {preparo_.Empresa, preparo_.BancoControle})
            banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(banco));
        std::filesystem::remove_all(pasta_);
    }

    // Logs in as the program will: the user and the decrypted password of configcte.ini.
    TConexaoBanco ConexaoDoPrograma() {
        TParametrosConexao p;
        p.Host = Chave(pasta_, "zhost");
        p.Porta = std::stoi(Chave(pasta_, "zport"));
        p.Usuario = Chave(pasta_, "zroot");
        p.Senha = TROZuSegredo(pasta_).Decifrar(Chave(pasta_, "zsenha"));
        p.Banco = Chave(pasta_, "zdatabase");
        return TConexaoBanco(p);
    }

    // The account's rights, as the server lists them.
    std::vector<std::string> Direitos() {
        std::vector<std::string> direitos;
        for (const char* host : {"127.0.0.1", "localhost"})
            for (const auto& linha :
                 banco_.Conexao().Consultar("SHOW GRANTS FOR '" + preparo_.Usuario + "'@'" + host + "'"))
                direitos.push_back(linha[0].toString().toStdString());
        std::sort(direitos.begin(), direitos.end());  // the server lists a user's grants in no set order
        return direitos;
    }
    void LinhaEmpresa(const std::string& Nome) {
        banco_.Conexao().Executar(
            "INSERT INTO " + Identificador(preparo_.BancoEmpresas) +
                ".`empresa` (`CNPJ`, `Nome`, `Permitir`, `Contabilidade`) VALUES ('1', ?, 'SIM', 'X')",
            {QString::fromStdString(Nome)});
    }

    TBancoTemporario banco_;  // stands for "talviemp"
    std::string pasta_;
    TPreparoBancoLocal preparo_;
};

TEST_F(BancoLocal, PreparaContaBancosEConfiguracao) {
    PrepararBancoLocal(preparo_);

    EXPECT_EQ(Chave(pasta_, "zhost"), "127.0.0.1");
    EXPECT_EQ(Chave(pasta_, "zport"), std::to_string(preparo_.Porta));
    EXPECT_EQ(Chave(pasta_, "zdatabase"), preparo_.Empresa);
    EXPECT_EQ(Chave(pasta_, "zroot"), preparo_.Usuario);
    const std::string cifrada = Chave(pasta_, "zsenha");
    EXPECT_TRUE(TROZuSegredo::Cifrado(cifrada)) << "the password is kept only encrypted";
    const std::string senha = TROZuSegredo(pasta_).Decifrar(cifrada);
    EXPECT_GE(senha.size(), 24u);
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta_))
        EXPECT_EQ(LerArquivo(arquivo.path().string()).find(senha), std::string::npos) << arquivo.path();
    EXPECT_EQ(std::filesystem::status(ArquivoConfigCte(pasta_)).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the settings that hold the password are their owner's alone";

    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    const auto empresa = programa.Consultar("SELECT `Nome`, `Permitir`, `Contabilidade`, `CNPJ`, `Banco` FROM " +
                                            Identificador(preparo_.BancoEmpresas) + ".`empresa`");
    ASSERT_EQ(empresa.size(), 1u);
    EXPECT_EQ(empresa[0][0].toString().toStdString(), preparo_.Empresa);
    EXPECT_FALSE(empresa[0][1].toString().isEmpty());
    EXPECT_FALSE(empresa[0][2].toString().isEmpty());
    EXPECT_FALSE(empresa[0][3].toString().isEmpty());
    EXPECT_EQ(empresa[0][4].toString().toStdString(), preparo_.Empresa);  // its database, fixed from now on
    const auto tabelas = programa.Consultar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?",
                                            {QString::fromStdString(preparo_.Empresa)});
    EXPECT_EQ(tabelas[0][0].toInt(),
              static_cast<int>(TabelasBanco(TBancoEsquema::Empresa).size() + InstrucoesContadores("").size()));
}

// The program's account reaches its own databases only: no other database, no file of the server's machine,
// no account; a company named in the companies table gets its database.
TEST_F(BancoLocal, ContaDoProgramaAlcancaSoSeusBancos) {
    const std::string outra = banco_.Nome().substr(0, 40) + "_outra";  // the column holds 50 characters
    PrepararBancoLocal(preparo_);
    banco_.Conexao().Executar(
        "INSERT INTO " + Identificador(preparo_.BancoEmpresas) +
            ".`empresa` (`CNPJ`, `Nome`, `Permitir`, `Contabilidade`) VALUES ('1', ?, 'SIM', 'X')",
        {QString::fromStdString(outra)});
    PrepararBancoLocal(preparo_);
    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    EXPECT_NO_THROW(programa.Executar("CREATE DATABASE " + Identificador(outra)));
    EXPECT_NO_THROW(programa.Executar("CREATE TABLE " + Identificador(outra) + ".`t` (`a` INT)"));
    banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(outra));
    const std::string arquivo = pasta_ + "/fora.txt";
    for (const std::string& comando :
         {std::string("SELECT COUNT(*) FROM mysql.global_priv"), std::string("CREATE DATABASE `talvi_alheio`"),
          "SELECT 1 INTO OUTFILE '" + arquivo + "'", std::string("CREATE USER 'intruso'@'localhost'")}) {
        SCOPED_TRACE(comando);
        EXPECT_THROW(programa.Executar(comando), EBancoDados);
    }
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(programa.Consultar("SELECT LOAD_FILE('/etc/hostname')")[0][0].isNull());
    // The server itself reads and writes statement files only in an empty folder of its own.
    EXPECT_TRUE(programa.Consultar("SELECT @@secure_file_priv")[0][0].toString().endsWith("/arquivos/"));
}

TEST_F(BancoLocal, SegundaPreparacaoReaproveitaTudo) {
    PrepararBancoLocal(preparo_);
    const std::string cifrada = Chave(pasta_, "zsenha");
    {
        TConexaoBanco programa = ConexaoDoPrograma();
        programa.Conectar();
        programa.Executar("INSERT INTO `notassai` (`NotaFiscal`) VALUES ('1')");
    }

    PrepararBancoLocal(preparo_);

    EXPECT_EQ(Chave(pasta_, "zsenha"), cifrada) << "a password that still logs in is kept";
    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    EXPECT_EQ(programa.Consultar("SELECT COUNT(*) FROM `notassai`")[0][0].toInt(), 1);
    EXPECT_EQ(programa.Consultar("SELECT COUNT(*) FROM " + Identificador(preparo_.BancoEmpresas) + ".`empresa`")[0][0]
                  .toInt(),
              1);
}

// Starts at once (a launcher opened twice, two scripts/run) take turns: four first preparations started together
// all succeed, the company gets one row and the password configcte.ini keeps logs in.
TEST_F(BancoLocal, PartidasJuntasFazemUmaEmpresa) {
    std::vector<std::string> erros(4);
    std::latch largada(static_cast<std::ptrdiff_t>(erros.size()));
    std::vector<std::thread> partidas;
    for (std::string& erro : erros)
        partidas.emplace_back([&] {
            largada.arrive_and_wait();
            try {
                PrepararBancoLocal(preparo_);
            } catch (const std::exception& e) {
                erro = e.what();
            }
        });
    for (std::thread& partida : partidas) partida.join();

    for (const std::string& erro : erros) EXPECT_EQ(erro, "");
    EXPECT_EQ(banco_.Conexao()
                  .Consultar("SELECT COUNT(*) FROM " + Identificador(preparo_.BancoEmpresas) + ".`empresa`")[0][0]
                  .toInt(),
              1);
    TConexaoBanco programa = ConexaoDoPrograma();
    EXPECT_NO_THROW(programa.Conectar());
}

TEST_F(BancoLocal, SenhaQueNaoEntraMaisEhRefeita) {
    TIniFile ini(ArquivoConfigCte(pasta_));
    ini.WriteString("zroot", "zroot", preparo_.Usuario);
    ini.WriteString("zsenha", "zsenha", TROZuSegredo(pasta_).Cifrar("antiga-que-nao-entra"));
    PrepararBancoLocal(preparo_);
    TConexaoBanco programa = ConexaoDoPrograma();
    EXPECT_NO_THROW(programa.Conectar());
    EXPECT_NE(TROZuSegredo(pasta_).Decifrar(Chave(pasta_, "zsenha")), "antiga-que-nao-entra");
}

TEST(BancoLocalExterno, ServidorNomeadoNoConfigCte) {
    struct Caso {
        const char* descricao;
        const char* zhost;  // nullptr: no configcte.ini
        const char* zport;
        int portaLocal;
        bool externo;
    };
    const Caso casos[] = {
        {"no configcte.ini", nullptr, nullptr, 0, false},
        {"no zhost", "", "3306", 0, false},
        {"another machine", "servidor.empresa.local", "3306", 0, true},
        {"this machine, no private server yet", "127.0.0.1", "3306", 0, true},
        {"the private server", "127.0.0.1", "41234", 41234, false},
        {"the private server as localhost", "LOCALHOST", "41234", 41234, false},
        {"another port of this machine", "127.0.0.1", "3306", 41234, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const auto pasta = std::filesystem::temp_directory_path() / "talvi-banco-local-externo";
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        if (c.zhost) {
            TIniFile ini(ArquivoConfigCte(pasta.string()));
            ini.WriteString("zhost", "zhost", c.zhost);
            ini.WriteString("zport", "zport", c.zport);
        }
        EXPECT_EQ(ServidorExternoConfigurado(pasta.string(), c.portaLocal), c.externo);
        std::filesystem::remove_all(pasta);
    }
}

TEST(BancoLocalExterno, UsuarioComCaracteresProibidosRecusado) {
    TPreparoBancoLocal preparo;
    preparo.PastaConfiguracao = (std::filesystem::temp_directory_path() / "talvi-banco-local-usuario").string();
    preparo.Usuario = "talvi'@'%";
    EXPECT_THROW(PrepararBancoLocal(preparo), EROZuException);
}

// A row written straight into the companies table (anyone with the program's password can) naming a database of
// the server itself, the program's own or one the program did not make gives the account nothing at the next
// start: its rights stay as they were, and each such row is reported.
TEST_F(BancoLocal, NomesReservadosNaoGanhamDireitos) {
    const std::string alheio = banco_.Nome().substr(0, 40) + "_alheio";
    banco_.Conexao().Executar("CREATE DATABASE " + Identificador(alheio));
    PrepararBancoLocal(preparo_);
    const std::vector<std::string> antes = Direitos();
    const std::vector<std::string> nomes = {"mysql",
                                            "MYSQL",
                                            "sys",
                                            "information_schema",
                                            "performance_schema",
                                            "talviemp",
                                            "talviadm",
                                            preparo_.BancoEmpresas,
                                            preparo_.BancoControle,
                                            alheio};
    for (const std::string& nome : nomes) LinhaEmpresa(nome);

    const std::vector<std::string> recusas = PrepararBancoLocal(preparo_);

    EXPECT_EQ(Direitos(), antes);
    ASSERT_EQ(recusas.size(), nomes.size());
    for (size_t i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(recusas[i].rfind("O banco de dados \"" + nomes[i] + "\" não será usado pelo programa: ", 0), 0u)
            << recusas[i];
    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    for (const std::string& comando :
         {std::string("SELECT COUNT(*) FROM mysql.global_priv"), "SELECT 1 FROM " + Identificador(alheio) + ".dual",
          "CREATE TABLE " + Identificador(alheio) + ".`t` (`a` INT)",
          "SELECT 1 FROM " + Identificador(preparo_.BancoControle) + ".`bancos`",
          std::string("CREATE USER 'intruso'@'localhost'")}) {
        SCOPED_TRACE(comando);
        EXPECT_THROW(programa.Executar(comando), EBancoDados);
    }
    banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(alheio));
}

// The routine each preparation defines makes, for the program's account, only the database that a company row names,
// under the rules of a company's database name, never one the server holds that the program did not make, and
// gives the account that database alone; a server prepared before the routine existed gets it at its next start.
TEST_F(BancoLocal, RotinaCriaSoOBancoDeUmaEmpresa) {
    const std::string nova = banco_.Nome().substr(0, 40) + "_nova";
    const std::string alheio = banco_.Nome().substr(0, 40) + "_alheio";
    const std::shared_ptr<void> depois(nullptr, [&](void*) {
        for (const std::string& b : {nova, alheio})
            banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(b));
    });
    banco_.Conexao().Executar("CREATE DATABASE " + Identificador(alheio));
    PrepararBancoLocal(preparo_);
    banco_.Conexao().Executar("DROP PROCEDURE " + Identificador(preparo_.BancoControle) + "." +
                              Identificador(RotinaCriarBanco));  // as an older start left the server
    PrepararBancoLocal(preparo_);
    for (const std::string& nome : {nova, alheio, std::string("mysql"), preparo_.BancoControle}) LinhaEmpresa(nome);
    const std::vector<std::string> antes = Direitos();
    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    ASSERT_TRUE(RotinaCriarBancoDisponivel(programa, preparo_.BancoControle));

    const std::string servidor = "é o nome de um banco de dados do próprio servidor ou do programa";
    const struct {
        std::string Nome;
        std::string Motivo;  // none: made
    } casos[] = {
        {"", "o nome está vazio"},
        {"mysql", servidor},
        {preparo_.BancoControle, servidor},
        {preparo_.BancoEmpresas, servidor},
        {std::string("EMPRESA\0NULA", 12), "contém caractere de controle"},
        {"EMPRESA \xF0\x9F\x9A\x9A", "contém caracteres que o servidor não aceita em nomes"},
        {"A/B", "contém \"/\" ou \"\\\""},
        {"A..B", "contém \"..\""},
        {".A", "começa com ponto"},
        {std::string(61, 'A'), "tem mais de 60 caracteres"},
        {std::string(33, '_'), "um banco de dados tem até 64 caracteres"},
        {"EMPRESA ", "um banco de dados tem até 64 caracteres"},
        {banco_.Nome().substr(0, 40) + "_sem_linha", "nenhuma empresa gravada tem esse banco de dados"},
        {alheio, "já existe no servidor um banco de dados com esse nome que não foi criado pelo programa"},
        {nova, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBancoMostrado(c.Nome));
        if (c.Motivo.empty()) {
            EXPECT_TRUE(CriarBancoPelaRotina(programa, preparo_.BancoControle, c.Nome));
            continue;
        }
        try {
            CriarBancoPelaRotina(programa, preparo_.BancoControle, c.Nome);
            ADD_FAILURE() << "made";
        } catch (const EBancoDados& e) {
            EXPECT_NE(std::string(e.what()).find(c.Motivo), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(CriarBancoPelaRotina(programa, preparo_.BancoControle, nova)) << "made twice";

    // The new database is the account's to fill; nothing else it reaches changed.
    EXPECT_NO_THROW(programa.Executar("CREATE TABLE " + Identificador(nova) + ".`t` (`a` INT)"));
    std::vector<std::string> novos, depoisDaRotina = Direitos();
    std::set_difference(depoisDaRotina.begin(), depoisDaRotina.end(), antes.begin(), antes.end(),
                        std::back_inserter(novos));
    std::string concedido;
    for (const char c : nova) concedido += c == '_' ? std::string("\\_") : std::string(1, c);
    ASSERT_EQ(novos.size(), 2u);
    for (const std::string& linha : novos)
        EXPECT_EQ(linha.rfind("GRANT ALL PRIVILEGES ON `" + concedido + "`.* TO `" + preparo_.Usuario + "`@", 0), 0u)
            << linha;
    for (const std::string& comando : {"CREATE DATABASE " + Identificador(banco_.Nome().substr(0, 40) + "_direto"),
                                       "SELECT 1 FROM " + Identificador(alheio) + ".dual",
                                       "SELECT 1 FROM " + Identificador(preparo_.BancoControle) + ".`bancos`"}) {
        SCOPED_TRACE(comando);
        EXPECT_THROW(programa.Executar(comando), EBancoDados);
    }
}

// The first company itself may not be a database of the server nor one the program did not make.
TEST_F(BancoLocal, PrimeiraEmpresaReservadaRecusada) {
    const std::string alheio = banco_.Nome().substr(0, 40) + "_alheio";
    banco_.Conexao().Executar("CREATE DATABASE " + Identificador(alheio));
    for (const std::string& nome : {std::string("mysql"), alheio}) {
        SCOPED_TRACE(nome);
        preparo_.Empresa = nome;
        EXPECT_THROW(PrepararBancoLocal(preparo_), EROZuException);
        const auto tabelas = banco_.Conexao().Consultar(
            "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = 'notassai'",
            {QString::fromStdString(nome)});
        EXPECT_EQ(tabelas[0][0].toInt(), 0) << "nothing made in a database that is not the program's";
    }
    banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(alheio));
    preparo_.Empresa = banco_.Nome() + "_emp";
}

// The databases of an installation older than the register are taken in once, when the register is made: those
// named by a company that hold the company schema.
TEST_F(BancoLocal, BancosAnterioresAoRegistroAdotados) {
    PrepararBancoLocal(preparo_);
    banco_.Conexao().Executar("DROP DATABASE " + Identificador(preparo_.BancoControle));
    const std::string alheio = banco_.Nome().substr(0, 40) + "_alheio";
    banco_.Conexao().Executar("CREATE DATABASE " + Identificador(alheio));
    LinhaEmpresa(alheio);

    const std::vector<std::string> recusas = PrepararBancoLocal(preparo_);

    ASSERT_EQ(recusas.size(), 1u);
    EXPECT_NE(recusas[0].find(alheio), std::string::npos);
    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    EXPECT_NO_THROW(programa.Consultar("SELECT COUNT(*) FROM `notassai`"));
    banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(alheio));
}

// A company row naming a database the server would refuse (its grant name over 64 characters, a null character, a
// character outside Unicode's basic plane) is left out with a line naming it; the start goes on and the rows after
// it get their databases.
TEST_F(BancoLocal, NomesQueOServidorRecusaNaoParamAPartida) {
    // 64 characters as a grant writes it ("_" counting two), in the 50 of the companies table's name.
    std::string limite = banco_.Nome().substr(0, 20);
    const auto naConcessao = [](const std::string& Nome) {
        return Nome.size() + std::count(Nome.begin(), Nome.end(), '_');
    };
    if (naConcessao(limite) % 2) limite += 'x';
    while (naConcessao(limite) < 64) limite += '_';
    const struct {
        std::string Nome;
        bool Aceito;
    } casos[] = {
        {std::string(50, '_'), false},
        {std::string("EMPRESA\0NULA", 12), false},
        {"EMPRESA \xF0\x9F\x9A\x9A", false},
        {limite + "x", false},
        {banco_.Nome().substr(0, 20) + "_ação", true},
        {limite, true},
    };
    PrepararBancoLocal(preparo_);
    for (const auto& c : casos) LinhaEmpresa(c.Nome);

    std::vector<std::string> recusas;
    ASSERT_NO_THROW(recusas = PrepararBancoLocal(preparo_));

    TConexaoBanco programa = ConexaoDoPrograma();
    programa.Conectar();
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeBancoMostrado(c.Nome));
        const std::string linha =
            "O banco de dados \"" + NomeBancoMostrado(c.Nome) + "\" não será usado pelo programa: ";
        const bool recusado =
            std::any_of(recusas.begin(), recusas.end(), [&](const std::string& r) { return r.rfind(linha, 0) == 0; });
        EXPECT_EQ(recusado, !c.Aceito);
        if (!c.Aceito) continue;
        EXPECT_NO_THROW(programa.Executar("CREATE DATABASE " + Identificador(c.Nome)));
        banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(c.Nome));
    }
    EXPECT_EQ(recusas.size(), 4u);
}

// At every start each company database with an empty city table gets the IBGE list, and one with an empty
// payment-form table the usual forms, the first company's from its making on; a table with rows is left as it is.
TEST_F(BancoLocal, TabelasIniciaisPreenchidasNaPartida) {
    const std::string outra = banco_.Nome().substr(0, 40) + "_cidades";
    const std::shared_ptr<void> depois(
        nullptr, [&](void*) { banco_.Conexao().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(outra)); });
    const auto linhas = [&](const std::string& Banco, const char* Tabela) {
        return banco_.Conexao()
            .Consultar("SELECT COUNT(*) FROM " + Identificador(Banco) + "." + Identificador(Tabela))[0][0]
            .toInt();
    };
    PrepararBancoLocal(preparo_);
    EXPECT_EQ(linhas(preparo_.Empresa, "ibge"), 5571);
    EXPECT_EQ(linhas(preparo_.Empresa, "formapag"), 5);
    LinhaEmpresa(outra);
    PrepararBancoLocal(preparo_);  // the company's database is the program's to make

    CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, outra);  // made later, with empty tables
    const std::string ibge = Identificador(preparo_.Empresa) + ".`ibge`";
    banco_.Conexao().Executar("DELETE FROM " + ibge);
    banco_.Conexao().Executar("INSERT INTO " + ibge +
                              " (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES ('31', '3106200', 'MG', 'BH')");
    const std::string formas = Identificador(preparo_.Empresa) + ".`formapag`";
    banco_.Conexao().Executar("DELETE FROM " + formas + " WHERE Descricao <> '30/60'");
    EXPECT_TRUE(PrepararBancoLocal(preparo_).empty());

    EXPECT_EQ(linhas(outra, "ibge"), 5571);
    EXPECT_EQ(linhas(outra, "formapag"), 5);
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT DESCCIDADE FROM " + ibge),
              (std::vector<std::vector<QVariant>>{{"BH"}}));
    EXPECT_EQ(banco_.Conexao().Consultar("SELECT Descricao FROM " + formas),
              (std::vector<std::vector<QVariant>>{{"30/60"}}));
}

}  // namespace
