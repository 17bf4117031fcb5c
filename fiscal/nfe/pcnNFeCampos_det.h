/*
 * Describes an NF-e item as constant tables that are read, not run: nothing here writes or checks
 * a value. A field row holds an ID, a tag, a type, the shortest and longest length, 1 for required
 * or 0 for optional, and a description; a list row ties a group to its cap. Namespaces keep apart
 * rows whose tags repeat, such as nLote or nSerie, so a row must be named with its namespace.
 * Where a tag or a cap changed between layouts, the rows for both stand together and the code that
 * uses them has to pick by layout version. Later rows may be built from earlier ones, so the order
 * of declaration matters in those places.
 */
#pragma once

// Field rows of the NF-e items: product, its special groups, returned tax and item notes (see pcnNFeCampos.h).
// The lists' cap alerts all carry the description "Numero do item".

#include "fiscal/nfe/pcnNFeCampos.h"

namespace nfe::layout {

// The list rows below share this one text, so an edit here changes the description for all of them
// at once.
inline constexpr const char* DescricaoLimiteItens = "Numero do item";

// The item's cap alert names nItem, the attribute that numbers the items.
namespace det {
inline constexpr TGrupoLayout Grupo{"H01", "det"};
// The cap is given as text, so comparing a count of items with it needs a conversion or a separate
// number kept in step. The last two values are left out of the other lists here, which then take
// their defaults.
inline constexpr TListaLayout Lista{Grupo, DescricaoLimiteItens, "990", "H02", "nItem"};
inline constexpr TCampoLayout infAdProd{"V01", "infAdProd", tcStr, 1, 500, 0, "Informações adicionais do Produto"};
}  // namespace det

// The product. Below layout 2.00 NCM is optional, vUnCom and vUnTrib have four decimals and there is no indTot.
namespace prod {
inline constexpr TGrupoLayout Grupo{"I01", "prod"};
inline constexpr TCampoLayout cProd{"I02", "cProd", tcStr, 1, 60, 1, "Código do produto ou serviço"};
// Required, yet with a minimum length of 0, so an empty barcode does not fail on length. SEM GTIN
// has 8 characters and also fits under the maximum of 14.
inline constexpr TCampoLayout cEAN{"I03", "cEAN", tcStr, 0, 14, 1, "Código de Barra do Item"};
// Unlike cEAN this row is optional and starts at 3 characters, so a missing code should be left
// out and not passed as a one-character or two-character filler.
inline constexpr TCampoLayout cBarra{"I03a", "cBarra", tcStr, 3, 30, 0, "Código de Barras próprio ou de terceiros"};
inline constexpr TCampoLayout xProd{"I04", "xProd", tcStr, 1, 120, 1, "Descrição do Produto ou Serviço"};
// The range admits a two-character code as well as the full eight. It also admits the lengths
// between, so the row by itself does not prove that a code is complete.
inline constexpr TCampoLayout NCM{"I05", "NCM", tcStr, 2, 8, 1, "Código NCM"};
// Has the same tag and the same fixed length of 7 as CESTAnterior, but is required and has another
// ID. Using the wrong row for a layout changes whether a missing code is accepted, and the ID that
// goes with it.
inline constexpr TCampoLayout CEST{"I05c", "CEST", tcStr, 7, 7, 1, "Código Identificador da Substitução Tributária"};
inline constexpr TCampoLayout indEscala{"I05d", "indEscala", tcStr, 1, 1, 0, "Indicador de Escala de Produção"};
inline constexpr TCampoLayout CNPJFab{"I05e", "CNPJFab", tcStr, 14, 14, 0, "CNPJ do Fabricante da Mercadoria"};
inline constexpr TCampoLayout cBenef{
    "I05f", "cBenef", tcStr, 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item"};
// The code of the layouts before 4.00, optional.
inline constexpr TCampoLayout CESTAnterior{
    "I05w", "CEST", tcStr, 7, 7, 0, "Código Identificador da Substitução Tributária"};
inline constexpr TCampoLayout EXTIPI{"I06", "EXTIPI", tcStr, 2, 3, 0, "EX_TIPI"};
inline constexpr TCampoLayout CFOP{"I08", "CFOP", tcEsp, 4, 4, 1, "CFOP"};
inline constexpr TCampoLayout uCom{"I09", "uCom", tcStr, 1, 6, 1, "Unidade Comercial"};
inline constexpr TCampoLayout qCom{"I10", "qCom", tcDe4, 0, 15, 1, "Quantidade Comercial"};
// Ten decimals keep a unit price close to its total. For a total of 10000.00 over 30000 units,
// 0.3333333333 multiplies back to 9999.999999, which rounds to 10000.00, while the four-decimal
// 0.3333 gives only 9999.00. Because older layouts take four decimals, this row cannot be used
// unchanged for them.
inline constexpr TCampoLayout vUnCom{"I10a", "vUnCom", tcDe10, 0, 21, 1, "Valor Unitário de Comercialização"};
inline constexpr TCampoLayout vProd{"I11", "vProd", tcDe2, 0, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
inline constexpr TCampoLayout cEANTrib{"I12", "cEANTrib", tcStr, 0, 14, 1, "Código de Barra do Item Tributação"};
inline constexpr TCampoLayout cBarraTrib{
    "I12a", "cBarraTrib", tcStr, 3, 30, 0, "Código de Barras próprio ou de terceiros (Tributação)"};
inline constexpr TCampoLayout uTrib{"I13", "uTrib", tcStr, 1, 6, 1, "Unidade Tributável"};
inline constexpr TCampoLayout qTrib{"I14", "qTrib", tcDe4, 0, 15, 1, "Quantidade Tributável"};
// Has the same type and width as vUnCom, and the same change of decimals in older layouts, so the
// two rows need to be changed together.
inline constexpr TCampoLayout vUnTrib{"I14a", "vUnTrib", tcDe10, 0, 21, 1, "Valor unitário de Tributação"};
// The four amounts from here to vOutro are optional, each with two decimals, while indTot after
// them is required.
inline constexpr TCampoLayout vFrete{"I15", "vFrete", tcDe2, 0, 15, 0, "Valor Total do Frete"};
inline constexpr TCampoLayout vSeg{"I16", "vSeg", tcDe2, 0, 15, 0, "Valor Total do Seguro"};
inline constexpr TCampoLayout vDesc{"I17", "vDesc", tcDe2, 0, 15, 0, "Valor do desconto"};
inline constexpr TCampoLayout vOutro{"I17a", "vOutro", tcDe2, 0, 15, 0, "Outras Despesas Acessórias"};
inline constexpr TCampoLayout indTot{"I17b", "indTot", tcStr, 1, 1, 1, "Indicador de soma no total da NFe"};
inline constexpr TCampoLayout xPed{"I30", "xPed", tcStr, 1, 15, 0, "Pedido"};
inline constexpr TCampoLayout nItemPed{"I31", "nItemPed", tcStr, 1, 6, 0, "Item do Pedido de Compra da DI – adição"};
inline constexpr TCampoLayout nFCI{"I70", "nFCI", tcStr, 36, 36, 0, "Número de Controle da FCI"};
// The ID comes from the L series although the row stands with the product. ICMSComb::Grupo also
// carries L109, so an ID alone does not identify a row; use the tag as well.
inline constexpr TCampoLayout nRECOPI{"L109", "nRECOPI", tcStr, 20, 20, 0, "Número do RECOPI"};
// The text that replaces an empty barcode from layout 4.00.
inline constexpr const char* SemGTIN = "SEM GTIN";
// The description of an NFC-e's first item in the homologation environment.
inline constexpr const char* xProdHomologacaoNFCe = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
}  // namespace prod

// Written one after another with no group around them.
namespace NVE {
// The constant has the same name as its namespace, so from outside it is NVE::NVE. Inside the
// namespace the plain name means the constant, which is what the list below relies on.
inline constexpr TCampoLayout NVE{"I05a", "NVE", tcStr, 6, 6, 0, "Nomenclatura de Valor Aduaneiro e Estatística"};
// With no enclosing group to name, the list takes its ID and tag from the field row. A change to
// that row therefore carries over here, and the row has to be declared first.
inline constexpr TListaLayout Lista{{NVE.ID, NVE.TAG}, DescricaoLimiteItens, "8"};
}  // namespace NVE

// An import declaration; its transport, intermediation and third-party fields exist from layout 3.00.
namespace DI {
inline constexpr TListaLayout Lista{{"I18", "DI"}, DescricaoLimiteItens, "100"};
inline constexpr TCampoLayout nDI{"I19", "nDI", tcStr, 1, 15, 1, "Numero do Documento de Importação DI/DSI/DA"};
inline constexpr TCampoLayout dDI{"I20", "dDI", tcDat, 10, 10, 1, "Data de registro da DI/DSI/DA"};
inline constexpr TCampoLayout xLocDesemb{"I21", "xLocDesemb", tcStr, 1, 60, 1, "Local de Desembaraço"};
inline constexpr TCampoLayout UFDesemb{
    "I22", "UFDesemb", tcStr, 2, 2, 1, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro"};
inline constexpr TCampoLayout dDesemb{"I23", "dDesemb", tcDat, 10, 10, 1, "Data do Desembaraço Aduaneiro"};
inline constexpr TCampoLayout tpViaTransp{"I23a", "tpViaTransp", tcStr, 1, 2, 1, "Via de Transporte Internacional"};
// Required on maritime transport only.
inline constexpr TCampoLayout vAFRMM{"I23b", "vAFRMM", tcDe2, 0, 15, 0, "Valor da AFRMM"};
inline constexpr TCampoLayout tpIntermedio{"I23c", "tpIntermedio", tcStr, 1, 1, 1, "Forma de Importação"};
inline constexpr TCampoLayout CNPJ{"I23d", "CNPJ", tcStr, 14, 14, 0, "CNPJ(MF)"};
inline constexpr TCampoLayout UFTerceiro{"I23e", "UFTerceiro", tcStr, 2, 2, 0, "Sigla da UF"};
inline constexpr TCampoLayout cExportador{"I24", "cExportador", tcStr, 1, 60, 1, "Código do exportador"};
}  // namespace DI
namespace adi {
// The cap of 999 agrees with nAdicao, whose three digits reach exactly 999. Raising the cap alone
// would allow additions whose number no longer fits.
inline constexpr TListaLayout Lista{{"I25", "adi"}, DescricaoLimiteItens, "999"};
// Optional, while the sequence number below is required, so an entry may carry nSeqAdic without an
// addition number.
inline constexpr TCampoLayout nAdicao{"I26", "nAdicao", tcInt, 1, 3, 0, "Numero da Adição"};
inline constexpr TCampoLayout nSeqAdic{"I27", "nSeqAdic", tcInt, 1, 5, 1, "Numero seqüencial do item dentro da adição"};
inline constexpr TCampoLayout cFabricante{"I28", "cFabricante", tcStr, 1, 60, 1, "Fabricante"};
inline constexpr TCampoLayout vDescDI{"I29", "vDescDI", tcDe2, 0, 15, 0, "Valor do desconto do item da DI – adição"};
inline constexpr TCampoLayout nDraw{"I29a", "nDraw", tcStr, 1, 20, 0, "Número do Drawback"};
}  // namespace adi

namespace detExport {
inline constexpr TListaLayout Lista{{"I50", "detExport"}, DescricaoLimiteItens, "500"};
// Its ID, I52, falls between nDraw (I51) and nRE (I53), although it is declared ahead of both. Do
// not take the order of declaration here as the order of the IDs.
inline constexpr TGrupoLayout exportInd{"I52", "exportInd"};
inline constexpr TCampoLayout nDraw{"I51", "nDraw", tcStr, 1, 20, 0, "Número do Drawback"};
inline constexpr TCampoLayout nRE{"I53", "nRE", tcStr, 0, 12, 1, "Número do Registro de Exportação"};
// The minimum and maximum are both 44, the length of an NF-e access key, so a shortened key fails
// on length.
inline constexpr TCampoLayout chNFe{"I54", "chNFe", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout qExport{"I55", "qExport", tcDe4, 0, 15, 1, "Qtde Exportada"};
}  // namespace detExport

// Batch tracking, from layout 4.00.
namespace rastro {
inline constexpr TListaLayout Lista{{"I80", "rastro"}, DescricaoLimiteItens, "500"};
// The four batch rows from here to dVal have the same tags, types and limits as those in med but
// different IDs, I81 to I84 against K02 to K05. Merging them would attach the wrong ID to one of
// the groups.
inline constexpr TCampoLayout nLote{"I81", "nLote", tcStr, 1, 20, 1, "Número do Lote do medicamento"};
inline constexpr TCampoLayout qLote{"I82", "qLote", tcDe3, 0, 11, 1, "Quantidade de produto no Lote do medicamento"};
inline constexpr TCampoLayout dFab{"I83", "dFab", tcDat, 10, 10, 1, "Data de fabricação"};
inline constexpr TCampoLayout dVal{"I84", "dVal", tcDat, 10, 10, 1, "Data de validade"};
inline constexpr TCampoLayout cAgreg{"I85", "cAgreg", tcStr, 1, 20, 0, "Código de Agregação"};
}  // namespace rastro

// A new vehicle: every field required. Below layout 2.00 the displacement is CM3 and the traction CMKG, and the
// last three fields do not exist.
namespace veicProd {
inline constexpr TGrupoLayout Grupo{"J01", "veicProd"};
inline constexpr TCampoLayout tpOp{"J02", "tpOp", tcStr, 1, 1, 1, "Tipo da operação"};
inline constexpr TCampoLayout chassi{"J03", "chassi", tcStr, 17, 17, 1, "Número do chassi"};
inline constexpr TCampoLayout cCor{"J04", "cCor", tcStr, 1, 4, 1, "Cor do Veículo"};
inline constexpr TCampoLayout xCor{"J05", "xCor", tcStr, 1, 40, 1, "Descrição da Cor"};
inline constexpr TCampoLayout pot{"J06", "pot", tcStr, 1, 4, 1, "Potência Motor"};
// Shares J07 with CM3 but accepts 1 to 4 characters where CM3 needs exactly 4. A displacement of
// 998 is valid here as it stands and is too short for the older row, so the two are not
// interchangeable.
inline constexpr TCampoLayout cilin{"J07", "cilin", tcStr, 1, 4, 1, "Cilindradas"};
inline constexpr TCampoLayout CM3{"J07", "CM3", tcStr, 4, 4, 1, "Cilindradas"};
// The weights are text rows, not decimal ones, so the type sets no number of decimals: the text
// must arrive already formatted and within 9 characters.
inline constexpr TCampoLayout pesoL{"J08", "pesoL", tcStr, 0, 9, 1, "Peso Líquido (em kg)"};
inline constexpr TCampoLayout pesoB{"J09", "pesoB", tcStr, 0, 9, 1, "Peso Bruto (em kg)"};
inline constexpr TCampoLayout nSerie{"J10", "nSerie", tcStr, 0, 9, 1, "Número de série"};
inline constexpr TCampoLayout tpComb{"J11", "tpComb", tcStr, 1, 2, 1, "Tipo de combustível"};
inline constexpr TCampoLayout nMotor{"J12", "nMotor", tcStr, 0, 21, 1, "Número de Motor"};
inline constexpr TCampoLayout CMT{"J13", "CMT", tcStr, 1, 9, 1, "Capacidade Máxima de Tração"};
// As with the displacement, the older tag keeps the ID but has a fixed length, 9 characters, where
// CMT takes 1 to 9.
inline constexpr TCampoLayout CMKG{"J13", "CMKG", tcStr, 9, 9, 1, "Capacidade Máxima de Tração"};
inline constexpr TCampoLayout dist{"J14", "dist", tcStr, 0, 4, 1, "Distância entre os eixos"};
inline constexpr TCampoLayout anoMod{"J16", "anoMod", tcInt, 0, 4, 1, "Ano do Modelo de Fabricação"};
inline constexpr TCampoLayout anoFab{"J17", "anoFab", tcInt, 0, 4, 1, "Ano de Fabricação"};
inline constexpr TCampoLayout tpPint{"J18", "tpPint", tcStr, 0, 1, 1, "Tipo de Pintura"};
inline constexpr TCampoLayout tpVeic{"J19", "tpVeic", tcInt, 0, 2, 1, "Tipo de Veículo"};
inline constexpr TCampoLayout espVeic{"J20", "espVeic", tcInt, 0, 1, 1, "Espécie de veículo"};
inline constexpr TCampoLayout VIN{"J21", "VIN", tcStr, 0, 1, 1, "Condição do VIN"};
inline constexpr TCampoLayout condVeic{"J22", "condVeic", tcStr, 0, 1, 1, "Condições do Veículo"};
inline constexpr TCampoLayout cMod{"J23", "cMod", tcStr, 0, 6, 1, "Modelo do Veículo"};
inline constexpr TCampoLayout cCorDENATRAN{"J24", "cCorDENATRAN", tcStr, 0, 2, 1, "Código da Cor DENATRAN"};
inline constexpr TCampoLayout lota{"J25", "lota", tcInt, 1, 3, 1, "Indicador de lotação"};
inline constexpr TCampoLayout tpRest{"J26", "tpRest", tcInt, 1, 1, 1, "Restrição"};
}  // namespace veicProd

// Medicines: from layout 4.00 the ANVISA code and one entry at most, before it the batch fields.
namespace med {
inline constexpr TListaLayout Lista{{"K01", "med"}, DescricaoLimiteItens, "500"};
// Takes the group from the list above, so both lists keep the same ID and tag and differ only in
// the cap, 1 instead of 500. Lista must stay declared first.
inline constexpr TListaLayout Lista400{Lista.Grupo, DescricaoLimiteItens, "1"};
// The minimum of 6 leaves room for the exemption word ISENTO, and the maximum is 13. Raising the
// minimum to suit longer codes would make the exemption fail on length.
inline constexpr TCampoLayout cProdANVISA{"K01a", "cProdANVISA", tcStr, 6, 13, 1, "Código de Produto da ANVISA"};
inline constexpr TCampoLayout xMotivoIsencao{"K01b", "xMotivoIsencao", tcStr, 1, 255, 0, "Motivo da isenção da ANVISA"};
inline constexpr TCampoLayout nLote{"K02", "nLote", tcStr, 1, 20, 1, "Número do Lote do medicamento"};
inline constexpr TCampoLayout qLote{"K03", "qLote", tcDe3, 0, 11, 1, "Quantidade de produto no Lote do medicamento"};
inline constexpr TCampoLayout dFab{"K04", "dFab", tcDat, 10, 10, 1, "Data de fabricação"};
inline constexpr TCampoLayout dVal{"K05", "dVal", tcDat, 10, 10, 1, "Data de validade"};
inline constexpr TCampoLayout vPMC{"K06", "vPMC", tcDe2, 0, 15, 1, "Preço Máximo ao Consumidor"};
// The exemption word, the one six-character text the ANVISA code accepts.
inline constexpr const char* Isento = "ISENTO";
}  // namespace med

namespace arma {
inline constexpr TListaLayout Lista{{"L01", "arma"}, DescricaoLimiteItens, "500"};
inline constexpr TCampoLayout tpArma{"L02", "tpArma", tcStr, 1, 1, 1, "Indicador do tipo de arma de fogo"};
// Allows 1 to 15 characters, while veicProd::nSerie allows 0 to 9 under the same tag. The
// namespace decides which limits apply.
inline constexpr TCampoLayout nSerie{"L03", "nSerie", tcStr, 1, 15, 1, "Número de série"};
inline constexpr TCampoLayout nCano{"L04", "nCano", tcStr, 1, 15, 1, "Numero de série do cano"};
inline constexpr TCampoLayout descr{"L05", "descr", tcStr, 1, 256, 1, "Descrição completa"};
}  // namespace arma

// Fuel; the group shares its ID with arma. The LPG blend percentages have four decimals, except a value of
// exactly 100, which is written optional with two.
namespace comb {
inline constexpr TGrupoLayout Grupo{"L01", "comb"};
// Nine digits, as cProdANP requires, and below the int32_t limit of 2147483647, so it can be
// compared with a product code held as an integer of that type.
inline constexpr int32_t ProdutoGLP = 210203001;
inline constexpr TCampoLayout cProdANP{"L102", "cProdANP", tcInt, 9, 9, 1, "Código do produto ANP"};
inline constexpr TCampoLayout pMixGN{"L102a", "pMixGN", tcDe4, 0, 6, 0, "Percentual de Gás Natural"};
// The IDs here go from L102a to LA03 and later back to L103, so sorting the rows by ID would break
// up their sequence.
inline constexpr TCampoLayout descANP{"LA03", "descANP", tcStr, 2, 95, 1, "Descrição do produto conforme ANP"};
// Four decimals turn 100 into 100.0000, eight characters with the point against a maximum of 7,
// while two decimals give 100.00, which is six. The row as declared therefore serves the other
// values, and exactly 100 needs the separate treatment; the same holds for pGNn and pGNi.
inline constexpr TCampoLayout pGLP{
    "LA03a", "pGLP", tcDe4, 1, 7, 1, "Percentual do GLP derivado do petróleo no produto GLP"};
inline constexpr TCampoLayout pGNn{
    "LA03b", "pGNn", tcDe4, 1, 7, 1, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP"};
inline constexpr TCampoLayout pGNi{
    "LA03c", "pGNi", tcDe4, 1, 7, 1, "Percentual de Gás Natural Importado – GLGNi para o produto GLP"};
inline constexpr TCampoLayout vPart{"LA03d", "vPart", tcDe2, 1, 15, 1, "Valor de partida"};
inline constexpr TCampoLayout CODIF{"L103", "CODIF", tcEsp, 0, 21, 1, "Código de autorização / registro do CODIF"};
inline constexpr TCampoLayout qTemp{
    "L104", "qTemp", tcDe4, 1, 16, 1, "Quantidade de combustível faturada à temperatura ambiente."};
// ICMSCons::UFCons repeats this row value for value, ID included. A change to one has to be
// weighed for the other.
inline constexpr TCampoLayout UFCons{"L120", "UFCons", tcStr, 2, 2, 1, "Sigla da UF de consumo"};
// The tag the UF check's alert names.
inline constexpr const char* TagAlertaUFCons = "UFcons";
}  // namespace comb
namespace CIDE {
inline constexpr TGrupoLayout Grupo{"L105", "CIDE"};
inline constexpr TCampoLayout qBCProd{"L106", "qBCProd", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"L107", "vAliqProd", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vCIDE{"L108", "vCIDE", tcDe2, 1, 15, 1, "Valor da CIDE"};
}  // namespace CIDE
// The pump meter.
namespace encerrante {
inline constexpr TGrupoLayout Grupo{"LA11", "encerrante"};
inline constexpr TCampoLayout nBico{"LA12", "nBico", tcInt, 1, 3, 1, "Número de identificação do bico"};
// The only optional row of this group: a nozzle and a tank must be given, a pump number may be
// missing.
inline constexpr TCampoLayout nBomba{"LA13", "nBomba", tcInt, 1, 3, 0, "Número de identificação da bomba"};
inline constexpr TCampoLayout nTanque{"LA14", "nTanque", tcInt, 1, 3, 1, "Número de identificação do tanque"};
// The opening and closing readings have the same three decimals and width, so their difference can
// be taken without a change of scale.
inline constexpr TCampoLayout vEncIni{
    "LA15", "vEncIni", tcDe3, 1, 15, 1, "Valor do Encerrante no início do abastecimento"};
inline constexpr TCampoLayout vEncFin{
    "LA16", "vEncFin", tcDe3, 1, 15, 1, "Valor do Encerrante no final do abastecimento"};
}  // namespace encerrante
// The fuel ICMS groups of the layouts before 2.00.
namespace ICMSComb {
// Its ID is also that of prod::nRECOPI; only the tag tells the two apart.
inline constexpr TGrupoLayout Grupo{"L109", "ICMSComb"};
inline constexpr TCampoLayout vBCICMS{"L110", "vBCICMS", tcDe2, 1, 15, 1, "BC do ICMS"};
inline constexpr TCampoLayout vICMS{"L111", "vICMS", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vBCICMSST{"L112", "vBCICMSST", tcDe2, 1, 15, 1, "BC do ICMS ST retido"};
inline constexpr TCampoLayout vICMSST{"L113", "vICMSST", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria"};
}  // namespace ICMSComb
namespace ICMSInter {
inline constexpr TGrupoLayout Grupo{"L114", "ICMSInter"};
inline constexpr TCampoLayout vBCICMSSTDest{"L115", "vBCICMSSTDest", tcDe2, 1, 15, 1, "BC do ICMS ST da UF de destino"};
inline constexpr TCampoLayout vICMSSTDest{
    "L116", "vICMSSTDest", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Destino"};
}  // namespace ICMSInter
namespace ICMSCons {
inline constexpr TGrupoLayout Grupo{"L117", "ICMSCons"};
inline constexpr TCampoLayout vBCICMSSTCons{
    "L118", "vBCICMSSTCons", tcDe2, 1, 15, 1, "Valor do ICMS ST da UF de consumo"};
inline constexpr TCampoLayout vICMSSTCons{
    "L119", "vICMSSTCons", tcDe2, 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Consumo"};
inline constexpr TCampoLayout UFCons{"L120", "UFCons", tcStr, 2, 2, 1, "Sigla da UF de consumo"};
}  // namespace ICMSCons

// The tax returned with the goods, after imposto.
namespace impostoDevol {
inline constexpr TGrupoLayout Grupo{"U50", "impostoDevol"};
// A second group inside this namespace: vIPIDevol, with U61, follows its ID, U60, whereas pDevol,
// with U51, follows the outer group's U50.
inline constexpr TGrupoLayout IPI{"U60", "IPI"};
inline constexpr TCampoLayout pDevol{"U51", "pDevol", tcDe2, 1, 5, 1, "Percentual da Mercadoria Devolvida"};
inline constexpr TCampoLayout vIPIDevol{"U61", "vIPIDevol", tcDe2, 1, 15, 1, "Valor do IPI Devolvido"};
}  // namespace impostoDevol

// The item's free notes, at its end: each kind is a group written when its text is filled. xCampo is the group's
// attribute; its row serves its checks.
namespace obsItem {
// This is the outer group. The Grupo inside TCamposObsItem is a separate value, so obsItem::Grupo
// is VA01 while obsItem::obsCont.Grupo is VA02.
inline constexpr TGrupoLayout Grupo{"VA01", "obsItem"};
// Bundles one kind of note so that the same code can handle either kind when given the matching
// constant. The constants are filled by position, so reordering the members would silently swap
// the two field rows, which have the same type.
struct TCamposObsItem {
    TGrupoLayout Grupo;
    TCampoLayout xCampo, xTexto;
};
inline constexpr TCamposObsItem obsCont{{"VA02", "obsCont"},
                                        {"VA03", "xCampo", tcStr, 1, 20, 1, "Identificação do Campo"},
                                        {"VA04", "xTexto", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
// Has the same tags and limits as obsCont, 1 to 20 characters for xCampo and 1 to 60 for xTexto;
// the group tag and the IDs are what differ. Keep both constants in step if a limit changes.
inline constexpr TCamposObsItem obsFisco{{"VA05", "obsFisco"},
                                         {"VA06", "xCampo", tcStr, 1, 20, 1, "Identificação do Campo"},
                                         {"VA07", "xTexto", tcStr, 1, 60, 1, "Conteúdo do Campo"}};
}  // namespace obsItem
}  // namespace nfe::layout
