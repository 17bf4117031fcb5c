#pragma once

// Field rows of the NF-e from the totals to the authorization protocol (see pcnNFeCampos.h).

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

// The totals are copied from the model as they stand; the writer never sums them.
namespace ICMSTot {
inline constexpr TGrupoLayout total{"W01", "total"};
inline constexpr TGrupoLayout Grupo{"W02", "ICMSTot"};
inline constexpr TCampoLayout vBC{"W03", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vICMS{"W04", "vICMS", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSDeson{"W04a", "vICMSDeson", tcDe2, 1, 15, 1, "Valor do ICMS Desoneração"};
inline constexpr TCampoLayout vFCPUFDest{"W04c", "vFCPUFDest", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSUFDest{"W04e", "vICMSUFDest", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vICMSUFRemet{"W04g", "vICMSUFRemet", tcDe2, 1, 15, 0, "Valor do ICMS"};
inline constexpr TCampoLayout vFCP{
    "W04h", "vFCP", tcDe2, 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"};
inline constexpr TCampoLayout vBCST{"W05", "vBCST", tcDe2, 1, 15, 1, "Valor da BC do ICMS ST"};
inline constexpr TCampoLayout vST{"W06", "vST", tcDe2, 1, 15, 1, "Valor TOTAL Icms substituição Tributária"};
inline constexpr TCampoLayout vFCPST{
    "W06a", "vFCPST", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};
inline constexpr TCampoLayout vFCPSTRet{
    "W06b", "vFCPSTRet", tcDe2, 1, 15, 1, "Valor do FCP retido por Substituição Tributária"};
inline constexpr TCampoLayout vProd{"W07", "vProd", tcDe2, 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
inline constexpr TCampoLayout vFrete{"W08", "vFrete", tcDe2, 1, 15, 1, "Valor Total do Frete"};
inline constexpr TCampoLayout vSeg{"W09", "vSeg", tcDe2, 1, 15, 1, "Valor Total do Seguro"};
inline constexpr TCampoLayout vDesc{"W10", "vDesc", tcDe2, 1, 15, 1, "Valor do desconto"};
inline constexpr TCampoLayout vII{"W11", "vII", tcDe2, 1, 15, 1, "Valor do Imposto de Importação"};
inline constexpr TCampoLayout vIPI{"W12", "vIPI", tcDe2, 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"};
inline constexpr TCampoLayout vIPIDevol{"W12a", "vIPIDevol", tcDe2, 1, 15, 1, "Valor do IPI Devolvido"};
inline constexpr TCampoLayout vPIS{"W13", "vPIS", tcDe2, 1, 15, 1, "Valor do PIS"};
inline constexpr TCampoLayout vCOFINS{"W14", "vCOFINS", tcDe2, 1, 15, 1, "Valor do COFINS"};
inline constexpr TCampoLayout vOutro{"W15", "vOutro", tcDe2, 1, 15, 1, "Outras Despesas Acessórias"};
inline constexpr TCampoLayout vNF{"W16", "vNF", tcDe2, 1, 15, 1, "Valor Total do DF-e"};
inline constexpr TCampoLayout vTotTrib{"W16a", "vTotTrib", tcDe2, 1, 15, 0, "Valor Aproximado Total de Tributos"};
}  // namespace ICMSTot

// Written only with services; the date is required from layout 3.10.
namespace ISSQNtot {
inline constexpr TGrupoLayout Grupo{"W17", "ISSQNtot"};
inline constexpr TCampoLayout vServ{
    "W18",
    "vServ",
    tcDe2,
    1,
    15,
    0,
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"};
inline constexpr TCampoLayout vBC{"W19", "vBC", tcDe2, 1, 15, 0, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vISS{"W20", "vISS", tcDe2, 1, 15, 0, "Valor do Imposto sobre Serviço"};
inline constexpr TCampoLayout vPIS{"W21", "vPIS", tcDe2, 1, 15, 0, "Valor do PIS"};
inline constexpr TCampoLayout vCOFINS{"W22", "vCOFINS", tcDe2, 1, 15, 0, "Valor do COFINS"};
inline constexpr TCampoLayout dCompet{"W22a", "dCompet", tcDat, 10, 10, 1, "Data da Prestação do Serviço"};
inline constexpr TCampoLayout vDeducao{"W22b", "vDeducao", tcDe2, 1, 15, 0, "Valor da Dedução"};
inline constexpr TCampoLayout vOutro{"W22c", "vOutro", tcDe2, 1, 15, 0, "Valor Outras Deduções"};
inline constexpr TCampoLayout vDescIncond{"W22d", "vDescIncond", tcDe2, 1, 15, 0, "Valor Desconto Incondicionado"};
inline constexpr TCampoLayout vDescCond{"W22e", "vDescCond", tcDe2, 1, 15, 0, "Valor Desconto Condicionado"};
inline constexpr TCampoLayout vISSRet{"W22f", "vISSRet", tcDe2, 1, 15, 0, "Valor Retenção ISS"};
inline constexpr TCampoLayout cRegTrib{"W22g", "cRegTrib", tcStr, 1, 1, 0, "Código do Regime Especial de Tributação"};
}  // namespace ISSQNtot

namespace retTrib {
inline constexpr TGrupoLayout Grupo{"W23", "retTrib"};
inline constexpr TCampoLayout vRetPIS{"W24", "vRetPIS", tcDe2, 1, 15, 0, "Valor Retido do PIS"};
inline constexpr TCampoLayout vRetCOFINS{"W25", "vRetCOFINS", tcDe2, 1, 15, 0, "Valor Retido do COFINS"};
inline constexpr TCampoLayout vRetCSLL{
    "W26", "vRetCSLL", tcDe2, 1, 15, 0, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"};
inline constexpr TCampoLayout vBCIRRF{"W27", "vBCIRRF", tcDe2, 1, 15, 0, "Base de Cálculo do IRRF"};
inline constexpr TCampoLayout vIRRF{"W28", "vIRRF", tcDe2, 1, 15, 0, "Valor do Imposto de Renda Retido na Fonte"};
inline constexpr TCampoLayout vBCRetPrev{
    "W29", "vBCRetPrev", tcDe2, 1, 15, 0, "Base de Cálculo da Retenção da Previdência Social"};
inline constexpr TCampoLayout vRetPrev{"W30", "vRetPrev", tcDe2, 1, 15, 0, "Valor da Retenção da Previdência Social"};
}  // namespace retTrib

namespace transp {
inline constexpr TGrupoLayout Grupo{"X01", "transp"};
inline constexpr TCampoLayout modFrete{"X02", "modFrete", tcStr, 1, 1, 1, "Modalidade do Frete"};
inline constexpr TCampoLayout vagao{"X25a", "vagao", tcStr, 1, 20, 0, "Identificação do vagão"};
inline constexpr TCampoLayout balsa{"X25b", "balsa", tcStr, 1, 20, 0, "Identificação da balsa"};
}  // namespace transp

// The carrier. Its CNPJ or CPF goes out zero-filled under X04 or X05; "ISENTO" as it stands, another IE as
// its digits.
namespace transporta {
inline constexpr TGrupoLayout Grupo{"X03", "transporta"};
inline constexpr TCampoLayout CNPJ{"X04", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"X05", "CPF", tcEsp, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout xNome{"X06", "xNome", tcStr, 1, 60, 0, "Razão Social ou Nome"};
inline constexpr TCampoLayout IE{"X07", "IE", tcStr, 2, 14, 0, "Inscrição Estadual"};
inline constexpr TCampoLayout xEnder{"X08", "xEnder", tcStr, 1, 60, 0, "Endereço Completo"};
inline constexpr TCampoLayout xMun{"X09", "xMun", tcStr, 1, 60, 0, "Nome do Município"};
inline constexpr TCampoLayout UF{"X10", "UF", tcStr, 1, 2, 0, "Sigla da UF"};
}  // namespace transporta

// ICMS withheld on the freight: once the group is there, every field is required.
namespace retTransp {
inline constexpr TGrupoLayout Grupo{"X11", "retTransp"};
inline constexpr TCampoLayout vServ{
    "X12",
    "vServ",
    tcDe2,
    1,
    15,
    1,
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"};
inline constexpr TCampoLayout vBCRet{"X13", "vBCRet", tcDe2, 1, 15, 1, "BC da Retenção do ICMS"};
inline constexpr TCampoLayout pICMSRet{"X14", "pICMSRet", tcDe2, 1, 5, 1, "Alíquota da Retenção"};
inline constexpr TCampoLayout vICMSRet{"X15", "vICMSRet", tcDe2, 1, 15, 1, "Valor do ICMS Retido"};
inline constexpr TCampoLayout CFOP{"X16", "CFOP", tcEsp, 4, 4, 1, "CFOP"};
// The code goes out as text, so that a code of the wrong width is measured rather than padded.
inline constexpr TCampoLayout cMunFG{"X17", "cMunFG", tcStr, 7, 7, 1, "Código do Município FG"};
}  // namespace retTransp

// The towing vehicle and each trailer: the same fields under their own IDs.
struct TCamposVeiculo {
    TGrupoLayout Grupo;
    TCampoLayout placa, UF, RNTC;
};

inline constexpr TCamposVeiculo veicTransp{
    {"X18", "veicTransp"},
    {"X19", "placa", tcStr, 6, 7, 1, "Placa do Veículo"},
    {"X20", "UF", tcStr, 2, 2, 0, "Sigla da UF"},
    {"X21", "RNTC", tcStr, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"}};
inline constexpr TCamposVeiculo reboque{
    {"X22", "reboque"},
    {"X23", "placa", tcStr, 6, 7, 1, "Placa do Veículo"},
    {"X24", "UF", tcStr, 2, 2, 0, "Sigla da UF"},
    {"X25", "RNTC", tcStr, 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)"}};
// Every trailer is written; above the cap the alert comes before them.
inline constexpr TListaLayout reboques{reboque.Grupo, "Reboque", "5"};

// The volumes and the seals of each have no cap; a volume's count is optional in the schema.
namespace vol {
inline constexpr TGrupoLayout Grupo{"X26", "vol"};
inline constexpr TGrupoLayout lacres{"X33", "lacres"};
inline constexpr TCampoLayout qVol{"X27", "qVol", tcInt, 1, 15, 0, "Quantidade de volumes transportados"};
inline constexpr TCampoLayout esp{"X28", "esp", tcStr, 1, 60, 0, "Espécie dos volumes transportados"};
inline constexpr TCampoLayout marca{"X29", "marca", tcStr, 1, 60, 0, "Marca dos volumes transportados"};
inline constexpr TCampoLayout nVol{"X30", "nVol", tcStr, 1, 60, 0, "Numeração dos volumes transportados"};
inline constexpr TCampoLayout pesoL{"X31", "pesoL", tcDe3, 1, 15, 0, "Peso Líquido (em kg)"};
inline constexpr TCampoLayout pesoB{"X32", "pesoB", tcDe3, 1, 15, 0, "Peso Bruto (em kg)"};
inline constexpr TCampoLayout nLacre{"X34", "nLacre", tcStr, 1, 60, 1, "Número dos Lacres"};
}  // namespace vol

// The invoice's fields are optional in every layout, and written only when held; the instalment's number and
// date are required from 4.00.
namespace cobr {
inline constexpr TGrupoLayout Grupo{"Y01", "cobr"};
inline constexpr TGrupoLayout fat{"Y02", "fat"};
inline constexpr TListaLayout dup{{"Y07", "dup"}, "Numero do item", "120"};
inline constexpr TCampoLayout nFat{"Y03", "nFat", tcStr, 1, 60, 0, "Número da fatura"};
inline constexpr TCampoLayout vOrig{"Y04", "vOrig", tcDe2, 1, 15, 0, "Valor Original da Fatura"};
inline constexpr TCampoLayout vDesc{"Y05", "vDesc", tcDe2, 1, 15, 0, "Valor do desconto"};
inline constexpr TCampoLayout vLiq{"Y06", "vLiq", tcDe2, 1, 15, 0, "Valor Líquido da Fatura"};
inline constexpr TCampoLayout nDup{"Y08", "nDup", tcStr, 1, 60, 0, "Número da duplicata"};
inline constexpr TCampoLayout dVenc{"Y09", "dVenc", tcDat, 10, 10, 0, "Data de vencimento"};
inline constexpr TCampoLayout vDup{"Y10", "vDup", tcDe2, 1, 15, 1, "Valor da duplicata"};
}  // namespace cobr

// Below layout 4.00 pag itself repeats (Lista); from 4.00 one pag holds a detPag per payment and the change.
// The cap alert names pag in every layout.
namespace pag {
inline constexpr TGrupoLayout Grupo{"YA01", "pag"};
inline constexpr TListaLayout Lista{Grupo, "", "100"};
inline constexpr TListaLayout detPag{{"YA01a", "detPag"}, "", "100"};
inline constexpr TGrupoLayout card{"YA04", "card"};
inline constexpr TCampoLayout vTroco{"YA09", "vTroco", tcDe2, 1, 15, 0, "Valor do Pagamento"};
inline constexpr TCampoLayout indPag{"YA01b", "indPag", tcStr, 1, 1, 0, "Indicador da forma de pagamento"};
inline constexpr TCampoLayout tPag{"YA02", "tPag", tcStr, 2, 2, 1, "Forma de Pagamento"};
inline constexpr TCampoLayout xPag{"YA02a", "xPag", tcStr, 2, 60, 0, "Descrição da forma de Pagamento"};
inline constexpr TCampoLayout vPag{"YA03", "vPag", tcDe2, 1, 15, 1, "Valor do Pagamento"};
inline constexpr TCampoLayout tpIntegra{"YA04a", "tpIntegra", tcStr, 1, 1, 1, "Tipo de Integração para pagamento"};
// As the model holds it: no digits filtered and no check digit tested.
inline constexpr TCampoLayout CNPJ{"YA05", "CNPJ", tcStr, 14, 14, 0, "CNPJ(MF)"};
inline constexpr TCampoLayout tBand{"YA06", "tBand", tcStr, 2, 2, 0, "Bandeira da Operadora de Cartão"};
inline constexpr TCampoLayout cAut{"YA07", "cAut", tcStr, 1, 20, 0, "Número da Autorização"};
}  // namespace pag

namespace infIntermed {
inline constexpr TGrupoLayout Grupo{"YB01", "infIntermed"};
inline constexpr TCampoLayout CNPJ{"YB02", "CNPJ", tcStr, 14, 14, 1, "CNPJ do Intermediador da Transação"};
inline constexpr TCampoLayout idCadIntTran{
    "YB03",
    "idCadIntTran",
    tcStr,
    2,
    60,
    1,
    "Nome do usuário ou identificação do perfil do vendedor no site do intermediador"};
}  // namespace infIntermed

namespace infAdic {
inline constexpr TGrupoLayout Grupo{"Z01", "infAdic"};
inline constexpr TListaLayout procRef{{"Z10", "procRef"}, "", "100"};
inline constexpr TCampoLayout infAdFisco{
    "Z02", "infAdFisco", tcStr, 1, 2000, 0, "Informações adicionais de interesse do Fisco"};
inline constexpr TCampoLayout infCpl{
    "Z03", "infCpl", tcStr, 1, 5000, 0, "Informações complementares de interesse do contribuinte"};
inline constexpr TCampoLayout nProc{"Z11", "nProc", tcStr, 1, 60, 1, "Identificador do processo ou ato concessório"};
inline constexpr TCampoLayout indProc{"Z12", "indProc", tcStr, 1, 1, 1, "Indicador da origem do processo"};
inline constexpr TCampoLayout tpAto{"Z13", "tpAto", tcStr, 2, 2, 0, "Tipo do Ato Concessório"};
}  // namespace infAdic

// The free observations of the taxpayer and of the tax office: the same fields under their own IDs. xCampo is
// an attribute of each item's group; its row serves its checks (the layout prints its IDs with the letter O).
struct TCamposObservacao {
    TListaLayout Lista;  // the cap alert comes before the items
    TCampoLayout xCampo, xTexto;
};

inline constexpr TCamposObservacao obsCont{{{"Z04", "obsCont"}, "Observações de interesse do contribuite", "10"},
                                           {"ZO5", "xCampo", tcStr, 1, 20, 1, "Identificação do Campo"},
                                           {"Z06", "xTexto", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
inline constexpr TCamposObservacao obsFisco{{{"Z07", "obsFisco"}, "Observações de interesse do fisco", "10"},
                                            {"ZO8", "xCampo", tcStr, 1, 20, 1, "Identificação do Campo"},
                                            {"Z09", "xTexto", tcStr, 1, 60, 1, "Conteúdo do Campo"}};

// Below layout 3.10 the place of shipment; from 3.10 the place of exit from the country.
namespace exporta {
inline constexpr TGrupoLayout Grupo{"ZA01", "exporta"};
inline constexpr TCampoLayout UFEmbarq{
    "ZA02", "UFEmbarq", tcStr, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
inline constexpr TCampoLayout xLocEmbarq{
    "ZA03", "xLocEmbarq", tcStr, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
inline constexpr TCampoLayout UFSaidaPais{
    "ZA02", "UFSaidaPais", tcStr, 2, 2, 1, "Sigla da UF onde ocorrerá o embarque dos produtos"};
inline constexpr TCampoLayout xLocExporta{
    "ZA03", "xLocExporta", tcStr, 1, 60, 1, "Local onde ocorrerá o embarque dos produtos"};
inline constexpr TCampoLayout xLocDespacho{"ZA04", "xLocDespacho", tcStr, 1, 60, 0, "Local de Despacho"};
}  // namespace exporta

namespace compra {
inline constexpr TGrupoLayout Grupo{"ZB01", "compra"};
inline constexpr TCampoLayout xNEmp{"ZB02", "xNEmp", tcStr, 1, 22, 0, "Nota de Empenho"};
inline constexpr TCampoLayout xPed{"ZB03", "xPed", tcStr, 1, 60, 0, "Pedido"};
inline constexpr TCampoLayout xCont{"ZB04", "xCont", tcStr, 1, 60, 0, "Contrato"};
}  // namespace compra

// Sugar-cane supply. A daily supply carries its day as an attribute; both lists alert before their items.
namespace cana {
inline constexpr TGrupoLayout Grupo{"ZC01", "cana"};
inline constexpr TListaLayout forDia{{"ZC04", "forDia"}, "Grupo de Fornecimento diário de cana", "31"};
inline constexpr TListaLayout deduc{{"ZC10", "deduc"}, "Grupo de Deduções – Taxas e Contribuições", "10"};
inline constexpr TCampoLayout safra{"ZC02", "safra", tcStr, 4, 9, 0, "Identificação da safra"};
inline constexpr TCampoLayout ref{"ZC03", "ref", tcStr, 4, 9, 0, "Mês e ano de referência"};
inline constexpr TCampoLayout qtde{"ZC06", "qtde", tcDe10, 11, 21, 1, "Quantidade"};
inline constexpr TCampoLayout qTotMes{"ZC07", "qTotMes", tcDe10, 1, 21, 1, "Quantidade Total do Mês"};
inline constexpr TCampoLayout qTotAnt{"ZC08", "qTotAnt", tcDe10, 1, 21, 1, "Quantidade Total Anterior"};
inline constexpr TCampoLayout qTotGer{"ZC09", "qTotGer", tcDe10, 1, 21, 1, "Quantidade Total Geral"};
inline constexpr TCampoLayout xDed{"ZC11", "xDed", tcStr, 1, 60, 1, "Descrição da Dedução"};
inline constexpr TCampoLayout vDed{"ZC12", "vDed", tcDe2, 1, 15, 1, "Valor da Dedução"};
inline constexpr TCampoLayout vFor{"ZC13", "vFor", tcDe2, 1, 15, 1, "Valor dos Fornecimentos"};
inline constexpr TCampoLayout vTotDed{"ZC14", "vTotDed", tcDe2, 1, 15, 1, "Valor Total da Dedução"};
inline constexpr TCampoLayout vLiqFor{"ZC15", "vLiqFor", tcDe2, 1, 15, 1, "Valor Líquido dos Fornecimentos"};
}  // namespace cana

// The technical responsible. idCSRT and hashCSRT come from the writer (its CSRT is a secret and only its hash
// with the document's key goes out); the layout prints these IDs with a "#".
namespace infRespTec {
inline constexpr TGrupoLayout Grupo{"#081", "infRespTec"};
inline constexpr TCampoLayout CNPJ{"#82", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout xContato{"#083", "xContato", tcStr, 2, 60, 1, "Nome do Contato"};
inline constexpr TCampoLayout email{"#084", "email", tcStr, 6, 60, 1, "Endereço de Email"};
inline constexpr TCampoLayout fone{"#085", "fone", tcStr, 7, 12, 1, "Telefone"};
inline constexpr TCampoLayout idCSRT{
    "#086", "idCSRT", tcInt, 2, 2, 1, "Identificador CSRT - Código de Segurança do Responsável Técnico"};
inline constexpr TCampoLayout hashCSRT{
    "#087", "hashCSRT", tcStr, 28, 28, 1, "Hash do CSRT - Código de Segurança do Responsável Técnico"};
}  // namespace infRespTec

namespace infNFeSupl {
inline constexpr TGrupoLayout Grupo{"ZX01", "infNFeSupl"};
inline constexpr TCampoLayout qrCode{
    "ZX02", "qrCode", tcStr, 100, 600, 1, "Texto com o QR-Code impresso no DANFE NFC-e."};
inline constexpr TCampoLayout urlChave{
    "ZX03", "urlChave", tcStr, 21, 85, 1, "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"};
}  // namespace infNFeSupl
namespace protNFe {
inline constexpr TGrupoLayout Grupo{"", "protNFe"};
inline constexpr TGrupoLayout infProt{"", "infProt"};
inline constexpr TCampoLayout tpAmb = Linha("tpAmb", tcStr);
inline constexpr TCampoLayout verAplic = Linha("verAplic", tcStr);
inline constexpr TCampoLayout chNFe = Linha("chNFe", tcStr);
inline constexpr TCampoLayout dhRecbto = Linha("dhRecbto", tcDatHor);
inline constexpr TCampoLayout nProt = Linha("nProt", tcStr);
inline constexpr TCampoLayout digVal = Linha("digVal", tcStr);
inline constexpr TCampoLayout cStat = Linha("cStat", tcInt);
inline constexpr TCampoLayout xMotivo = Linha("xMotivo", tcStr);
inline constexpr TCampoLayout cMsg = Linha("cMsg", tcInt);
inline constexpr TCampoLayout xMsg = Linha("xMsg", tcStr);
}  // namespace protNFe
}  // namespace nfe::layout
