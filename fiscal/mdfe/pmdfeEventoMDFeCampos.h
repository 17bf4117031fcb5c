/*
 * Constant rows that tell the generator how to write each tag of an MDF-e event and which item ID
 * and description an alert about it shows. A field row gives ID, tag, type, smallest and largest
 * size, occurrence and description; a group row gives ID and tag. The writer opens a group row,
 * passes field rows with their values and closes the same group. IDs repeat between event kinds,
 * so an ID alone does not identify a row.
 */
#pragma once

// Field rows of the MDF-e event request (eventoMDFe), shared by its writer and tests: the message, infEvento and
// the inner group of each event kind. The payment group's rows are the road group's (pmdfeMDFeCampos_modais.h).

#include "fiscal/xml/pcnTipoCampo.h"

namespace mdfe::layout::evento {

inline constexpr TGrupoLayout eventoMDFe{"", "eventoMDFe"};
inline constexpr TGrupoLayout infEvento{"", "infEvento"};
// GerarXML takes just the ID and tag of this row, for its alert; the attribute itself is written
// by hand as Id.
inline constexpr TCampoLayout Id{"EP04", "ID", tcStr, 54, 54, 1, ""};
inline constexpr TCampoLayout cOrgao{"EP05", "cOrgao", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout tpAmb{"EP06", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr const char* IdCNPJ = "HP10";
inline constexpr const char* IdCPF = "HP11";
// CNPJ and CPF share EP07 because they are alternatives for one author: 14 digits or 11.
inline constexpr TCampoLayout CNPJ{"EP07", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"EP07", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout chMDFe{"EP08", "chMDFe", tcStr, 44, 44, 1, "Chave do DFe"};
// Text rather than a date type, since the writer formats it first: 2024-01-31T10:00:00 has 19
// characters, and an offset such as -03:00 brings it to 25.
inline constexpr TCampoLayout dhEvento{"EP09", "dhEvento", tcStr, 1, 25, 1, ""};
inline constexpr TCampoLayout tpEvento{"EP10", "tpEvento", tcInt, 6, 6, 1, ""};
inline constexpr TCampoLayout nSeqEvento{"EP11", "nSeqEvento", tcInt, 1, 2, 1, ""};
inline constexpr TGrupoLayout detEvento{"", "detEvento"};

// The inner groups: each kind's descEvento sizes differ, the other fields are shared.
inline constexpr TGrupoLayout evCancMDFe{"", "evCancMDFe"};
// The largest size is the length of the fixed text: Cancelamento has 12 letters. Changing a text
// in the description table means checking its row here.
inline constexpr TCampoLayout descCanc{"EP02", "descEvento", tcStr, 5, 12, 1, ""};
inline constexpr TGrupoLayout evEncMDFe{"", "evEncMDFe"};
inline constexpr TCampoLayout descEnc{"EP02", "descEvento", tcStr, 5, 12, 1, ""};
inline constexpr TGrupoLayout evIncCondutorMDFe{"", "evIncCondutorMDFe"};
inline constexpr TCampoLayout descCondutor{"EP02", "descEvento", tcStr, 5, 17, 1, ""};
inline constexpr TGrupoLayout evIncDFeMDFe{"", "evIncDFeMDFe"};
// Inclusao DF-e has exactly 13 characters.
inline constexpr TCampoLayout descDFe{"HP02", "descEvento", tcStr, 5, 13, 1, ""};
inline constexpr TGrupoLayout evPagtoOperMDFe{"", "evPagtoOperMDFe"};
inline constexpr TCampoLayout descPagto{"HP02", "descEvento", tcStr, 5, 24, 1, ""};
inline constexpr TGrupoLayout evConfirmaServMDFe{"", "evConfirmaServMDFe"};
inline constexpr TCampoLayout descConfirma{"HP02", "descEvento", tcStr, 5, 30, 1, ""};
inline constexpr TGrupoLayout evAlteracaoPagtoServMDFe{"", "evAlteracaoPagtoServMDFe"};
// Alteracao Pagamento Servico MDFe has exactly 32 characters, spaces included.
inline constexpr TCampoLayout descAlteracao{"HP02", "descEvento", tcStr, 5, 32, 1, ""};

inline constexpr TCampoLayout nProt{"EP03", "nProt", tcStr, 15, 15, 1, ""};
// EP04 is also the ID of dtEnc and xNome: each belongs to a different kind, so they do not meet in
// one message.
inline constexpr TCampoLayout xJust{"EP04", "xJust", tcStr, 15, 255, 1, ""};
inline constexpr TCampoLayout dtEnc{"EP04", "dtEnc", tcDat, 10, 10, 1, ""};
inline constexpr TCampoLayout cUF{"EP05", "cUF", tcInt, 2, 2, 1, ""};
inline constexpr TCampoLayout cMun{"EP06", "cMun", tcInt, 7, 7, 1, ""};
inline constexpr TGrupoLayout condutor{"", "condutor"};
inline constexpr TCampoLayout xNome{"EP04", "xNome", tcStr, 1, 60, 1, ""};
// Same tag as the author's CPF but a different item, EP05 instead of EP07, hence the separate row
// and name.
inline constexpr TCampoLayout CPFCondutor{"EP05", "CPF", tcStr, 11, 11, 1, ""};
inline constexpr TCampoLayout cMunCarrega{"HP04", "cMunCarrega", tcInt, 7, 7, 1, ""};
inline constexpr TCampoLayout xMunCarrega{"HP05", "xMunCarrega", tcStr, 2, 60, 1, ""};
inline constexpr TGrupoLayout infDoc{"", "infDoc"};
inline constexpr TCampoLayout cMunDescarga{"HP07", "cMunDescarga", tcInt, 7, 7, 1, ""};
inline constexpr TCampoLayout xMunDescarga{"HP08", "xMunDescarga", tcStr, 2, 60, 1, ""};
inline constexpr TCampoLayout chNFe{"HP09", "chNFe", tcStr, 44, 44, 1, ""};
inline constexpr TGrupoLayout infViagens{"#", "infViagens"};
inline constexpr TCampoLayout qtdViagens{"#", "qtdViagens", tcInt, 5, 5, 1, ""};
inline constexpr TCampoLayout nroViagem{"#", "nroViagem", tcInt, 5, 5, 1, ""};
inline constexpr TGrupoLayout infPag{"#", "infPag"};

// The answer's own fields (its infEvento shares the request's tags for the rest).
inline constexpr TGrupoLayout retEnvEvento{"", "retEnvEvento"};
inline constexpr TGrupoLayout retEventoMDFe{"", "retEventoMDFe"};
inline constexpr TCampoLayout verAplic{"", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout cStat{"", "cStat", tcInt, 3, 3, 1, ""};
inline constexpr TCampoLayout xMotivo{"", "xMotivo", tcStr, 1, 255, 1, ""};
// Occurrence 0 makes this the one optional field among the answer's rows.
inline constexpr TCampoLayout xEvento{"", "xEvento", tcStr, 5, 60, 0, ""};
// Exactly 25 characters, so a registration time includes its offset, while dhEvento also admits
// shorter text.
inline constexpr TCampoLayout dhRegEvento{"", "dhRegEvento", tcStr, 25, 25, 1, ""};

}  // namespace mdfe::layout::evento
