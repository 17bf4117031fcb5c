/*
 * Covers the two ways the program deals with the MariaDB command-line tools: the temporary option
 * file that carries the login, and the export of a database through mariadb-dump. The first test
 * compares the file byte by byte and checks its permissions and its removal. The second lets the
 * real tool fail and examines the error raised.
 */
#include "app/manutencao/FerramentasMariaDB.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The mask keeps the nine permission bits and drops the file type, so files and folders compare
// with plain octal values.
mode_t Modo(const std::string& Caminho) {
    struct stat info {};
    EXPECT_EQ(stat(Caminho.c_str(), &info), 0) << Caminho;
    return info.st_mode & 0777;
}

// The option file carries the login, quoted and escaped as the tools read it, in a private folder that goes
// with it.
TEST(FerramentasMariaDB, ArquivoDeOpcoes) {
    struct Caso {
        const char* nome;
        TParametrosConexao conexao;
        std::string texto;
    };
    TParametrosConexao porSocket;
    // With a socket set, host and port must stay out of the file, hence a host that would show up
    // if written.
    porSocket.Socket = "/run/talvi/mariadbd.sock";
    porSocket.Host = "ignorado";
    porSocket.Usuario = "root";
    // Quote, backslash and line break have to be escaped, while # and ; may stay as they are
    // inside the quotes.
    porSocket.Senha = "a\"b\\c#d;e f'ção\n";
    TParametrosConexao porRede;
    porRede.Host = "db.local";
    porRede.Porta = 3307;
    porRede.Usuario = "talvi";
    porRede.Senha = "segredo";
    TParametrosConexao portaPadrao = porRede;
    // Port 0 means that none was chosen, and the port line is left out.
    portaPadrao.Porta = 0;
    const Caso casos[] = {
        {"socket", porSocket,
         "[client]\nuser=\"root\"\npassword=\"a\\\"b\\\\c#d;e f'ção\\n\"\nsocket=\"/run/talvi/mariadbd.sock\"\n"},
        {"rede", porRede, "[client]\nuser=\"talvi\"\npassword=\"segredo\"\nhost=\"db.local\"\nport=3307\n"},
        {"porta padrão", portaPadrao, "[client]\nuser=\"talvi\"\npassword=\"segredo\"\nhost=\"db.local\"\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Declared outside the block, because the path is still needed after the object and its
        // folder are gone.
        std::string caminho;
        {
            const TArquivoOpcoesCliente opcoes(c.conexao);
            caminho = opcoes.Caminho();
            EXPECT_EQ(opcoes.Argumento(), "--defaults-file=" + caminho);
            EXPECT_EQ(LerArquivoBytes(caminho), c.texto);
            EXPECT_EQ(Modo(caminho), 0600u);
            EXPECT_EQ(Modo(std::filesystem::path(caminho).parent_path()), 0700u);
        }
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(caminho).parent_path()));
    }
}

// A dump the tool cannot make raises its output, and leaves no option file behind.
TEST(FerramentasMariaDB, ExportarBancoQueNaoExiste) {
    std::optional<std::string> opcoes;
    DefinirExecutorProcesso([&](const std::string& Programa, const std::vector<std::string>& Argumentos) {
        opcoes = Argumentos.at(0).substr(std::string("--defaults-file=").size());
        return ExecutarProcessoReal(Programa, Argumentos);
    });
    try {
        ExportarBanco(ParametrosServidorTeste(), "banco_que_nao_existe", PastaTemporariaTeste() + "/dump.sql");
        ADD_FAILURE() << "sem erro";
    } catch (const EROZuException& e) {
        const std::string texto = e.what();
        EXPECT_EQ(texto.rfind("mariadb-dump do banco banco_que_nao_existe terminou com o código 2: ", 0), 0u) << texto;
        EXPECT_NE(texto.find("Unknown database"), std::string::npos) << texto;
    }
    // The function refers to a local variable of this test, so it must be taken out before the
    // test ends.
    DefinirExecutorProcesso({});
    // An empty value would mean that the process was never started, and the check after it would
    // have no path.
    ASSERT_TRUE(opcoes);
    EXPECT_FALSE(std::filesystem::exists(*opcoes));
}

}  // namespace
