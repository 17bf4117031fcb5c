#pragma once

#include <string>

class TMemIniFile;

// The national query portals the main window's labels open: the CT-e portal's complete query and the NF-e
// portal's summary query, each the page "/portal/consultaRecaptcha.aspx" of its host over HTTPS with the keys
// tipoConsulta and tipoConteudo. Host and tipoConteudo are the program's own values unless the settings INI
// names others in its section "Portais" (keys "HostCTe", "TipoConteudoCTe", "HostNFe", "TipoConteudoNFe"), for
// when a portal moves; an empty value counts as none.
enum class TPortalConsulta { CTe, NFe };

inline constexpr const char* SecaoPortais = "Portais";

// The address, its query values percent-encoded. A host that holds anything but letters, digits, ".", "-" and a
// ":" port raises EROZuException naming it.
std::string EnderecoPortal(TPortalConsulta Portal, const TMemIniFile& Configuracao);
