/*
 * Holds, as compile-time constants, the XML rows for the content of a normal CT-e, so that
 * writing, reading and testing agree on IDs, tags, sizes and descriptions. Most groups are plain
 * rows in a namespace named after their tag. The transport and cargo units, which repeat under
 * three kinds of carried document, are instead built by the detalhe functions from lists of IDs.
 * Numbers are not unique across groups: several later rows reuse IDs of peri and cobr, so an alert
 * has to be read by ID and tag together. The rows hold no mutable state and need no order of
 * calls.
 */
#pragma once

// Field rows of the normal CT-e content (infCTeNorm) shared by the CT-e writer, its reader and their tests:
// cargo, the documents carried with their transport and cargo units, previous documents, the CT-e OS service
// and referenced documents, insurance, dangerous goods, new vehicles, billing, substitution, the global note,
// the linked multimodal CT-e and the referenced GTV-e. Where the layout gives two fields one ID, or names a
// field with the description of another, the rows keep it so: the alert texts depend on them.

#include "fiscal/cte/pcteCTeCampos.h"

namespace cte::layout {

namespace infCTeNorm {
inline constexpr TGrupoLayout Grupo{"#252", "infCTeNorm"};
// The ID is a bare "#", so an alert can be traced only by its tag and description. Occurrence 0
// makes the field optional, with a fixed size of 44 when it is present.
inline constexpr TCampoLayout refCTeCanc{"#", "refCTeCanc", tcEsp, 44, 44, 0, "Chave do CTe"};
// Kept apart from the row because the key check describes the key differently from the size check:
// the row says "Chave do CTe", this text speaks of NF-e keys.
inline constexpr const char* refCTeCancAlerta = "Chave de acesso das NF-e referenciadas";
}  // namespace infCTeNorm

// Service of a CT-e OS, with its quantity in an infQ group of its own.
namespace infServico {
inline constexpr TGrupoLayout Grupo{"#132", "infServico"};
inline constexpr TCampoLayout xDescServ{"#133", "xDescServ", tcStr, 1, 30, 1, "Descrição do Serviço"};
inline constexpr TGrupoLayout infQ{"#134", "infQ"};
inline constexpr TCampoLayout qCarga{"#135", "qCarga", tcDe4, 1, 15, 1, "Quantidade de Carga"};
}  // namespace infServico

// Documents referenced by a CT-e OS: a BP-e key or a paper document.
namespace infDocRef {
// Has the same description as infCarga::infQ, though it lists documents and not quantities. A cap
// alert for the two differs by ID and tag: #136 against #257.
inline constexpr TListaLayout Lista{{"#136", "infDocRef"}, "Informações de quantidades da Carga", "990"};
// Shares #137 with nDoc below, since a reference is either a BP-e key or a paper document. The tag
// shows which of the two an alert is about.
inline constexpr TCampoLayout chBPe{"#137", "chBPe", tcStr, 44, 44, 1, "Chave do BP-e"};
inline constexpr const char* chBPeAlerta = "Chave do BP-e";
inline constexpr TCampoLayout nDoc{"#137", "nDoc", tcEsp, 1, 20, 1, "Número da Nota Fiscal"};
inline constexpr TCampoLayout serie{"#138", "serie", tcStr, 1, 3, 0, "Série do Documento Fiscal"};
// Carries the description of serie, so #139 or the tag is needed to see that the subseries is
// meant.
inline constexpr TCampoLayout subserie{"#139", "subserie", tcStr, 1, 3, 0, "Série do Documento Fiscal"};
inline constexpr TCampoLayout dEmi{"#140", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout vDoc{"#141", "vDoc", tcDe2, 1, 15, 0, "Valor Total do DF-e"};
}  // namespace infDocRef

namespace infCarga {
inline constexpr TGrupoLayout Grupo{"#253", "infCarga"};
inline constexpr TCampoLayout vCarga{"#254", "vCarga", tcDe2, 1, 15, 1, "Valor total da mercadoria"};
inline constexpr TCampoLayout proPred{"#255", "proPred", tcStr, 1, 60, 1, "Produto predominante"};
inline constexpr TCampoLayout xOutCat{"#256", "xOutCat", tcStr, 1, 30, 0, "Outras características da carga"};
inline constexpr TListaLayout infQ{{"#257", "infQ"}, "Informações de quantidades da Carga", "990"};
inline constexpr TCampoLayout cUnid{"#258", "cUnid", tcStr, 2, 2, 1, "Código da unidade de medida"};
inline constexpr TCampoLayout tpMed{"#259", "tpMed", tcStr, 1, 20, 1, "Tipo da Medida"};
inline constexpr TCampoLayout qCarga{"#260", "qCarga", tcDe4, 1, 15, 1, "Quantidade"};
// Its number, #250, lies below that of its own group, #253, and its description is that of vCarga.
// Unlike vCarga it is optional, so the two rows must not be swapped.
inline constexpr TCampoLayout vCargaAverb{"#250", "vCargaAverb", tcDe2, 1, 15, 0, "Valor total da mercadoria"};
}  // namespace infCarga

// The transport and cargo units of a carried document. Their fields are alike under infNF, infNFe and
// infOutros; only the IDs differ.
struct TCamposUnidCarga {
    // The members are filled by position in detalhe::UnidCarga, so the order here and the order of
    // its braces must change together. Swapping nLacre and qtdRat on one side would still compile,
    // as both are field rows, and would put the seal's tag and ID on the apportioned quantity.
    TGrupoLayout Grupo;
    TCampoLayout tpUnidCarga, idUnidCarga;
    TGrupoLayout lacUnidCarga;
    TCampoLayout nLacre, qtdRat;
};

// One complete set of unit rows for a kind of document. The cargo unit appears twice because it
// can stand inside a transport unit or directly under the document, with equal tags but different
// IDs; a caller has to choose the member by where it is in the XML. Filled by position in
// detalhe::Unidades, so the member order matters as above.
struct TCamposUnidades {
    TGrupoLayout infUnidTransp;
    TCampoLayout tpUnidTransp, idUnidTransp;
    TGrupoLayout lacUnidTransp;
    TCampoLayout nLacre;
    TCamposUnidCarga UnidCargaDaUnidTransp;  // inside a transport unit
    TCampoLayout qtdRat;                     // of the transport unit, after its cargo units
    TCamposUnidCarga UnidCarga;              // of the document itself
};

namespace detalhe {
// Turns six IDs into the rows of one cargo unit; tags, sizes and descriptions are fixed here, so a
// change reaches all six cargo units of this header. The array size catches a seventh ID at
// compile time, but a shorter braced list is padded with null pointers, so count the IDs.
constexpr TCamposUnidCarga UnidCarga(const char* const (&ids)[6]) {
    return {{ids[0], "infUnidCarga"},
            {ids[1], "tpUnidCarga", tcStr, 1, 1, 1, "Tipo de Unidade de Carga"},
            {ids[2], "idUnidCarga", tcStr, 1, 20, 1, "Identificação da Unidade de Carga"},
            {ids[3], "lacUnidCarga"},
            {ids[4], "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"},
            {ids[5], "qtdRat", tcDe2, 1, 5, 0, "Quantidade Rateada"}};
}

// IDs in writing order: the transport unit's group, type, identification, seal group and seal number; its
// cargo unit's six; the transport unit's apportioned quantity; the document's own cargo unit's six.
constexpr TCamposUnidades Unidades(const char* const (&t)[5], const char* const (&ct)[6], const char* qtdRat,
                                   const char* const (&c)[6]) {
    // Takes 18 IDs in all: 5 for the transport unit, 6 for its cargo unit, 1 for its apportioned
    // quantity and 6 for the document's own cargo unit. The ID arrays are temporaries, but only
    // the pointers to the string literals are copied out of them, which is why the result can be a
    // constant that outlives the call.
    return {{t[0], "infUnidTransp"},
            {t[1], "tpUnidTransp", tcStr, 1, 1, 1, "Tipo de Unidade de Transporte"},
            {t[2], "idUnidTransp", tcStr, 1, 20, 1, "Identificação da Unidade de Transporte"},
            {t[3], "lacUnidTransp"},
            {t[4], "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"},
            UnidCarga(ct),
            {qtdRat, "qtdRat", tcDe2, 1, 5, 0, "Quantidade Rateada"},
            UnidCarga(c)};
}
}  // namespace detalhe

// The documents carried (infDoc) and their three kinds.
namespace infDoc {
// The three kinds below number their rows one after another, #262 to #296, #297 to #318 and #319
// to #343, so inserting an ID in one kind would run into the next.
inline constexpr TGrupoLayout Grupo{"#261", "infDoc"};

namespace infNF {
inline constexpr TListaLayout Lista{{"#262", "infNF"}, "Informações da Nota Fiscal", "990"};
inline constexpr TCampoLayout nRoma{"#263", "nRoma", tcStr, 1, 20, 0, "Numero do Romaneio"};
inline constexpr TCampoLayout nPed{"#264", "nPed", tcStr, 1, 20, 0, "Numero do Pedido"};
inline constexpr TCampoLayout mod{"#265", "mod", tcStr, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"#266", "serie", tcStr, 1, 3, 1, "Série do Documento Fiscal"};
// Typed tcEsp and required, while infOutros::nDoc is tcStr and optional with the same tag and
// sizes; the kind of document decides which row applies.
inline constexpr TCampoLayout nDoc{"#267", "nDoc", tcEsp, 1, 20, 1, "Número da Nota Fiscal"};
inline constexpr TCampoLayout dEmi{"#268", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout vBC{"#269", "vBC", tcDe2, 1, 15, 1, "BC do ICMS"};
inline constexpr TCampoLayout vICMS{"#270", "vICMS", tcDe2, 1, 15, 1, "Valor do ICMS"};
inline constexpr TCampoLayout vBCST{"#271", "vBCST", tcDe2, 1, 15, 1, "Valor da BC do ICMS ST"};
inline constexpr TCampoLayout vST{"#272", "vST", tcDe2, 1, 15, 1, "Valor TOTAL Icms substituição Tributária"};
inline constexpr TCampoLayout vProd{"#273", "vProd", tcDe2, 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"};
inline constexpr TCampoLayout vNF{"#274", "vNF", tcDe2, 1, 15, 1, "Valor Total do DF-e"};
// The equal sizes ask for exactly four digits, so a code of zero or of three digits does not fill
// the field.
inline constexpr TCampoLayout nCFOP{"#275", "nCFOP", tcInt, 4, 4, 1, "CFOP"};
inline constexpr TCampoLayout nPeso{"#276", "nPeso", tcDe3, 1, 15, 0, "Peso"};
inline constexpr TCampoLayout PIN{"#277", "PIN", tcStr, 2, 9, 0, "Inscrição na SUFRAMA"};
inline constexpr TCampoLayout dPrev{"#278", "dPrev", tcDat, 10, 10, 0, "Data prevista de entrega"};
// For this kind, #279 to #283 go to the transport unit, #284 to #289 to the cargo unit inside it,
// #290 to the transport unit's qtdRat and #291 to #296 to the document's own cargo unit. Thus
// qtdRat exists three times, as #289, #290 and #296.
inline constexpr TCamposUnidades Unidades =
    detalhe::Unidades({"#279", "#280", "#281", "#282", "#283"}, {"#284", "#285", "#286", "#287", "#288", "#289"},
                      "#290", {"#291", "#292", "#293", "#294", "#295", "#296"});
}  // namespace infNF

namespace infNFe {
inline constexpr TListaLayout Lista{{"#297", "infNFe"}, "Informações da Nota Fiscal Eletrônica", "990"};
inline constexpr TCampoLayout chave{"#298", "chave", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
// Here the text for the key check equals the row's description. It is still a separate constant,
// as in the other groups with a key check, where the two may differ.
inline constexpr const char* chaveAlerta = "Chave de acesso das NF-e referenciadas";
inline constexpr TCampoLayout PIN{"#299", "PIN", tcStr, 2, 9, 0, "Inscrição na SUFRAMA"};
inline constexpr TCampoLayout dPrev{"#300", "dPrev", tcDat, 10, 10, 0, "Data prevista de entrega"};
// The same shape as for infNF, from #301 to #318; the transport unit's qtdRat is #312.
inline constexpr TCamposUnidades Unidades =
    detalhe::Unidades({"#301", "#302", "#303", "#304", "#305"}, {"#306", "#307", "#308", "#309", "#310", "#311"},
                      "#312", {"#313", "#314", "#315", "#316", "#317", "#318"});
}  // namespace infNFe

namespace infOutros {
inline constexpr TListaLayout Lista{{"#319", "infOutros"}, "informações dos demais documentos", "990"};
// Only the document type is required in this kind; description, number, date and value may all be
// missing, unlike the corresponding rows of infNF.
inline constexpr TCampoLayout tpDoc{"#320", "tpDoc", tcStr, 2, 2, 1, "Tipo de documento originário"};
inline constexpr TCampoLayout descOutros{"#321", "descOutros", tcStr, 1, 100, 0, "Descrição"};
inline constexpr TCampoLayout nDoc{"#322", "nDoc", tcStr, 1, 20, 0, "Número"};
inline constexpr TCampoLayout dEmi{"#323", "dEmi", tcDat, 10, 10, 0, "Data de emissão"};
inline constexpr TCampoLayout vDocFisc{"#324", "vDocFisc", tcDe2, 1, 15, 0, "Valor do documento"};
inline constexpr TCampoLayout dPrev{"#325", "dPrev", tcDat, 10, 10, 0, "Data prevista de entrega"};
// Runs from #326 to #343, with #337 for the transport unit's qtdRat; docAnt follows directly at
// #344.
inline constexpr TCamposUnidades Unidades =
    detalhe::Unidades({"#326", "#327", "#328", "#329", "#330"}, {"#331", "#332", "#333", "#334", "#335", "#336"},
                      "#337", {"#338", "#339", "#340", "#341", "#342", "#343"});
}  // namespace infOutros
}  // namespace infDoc

// Previous transport documents, grouped by their issuer.
namespace docAnt {
inline constexpr TGrupoLayout Grupo{"#344", "docAnt"};
inline constexpr TListaLayout emiDocAnt{{"#345", "emiDocAnt"}, "Emissor do documento anterior", "990"};
// The smallest size of 0, here and in CPF, lets an empty number pass the size check even though
// occurrence is 1. An issuer has one of the two numbers, not both.
inline constexpr TCampoLayout CNPJ{"#346", "CNPJ", tcStr, 0, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"#347", "CPF", tcStr, 0, 11, 1, "CPF"};
inline constexpr TCampoLayout IE{"#348", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
// Only the smallest size differs from IE: an empty registration passes with 0 and fails with 2,
// while "ISENTO", six characters long, fits both.
inline constexpr TCampoLayout IEIsento{"#348", "IE", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout UF{"#349", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout xNome{"#350", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
// The cap is text with a leading zero, the only one written so in this header; as a number it is
// 2, which leaves room for one paper block and one electronic block under an issuer.
inline constexpr TListaLayout idDocAnt{{"#351", "idDocAnt"}, "Documentos de transporte anterior", "02"};
inline constexpr TListaLayout idDocAntPap{{"#352", "idDocAntPap"}, "Documentos de transporte anterior de Papel", "990"};
inline constexpr TCampoLayout tpDoc{"#353", "tpDoc", tcStr, 2, 2, 1, "Tipo do Documento Fiscal"};
inline constexpr TCampoLayout serie{"#354", "serie", tcStr, 1, 3, 1, "Série do Documento Fiscal"};
// At most 2 characters, where infDocRef::subserie allows 3, and with another tag. The description
// is again that of the series, so the ID, #355, tells them apart.
inline constexpr TCampoLayout subser{"#355", "subser", tcStr, 1, 2, 0, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nDoc{"#356", "nDoc", tcStr, 1, 30, 1, "Número do Documento Fiscal"};
inline constexpr TCampoLayout dEmi{"#357", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TListaLayout idDocAntEle{
    {"#358", "idDocAntEle"}, "Documentos de transporte anterior eletrônicos", "990"};
inline constexpr TCampoLayout chCTe{"#359", "chCTe", tcStr, 44, 44, 1, "Chave do CTe"};      // from 3.00
// Same ID, sizes and description as chCTe; only the tag depends on the layout. A reader that
// looked for just one of the tags would miss the key in files of the other layout.
inline constexpr TCampoLayout chaveV200{"#359", "chave", tcStr, 44, 44, 1, "Chave do CTe"};  // below 3.00
// Speaks of a CT-e key, unlike the texts of infCTeNorm and infCteSub, which mention NF-e keys for
// the same kind of check.
inline constexpr const char* chaveAlerta = "Chave de acesso do CT-e referenciado";
}  // namespace docAnt

// Insurance; the CT-e OS leaves out the registration and the insured value.
namespace seg {
inline constexpr TListaLayout Lista{{"#360", "seg"}, "Informações de seguro da carga", "990"};
inline constexpr TCampoLayout respSeg{"#361", "respSeg", tcStr, 1, 1, 1, "Responsável pelo Seguro"};
inline constexpr TCampoLayout xSeg{"#362", "xSeg", tcStr, 1, 30, 0, "Nome da Seguradora"};
inline constexpr TCampoLayout nApol{"#363", "nApol", tcStr, 1, 20, 0, "Número da Apólice"};
inline constexpr TCampoLayout nAver{"#364", "nAver", tcStr, 1, 20, 0, "Número da Averbação"};
inline constexpr TCampoLayout vCarga{"#365", "vCarga", tcDe2, 1, 15, 0, "Valor da mercadoria para efeito de averbação"};
}  // namespace seg

// Dangerous goods: the 3.00 group (also written inside the air modal) and the older one.
namespace peri {
// Supplies the cap and its alert ID. The group's own ID comes from one of two rows with the same
// tag: Grupo, #12, or GrupoV200, which shares #369 with this list.
inline constexpr TListaLayout Lista{{"#369", "peri"}, "Produtos Perigosos", "990"};
inline constexpr TGrupoLayout Grupo{"#12", "peri"};
inline constexpr TCampoLayout nONU{"#13", "nONU", tcStr, 1, 4, 1, "Número ONU/UN"};
inline constexpr TCampoLayout qTotEmb{"#14", "qTotEmb", tcStr, 1, 20, 1, "Quantidade Total de Embalagens"};
inline constexpr TGrupoLayout infTotAP{"#15", "infTotAP"};
inline constexpr TCampoLayout qTotProd{"#16", "qTotProd", tcStr, 1, 20, 1, "Quantidade total por produto"};
inline constexpr TCampoLayout uniAP{"#17", "uniAP", tcStr, 1, 1, 1, "Unidade de Medida"};

// From here on the rows belong to the older group, #369 to #375. Only nONU and qTotProd carry the
// V200 suffix, because those tags also exist in the newer group with other IDs (#13 and #16); the
// rest have no counterpart there.
inline constexpr TGrupoLayout GrupoV200{"#369", "peri"};
inline constexpr TCampoLayout nONUV200{"#370", "nONU", tcStr, 1, 4, 1, "Número ONU/UN"};
inline constexpr TCampoLayout xNomeAE{"#371", "xNomeAE", tcStr, 1, 150, 1, "Nome apropriado para embarque do produto"};
inline constexpr TCampoLayout xClaRisco{"#372", "xClaRisco", tcStr, 1, 40, 1, "Classe e Risco secundário"};
inline constexpr TCampoLayout grEmb{"#373", "grEmb", tcStr, 1, 6, 0, "Grupo de Embalagem"};
inline constexpr TCampoLayout qTotProdV200{"#374", "qTotProd", tcStr, 1, 20, 1, "Quantidade total por produto"};
inline constexpr TCampoLayout qVolTipo{"#375", "qVolTipo", tcStr, 1, 60, 0, "Quantidade e tipo de volumes"};
// Has the same ID as qVolTipo, #375, so only the tag and description separate the two in an alert.
inline constexpr TCampoLayout pontoFulgor{"#375", "pontoFulgor", tcStr, 1, 6, 0, "Ponto de Fulgor"};
}  // namespace peri

namespace veicNovos {
inline constexpr TListaLayout Lista{{"#377", "veicNovos"}, "Veículos Novos", "990"};
// A chassis number has exactly 17 characters; text is needed because it mixes letters and digits.
inline constexpr TCampoLayout chassi{"#378", "chassi", tcStr, 17, 17, 1, "Número do chassi"};
inline constexpr TCampoLayout cCor{"#379", "cCor", tcStr, 1, 4, 1, "Cor do Veículo"};
inline constexpr TCampoLayout xCor{"#380", "xCor", tcStr, 1, 40, 1, "Descrição da Cor"};
inline constexpr TCampoLayout cMod{"#381", "cMod", tcStr, 1, 6, 1, "Modelo do Veículo"};
inline constexpr TCampoLayout vUnit{"#382", "vUnit", tcDe2, 1, 15, 1, "Valor Unitário do Veículo"};
inline constexpr TCampoLayout vFrete{"#383", "vFrete", tcDe2, 1, 15, 1, "Frete Unitário"};
}  // namespace veicNovos

// Billing: the invoice and its duplicates.
namespace cobr {
// The numbers #385 to #390 of this group come back further down in indAlteraToma, infGlobalizado
// and infServVinc. For example, #387 is vOrig here and xObs there.
inline constexpr TGrupoLayout Grupo{"#384", "cobr"};
inline constexpr TGrupoLayout fat{"#385", "fat"};
inline constexpr TCampoLayout nFat{"#386", "nFat", tcStr, 1, 60, 0, "Número da fatura"};
inline constexpr TCampoLayout vOrig{"#387", "vOrig", tcDe2, 1, 15, 0, "Valor Original da Fatura"};
inline constexpr TCampoLayout vDesc{"#388", "vDesc", tcDe2, 1, 15, 0, "Valor do desconto"};
inline constexpr TCampoLayout vLiq{"#389", "vLiq", tcDe2, 1, 15, 0, "Valor Líquido da Fatura"};
// A group row without a cap, so it gives no limit to the number of duplicates.
inline constexpr TGrupoLayout dup{"#390", "dup"};
inline constexpr TCampoLayout nDup{"#391", "nDup", tcStr, 1, 60, 0, "Número da duplicata"};
inline constexpr TCampoLayout dVenc{"#392", "dVenc", tcDat, 10, 10, 0, "Data de vencimento"};
inline constexpr TCampoLayout vDup{"#393", "vDup", tcDe2, 1, 15, 0, "Valor da duplicata"};
}  // namespace cobr

// The CT-e being substituted and the payer's reference document.
namespace infCteSub {
inline constexpr TGrupoLayout Grupo{"#394", "infCteSub"};
// Speaks of NF-e keys although chCte, refCte and refCteAnu hold CT-e keys; the rows' own
// descriptions are used for size and occurrence.
inline constexpr const char* chaveAlerta = "Chave de acesso das NF-e referenciadas";
inline constexpr TCampoLayout chCte{"#395", "chCte", tcEsp, 44, 44, 1, "Chave do CTe"};
inline constexpr TGrupoLayout tomaICMS{"#396", "tomaICMS"};
inline constexpr TCampoLayout refNFe{"#397", "refNFe", tcEsp, 44, 44, 1, "Chave do DFe"};
inline constexpr TGrupoLayout refNF{"#398", "refNF"};
inline constexpr const char* refNF_CNPJ = "#399";
inline constexpr const char* refNF_CPF = "#400";
inline constexpr TCampoLayout mod{"#401", "mod", tcStr, 2, 2, 1, "Modelo"};
// Series and subseries are integers in this group but text in infNF and docAnt, so a row from
// there would apply another type to the same tag.
inline constexpr TCampoLayout serie{"#402", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout subserie{"#403", "subserie", tcInt, 1, 3, 0, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nro{"#404", "nro", tcInt, 1, 6, 1, "Número do Documento Fiscal"};
inline constexpr TCampoLayout valor{"#405", "valor", tcDe2, 1, 15, 1, "Valor do documento"};
inline constexpr TCampoLayout dEmi{"#406", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout refCte{"#407", "refCte", tcEsp, 44, 44, 1, "Chave do CTe"};
// Its number, #372, is also that of peri::xClaRisco and breaks the sequence of this group, so look
// it up by tag.
inline constexpr TCampoLayout refCteAnu{"#372", "refCteAnu", tcEsp, 44, 44, 1, "Chave do CTe"};  // from 3.00
inline constexpr TGrupoLayout tomaNaoICMS{"#408", "tomaNaoICMS"};                                // layout 2.00
// The tag is the same as in refCteAnu above, hence the prefixed name. Here it sits inside
// tomaNaoICMS and reports #409; using the other row would report #372 for the same element.
inline constexpr TCampoLayout tomaNaoICMS_refCteAnu{"#409", "refCteAnu", tcEsp, 44, 44, 1, "Chave do CTe"};
inline constexpr TCampoLayout indAlteraToma{
    "#385", "indAlteraToma", tcStr, 1, 1, 0, "Indicador de alteração de Tomador"};
}  // namespace infCteSub

namespace infGlobalizado {
inline constexpr TGrupoLayout Grupo{"#386", "infGlobalizado"};
// The smallest size of 15 is unusually high: a remark of 14 characters is too short, and one of
// 256 is the longest that fits.
inline constexpr TCampoLayout xObs{"#387", "xObs", tcStr, 15, 256, 1, "Observações Gerais"};
}  // namespace infGlobalizado

namespace infServVinc {
inline constexpr TGrupoLayout Grupo{"#388", "infServVinc"};
inline constexpr TListaLayout infCTeMultimodal{{"#389", "infCTeMultimodal"}, "Informações do CT-e Multimodal", "999"};
inline constexpr TCampoLayout chCTeMultimodal{"#390", "chCTeMultimodal", tcStr, 44, 44, 1, "Chave do CT-e Multimodal"};
}  // namespace infServVinc

// GTV-e referenced by a CT-e OS of valuables transport.
namespace infGTVe {
// All rows of this group have the bare ID "#", so alerts differ only by tag and description. The
// cap of 999 counts the referenced GTV-e, not their components.
inline constexpr TListaLayout Lista{{"#", "infGTVe"}, "Informações do GTVe", "999"};
inline constexpr TCampoLayout chCTe{"#", "chCTe", tcStr, 44, 44, 1, "Chave do CTe"};
// The components of one GTV-e have no cap here. Within a component, type and value are required
// and only the description, xComp, may be left out.
inline constexpr TGrupoLayout Comp{"#", "Comp"};
inline constexpr TCampoLayout tpComp{"#", "tpComp", tcStr, 1, 1, 1, "Tipo de Componente"};
inline constexpr TCampoLayout vComp{"#", "vComp", tcDe2, 1, 15, 1, "Valor do Componente"};
inline constexpr TCampoLayout xComp{"#", "xComp", tcStr, 1, 15, 0, "Descrição do Componente"};
}  // namespace infGTVe

}  // namespace cte::layout
