#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RelogioFixo.h"
#include "app/JanelasTeste.h"
#include "app/Programa.h"
#include "app/PrompterRoteiro.h"

class QLabel;
class QLineEdit;

// A workstation and its database server for the program's start-up: fresh installation and program folders, the
// companies database and the company databases on the test server, a scripted prompter, fake timers and the
// clock fixed at 01/10/2030 14:05:09. A company is named after its database, as the program expects.
class InicioPrograma : public ::testing::Test {
protected:
    static constexpr size_t TamanhoNomeEmpresa = 50;

    InicioPrograma();

    // A company database made from the schema, and its empresa row (state "MG", regime "SN", serial number
    // "1004", Permitir and Contabilidade filled). Returns the company's name, short enough for empresa.Nome.
    std::string NovaEmpresa(const std::string& Sufixo);
    // configcte.ini pointing at the test server with the password encrypted, zdatabase Empresa, user "u"; and
    // nota.ini with a certificate date far ahead and the tax defaults ICMSREG 12, PISREG 0,65, CONFINSREG 3.
    void ConfigurarEstacao(const std::string& Empresa);
    void GravarConfig(const std::string& Chave, const std::string& Valor);  // configcte.ini
    void GravarNota(const std::string& Chave, const std::string& Valor);    // nota.ini
    std::string LerConfig(const std::string& Chave);
    std::string LerNota(const std::string& Chave);

    // The program as main() makes it, on this fixture's companies database.
    std::unique_ptr<TPrograma> Iniciar();

    // A column of a company row, as stored; an empty Valor stores NULL.
    std::string ColunaEmpresa(const std::string& Empresa, const std::string& Campo);
    void DefinirEmpresa(const std::string& Empresa, const std::string& Campo, const std::string& Valor);
    // Runs a statement on a company's database (by its name).
    void ExecutarNaEmpresa(const std::string& Empresa, const std::string& Sql);
    // The text a failed login to that company database shows.
    std::string FalhaConexao(const std::string& Empresa);

    TAplicacaoJanelas aplicacao_;
    RelogioFixo relogio_;
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    TBancoTemporario empresas_;
    std::vector<std::unique_ptr<TBancoTemporario>> bancos_;
};

// The window's text helpers.
std::string Texto(const QLabel* Rotulo);
std::string Texto(const QLineEdit* Edit);
