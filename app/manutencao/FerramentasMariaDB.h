#pragma once

#include <string>

#include <QTemporaryDir>

#include "app/base/ProcessoFilho.h"
#include "platform/db/ConexaoBanco.h"

// The MariaDB client tools of the maintenance work, mariadb-dump and mariadb-check, found in PATH and started
// with argument lists (ProcessoFilho.h). They log in to the server of a connection's settings through a client
// option file: the password reaches them only there, never on a command line. Any thread.

// The [client] option file of one tool run: user, password, and the socket or the host and port, each value
// quoted and escaped. It lives in a folder of its own that only the user may enter, is readable only by its
// owner (0600) from its first byte, and is removed with its folder when this object is destroyed, also after a
// failure. Raises EInOutError when it cannot be written.
class TArquivoOpcoesCliente {
public:
    explicit TArquivoOpcoesCliente(const TParametrosConexao& Conexao);
    TArquivoOpcoesCliente(const TArquivoOpcoesCliente&) = delete;
    TArquivoOpcoesCliente& operator=(const TArquivoOpcoesCliente&) = delete;

    const std::string& Caminho() const { return caminho_; }
    // The argument that makes a tool read this file and no other; it must come first.
    std::string Argumento() const { return "--defaults-file=" + caminho_; }

private:
    QTemporaryDir pasta_;
    std::string caminho_;
};

// Writes to Arquivo an SQL dump of the database Banco (its tables and rows, in one consistent read, without a
// database name, so that it restores into whichever database it is run in). Raises EROZuException with the
// tool's output when the tool fails.
void ExportarBanco(const TParametrosConexao& Conexao, const std::string& Banco, const std::string& Arquivo);

// Checks every table of every database of the server and repairs those that need it. Returns the tool's exit
// status and output; a tool that cannot start raises EROZuException.
TResultadoProcesso VerificarERepararTabelas(const TParametrosConexao& Conexao);
