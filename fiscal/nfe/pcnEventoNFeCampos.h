#pragma once

// The rows of the NF-e event layout (envEvento, evento, retEvento), written once for the batch writer
// (pcnEnvEventoNFe*.cpp), the reply reader (pcnRetEnvEventoNFe.cpp) and the tests. A tag that several kinds
// write with different ids has one row per kind; the reader uses whichever, by tag.

#include "fiscal/xml/pcnTipoCampo.h"

namespace nfe::layout::evento {

inline constexpr TGrupoLayout envEvento{"HP01", "envEvento"};
inline constexpr TGrupoLayout evento{"HP04", "evento"};
inline constexpr TGrupoLayout infEvento{"HP06", "infEvento"};
inline constexpr TGrupoLayout detEvento{"HP18", "detEvento"};
inline constexpr TCampoLayout idLote{"HP03", "idLote", tcInt64, 1, 15, 1, "Numero do Lote"};

// infEvento, in layout order.
inline constexpr TCampoLayout cOrgao{"HP08", "cOrgao", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout tpAmb{"HP09", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout CNPJ{"HP10", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"HP11", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout chNFe{"HP12", "chNFe", tcStr, 44, 44, 1, "Chave do DFe"};
inline constexpr TCampoLayout dhEvento{"HP13", "dhEvento", tcStr, 1, 50, 1, ""};
inline constexpr TCampoLayout tpEvento{"HP14", "tpEvento", tcInt, 6, 6, 1, ""};
inline constexpr TCampoLayout nSeqEvento{"HP15", "nSeqEvento", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout verEvento{"HP16", "verEvento", tcStr, 1, 4, 1, ""};
inline constexpr TCampoLayout descEvento{"HP19", "descEvento", tcStr, 4, 60, 1, ""};

// Correction letter.
namespace cce {
inline constexpr TCampoLayout xCorrecao{"HP20", "xCorrecao", tcStr, 15, 1000, 1, ""};
inline constexpr TCampoLayout xCondUso{"HP20a", "xCondUso", tcStr, 1, 5000, 1, ""};
}  // namespace cce

// Cancellation; the fourth recipient manifestation writes its xJust.
namespace canc {
inline constexpr TCampoLayout nProt{"HP20", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TCampoLayout xJust{"HP21", "xJust", tcStr, 15, 255, 1, ""};
}  // namespace canc

// Extension of the storage period and its cancellation.
namespace prorrog {
inline constexpr TCampoLayout nProt{"P19", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TGrupoLayout itemPedido{"P20", "itemPedido"};
inline constexpr TCampoLayout qtdeItem{"P22", "qtdeItem", tcDe2, 1, 15, 1, "***"};
inline constexpr TCampoLayout idPedidoCancelado{"P19", "idPedidoCancelado", tcStr, 54, 54, 1, ""};
inline constexpr TCampoLayout nProtCanc{"P20", "nProt", tcStr, 15, 15, 1, ""};
}  // namespace prorrog

// Cancellation by substitution.
namespace subst {
inline constexpr TCampoLayout cOrgaoAutor{"HP20", "cOrgaoAutor", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout tpAutor{"HP21", "tpAutor", tcInt, 1, 1, 1, ""};
inline constexpr TCampoLayout verAplic{"HP22", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout nProt{"HP23", "nProt", tcStr, 15, 15, 1, ""};
inline constexpr TCampoLayout xJust{"HP30", "xJust", tcStr, 15, 255, 1, ""};
inline constexpr TCampoLayout chNFeRef{"HP31", "chNFeRef", tcStr, 44, 44, 1, "Chave do DFe"};
}  // namespace subst

// The author block of EPEC, delivery proof, its cancellation and the interested party.
namespace autor {
inline constexpr TCampoLayout cOrgaoAutor{"P20", "cOrgaoAutor", tcInt, 1, 2, 1, ""};
inline constexpr TCampoLayout tpAutor{"P21", "tpAutor", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout verAplic{"P22", "verAplic", tcStr, 1, 20, 1, ""};
}  // namespace autor

namespace epec {
inline constexpr TCampoLayout dhEmi{"P23", "dhEmi", tcStr, 1, 50, 1, ""};
inline constexpr TCampoLayout tpNF{"P24", "tpNF", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout IE{"P25", "IE", tcStr, 2, 14, 1, ""};
inline constexpr TGrupoLayout dest{"P26", "dest"};
inline constexpr TCampoLayout UF{"P27", "UF", tcStr, 2, 2, 1, ""};
inline constexpr TCampoLayout CNPJ{"P28", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"P29", "CPF", tcStr, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout idEstrangeiro{"P30", "idEstrangeiro", tcStr, 5, 20, 1, ""};
inline constexpr TCampoLayout IEDest{"P31", "IE", tcStr, 2, 14, 1, ""};
inline constexpr TCampoLayout vNF{"P32", "vNF", tcDe2, 1, 15, 1, "Valor Total do DF-e"};
inline constexpr TCampoLayout vICMS{"P33", "vICMS", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vST{"P34", "vST", tcDe2, 1, 15, 1, "Valor TOTAL Icms substituição Tributária"};
}  // namespace epec

// Delivery proof and its cancellation.
namespace entrega {
inline constexpr TCampoLayout dhEntrega{"P30", "dhEntrega", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout nDoc{"P31", "nDoc", tcStr, 2, 20, 1, ""};
inline constexpr TCampoLayout xNome{"P32", "xNome", tcStr, 2, 60, 1, ""};
inline constexpr TCampoLayout latGPS{"P33", "latGPS", tcDe6, 1, 10, 0, ""};
inline constexpr TCampoLayout longGPS{"P34", "longGPS", tcDe6, 1, 11, 0, ""};
inline constexpr TCampoLayout hashComprovante{"P35", "hashComprovante", tcStr, 28, 28, 1, ""};
inline constexpr TCampoLayout dhHashComprovante{"P36", "dhHashComprovante", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout nProtEvento{"P23", "nProtEvento", tcStr, 15, 15, 1, ""};
}  // namespace entrega

// Interested party.
namespace ator {
// The event's schema takes one party: a party more is written and alerted.
inline constexpr TListaLayout autXML{{"P23", "autXML"}, "Pessoas autorizadas a acessar o XML da NF-e", "1"};
inline constexpr const char* IdCNPJ = "P24";
inline constexpr const char* IdCPF = "P25";
inline constexpr TCampoLayout tpAutorizacao{"P26", "tpAutorizacao", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout xCondUso{"P27", "xCondUso", tcStr, 1, 255, 1, ""};
// The only text the layout accepts in xCondUso, accent included.
inline constexpr const char* TextoCondUso =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";
}  // namespace ator

// The result of one event (retEvento/infEvento) and the batch reply around it.
namespace ret {
inline constexpr TGrupoLayout retEnvEvento{"", "retEnvEvento"};
inline constexpr TGrupoLayout retEvento{"", "retEvento"};
inline constexpr TCampoLayout chNFePend{"", "chNFePend", tcStr, 44, 44, 0, ""};
inline constexpr TCampoLayout verAplic{"", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout cStat{"", "cStat", tcInt, 3, 3, 1, ""};
inline constexpr TCampoLayout xMotivo{"", "xMotivo", tcStr, 1, 255, 1, ""};
inline constexpr TCampoLayout xEvento{"", "xEvento", tcStr, 5, 60, 0, ""};
inline constexpr TCampoLayout CNPJDest{"", "CNPJDest", tcStr, 14, 14, 0, ""};
inline constexpr TCampoLayout CPFDest{"", "CPFDest", tcStr, 11, 11, 0, ""};
inline constexpr TCampoLayout emailDest{"", "emailDest", tcStr, 1, 60, 0, ""};
inline constexpr TCampoLayout dhRegEvento{"", "dhRegEvento", tcStr, 25, 25, 1, ""};
inline constexpr TCampoLayout nProt{"", "nProt", tcStr, 15, 15, 0, ""};
inline constexpr TCampoLayout cOrgaoAutor{"", "cOrgaoAutor", tcInt, 1, 2, 0, ""};
}  // namespace ret

}  // namespace nfe::layout::evento
