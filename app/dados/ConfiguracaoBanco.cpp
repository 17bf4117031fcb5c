/*
 * Turns the five texts of the ini file into the login parameters of two connections that share
 * server and account. Reading the file is kept apart from building the parameters, so values from
 * elsewhere go through the same rules.
 */
#include "app/dados/ConfiguracaoBanco.h"

#include "app/dados/BancoLocal.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

std::string SocketServidorPrivado(const std::string& PastaConfiguracao) {
    return PastaConfiguracao + "/mariadb/mariadbd.sock";
}

TConfiguracaoBanco MontarConfiguracaoBanco(const std::string& PastaConfiguracao, const TValoresConexao& Valores) {
    TParametrosConexao servidor;
    servidor.Host = Trim(Valores.Host);
    // A host of spaces alone counts as empty and selects the socket.
    if (servidor.Host.empty()) servidor.Socket = SocketServidorPrivado(PastaConfiguracao);
    const std::string porta = Trim(Valores.Porta);
    servidor.Porta = porta.empty() ? 0 : TextoParaInteiro(porta);
    servidor.Usuario = Trim(Valores.Usuario);
    // An empty password skips decryption, so the secrets key is not needed then.
    if (!Valores.Senha.empty()) servidor.Senha = TROZuSegredo(PastaConfiguracao).Decifrar(Valores.Senha);

    // Both start as copies; the lines below set what differs.
    TConfiguracaoBanco config{servidor, servidor};
    config.Empresa.Banco = Trim(Valores.Banco);
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = NomeBancoEmpresas;
    return config;
}

TConfiguracaoBanco LerConfiguracaoBanco(const std::string& PastaConfiguracao) {
    const TMemIniFile ini(ArquivoConfigCte(PastaConfiguracao));
    auto ler = [&](const char* Chave) { return ini.ReadString(Chave, Chave, ""); };
    return MontarConfiguracaoBanco(PastaConfiguracao,
                                   {ler("zhost"), ler("zport"), ler("zroot"), ler("zsenha"), ler("zdatabase")});
}
