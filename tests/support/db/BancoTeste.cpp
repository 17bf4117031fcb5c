/*
 * Gives each database test its own database on the shared server, and the means to test two
 * sessions against each other. TBancoTemporario reads the server settings, creates a database
 * named after the running test and keeps a connection to it. TEstacaoParalela runs a second
 * station on a thread that stops at a meeting point until it is released. EsperarSessaoBloqueada
 * lets the test go on once that station hangs on a lock or has finished.
 */
#include "BancoTeste.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/db/EscritorDDL.h"
#include "platform/ini/IniFiles.h"

namespace {

// Database names hold at most 64 characters; the server folds them to lower case. A longer name keeps its start
// and ends in a hash of the whole.
std::string NomeDoTeste(const std::string& Sufixo, size_t Tamanho) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the name starts with t_avulso_.
    std::string bruto = "t_" + std::string(info ? info->test_suite_name() : "avulso") + "_" +
                        std::string(info ? info->name() : "") + Sufixo;
    std::string nome;
    // Each byte that is not a letter or digit becomes an underscore, so suite Import and test
    // Le-XML give t_import_le_xml.
    for (unsigned char c : bruto) nome += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    // Seven characters are set aside for the underscore and up to six hash digits: a limit of 64
    // keeps 57. The hash still sees the full name, because the assignment happens last. Tamanho
    // must be at least 7.
    if (nome.size() > Tamanho)
        nome = nome.substr(0, Tamanho - 7) + "_" + std::to_string(std::hash<std::string>{}(nome) % 1000000);
    return nome;
}

}  // namespace

std::string ArquivoConexaoTeste() { return std::string(TALVI_BINARY_DIR) + "/mariadb-teste/cliente.cnf"; }

TParametrosConexao ParametrosServidorTeste() {
    const std::string arquivo = ArquivoConexaoTeste();
    if (!std::filesystem::exists(arquivo))
        throw std::runtime_error("test database server settings not found: " + arquivo +
                                 " (run through ctest, or start the server with scripts/mariadb-server)");
    TMemIniFile ini(arquivo);
    TParametrosConexao p;
    p.Host = ini.ReadString("client", "host", "127.0.0.1");
    p.Porta = ini.ReadInteger("client", "port", 0);
    p.Usuario = ini.ReadString("client", "user", "");
    p.Senha = ini.ReadString("client", "password", "");
    return p;
}

TBancoTemporario::TBancoTemporario(const std::string& Sufixo, size_t Tamanho) : nome_(NomeDoTeste(Sufixo, Tamanho)) {
    TParametrosConexao p = ParametrosServidorTeste();
    {
        // This first connection names no database, since the one wanted may not exist yet.
        // Dropping first removes what an interrupted run left behind.
        TConexaoBanco servidor(p);
        servidor.Conectar();
        servidor.Executar("DROP DATABASE IF EXISTS " + Identificador(nome_));
        servidor.Executar(CriarBanco(nome_));
    }
    p.Banco = nome_;
    conexao_ = std::make_unique<TConexaoBanco>(p);
    conexao_->Conectar();
}

TBancoTemporario::~TBancoTemporario() {
    conexao_->ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(nome_));
}

void EsperarSessaoBloqueada(TConexaoBanco& Conexao, const std::string& Banco, const std::function<bool()>& Terminou) {
    while (!Terminou()) {
        // Only sessions whose default database is Banco count, and the asking session is excluded.
        // Idle ones are filtered out by COMMAND, and a statement must have run for more than 300
        // ms.
        const auto linhas = Conexao.Consultar(
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = ? AND ID <> CONNECTION_ID() AND "
            "COMMAND IN ('Query', 'Execute') AND TIME_MS > 300",
            {QString::fromStdString(Banco)});
        if (linhas[0][0].toInt() > 0) return;
        std::this_thread::yield();
    }
}

// The thread starts while the object is still being constructed, so thread_ has to remain the last
// member: the flags and Falha must exist before Trabalho uses them.
TEstacaoParalela::TEstacaoParalela(std::function<void(TEstacaoParalela&)> Trabalho)
    : thread_([this, Trabalho = std::move(Trabalho)] {
          try {
              Trabalho(*this);
              Falha.clear();
          } catch (const std::exception& e) {
              Falha = e.what();
          }
          // Set after Falha is written, so whoever sees Terminada true can read the final text.
          Terminada = true;
      }) {
    while (!pronta_ && !Terminada) std::this_thread::yield();
}

void TEstacaoParalela::Esperar() {
    // Releases the constructor, which waits for this flag or for the end of the work. Call it from
    // inside Trabalho.
    pronta_ = true;
    while (!Vai) std::this_thread::yield();
}

void TEstacaoParalela::Terminar() {
    Vai = true;
    // The joinable test lets the destructor call this again after a test already did.
    if (thread_.joinable()) thread_.join();
}
