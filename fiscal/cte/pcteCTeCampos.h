#pragma once

// Field rows of the CT-e layout's identification and complement groups, shared by the CT-e writer, its reader
// and their tests: one row per field with the layout item ID, tag, type, sizes, occurrence and the description
// used in alert texts. Where a field changes its type or occurrence with the model or version, a second row
// (suffix V200, or the writer's adjusted copy) says so. The parties' rows are in pcteCTeCampos_partes.h.

#include "fiscal/xml/IdDocumento.h"
#include "fiscal/xml/pcnTipoCampo.h"

namespace cte::layout {

// The document's information group; it carries the version and the Id with the access key.
inline constexpr TGrupoLayout infCte{"", "infCte"};
// The key in infCte's Id and in the authority's protocol (every model: CT-e, CT-e OS, GTV-e).
inline constexpr TIdDocumento IdCTe{infCte, "CTe", "CT-e", false, "chCTe"};

namespace ide {
inline constexpr TGrupoLayout Grupo{"#004", "ide"};
inline constexpr TCampoLayout cUF{"#005", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout cCT{"#006", "cCT", tcStr, 8, 8, 1, "Número da Nota Fiscal Eletrônica"};
inline constexpr TCampoLayout CFOP{"#007", "CFOP", tcInt, 4, 4, 1, "CFOP"};
inline constexpr TCampoLayout natOp{"#008", "natOp", tcStr, 1, 60, 1, "Descrição da Natureza da Operação"};
inline constexpr TCampoLayout forPag{"#009", "forPag", tcStr, 1, 1, 1, "Indicador da forma de pagamento"};
inline constexpr TCampoLayout mod{"#010", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"#011", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nCT{"#012", "nCT", tcInt, 1, 9, 1, "Número do Documento Fiscal"};
inline constexpr TCampoLayout dhEmi{"#013", "dhEmi", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dhEmiV200{"#013", "dhEmi", tcDatHor, 19, 19, 1, "Data de emissão"};
inline constexpr TCampoLayout tpImp{"#014", "tpImp", tcStr, 1, 1, 1, "Formato de Impressão do Documento Auxiliar"};
inline constexpr TCampoLayout tpEmis{"#015", "tpEmis", tcStr, 1, 1, 1, "Forma de Emissão do DF-e"};
inline constexpr TCampoLayout cDV{"#016", "cDV", tcInt, 1, 1, 1, "Digito Verificador"};
inline constexpr TCampoLayout tpAmb{"#017", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout tpCTe{"#018", "tpCTe", tcStr, 1, 1, 1, "Tipo do Conhecimento"};
inline constexpr TCampoLayout procEmi{"#019", "procEmi", tcStr, 1, 1, 1, "Processo de emissão do DF-e"};
inline constexpr TCampoLayout verProc{"#020", "verProc", tcStr, 1, 20, 1, "Versão do Processo de emissão do DF-e"};
inline constexpr TCampoLayout indGlobalizado{"#020", "indGlobalizado", tcStr, 1, 1, 0, "Indicador de CT-e Globalizado"};
inline constexpr TCampoLayout refCTE{"#021", "refCTE", tcStr, 44, 44, 0, "Chave de acesso do CT-e referenciado"};
inline constexpr TCampoLayout cMunEnv{
    "#022", "cMunEnv", tcInt, 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"};
inline constexpr TCampoLayout xMunEnv{"#023", "xMunEnv", tcStr, 2, 60, 1, "Nome do Município"};
inline constexpr TCampoLayout UFEnv{"#024", "UFEnv", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout modal{"#025", "modal", tcStr, 2, 2, 1, "Tipo de Modal"};
inline constexpr TCampoLayout tpServ{"#026", "tpServ", tcStr, 1, 1, 1, "Tipo do Serviço"};
// Start and end of the service: required for the CT-e, optional (occurrence 0) for the CT-e OS.
inline constexpr TCampoLayout cMunIni{
    "#027", "cMunIni", tcInt, 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"};
inline constexpr TCampoLayout xMunIni{"#028", "xMunIni", tcStr, 2, 60, 1, "Nome do Município"};
inline constexpr TCampoLayout UFIni{"#029", "UFIni", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout cMunFim{
    "#030", "cMunFim", tcInt, 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"};
inline constexpr TCampoLayout xMunFim{"#031", "xMunFim", tcStr, 2, 60, 1, "Nome do Município"};
inline constexpr TCampoLayout UFFim{"#032", "UFFim", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout retira{"#033", "retira", tcStr, 1, 1, 1, "Recebedor retira na Filial?"};
inline constexpr TCampoLayout xDetRetira{"#034", "xDetRetira", tcStr, 1, 160, 0, "Detalhes da Retirada"};
inline constexpr TCampoLayout indIEToma{"#035", "indIEToma", tcStr, 1, 1, 1, "Indicador de I.E. do tomador"};
inline constexpr TCampoLayout dhSaidaOrig{"#013", "dhSaidaOrig", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dhChegadaDest{"#013", "dhChegadaDest", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dhCont{"#057", "dhCont", tcStr, 25, 25, 1, "Data e Hora de entrada em contingencia"};
inline constexpr TCampoLayout dhContV200{
    "#057", "dhCont", tcDatHor, 19, 19, 1, "Data e Hora de entrada em contingencia"};
inline constexpr TCampoLayout xJust{"#058", "xJust", tcStr, 15, 256, 1, "Justificativa de entrada em contingencia"};

inline constexpr const TCampoLayout* Todos[] = {
    &cUF,        &cCT,       &CFOP,        &natOp,         &forPag,         &mod,
    &serie,      &nCT,       &dhEmi,       &tpImp,         &tpEmis,         &cDV,
    &tpAmb,      &tpCTe,     &procEmi,     &verProc,       &indGlobalizado, &refCTE,
    &cMunEnv,    &xMunEnv,   &UFEnv,       &modal,         &tpServ,         &cMunIni,
    &xMunIni,    &UFIni,     &cMunFim,     &xMunFim,       &UFFim,          &retira,
    &xDetRetira, &indIEToma, &dhSaidaOrig, &dhChegadaDest, &dhCont,         &xJust};
}  // namespace ide

// Payer indicator: the group is toma03 (layout 2.00), toma3 (CT-e 3.00) or toma (GTV-e).
namespace toma03 {
inline constexpr TGrupoLayout GrupoV200{"#035", "toma03"};
inline constexpr TGrupoLayout Grupo{"#035", "toma3"};
inline constexpr TGrupoLayout GrupoGTVe{"#035", "toma"};
inline constexpr TCampoLayout toma{"#036", "toma", tcStr, 1, 1, 1, "Tomador do Serviço"};
}  // namespace toma03

// Route states of a CT-e OS.
namespace infPercurso {
inline constexpr TListaLayout Lista{{"#023", "infPercurso"}, "", "25"};
inline constexpr TCampoLayout UFPer{"#024", "UFPer", tcStr, 2, 2, 1, "Sigla da UF do percurso do veículo"};
}  // namespace infPercurso

namespace compl_ {
inline constexpr TGrupoLayout Grupo{"#059", "compl"};
inline constexpr TCampoLayout xCaracAd{"#060", "xCaracAd", tcStr, 1, 15, 0, "Caracteristica adicional do transporte"};
inline constexpr TCampoLayout xCaracSer{"#061", "xCaracSer", tcStr, 1, 30, 0, "Caracteristica adicional do serviço"};
inline constexpr TCampoLayout xEmi{"#062", "xEmi", tcStr, 1, 20, 0, "Funcionário emissor do CTe"};
inline constexpr TCampoLayout origCalc{
    "#088", "origCalc", tcStr, 2, 40, 0, "Município origem para efeito de cálculo do frete"};
inline constexpr TCampoLayout destCalc{
    "#089", "destCalc", tcStr, 2, 40, 0, "Município destino para efeito de cálculo do frete"};
inline constexpr TCampoLayout xObs{"#090", "xObs", tcStr, 1, 2000, 0, "Observações Gerais"};
inline constexpr const TCampoLayout* Todos[] = {&xCaracAd, &xCaracSer, &xEmi, &origCalc, &destCalc, &xObs};
}  // namespace compl_

namespace fluxo {
inline constexpr TGrupoLayout Grupo{"#063", "fluxo"};
inline constexpr TCampoLayout xOrig{"#064", "xOrig", tcStr, 1, 60, 0, "Sigla ou código interno de Origem"};
inline constexpr TListaLayout pass{{"#065", "pass"}, "Passagens", "990"};
inline constexpr TCampoLayout xPass{"#066", "xPass", tcStr, 1, 15, 1, "Sigla ou código interno da Passagem"};
inline constexpr TCampoLayout xDest{"#067", "xDest", tcStr, 1, 60, 0, "Sigla ou código interno do Destino"};
inline constexpr TCampoLayout xRota{"#068", "xRota", tcStr, 1, 10, 0, "Código da Rota de Entrega"};
inline constexpr const TCampoLayout* Todos[] = {&xOrig, &xPass, &xDest, &xRota};
}  // namespace fluxo

// Delivery schedule: one date part and one time part.
namespace Entrega {
inline constexpr TGrupoLayout Grupo{"#069", "Entrega"};
inline constexpr TGrupoLayout semData{"#070", "semData"};
inline constexpr TCampoLayout semData_tpPer{
    "#071", "tpPer", tcStr, 1, 1, 1, "Tipo de data/período programado para entrega"};
inline constexpr TGrupoLayout comData{"#072", "comData"};
inline constexpr TCampoLayout comData_tpPer{
    "#073", "tpPer", tcStr, 1, 1, 1, "Tipo de data/período programado para entrega"};
inline constexpr TCampoLayout dProg{"#074", "dProg", tcDat, 10, 10, 1, "Data programada"};
inline constexpr TGrupoLayout noPeriodo{"#075", "noPeriodo"};
inline constexpr TCampoLayout noPeriodo_tpPer{
    "#076", "tpPer", tcStr, 1, 1, 1, "Tipo de data/período programado para entrega"};
inline constexpr TCampoLayout dIni{"#077", "dIni", tcDat, 10, 10, 1, "Data inicial"};
inline constexpr TCampoLayout dFim{"#078", "dFim", tcDat, 10, 10, 1, "Data final"};
inline constexpr TGrupoLayout semHora{"#079", "semHora"};
inline constexpr TCampoLayout semHora_tpHor{"#080", "tpHor", tcStr, 1, 1, 1, "Tipo de hora para entrega"};
inline constexpr TGrupoLayout comHora{"#081", "comHora"};
inline constexpr TCampoLayout comHora_tpHor{"#082", "tpHor", tcStr, 1, 1, 1, "Tipo de hora para entrega"};
inline constexpr TCampoLayout hProg{"#083", "hProg", tcStr, 8, 8, 1, "Hora programada"};
inline constexpr TGrupoLayout noInter{"#084", "noInter"};
inline constexpr TCampoLayout noInter_tpHor{"#085", "tpHor", tcStr, 1, 1, 1, "Tipo de hora para entrega"};
inline constexpr TCampoLayout hIni{"#086", "hIni", tcStr, 8, 8, 1, "Hora inicial"};
inline constexpr TCampoLayout hFim{"#087", "hFim", tcStr, 8, 8, 1, "Hora final"};
inline constexpr const TCampoLayout* Todos[] = {&semData_tpPer, &comData_tpPer, &dProg, &noPeriodo_tpPer, &dIni, &dFim,
                                                &semHora_tpHor, &comHora_tpHor, &hProg, &noInter_tpHor,   &hIni, &hFim};
}  // namespace Entrega

// Observations for the taxpayer (ObsCont) and for the tax office (ObsFisco); the group carries xCampo, and the
// cap alert names the list's own ID.
namespace ObsCont {
inline constexpr TListaLayout Lista{{"#092", "ObsCont"}, "Observações de interesse do contribuite", "10", "#091"};
inline constexpr TCampoLayout xTexto{"#093", "xTexto", tcStr, 1, 160, 1, "Observações de interesse do contribuite"};
}  // namespace ObsCont

namespace ObsFisco {
inline constexpr TListaLayout Lista{{"#095", "ObsFisco"}, "Observações de interesse do fisco", "10", "#094"};
inline constexpr TCampoLayout xTexto{"#096", "xTexto", tcStr, 1, 60, 1, "Observações de interesse do fisco"};
}  // namespace ObsFisco

// Supplement after infCte: the DACTE's QR code, written as a CDATA section. The group has no ID of its own.
namespace infCTeSupl {
inline constexpr TGrupoLayout Grupo{"", "infCTeSupl"};
inline constexpr TCampoLayout qrCodCTe{"#196", "qrCodCTe", tcStr, 50, 1000, 1, "Texto com o QR-Code impresso no DACTE"};
}  // namespace infCTeSupl

}  // namespace cte::layout
