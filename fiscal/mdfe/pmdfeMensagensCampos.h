#pragma once

// The rows of the small MDF-e service messages, written once for their writers, their readers and the tests: the
// consult by key (consSitMDFe, retConsSitMDFe) and the query of the manifests not closed (consMDFeNaoEnc,
// retConsMDFeNaoEnc). Rows of a reply carry no item ID: the reader needs only tag and type.

#include "fiscal/xml/pcnTipoCampo.h"

namespace mdfe::layout {

// Fields the replies share, read by tag.
namespace retorno {
inline constexpr TCampoLayout tpAmb{"", "tpAmb", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout verAplic{"", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout cStat{"", "cStat", tcInt, 3, 3, 1, ""};
inline constexpr TCampoLayout xMotivo{"", "xMotivo", tcStr, 1, 255, 1, ""};
inline constexpr TCampoLayout cUF{"", "cUF", tcInt, 2, 2, 1, ""};
inline constexpr TCampoLayout chMDFe{"", "chMDFe", tcStr, 44, 44, 1, ""};
inline constexpr TCampoLayout nProt{"", "nProt", tcStr, 15, 15, 1, ""};
}  // namespace retorno

// The consult by key and its reply.
namespace consSit {
inline constexpr TGrupoLayout Grupo{"CP01", "consSitMDFe"};
inline constexpr TCampoLayout tpAmb{"CP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout xServ{"CP04", "xServ", tcStr, 9, 9, 1, "Serviço Solicitado"};
inline constexpr TCampoLayout chMDFe{"CP05", "chMDFe", tcEsp, 44, 44, 1, "Chave do MDFe"};
inline constexpr const char* Servico = "CONSULTAR";
inline constexpr const char* AlertaChave = "Chave do MDFe inválida";

inline constexpr TGrupoLayout retConsSitMDFe{"", "retConsSitMDFe"};
inline constexpr TGrupoLayout procEventoMDFe{"", "procEventoMDFe"};
}  // namespace consSit

// The query of the manifests not closed and its reply.
namespace consNaoEnc {
inline constexpr TGrupoLayout Grupo{"CP01", "consMDFeNaoEnc"};
inline constexpr TCampoLayout tpAmb{"CP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout xServ{"CP04", "xServ", tcStr, 24, 24, 1, "Serviço Solicitado"};
inline constexpr const char* IdCNPJ = "CP05";
inline constexpr const char* IdCPF = "CP05a";
inline constexpr const char* Servico = "CONSULTAR NÃO ENCERRADOS";

inline constexpr TGrupoLayout retConsMDFeNaoEnc{"", "retConsMDFeNaoEnc"};
inline constexpr TGrupoLayout infMDFe{"", "infMDFe"};
}  // namespace consNaoEnc

}  // namespace mdfe::layout
