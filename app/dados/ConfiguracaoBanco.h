#pragma once

#include <string>

#include "platform/db/ConexaoBanco.h"

// Where both connections of the data module log in, from configcte.ini (each key in a section of its own name):
// the server of zhost and zport, or the private server's socket "<folder>/mariadb/mariadbd.sock" when zhost is
// empty; the account of zroot with the password of zsenha, decrypted by TROZuSegredo (an older clear or Base64
// value is still read). The company connection uses the database of zdatabase and READ COMMITTED isolation; the
// companies connection the database "talviemp". No user or password is built in: a missing one reaches the server
// as it is and fails there with the server's message.
struct TConfiguracaoBanco {
    TParametrosConexao Empresa;
    TParametrosConexao Empresas;
};

// Raises EROZuException when the secrets key cannot be read or zsenha does not decrypt.
TConfiguracaoBanco LerConfiguracaoBanco(const std::string& PastaConfiguracao);

std::string SocketServidorPrivado(const std::string& PastaConfiguracao);
