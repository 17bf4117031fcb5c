#pragma once

// Field rows of the technical responsible's group (infRespTec) as the CT-e and MDF-e layouts give them, shared by
// their writers, readers and tests. The CNPJ is written by the writers' CNPJ rule under this row's ID; idCSRT and
// hashCSRT come from the writer's own code (fiscal/xml/GeradorDocumento.h).

#include "fiscal/xml/pcnTipoCampo.h"

namespace respTec {
inline constexpr TGrupoLayout Grupo{"#081", "infRespTec"};
inline constexpr TCampoLayout CNPJ{"#82", "CNPJ", tcStr, 14, 14, 1, "CNPJ"};
inline constexpr TCampoLayout xContato{"#083", "xContato", tcStr, 2, 60, 1, "Nome do Contato"};
inline constexpr TCampoLayout email{"#084", "email", tcStr, 6, 60, 1, "Endereço de Email"};
inline constexpr TCampoLayout fone{"#085", "fone", tcStr, 7, 12, 1, "Telefone"};
inline constexpr TCampoLayout idCSRT{
    "#086", "idCSRT", tcInt, 3, 3, 1, "Identificador CSRT - Código de Segurança do Responsável Técnico"};
inline constexpr TCampoLayout hashCSRT{
    "#087", "hashCSRT", tcStr, 28, 28, 1, "Hash do CSRT - Código de Segurança do Responsável Técnico"};
}  // namespace respTec
