#pragma once

#include <string>

class TConexaoBanco;

// How the program's account gets a new company's database without any right to create databases: the server's
// administrator defines, in the register's database, a routine that runs with its definer's rights and makes only
// the database that a company row names, under the rules of a company's database name (MotivoNomeBancoRecusado and
// the folder rules of a company's name), refusing one that exists on the server and is not in the register; it
// records the name in the register and grants the program's account every right on that database alone. The
// account may only execute the routine.

inline constexpr const char* RotinaCriarBanco = "criar_banco_empresa";

// Where the program's account logs in from.
inline constexpr const char* HostsContaPrograma[] = {"127.0.0.1", "localhost"};

// Account names go into statements as text (the server takes no bound values there): only names of the program's
// own settings, and only of letters, digits and "_", up to 80, are accepted; raises EROZuException for another.
void ValidarUsuarioPrograma(const std::string& Usuario);

struct TRotinaCriarBanco {
    std::string Controle;  // the register's database, which holds the routine
    std::string Empresas;  // the companies database, whose rows name the companies' databases
    std::string Usuario;   // the program's account (ValidarUsuarioPrograma), at each of HostsContaPrograma
};

// Defines the routine anew (an older one is replaced) and lets the account execute it; run by the administrator,
// who becomes the routine's definer, after the register exists and after the account's rights were set (taking
// them back takes this one, too). Raises EBancoDados with the server's text.
void DefinirRotinaCriarBanco(TConexaoBanco& Admin, const TRotinaCriarBanco& Rotina);

// Whether Conexao's account may execute the routine of the register Controle.
bool RotinaCriarBancoDisponivel(TConexaoBanco& Conexao, const std::string& Controle);

// Has the routine of the register Controle make the database Nome for Conexao's account; returns whether it made
// it (false: it existed, and the account now has its rights on it). Raises EBancoDados with the routine's refusal
// or the server's text.
bool CriarBancoPelaRotina(TConexaoBanco& Conexao, const std::string& Controle, const std::string& Nome);
