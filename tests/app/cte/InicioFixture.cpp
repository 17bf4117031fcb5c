/*
 * Sets up temporary databases, ini files and a fixed clock, then starts the program on them. The
 * constructor creates the companies database, NovaEmpresa adds a company database and its row
 * there, and ConfigurarEstacao writes the ini files. Iniciar comes last, because it passes the
 * program nothing but the name of the companies database. The name returned by NovaEmpresa is the
 * key by which the other methods find a company.
 */
#include "InicioFixture.h"

#include <QLabel>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/module.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Pastas.h"

std::string Texto(const QLabel* Rotulo) { return Rotulo->text().toStdString(); }
std::string Texto(const QLineEdit* Edit) { return Edit->text().toStdString(); }

InicioPrograma::InicioPrograma() : relogio_(EncodeDateTime(2030, 10, 1, 14, 5, 9)), empresas_("_m") {
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
}

std::string InicioPrograma::NovaEmpresa(const std::string& Sufixo) {
    // bancos_ keeps the database for the fixture's lifetime, and the length limit lets its name
    // fit empresa.Nome.
    bancos_.push_back(std::make_unique<TBancoTemporario>(Sufixo, TamanhoNomeEmpresa));
    const std::string nome = bancos_.back()->Nome();
    CriarBancoDoEsquema(bancos_.back()->Conexao(), TBancoEsquema::Empresa, nome);
    // The row goes into the companies database, not into the new one.
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Estado`, `Permitir`, `Contabilidade`, `TipoCadastro`, "
        "`numeroserie`) VALUES ('12345678000195', ?, 'MG', 'SIM', 'X', 'SN', '1004')",
        {QString::fromStdString(nome)});
    return nome;
}

void InicioPrograma::ConfigurarEstacao(const std::string& Empresa) {
    const TParametrosConexao servidor = ParametrosServidorTeste();
    GravarConfig(chave::zhost, servidor.Host);
    GravarConfig(chave::zport, std::to_string(servidor.Porta));
    GravarConfig(chave::zroot, servidor.Usuario);
    // Stored encrypted, by a TROZuSegredo built on this fixture's installation folder.
    GravarConfig(chave::zsenha, TROZuSegredo(PastaInstalacao()).Cifrar(servidor.Senha));
    GravarConfig(chave::zdatabase, Empresa);
    GravarConfig(chave::usuario, "u");
    // A year and nine days after the fixed clock's 01/10/2030.
    GravarNota(chave::DATACERTIFICADO, "10/10/2031");
    GravarNota(chave::ICMSREG, "12");
    GravarNota(chave::PISREG, "0,65");
    GravarNota(chave::CONFINSREG, "3");
}

void InicioPrograma::GravarConfig(const std::string& Chave, const std::string& Valor) {
    TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(Chave, Valor);
}

void InicioPrograma::GravarNota(const std::string& Chave, const std::string& Valor) {
    TIniEstacao(TArquivoEstacao::Nota).Gravar(Chave, Valor);
}

std::string InicioPrograma::LerConfig(const std::string& Chave) {
    return TIniEstacao(TArquivoEstacao::ConfigCte).Ler(Chave);
}

std::string InicioPrograma::LerNota(const std::string& Chave) { return TIniEstacao(TArquivoEstacao::Nota).Ler(Chave); }

std::unique_ptr<TPrograma> InicioPrograma::Iniciar() { return std::make_unique<TPrograma>(empresas_.Nome()); }

std::string InicioPrograma::ColunaEmpresa(const std::string& Empresa, const std::string& Campo) {
    // Identificador puts the column name into the text because a placeholder can only carry a
    // value.
    const auto linhas = empresas_.Conexao().Consultar(
        "SELECT " + Identificador(Campo) + " FROM `empresa` WHERE `Nome` = ?", {QString::fromStdString(Empresa)});
    // A missing row and a NULL both come back as empty text.
    return linhas.empty() ? "" : linhas[0][0].toString().toStdString();
}

void InicioPrograma::DefinirEmpresa(const std::string& Empresa, const std::string& Campo, const std::string& Valor) {
    empresas_.Conexao().Executar(
        "UPDATE `empresa` SET " + Identificador(Campo) + " = ? WHERE `Nome` = ?",
        {Valor.empty() ? QVariant() : QVariant(QString::fromStdString(Valor)), QString::fromStdString(Empresa)});
}

void InicioPrograma::ExecutarNaEmpresa(const std::string& Empresa, const std::string& Sql) {
    for (auto& b : bancos_)
        if (b->Nome() == Empresa) {
            b->Conexao().Executar(Sql);
            return;
        }
    // Reached only when no name matched; the failure is not fatal, so the test continues.
    ADD_FAILURE() << "no company database " << Empresa;
}

std::string InicioPrograma::FalhaConexao(const std::string& Empresa) {
    TParametrosConexao p = ParametrosServidorTeste();
    // Only the database name is replaced, so the text caught below belongs to a login to that
    // database.
    p.Banco = Empresa;
    TConexaoBanco conexao(p);
    try {
        conexao.Conectar();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Getting here means the login succeeded, which fails the test.
    ADD_FAILURE() << "the database " << Empresa << " opened";
    return "";
}
