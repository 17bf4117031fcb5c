/*
 * Runs mariadb-dump and mariadb-check as child processes whose login comes from a temporary option
 * file. TextoOpcoes builds the file's text, TArquivoOpcoesCliente writes it into a folder of its
 * own, and each tool gets its path as the first argument. The dump turns a nonzero exit code into
 * an exception, while the check hands code and output back to its caller.
 */
#include "app/manutencao/FerramentasMariaDB.h"

#include <QDir>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A value of an option file between double quotes; the reader undoes these escapes inside quotes.
std::string ValorOpcao(const std::string& Valor) {
    std::string r = "\"";
    for (char c : Valor) {
        switch (c) {
            // Without the doubling, a value holding a backslash followed by t would reach the tool
            // with a tab in their place.
            case '\\':
                r += "\\\\";
                break;
            case '"':
                r += "\\\"";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            case '\t':
                r += "\\t";
                break;
            default:
                r += c;
        }
    }
    return r + "\"";
}

std::string TextoOpcoes(const TParametrosConexao& C) {
    std::string texto = "[client]\nuser=" + ValorOpcao(C.Usuario) + "\npassword=" + ValorOpcao(C.Senha) + "\n";
    // A socket takes precedence: host and port are then not written at all.
    if (!C.Socket.empty()) return texto + "socket=" + ValorOpcao(C.Socket) + "\n";
    texto += "host=" + ValorOpcao(C.Host) + "\n";
    // Port 0 writes no line, which leaves the choice of port to the tool.
    if (C.Porta != 0) texto += "port=" + std::to_string(C.Porta) + "\n";
    return texto;
}

}  // namespace

TArquivoOpcoesCliente::TArquivoOpcoesCliente(const TParametrosConexao& Conexao)
    : pasta_(QDir::tempPath() + "/talvi-cliente-XXXXXX") {
    if (!pasta_.isValid())
        throw EInOutError("Não foi possível criar a pasta temporária: " + pasta_.errorString().toStdString());
    caminho_ = pasta_.filePath("cliente.cnf").toStdString();
    GravarArquivoAtomico(caminho_, TextoOpcoes(Conexao), false, TAcessoArquivo::SomenteDono);
}

void ExportarBanco(const TParametrosConexao& Conexao, const std::string& Banco, const std::string& Arquivo) {
    // A named local, so that the option file exists until the tool has ended and is removed even
    // when the throw below is taken.
    const TArquivoOpcoesCliente opcoes(Conexao);
    // "--" ends the options, so that no database name is read as one.
    const TResultadoProcesso r =
        ExecutarProcesso(LocalizarFerramenta("mariadb-dump"),
                         {opcoes.Argumento(), "--single-transaction", "--quick", "--default-character-set=utf8mb4",
                          "--result-file=" + Arquivo, "--", Banco});
    if (r.Codigo != 0)
        throw EROZuException("mariadb-dump do banco " + Banco + " terminou com o código " + std::to_string(r.Codigo) +
                             ": " + r.Saida);
}

TResultadoProcesso VerificarERepararTabelas(const TParametrosConexao& Conexao) {
    const TArquivoOpcoesCliente opcoes(Conexao);
    return ExecutarProcesso(LocalizarFerramenta("mariadb-check"),
                            {opcoes.Argumento(), "--check", "--auto-repair", "--all-databases"});
}
