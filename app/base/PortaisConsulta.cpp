/*
 * Builds the portal addresses from a table of defaults that the settings may override.
 * EnderecoPortal finds the portal's row, lets Configurado choose between setting and default, and
 * adds the query where the row has one. EnderecoConfigurado is a separate lookup, with no default
 * behind it.
 */
#include "app/base/PortaisConsulta.h"

#include "platform/http/EnderecoServico.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct TLinhaPortal {
    TPortalConsulta Portal;
    const char* ChaveHost;
    const char* Host;
    const char* Caminho;
    const char* TipoConsulta;  // null: the page takes no query
    const char* ChaveTipoConteudo;
    const char* TipoConteudo;
};

// Both MDF-e rows share the key "HostMDFe", so one setting moves the two pages together.
constexpr TLinhaPortal Portais[] = {
    {TPortalConsulta::CTe, "HostCTe", "www.cte.fazenda.gov.br", "/portal/consultaRecaptcha.aspx", "completa",
     "TipoConteudoCTe", "mCK/KoCqru0="},
    {TPortalConsulta::NFe, "HostNFe", "www.nfe.fazenda.gov.br", "/portal/consultaRecaptcha.aspx", "resumo",
     "TipoConteudoNFe", "7PhJ+gAVw2g="},
    {TPortalConsulta::MDFeConsulta, "HostMDFe", "dfe-portal.svrs.rs.gov.br", "/Mdfe/Consulta", nullptr, "", ""},
    {TPortalConsulta::MDFeDownload, "HostMDFe", "dfe-portal.svrs.rs.gov.br", "/MDFESSL/DownloadXMLDFe", nullptr, "",
     ""},
};

// A new TPortalConsulta value needs a row in Portais, or its first use raises here.
const TLinhaPortal& Linha(TPortalConsulta Portal) {
    for (const TLinhaPortal& l : Portais)
        if (l.Portal == Portal) return l;
    throw EROZuException("Portal de consulta desconhecido");
}

// An empty setting counts as none.
std::string Configurado(const TMemIniFile& Configuracao, const char* Chave, const char* Padrao) {
    const std::string valor = Trim(Configuracao.ReadString(SecaoPortais, Chave, ""));
    return valor.empty() ? Padrao : valor;
}

}  // namespace

std::string EnderecoPortal(TPortalConsulta Portal, const TMemIniFile& Configuracao) {
    const TLinhaPortal& l = Linha(Portal);
    // The key goes along so that a malformed host is reported under the setting's name.
    const std::string base = EnderecoBase(Configurado(Configuracao, l.ChaveHost, l.Host), "https", l.ChaveHost);
    // Leaves before the content type is read, as the rows without a query have an empty key for
    // it.
    if (!l.TipoConsulta) return base + l.Caminho;
    const std::string conteudo = Configurado(Configuracao, l.ChaveTipoConteudo, l.TipoConteudo);
    // The content types hold "/", "+" and "=", and a bare "+" in a query is commonly read as a
    // blank, hence the encoding.
    return base + l.Caminho + "?tipoConsulta=" + CodificarUrl(l.TipoConsulta) +
           "&tipoConteudo=" + CodificarUrl(conteudo);
}

std::string EnderecoConfigurado(const std::string& Chave, const std::string& ArquivoIni) {
    return Trim(TMemIniFile(ArquivoIni).ReadString(SecaoEnderecos, Chave, ""));
}
