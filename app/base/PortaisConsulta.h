#pragma once

#include <string>

class TMemIniFile;

// The national portals the windows open over HTTPS: the CT-e portal's complete query and the NF-e portal's
// summary query, each the page "/portal/consultaRecaptcha.aspx" of its host with the keys tipoConsulta and
// tipoConteudo; the MDF-e portal's query page "/Mdfe/Consulta" and XML download page "/MDFESSL/DownloadXMLDFe",
// with no query. Host and tipoConteudo are the program's own values unless the settings INI names others in its
// section "Portais" (keys "HostCTe", "TipoConteudoCTe", "HostNFe", "TipoConteudoNFe", "HostMDFe"), for when a
// portal moves; an empty value counts as none.
enum class TPortalConsulta { CTe, NFe, MDFeConsulta, MDFeDownload };

inline constexpr const char* SecaoPortais = "Portais";

// The address, its query values percent-encoded. The host setting is read as EnderecoBase reads a service's host
// ("host[:port]" or "https://host[:port]"); anything else raises EROZuException naming its key.
std::string EnderecoPortal(TPortalConsulta Portal, const TMemIniFile& Configuracao);

// The hosts of the outside services the program has no address of its own for (the zip-code services, say) are
// the owner's to fill, in the settings INI's section "Enderecos", one key per service ("CEP_RepublicaVirtual").
inline constexpr const char* SecaoEnderecos = "Enderecos";

// The value of Chave in that section of the settings file ArquivoIni, trimmed; "" when the key or the file is
// missing. The file is read at every call, so that a changed setting counts at the next search; a lookup's host
// source is this routine with the program's settings file.
std::string EnderecoConfigurado(const std::string& Chave, const std::string& ArquivoIni);
