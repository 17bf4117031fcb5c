#pragma once

// Field rows of the taxes of an NF-e item other than ICMS (see pcnNFeCampos.h; ICMS in pcnNFeCampos_icms.h), with
// the situation tables that choose their inner groups and the alerts of amounts that exclude each other. A
// variant of PIS or COFINS is read from its wrapper group, so the reader uses the same rows whatever the variant.
//
// Kinds: a tcDe4 row of size 1-7 is a percentage, written with two decimals below layout 3.10 (see
// layout::Percentual); the quantity and unit-value rows are tcDe4 of their own sizes and keep four decimals.
// Amounts are tcDe2 1-15; codes are text.

#include <cstdint>

#include "fiscal/nfe/pcnNFeCampos.h"
#include "fiscal/xml/pcnConversao.h"

namespace nfe::layout {

// An alert of the writer's own, in the form of a field's: item ID, tag, description and message.
struct TAlertaLayout {
    const char* ID;
    const char* TAG;
    const char* Descricao;
    const char* Mensagem;
};

// A run of situations of a CST enumeration, both ends included, in the order the enumeration lists them.
template <class CST>
struct TFaixaCST {
    CST De;
    CST Ate;
    constexpr bool Contem(CST Valor) const { return Valor >= De && Valor <= Ate; }
};

// The two forms of a tax's amounts: percentage (base and rate) or quantity (quantity and value per unit).
struct TCamposFormas {
    TCampoLayout vBC, Aliquota, qBCProd, vAliqProd;
};

namespace imposto {
inline constexpr TGrupoLayout Grupo{"M01", "imposto"};
inline constexpr TCampoLayout vTotTrib{"M02", "vTotTrib", tcDe2, 1, 15, 0, "Valor Aproximado Total de Tributos"};
}  // namespace imposto

// Written after the item's other taxes when a share between the states is set. The poverty fund's base, rate
// and value are optional in the schema: written only when the item holds them.
namespace ICMSUFDest {
inline constexpr TGrupoLayout Grupo{"NA01", "ICMSUFDest"};
inline constexpr TCampoLayout vBCUFDest{
    "NA03", "vBCUFDest", tcDe2, 1, 15, 1, "Valor da BC do ICMS na UF do destinatário"};
// Layout 4.00 only.
inline constexpr TCampoLayout vBCFCPUFDest{
    "NA04", "vBCFCPUFDest", tcDe2, 1, 15, 0, "Valor da BC do ICMS na UF do destinatário"};
inline constexpr TCampoLayout pFCPUFDest{
    "NA05", "pFCPUFDest", tcDe4, 1, 7, 0, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"};
inline constexpr TCampoLayout pICMSUFDest{
    "NA07", "pICMSUFDest", tcDe4, 1, 7, 1, "Alíquota interna da UF do destinatário"};
// One of the interstate rates, always with two decimals.
inline constexpr TCampoLayout pICMSInter{
    "NA09", "pICMSInter", tcDe2, 1, 5, 1, "Alíquota interestadual das UF envolvidas"};
inline constexpr TCampoLayout pICMSInterPart{
    "NA11", "pICMSInterPart", tcDe4, 1, 7, 1, "Percentual provisório de partilha entre os Estados"};
inline constexpr TCampoLayout vFCPUFDest{
    "NA13", "vFCPUFDest", tcDe2, 1, 15, 0, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"};
inline constexpr TCampoLayout vICMSUFDest{
    "NA15", "vICMSUFDest", tcDe2, 1, 15, 1, "Valor do ICMS de partilha para a UF do destinatário"};
inline constexpr TCampoLayout vICMSUFRemet{
    "NA17", "vICMSUFRemet", tcDe2, 1, 15, 1, "Valor do ICMS de partilha para a UF do remetente"};
}  // namespace ICMSUFDest

// IPI: IPITrib for the taxed situations, IPINT for the others. clEnq exists below layout 4.00 only.
namespace IPI {
inline constexpr TGrupoLayout Grupo{"O01", "IPI"};
inline constexpr TGrupoLayout IPITrib{"O07", "IPITrib"};
inline constexpr TGrupoLayout IPINT{"O08", "IPINT"};
inline constexpr TCampoLayout clEnq{
    "O02", "clEnq", tcStr, 1, 5, 0, "Classe de enquadramento do IPI para Cigarros e Bebidas"};
inline constexpr TCampoLayout CNPJProd{
    "O03", "CNPJProd", tcStr, 14, 14, 0, "CNPJ do produtor da mercadoria, quando diferente do emitente"};
inline constexpr TCampoLayout cSelo{"O04", "cSelo", tcStr, 1, 60, 0, "Código do selo"};
inline constexpr TCampoLayout qSelo{"O05", "qSelo", tcInt, 1, 12, 0, "Quantidade de selo de controle"};
inline constexpr TCampoLayout cEnq{"O06", "cEnq", tcStr, 3, 3, 1, "Código de Enquadramento Legal do IPI"};
inline constexpr TCampoLayout CST{"O09", "CST", tcStr, 2, 2, 1, "Código da situação tributária"};
inline constexpr TCampoLayout vBC{"O10", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pIPI{"O13", "pIPI", tcDe4, 1, 7, 1, "Alíquota do IPI"};
inline constexpr const char* DescricaoqUnid =
    "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)";
inline constexpr TCampoLayout qUnid{"O11", "qUnid", tcDe4, 1, 16, 1, DescricaoqUnid};
inline constexpr TCampoLayout vUnid{"O12", "vUnid", tcDe4, 1, 15, 1, "Valor por Unidade Tributável"};
inline constexpr TCampoLayout vIPI{"O14", "vIPI", tcDe2, 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados"};

inline constexpr TCamposFormas Formas{vBC, pIPI, qUnid, vUnid};

inline constexpr TpcnCstIpi Tributados[] = {ipi00, ipi49, ipi50, ipi99};
// The framing code of the other situations: an IPI written without one gets it, in the model too.
inline constexpr const char* cEnqOutros = "999";
inline constexpr TAlertaLayout Conflito{
    "O07", "IPITrib", "IPI Tributável",
    "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"};
}  // namespace IPI

// Import tax. vIOF has no item ID of its own: it shares that of vII.
namespace II {
inline constexpr TGrupoLayout Grupo{"P01", "II"};
inline constexpr TCampoLayout vBC{"P02", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout vDespAdu{"P03", "vDespAdu", tcDe2, 1, 15, 1, "Valor das despesas aduaneiras"};
inline constexpr TCampoLayout vII{"P04", "vII", tcDe2, 1, 15, 1, "Valor do Imposto de Importação"};
inline constexpr TCampoLayout vIOF{"P04", "vIOF", tcDe2, 1, 15, 1, "Valor do Imposto sobre operações Financeiras"};
// The first digit of the CFOP of an import.
inline constexpr char CFOPImportacao = '3';
}  // namespace II

// --- PIS and COFINS: the same groups under each tax's own names and IDs ---

// The inner groups, in the order of TCamposContribuicao::Internos. Aliq writes the percentage form, Qtde the
// quantity form, NT the situation only, and Outr the form its amounts call for.
enum class TGrupoContribuicao : uint8_t { Aliq, Qtde, NT, Outr };

template <class CST>
struct TSituacoesContribuicao {
    TFaixaCST<CST> Faixa;
    TGrupoContribuicao Grupo;
};

struct TCamposContribuicao {
    TGrupoLayout Grupo;
    TGrupoLayout Internos[4];
    TCampoLayout CST;
    TCamposFormas Formas;
    TCampoLayout Valor;
    TAlertaLayout Conflito;  // both forms filled in Outr
};

// The tax retained by substitution: a percentage group and a quantity group, each written when filled.
struct TCamposContribuicaoST {
    TGrupoLayout Grupo;
    TCamposFormas Formas;
    TCampoLayout Valor, indSoma;
    TAlertaLayout Conflito;
};

namespace PIS {
inline constexpr TGrupoLayout Grupo{"Q01", "PIS"};
inline constexpr TCampoLayout CST{"Q06", "CST", tcStr, 2, 2, 1, "Código da situação tributária"};
inline constexpr TCampoLayout vBC{"Q07", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pPIS{"Q08", "pPIS", tcDe4, 1, 7, 1, "Alíquota do PIS (em percentual)"};
inline constexpr TCampoLayout qBCProd{"Q10", "qBCProd", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"Q11", "vAliqProd", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vPIS{"Q09", "vPIS", tcDe2, 1, 15, 1, "Valor do PIS"};

inline constexpr TSituacoesContribuicao<TpcnCstPis> Situacoes[] = {
    {{pis01, pis02}, TGrupoContribuicao::Aliq},
    {{pis03, pis03}, TGrupoContribuicao::Qtde},
    {{pis04, pis09}, TGrupoContribuicao::NT},
    {{pis49, pis99}, TGrupoContribuicao::Outr},
};
// The situations an NFC-e writes even with every amount zero.
inline constexpr TFaixaCST<TpcnCstPis> ExigidasNFCe[] = {{pis04, pis09}, {pis49, pis49}, {pis99, pis99}};

inline constexpr TCamposContribuicao Campos{
    Grupo,
    {{"Q02", "PISAliq"}, {"Q03", "PISQtde"}, {"Q04", "PISNT"}, {"Q05", "PISOutr"}},
    CST,
    {vBC, pPIS, qBCProd, vAliqProd},
    vPIS,
    {"Q05", "PISOutr", "Grupo PIS outras operações",
     "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}};
}  // namespace PIS

namespace PISST {
inline constexpr TGrupoLayout Grupo{"R01", "PISST"};
inline constexpr TCampoLayout vBC{"R02", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pPIS{"R03", "pPIS", tcDe4, 1, 7, 1, "Alíquota do PIS (em percentual)"};
inline constexpr TCampoLayout qBCProd{"R04", "qBCProd", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"R05", "vAliqProd", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vPIS{"R06", "vPIS", tcDe2, 1, 15, 1, "Valor do PIS"};
// Layout 4.00, and only when set.
inline constexpr TCampoLayout indSomaPISST{
    "R07", "indSomaPISST", tcStr, 1, 1, 1, "Indica se o valor do PIS ST compõe o valor total da NF-e"};

inline constexpr TCamposContribuicaoST Campos{
    Grupo,
    {vBC, pPIS, qBCProd, vAliqProd},
    vPIS,
    indSomaPISST,
    {"R01", "PISST", "Grupo PIS outras operações",
     "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}};
}  // namespace PISST

// Its vBCProd is held by the model only: the layout's base quantity is qBCProd.
namespace COFINS {
inline constexpr TGrupoLayout Grupo{"S01", "COFINS"};
inline constexpr TCampoLayout CST{"S06", "CST", tcStr, 2, 2, 1, "Código da situação tributária"};
inline constexpr TCampoLayout vBC{"S07", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pCOFINS{"S08", "pCOFINS", tcDe4, 1, 7, 1, "Alíquota da COFINS (em percentual)"};
inline constexpr TCampoLayout qBCProd{"S09", "qBCProd", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"S10", "vAliqProd", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vCOFINS{"S11", "vCOFINS", tcDe2, 1, 15, 1, "Valor do COFINS"};

inline constexpr TSituacoesContribuicao<TpcnCstCofins> Situacoes[] = {
    {{cof01, cof02}, TGrupoContribuicao::Aliq},
    {{cof03, cof03}, TGrupoContribuicao::Qtde},
    {{cof04, cof09}, TGrupoContribuicao::NT},
    {{cof49, cof99}, TGrupoContribuicao::Outr},
};
inline constexpr TFaixaCST<TpcnCstCofins> ExigidasNFCe[] = {{cof04, cof09}, {cof49, cof49}, {cof99, cof99}};

// The description of the conflict is that of PIS, as the layout's alert has always read.
inline constexpr TCamposContribuicao Campos{
    Grupo,
    {{"S02", "COFINSAliq"}, {"S03", "COFINSQtde"}, {"S04", "COFINSNT"}, {"S05", "COFINSOutr"}},
    CST,
    {vBC, pCOFINS, qBCProd, vAliqProd},
    vCOFINS,
    {"S05", "COFINSOutr", "Grupo PIS outras operações",
     "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}};
}  // namespace COFINS

namespace COFINSST {
inline constexpr TGrupoLayout Grupo{"T01", "COFINSST"};
inline constexpr TCampoLayout vBC{"T02", "vBC", tcDe2, 1, 15, 1, "Valor da BC do ICMS"};
inline constexpr TCampoLayout pCOFINS{"T03", "pCOFINS", tcDe4, 1, 7, 1, "Alíquota da COFINS (em percentual)"};
inline constexpr TCampoLayout qBCProd{"T04", "qBCProd", tcDe4, 1, 16, 1, "BC da CIDE"};
inline constexpr TCampoLayout vAliqProd{"T05", "vAliqProd", tcDe4, 1, 15, 1, "Valor da alíquota (em reais)"};
inline constexpr TCampoLayout vCOFINS{"T06", "vCOFINS", tcDe2, 1, 15, 1, "Valor do COFINS"};
inline constexpr TCampoLayout indSomaCOFINSST{
    "T07", "indSomaCOFINSST", tcStr, 1, 1, 1, "Indica se o valor da COFINS ST compõe o valor total da NF-e"};

inline constexpr TCamposContribuicaoST Campos{
    Grupo,
    {vBC, pCOFINS, qBCProd, vAliqProd},
    vCOFINS,
    indSomaCOFINSST,
    {"T01", "COFINSST", "Grupo de COFINS Substituição Tributária",
     "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}};
}  // namespace COFINSST

// The service tax, in place of ICMS. cSitTrib belongs to the layouts from 2.00 to before 3.00; the fields from
// vDeducao on to layout 3.10 and later.
namespace ISSQN {
inline constexpr TGrupoLayout Grupo{"U01", "ISSQN"};
inline constexpr TCampoLayout vBC{"U02", "vBC", tcDe2, 1, 15, 1, "Valor da Base de Cálculo do ISSQN"};
inline constexpr TCampoLayout vAliq{"U03", "vAliq", tcDe4, 1, 7, 1, "Alíquota"};
inline constexpr TCampoLayout vISSQN{
    "U04", "vISSQN", tcDe2, 1, 15, 1, "Valor do Imposto sobre Serviço de Qualquer Natureza"};
inline constexpr TCampoLayout cMunFG{"U05", "cMunFG", tcInt, 7, 7, 1, "Código do Município FG"};
// From layout 3.10 the list item as nn.nn; before it three or four characters.
inline constexpr TCampoLayout cListServ{"U06", "cListServ", tcStr, 5, 5, 1, "Lista Prestação de Serviços"};
inline constexpr TCampoLayout cListServAnterior{"U06", "cListServ", tcStr, 3, 4, 1, "Lista Prestação de Serviços"};
inline constexpr TCampoLayout cSitTrib{"U07", "cSitTrib", tcStr, 1, 1, 1, "Código de Tributação do ISSQN"};
inline constexpr TCampoLayout vDeducao{"U07", "vDeducao", tcDe2, 1, 15, 0, "Valor da Dedução"};
inline constexpr TCampoLayout vOutro{"U08", "vOutro", tcDe2, 1, 15, 0, "Valor Outras Deduções"};
inline constexpr TCampoLayout vDescIncond{"U09", "vDescIncond", tcDe2, 1, 15, 0, "Valor Desconto Incondicionado"};
inline constexpr TCampoLayout vDescCond{"U10", "vDescCond", tcDe2, 1, 15, 0, "Valor Desconto Condicionado"};
inline constexpr TCampoLayout vISSRet{"U12", "vISSRet", tcDe2, 1, 15, 0, "Valor Retenção ISS"};
inline constexpr TCampoLayout indISS{"U13", "indISS", tcStr, 1, 1, 1, "Indicador da Exigibilidade do ISS"};
inline constexpr TCampoLayout cServico{"U14", "cServico", tcStr, 1, 20, 0, "Código do Serviço"};
inline constexpr TCampoLayout cMun{"U15", "cMun", tcInt, 1, 7, 0, "Código do Município"};
inline constexpr TCampoLayout cPais{"U16", "cPais", tcInt, 1, 4, 0, "Código do País"};
inline constexpr TCampoLayout nProcesso{"U17", "nProcesso", tcStr, 1, 30, 0, "Número do Processo"};
inline constexpr TCampoLayout indIncentivo{"U18", "indIncentivo", tcStr, 1, 1, 1, "Indicador de Incentivo Fiscal"};
}  // namespace ISSQN

}  // namespace nfe::layout
