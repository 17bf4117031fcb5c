#pragma once

#include <string>
#include <vector>

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"

// The program's private database server on this machine: what scripts/run prepares once the server answers.
// The program's account gets a generated password, which only configcte.ini keeps, encrypted by TROZuSegredo;
// nothing logs or shows it. A second preparation reuses the account, its password and the databases.

struct TPreparoBancoLocal {
    std::string PastaConfiguracao;     // folder of configcte.ini and of the secrets key ($TALVI_DIR)
    TParametrosConexao Administrador;  // an account that may create users and databases (the server's socket)
    std::string Host = "127.0.0.1";    // where the program reaches the server
    int Porta = 0;
    std::string Usuario = "talvi";  // the program's account: letters, digits and "_" only
    std::string Empresa;            // the first company, when configcte.ini names none yet
    std::string BancoEmpresas = NomeBancoEmpresas;
    std::string BancoControle = NomeBancoControle;  // the register of the databases the program made
};

// Makes the program's account (or gives it a new password when configcte.ini's no longer logs in), the companies
// database and the company's database from the schema, the company's empresa row when missing (with non-empty
// Permitir and Contabilidade), and writes zhost, zport, zdatabase, zroot and zsenha to configcte.ini. The account
// may use the companies database and each company's database that the program made or may still make (see
// TRegistroBancos; those of the empresa rows and the first company) and nothing else but executing the routine that
// makes a later company's database (RotinaCriarBanco.h, defined anew at each preparation): its earlier rights are
// taken back first. Each of those company databases gets the rows its empty tables start with (the IBGE cities,
// the payment forms: PreencherTabelasIniciais). Returns the lines to report: the empresa rows whose database the
// account may not use (their names refused, or the server refusing the grant) and the tables that could not be
// filled; none of them stops the preparation. Preparations of one server at once take turns (a lock of the
// server), each waiting up to EsperaTravaSegundos for its turn. Raises EBancoDados (also when the turn does not
// come by then) or EROZuException (also when the first company's database may not be used).
std::vector<std::string> PrepararBancoLocal(const TPreparoBancoLocal& Preparo);

// Whether configcte.ini in PastaConfiguracao names a server other than the private one on 127.0.0.1:PortaLocal
// (PortaLocal 0: there is no private server yet). A file without zhost names none.
bool ServidorExternoConfigurado(const std::string& PastaConfiguracao, int PortaLocal);

std::string ArquivoConfigCte(const std::string& PastaConfiguracao);
