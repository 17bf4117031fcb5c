#include "app/base/PortaisConsulta.h"

#include <QByteArray>
#include <QUrl>

#include "platform/ini/IniFiles.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct TLinhaPortal {
    TPortalConsulta Portal;
    const char* ChaveHost;
    const char* Host;
    const char* TipoConsulta;
    const char* ChaveTipoConteudo;
    const char* TipoConteudo;
};

constexpr TLinhaPortal Portais[] = {
    {TPortalConsulta::CTe, "HostCTe", "www.cte.fazenda.gov.br", "completa", "TipoConteudoCTe", "mCK/KoCqru0="},
    {TPortalConsulta::NFe, "HostNFe", "www.nfe.fazenda.gov.br", "resumo", "TipoConteudoNFe", "7PhJ+gAVw2g="},
};

const TLinhaPortal& Linha(TPortalConsulta Portal) {
    for (const TLinhaPortal& l : Portais)
        if (l.Portal == Portal) return l;
    throw EROZuException("Portal de consulta desconhecido");
}

bool HostValido(const std::string& Host) {
    if (Host.empty()) return false;
    for (char c : Host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == ':'))
            return false;
    return true;
}

std::string Codificado(const std::string& Valor) {
    return QUrl::toPercentEncoding(QString::fromStdString(Valor)).toStdString();
}

// An empty setting counts as none.
std::string Configurado(const TMemIniFile& Configuracao, const char* Chave, const char* Padrao) {
    const std::string valor = Trim(Configuracao.ReadString(SecaoPortais, Chave, ""));
    return valor.empty() ? Padrao : valor;
}

}  // namespace

std::string EnderecoPortal(TPortalConsulta Portal, const TMemIniFile& Configuracao) {
    const TLinhaPortal& l = Linha(Portal);
    const std::string host = Configurado(Configuracao, l.ChaveHost, l.Host);
    if (!HostValido(host)) throw EROZuException("Endereço do portal de consulta inválido: '" + host + "'");
    const std::string conteudo = Configurado(Configuracao, l.ChaveTipoConteudo, l.TipoConteudo);
    return "https://" + host + "/portal/consultaRecaptcha.aspx?tipoConsulta=" + Codificado(l.TipoConsulta) +
           "&tipoConteudo=" + Codificado(conteudo);
}
