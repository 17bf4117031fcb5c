#pragma once

// Field rows of the MDF-e groups after the documents: insurance, predominant product, seals, parties allowed to
// download the XML and additional information (see pmdfeMDFeCampos.h); the technical responsible's rows are the
// shared ones of fiscal/xml/pcnCamposRespTec.h.

#include "fiscal/xml/pcnCamposRespTec.h"
#include "fiscal/xml/pcnTipoCampo.h"

namespace mdfe::layout {

namespace seg {
inline constexpr TListaLayout Lista{{"#118", "seg"}, "Informações de seguro da carga", "990"};
inline constexpr TGrupoLayout infResp{"#119", "infResp"};
inline constexpr TCampoLayout respSeg{"#120", "respSeg", tcStr, 1, 1, 1, "Responsável pelo Seguro"};
inline constexpr const char* IdCNPJResp = "#121";
inline constexpr const char* IdCPFResp = "#122";
inline constexpr TGrupoLayout infSeg{"#123", "infSeg"};
inline constexpr TCampoLayout xSeg{"#124", "xSeg", tcStr, 1, 30, 1, "Nome da Seguradora"};
inline constexpr const char* IdCNPJSeg = "#125";
inline constexpr TCampoLayout nApol{"#126", "nApol", tcStr, 1, 20, 0, "Número da Apólice"};
inline constexpr TCampoLayout nAver{"#127", "nAver", tcStr, 1, 40, 0, "Número da Averbação"};
// The endorsements stand without a group of their own: the list's cap alert names #369 and the tag nAver.
inline constexpr TListaLayout aver{{"#127", "nAver"}, "", "990", "#369"};
}  // namespace seg

namespace prodPred {
inline constexpr TGrupoLayout Grupo{"#", "prodPred"};
inline constexpr TCampoLayout tpCarga{"#", "tpCarga", tcStr, 2, 2, 1, "Tipo de Carga"};
inline constexpr TCampoLayout xProd{"#", "xProd", tcStr, 1, 120, 1, "Descrição do Produto ou Serviço"};
inline constexpr TCampoLayout cEAN{"#", "cEAN", tcStr, 0, 14, 0, "Código de Barra do Item"};
inline constexpr TCampoLayout NCM{"#", "NCM", tcStr, 2, 8, 0, "Código NCM"};
inline constexpr TGrupoLayout infLotacao{"#", "infLotacao"};
inline constexpr TGrupoLayout infLocalCarrega{"#", "infLocalCarrega"};
inline constexpr TGrupoLayout infLocalDescarrega{"#", "infLocalDescarrega"};
inline constexpr TCampoLayout CEP{"#", "CEP", tcInt, 8, 8, 1, "CEP"};
inline constexpr TCampoLayout latitude{"#", "latitude", tcDe6, 1, 10, 1, "Latitude"};
inline constexpr TCampoLayout longitude{"#", "longitude", tcDe6, 1, 11, 1, "Longitude"};
}  // namespace prodPred

namespace lacres {
inline constexpr TListaLayout Lista{{"#076", "lacres"}, "Grupo de lacres", "990"};
inline constexpr TCampoLayout nLacre{"#077", "nLacre", tcStr, 1, 60, 1, "Número dos Lacres"};
}  // namespace lacres

namespace autXML {
inline constexpr TListaLayout Lista{{"#140", "autXML"}, "", "10"};
inline constexpr const char* IdCNPJ = "#141";
inline constexpr const char* IdCPF = "#142";
}  // namespace autXML

namespace infAdic {
inline constexpr TGrupoLayout Grupo{"#078", "infAdic"};
inline constexpr TCampoLayout infAdFisco{
    "#079", "infAdFisco", tcStr, 1, 2000, 0, "Informações adicionais de interesse do Fisco"};
inline constexpr TCampoLayout infCpl{
    "#080", "infCpl", tcStr, 1, 2000, 0, "Informações complementares de interesse do contribuinte"};
}  // namespace infAdic

namespace infRespTec = ::respTec;

}  // namespace mdfe::layout
