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

// The connection values of configcte.ini as text: zhost, zport, zroot, zsenha (as stored) and zdatabase.
struct TValoresConexao {
    std::string Host, Porta, Usuario, Senha, Banco;
};

// Both connections from those values. An empty port is the client's default; any other text must be a whole
// number (EConvertError naming it). Raises EROZuException when the secrets key cannot be read or the password
// does not decrypt.
TConfiguracaoBanco MontarConfiguracaoBanco(const std::string& PastaConfiguracao, const TValoresConexao& Valores);
// The same from the configcte.ini of PastaConfiguracao.
TConfiguracaoBanco LerConfiguracaoBanco(const std::string& PastaConfiguracao);

std::string SocketServidorPrivado(const std::string& PastaConfiguracao);
