#include "app/dados/ConfiguracaoBanco.h"

#include "app/dados/BancoLocal.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/TextUtil.h"

std::string SocketServidorPrivado(const std::string& PastaConfiguracao) {
    return PastaConfiguracao + "/mariadb/mariadbd.sock";
}

TConfiguracaoBanco LerConfiguracaoBanco(const std::string& PastaConfiguracao) {
    const TMemIniFile ini(ArquivoConfigCte(PastaConfiguracao));
    auto ler = [&](const char* Chave) { return Trim(ini.ReadString(Chave, Chave, "")); };

    TParametrosConexao servidor;
    servidor.Host = ler("zhost");
    if (servidor.Host.empty()) servidor.Socket = SocketServidorPrivado(PastaConfiguracao);
    servidor.Porta = ini.ReadInteger("zport", "zport", 0);
    servidor.Usuario = ler("zroot");
    const std::string senha = ini.ReadString("zsenha", "zsenha", "");
    if (!senha.empty()) servidor.Senha = TROZuSegredo(PastaConfiguracao).Decifrar(senha);

    TConfiguracaoBanco config{servidor, servidor};
    config.Empresa.Banco = ler("zdatabase");
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = NomeBancoEmpresas;
    return config;
}
