#pragma once

#include <span>
#include <string>
#include <vector>

class TConexaoBanco;

// Which databases of the server may be a company's: never one of the server's own nor one the program keeps for
// itself, and, for the program's account, only those the program made. The program's own register of the
// databases it made lives in a database that only the server's administrator reaches (the program's account
// holds no right there), so that nothing the account can write decides what it may use.

inline constexpr const char* NomeBancoControle = "talviadm";

// Why Nome can never be a company's database, or empty when it can: a database of the server itself, the companies
// database or the register's, or a name the server refuses (more than 64 characters as a grant writes it, where
// "_", "%" and "\" count two; a blank at the end; the null character; text that is not UTF-8; characters outside
// Unicode's basic plane). The companies window and the grants at start-up both ask it.
std::string MotivoNomeBancoRecusado(const std::string& Nome);

// The message that refuses Nome for a company's database, naming the reason; empty when Nome can be one.
std::string MensagemNomeBancoRecusado(const std::string& Nome);

// Nome as a message shows it: control characters (the null one included) written as "\xNN".
std::string NomeBancoMostrado(const std::string& Nome);

// Whether Nome is a database of the server itself or one the program keeps for itself (case ignored).
bool BancoReservado(const std::string& Nome);
// Those names, in lower case.
std::span<const char* const> BancosReservados();

// The register of the databases the program made, in the database Controle, reached as the administrator.
// Made when missing; when made now, the existing databases of Adotar that hold the company schema are taken in
// as the program's (they were made before the register existed).
class TRegistroBancos {
public:
    TRegistroBancos(TConexaoBanco& Admin, std::string Controle, const std::vector<std::string>& Adotar);

    // Whether the program's account may use the database Nome: yes when the register holds it, or when no
    // database of that name exists yet (it is registered now, before anyone can make it). Otherwise returns the
    // reason, in Portuguese, in Recusa.
    bool Liberar(const std::string& Nome, std::string& Recusa);

private:
    bool Registrado(const std::string& Nome);
    bool Existe(const std::string& Nome);
    void Registrar(const std::string& Nome);

    TConexaoBanco& admin_;
    std::string tabela_;
};
