#pragma once

// Field rows of the last groups of infCte: the complemented CT-e (infCteComp), the annulled CT-e (infCteAnu),
// the persons authorized to download the XML (autXML), the technical responsible (infRespTec) and the protocol of
// the processed wrapper (protCTe), shared by the writer, the reader and their tests.

#include "fiscal/cte/pcteCTeCampos.h"
#include "fiscal/xml/pcnCamposRespTec.h"

namespace cte::layout {

// Both key checks of these groups describe the key so, and name the tag "chave" whatever the layout.
inline constexpr const char* DescricaoChaveReferenciada = "Chave de acesso das NF-e referenciadas";

namespace infCteComp {
inline constexpr TGrupoLayout Grupo{"#410", "infCteComp"};
inline constexpr TCampoLayout chCTe{"#411", "chCTe", tcEsp, 44, 44, 1, "Chave do CTe"};
inline constexpr TCampoLayout chave{"#411", "chave", tcEsp, 44, 44, 1, "Chave do CTe"};  // layout 2.00
}  // namespace infCteComp

// The layout spells the key tag of this group chCte.
namespace infCteAnu {
inline constexpr TGrupoLayout Grupo{"#412", "infCteAnu"};
inline constexpr TCampoLayout chCte{"#413", "chCte", tcEsp, 44, 44, 1, "Chave do CTe"};
inline constexpr TCampoLayout dEmi{"#414", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
}  // namespace infCteAnu

namespace autXML {
inline constexpr TListaLayout Lista{{"#415", "autXML"}, "Autorizados para download do XML do DF-e", "10"};
inline constexpr const char* CNPJID = "#416";
inline constexpr const char* CPFID = "#417";
}  // namespace autXML

// The CNPJ is written by the writer's CNPJ rule under its ID; idCSRT and hashCSRT only with a CSRT.
namespace infRespTec {
using namespace ::respTec;
inline constexpr const TCampoLayout* Todos[] = {&xContato, &email, &fone, &idCSRT, &hashCSRT};
}  // namespace infRespTec

// The authority's protocol in the processed wrapper. The writer copies it as the reply gave it, element by
// element under these tags (the sizes are the reply's; nothing is checked against them), and the reader reads it
// back from them.
namespace protCTe {
inline constexpr TGrupoLayout Grupo{"#", "protCTe"};
inline constexpr TGrupoLayout infProt{"#", "infProt"};
inline constexpr TCampoLayout tpAmb{"#", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout verAplic{"#", "verAplic", tcStr, 1, 20, 1, "Versão do Aplicativo"};
inline constexpr TCampoLayout chCTe{"#", "chCTe", tcStr, 44, 44, 1, "Chave do CTe"};
inline constexpr TCampoLayout dhRecbto{"#", "dhRecbto", tcDatHor, 25, 25, 1, "Data e hora de processamento"};
inline constexpr TCampoLayout nProt{"#", "nProt", tcStr, 15, 15, 1, "Número do Protocolo"};
inline constexpr TCampoLayout digVal{"#", "digVal", tcStr, 28, 28, 1, "Digest Value do CT-e processado"};
inline constexpr TCampoLayout cStat{"#", "cStat", tcInt, 3, 3, 1, "Código do status"};
inline constexpr TCampoLayout xMotivo{"#", "xMotivo", tcStr, 1, 255, 1, "Descrição do status"};
inline constexpr TGrupoLayout infFisco{"#", "infFisco"};
inline constexpr TCampoLayout cMsg{"#", "cMsg", tcInt, 1, 4, 1, "Código da mensagem"};
inline constexpr TCampoLayout xMsg{"#", "xMsg", tcStr, 1, 200, 1, "Mensagem do fisco"};
}  // namespace protCTe

}  // namespace cte::layout
