#pragma once

// The rows of the small NF-e service messages, written once for their writers, their readers and the tests:
// the protocol query (consSitNFe, retConsSitNFe), the number inutilization (inutNFe, retInutNFe) and the NFC-e
// security-code administration (admCscNFCe, retAdmCscNFCe). Rows of a reply carry no item ID: the reader needs
// only tag and type, and their sizes are the schema's.

#include <cstdint>

#include "fiscal/xml/pcnTipoCampo.h"

namespace nfe::layout {

// Fields several replies share, read by tag.
namespace retorno {
inline constexpr TCampoLayout tpAmb{"", "tpAmb", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout verAplic{"", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout cStat{"", "cStat", tcInt, 3, 3, 1, ""};
inline constexpr TCampoLayout xMotivo{"", "xMotivo", tcStr, 1, 255, 1, ""};
inline constexpr TCampoLayout cUF{"", "cUF", tcInt, 2, 2, 1, ""};
inline constexpr TCampoLayout dhRecbto{"", "dhRecbto", tcDatHor, 25, 25, 1, ""};
inline constexpr TCampoLayout nProt{"", "nProt", tcStr, 15, 15, 0, ""};
inline constexpr TCampoLayout nRec{"", "nRec", tcStr, 15, 15, 0, ""};
}  // namespace retorno

// The protocol query and its reply.
namespace consSit {
inline constexpr TGrupoLayout Grupo{"EP01", "consSitNFe"};
inline constexpr TCampoLayout tpAmb{"EP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout xServ{"EP04", "xServ", tcStr, 9, 9, 1, "Descrição do serviço"};
inline constexpr TCampoLayout chNFe{"EP05", "chNFe", tcEsp, 44, 44, 1, "Chave da NFe"};
inline constexpr const char* Servico = "CONSULTAR";

inline constexpr TGrupoLayout retConsSitNFe{"", "retConsSitNFe"};
inline constexpr TGrupoLayout protNFe{"", "protNFe"};
inline constexpr TGrupoLayout infProt{"", "infProt"};
inline constexpr TGrupoLayout infCanc{"", "infCanc"};
inline constexpr TGrupoLayout procEventoNFe{"", "procEventoNFe"};
inline constexpr TCampoLayout chNFeRetorno{"", "chNFe", tcStr, 44, 44, 0, ""};
}  // namespace consSit

// The inutilization request, in layout order, and the reply's own fields.
namespace inut {
inline constexpr TGrupoLayout Grupo{"DP01", "inutNFe"};
inline constexpr TGrupoLayout infInut{"DP03", "infInut"};
inline constexpr const char* IdID = "DP04";
inline constexpr TCampoLayout tpAmb{"DP05", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout xServ{"DP06", "xServ", tcStr, 10, 10, 1, "Descrição do serviço"};
inline constexpr TCampoLayout cUF{"DP07", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout ano{"DP08", "ano", tcInt, 2, 2, 1, "Ano"};
inline constexpr TCampoLayout CNPJ{"DP09", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"DP09", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout mod{"DP10", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"DP11", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNFIni{"DP12", "nNFIni", tcInt, 1, 9, 1, "Numero inicial"};
inline constexpr TCampoLayout nNFFin{"DP13", "nNFFin", tcInt, 1, 9, 1, "Numero final"};
inline constexpr TCampoLayout xJust{"CP14", "xJust", tcStr, 15, 255, 1, "Justificativa"};
inline constexpr const char* Servico = "INUTILIZAR";
// The state whose issuers may inutilize under a CPF.
inline constexpr int32_t UFComCPF = 51;

inline constexpr TGrupoLayout retInutNFe{"", "retInutNFe"};
}  // namespace inut

// The NFC-e security-code administration and its reply. The code is a secret: see pcnAdmCSCNFCe.h.
namespace admCsc {
inline constexpr TGrupoLayout Grupo{"AP01", "admCscNFCe"};
inline constexpr TCampoLayout tpAmb{"AP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout indOp{"AP04", "indOp", tcStr, 1, 1, 1, "Indicador de Operação"};
inline constexpr TCampoLayout raizCNPJ{"AP05", "raizCNPJ", tcStr, 8, 8, 1, "Raiz do CNPJ"};
inline constexpr TGrupoLayout dadosCsc{"AP06", "dadosCsc"};
inline constexpr TCampoLayout idCsc{"AP07", "idCsc", tcStr, 6, 6, 1, "Identificador do CSC"};
inline constexpr TCampoLayout codigoCsc{"AP08", "codigoCsc", tcStr, 16, 16, 1, "Código do CSC"};

inline constexpr TGrupoLayout retAdmCscNFCe{"", "retAdmCscNFCe"};
inline constexpr TCampoLayout idCscRetorno{"", "idCsc", tcInt, 1, 6, 1, ""};
}  // namespace admCsc

}  // namespace nfe::layout
