#include "app/dados/EnviosCTe.h"

#include <QSysInfo>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* Tabela = "envio_cte";

}  // namespace

std::string InstrucaoEnviosCTe(const std::string& Banco) {
    const std::string prefixo = Banco.empty() ? "" : Identificador(Banco) + ".";
    return "CREATE TABLE IF NOT EXISTS " + prefixo + Identificador(Tabela) +
           " (`registro` INT NOT NULL, `chave` VARCHAR(44) NOT NULL, `estacao` VARCHAR(200) NOT NULL,"
           " `inicio` DATETIME NOT NULL, PRIMARY KEY (`registro`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
}

std::optional<TEnvioCTe> TravarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    const auto linhas = Conexao.Consultar(
        "SELECT `chave`, `estacao`, `inicio`, TIMESTAMPDIFF(MINUTE, `inicio`, NOW()) "
        "FROM " +
            Identificador(Tabela) + " WHERE `registro` = ? FOR UPDATE",
        {Registro});
    if (linhas.empty()) return std::nullopt;
    return TEnvioCTe{linhas[0][0].toString().toStdString(), linhas[0][1].toString().toStdString(),
                     linhas[0][2].toDateTime(), linhas[0][3].toInt()};
}

void MarcarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                    const std::string& Estacao) {
    Conexao.Executar(
        "REPLACE INTO " + Identificador(Tabela) + " (`registro`, `chave`, `estacao`, `inicio`) VALUES (?, ?, ?, NOW())",
        {Registro, QString::fromStdString(Chave), QString::fromStdString(Estacao)});
}

void EncerrarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    Conexao.Executar("DELETE FROM " + Identificador(Tabela) + " WHERE `registro` = ?", {Registro});
}

std::string EstacaoAtual(const std::string& Usuario) {
    const std::string maquina = QSysInfo::machineHostName().toStdString();
    return Usuario.empty() ? maquina : Usuario + " em " + maquina;
}
