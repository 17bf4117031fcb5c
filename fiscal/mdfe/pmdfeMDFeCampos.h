/*
 * Constant tables describing the tags of the manifest, so that writing, reading and tests take
 * names, sizes and alert texts from one place. Each group of the XML has a namespace with its
 * group row and field rows, which lets tags such as cMun, xNome or tpAmb appear in several groups
 * with their own IDs. In a field row the two numbers after the type are the smallest and largest
 * size, and the third is the occurrence, 0 for an optional field. The namespaces are flat where
 * the XML nests, so the nesting is up to the code that opens and closes the groups. IDs are not
 * unique: an alert has to be read with its tag.
 */
#pragma once

// Field rows of the MDF-e layout's frame, identification, issuer, documents and totals, shared by the MDF-e
// writer, its reader and their tests: one row per field with the layout item ID, tag, type, sizes, occurrence and
// the description used in alert texts. Where a field changes its type with the layout, a second row (suffix V100)
// says so. The modal groups' rows are in pmdfeMDFeCampos_modais.h.

#include "fiscal/xml/IdDocumento.h"
#include "fiscal/xml/pcnTipoCampo.h"

namespace mdfe::layout {

// Root of the processed file, which joins the MDFe element with its protMDFe. These frame rows
// have no item ID.
inline constexpr TGrupoLayout mdfeProc{"", "mdfeProc"};
inline constexpr TGrupoLayout MDFe{"", "MDFe"};
inline constexpr TGrupoLayout infMDFe{"", "infMDFe"};
// The key in infMDFe's Id and in the authority's protocol.
inline constexpr TIdDocumento IdMDFe{infMDFe, "MDFe", "MDF-e", false, "chMDFe"};

namespace ide {
inline constexpr TGrupoLayout Grupo{"#004", "ide"};
// The state as its number, 35 for São Paulo, whereas UFIni, UFFim and UFPer below take the two
// letters, SP.
inline constexpr TCampoLayout cUF{"#005", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout tpAmb{"#006", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout tpEmit{"#007", "tpEmit", tcStr, 1, 1, 1, "Tipo do Emitente"};
// Shares #007 with tpEmit, but is optional while tpEmit is required.
inline constexpr TCampoLayout tpTransp{"#007", "tpTransp", tcStr, 1, 1, 0, "Tipo de Transportador"};
inline constexpr TCampoLayout mod{"#008", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"#009", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nMDF{"#010", "nMDF", tcInt, 1, 9, 1, "Número do Manifesto"};
// Text, so that leading zeros survive: 00012345 as a number would shrink to five digits. These
// eight digits are part of the access key: state 2, year and month 4, CNPJ 14, model 2, series 3,
// number 9, emission form 1, this code 8 and check digit 1 make 44.
inline constexpr TCampoLayout cMDF{"#011", "cMDF", tcStr, 8, 8, 1, "Código numérico que compõe a Chave de Acesso"};
inline constexpr TCampoLayout cDV{"#012", "cDV", tcInt, 1, 1, 1, "Digito Verificador"};
inline constexpr TCampoLayout modal{"#013", "modal", tcStr, 1, 1, 1, "Tipo de Modal"};
// Already formatted text with its offset: 19 characters of date and time plus 6 such as -03:00
// make 25. The V100 row below takes a date-time value and has no room for an offset.
inline constexpr TCampoLayout dhEmi{"#014", "dhEmi", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dhEmiV100{"#014", "dhEmi", tcDatHor, 19, 19, 1, "Data de emissão"};
inline constexpr TCampoLayout tpEmis{"#015", "tpEmis", tcStr, 1, 1, 1, "Forma de Emissão do DF-e"};
inline constexpr TCampoLayout procEmi{"#016", "procEmi", tcStr, 1, 1, 1, "Processo de emissão do DF-e"};
inline constexpr TCampoLayout verProc{"#017", "verProc", tcStr, 1, 20, 1, "Versão do Processo de emissão do DF-e"};
inline constexpr TCampoLayout UFIni{"#018", "UFIni", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout UFFim{"#019", "UFFim", tcStr, 2, 2, 1, "Sigla da UF"};
// A list row wraps the group row of its items; the two fields that follow belong inside each item.
inline constexpr TListaLayout infMunCarrega{{"#020", "infMunCarrega"}, "", "50"};
inline constexpr TCampoLayout cMunCarrega{"#021", "cMunCarrega", tcInt, 7, 7, 1, "Código do Município de Carregamento"};
inline constexpr TCampoLayout xMunCarrega{"#022", "xMunCarrega", tcStr, 2, 60, 1, "Nome do Município de Carregamento"};
inline constexpr TListaLayout infPercurso{{"#023", "infPercurso"}, "", "25"};
inline constexpr TCampoLayout UFPer{"#024", "UFPer", tcStr, 2, 2, 1, "Sigla da UF do percurso do veículo"};
// As with dhEmi, the pair shares ID, tag and description, so an alert reads the same in either
// layout; just type and size differ.
inline constexpr TCampoLayout dhIniViagem{
    "#024a", "dhIniViagem", tcStr, 25, 25, 0, "Data e Hora previstas de Inicio da Viagem"};
inline constexpr TCampoLayout dhIniViagemV100{
    "#024a", "dhIniViagem", tcDatHor, 19, 19, 0, "Data e Hora previstas de Inicio da Viagem"};
// IDs #027 and #028 of these two indicators return in the issuer group for IE and xNome, an
// example of why the tag matters in an alert.
inline constexpr TCampoLayout indCanalVerde{"#027", "indCanalVerde", tcStr, 1, 1, 0, "Indicador de Canal Verde"};
inline constexpr TCampoLayout indCarregaPosterior{
    "#028", "indCarregaPosterior", tcStr, 1, 1, 0, "Indicador de Carregamento Posterior"};
}  // namespace ide

namespace emit {
inline constexpr TGrupoLayout Grupo{"#025", "emit"};
// The issuer is identified by a CNPJ or a CPF, so each has an ID for alerts. Tag and sizes are not
// given here and must come from the code that writes the pair.
inline constexpr const char* IdCNPJ = "#026";
inline constexpr const char* IdCPF = "026a";
// Text, as a state registration may begin with zeros that a number would lose.
inline constexpr TCampoLayout IE{"#027", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout xNome{"#028", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout xFant{"#029", "xFant", tcStr, 1, 60, 0, "Nome de Fantasia"};
}  // namespace emit

namespace enderEmit {
// In the XML this group sits inside emit, although its namespace stands beside it.
inline constexpr TGrupoLayout Grupo{"#030", "enderEmit"};
inline constexpr TCampoLayout xLgr{"#031", "xLgr", tcStr, 2, 60, 1, "Logradouro"};
// Text despite its name, since an address may have 12A or S/N here.
inline constexpr TCampoLayout nro{"#032", "nro", tcStr, 1, 60, 1, "Número"};
inline constexpr TCampoLayout xCpl{"#033", "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"};
inline constexpr TCampoLayout xBairro{"#034", "xBairro", tcStr, 2, 60, 1, "Bairro"};
inline constexpr TCampoLayout cMun{"#035", "cMun", tcInt, 7, 7, 1, "Código do Município"};
inline constexpr TCampoLayout xMun{"#036", "xMun", tcStr, 1, 60, 1, "Nome do Município"};
// An integer cannot hold a leading zero: 01310100 is the value 1310100, so the full width of eight
// is known only from the sizes of this row.
inline constexpr TCampoLayout CEP{"#037", "CEP", tcInt, 8, 8, 0, "CEP"};
inline constexpr TCampoLayout UF{"#038", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout fone{"#039", "fone", tcStr, 7, 12, 0, "Telefone"};
inline constexpr TCampoLayout email{"#040", "email", tcStr, 1, 60, 0, "Endereço de Email"};
}  // namespace enderEmit

namespace infDoc {
// Documents are grouped by unloading municipality: each infMunDescarga holds its own lists of
// infCTe, infCT, infNFe, infNF and infMDFeTransp. C++ names carry a suffix where the same tag
// occurs in two of these lists.
inline constexpr TGrupoLayout Grupo{"#040", "infDoc"};
inline constexpr TListaLayout infMunDescarga{{"#045", "infMunDescarga"}, "", "1000"};
inline constexpr TCampoLayout cMunDescarga{"#046", "cMunDescarga", tcInt, 7, 7, 1, "Código do Município"};
inline constexpr TCampoLayout xMunDescarga{"#046", "xMunDescarga", tcStr, 2, 60, 1, "Nome do Município"};

inline constexpr TListaLayout infCTe{{"#048", "infCTe"}, "", "10000"};
// The three document keys of this namespace, chCTe, chNFe and chMDFe, are tcEsp, while the key in
// protMDFe is tcStr; a change to one of the three probably concerns the others.
inline constexpr TCampoLayout chCTe{"#049", "chCTe", tcEsp, 44, 44, 1, "Chave de acesso do CT-e referenciado"};
inline constexpr TCampoLayout SegCodBarra{"#050", "SegCodBarra", tcStr, 36, 36, 0, "Segundo código de barras"};
inline constexpr TCampoLayout indReentrega{"#050", "indReentrega", tcStr, 1, 1, 0, "Indicador de reentrega"};

inline constexpr TListaLayout infCT{{"#051", "infCT"}, "", "10000"};
inline constexpr TCampoLayout nCT{"#052", "nCT", tcStr, 1, 20, 1, "Número do CT"};
// The tag is serie, as in serieNF below; the rows are separate because their IDs differ, #053 here
// and #064 there.
inline constexpr TCampoLayout serieCT{"#053", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout subser{"#054", "subser", tcInt, 1, 2, 1, "Subsérie do CT"};
// Ten characters are a date without time, such as 2024-01-31.
inline constexpr TCampoLayout dEmiCT{"#055", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout vCarga{"#056", "vCarga", tcDe2, 1, 15, 1, "Valor do documento"};

inline constexpr TListaLayout infNFe{{"#057", "infNFe"}, "", "10000"};
inline constexpr TCampoLayout chNFe{"#058", "chNFe", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout SegCodBarraNFe{"#059", "SegCodBarra", tcStr, 36, 36, 0, "Segundo código de barras"};

inline constexpr TListaLayout infNF{{"#060", "infNF"}, "", "10000"};
// Just the alert ID of the invoice issuer's CNPJ, in the same manner as emit::IdCNPJ.
inline constexpr const char* IdCNPJNF = "#061";
inline constexpr TCampoLayout UFNF{"#062", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout nNF{"#063", "nNF", tcStr, 1, 20, 1, "Número do Documento Fiscal"};
inline constexpr TCampoLayout serieNF{"#064", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout dEmiNF{"#065", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout vNF{"#066", "vNF", tcDe2, 1, 15, 1, "Valor do documento"};
inline constexpr TCampoLayout PIN{"#067", "PIN", tcInt, 2, 9, 0, "PIN SUFRAMA"};

// Uses the same IDs as the infNFe list and its key, #057 and #058; the tags tell them apart.
inline constexpr TListaLayout infMDFeTransp{{"#057", "infMDFeTransp"}, "", "10000"};
inline constexpr TCampoLayout chMDFe{"#058", "chMDFe", tcEsp, 44, 44, 1, "Chave de acesso do MDF-e transportado"};

// A transport unit has its own seals and holds cargo units, which again have seals. The rows from
// here to qtdRatUnidTransp run from #051 to #062, numbers also used by the infCT, infNFe and infNF
// rows above.
inline constexpr TGrupoLayout infUnidTransp{"#051", "infUnidTransp"};
inline constexpr TCampoLayout tpUnidTransp{"#052", "tpUnidTransp", tcStr, 1, 1, 1, "Tipo de Unidade de Transporte"};
inline constexpr TCampoLayout idUnidTransp{
    "#053", "idUnidTransp", tcStr, 1, 20, 1, "Identificação da Unidade de Transporte"};
inline constexpr TGrupoLayout lacUnidTransp{"#054", "lacUnidTransp"};
inline constexpr TCampoLayout nLacreUnidTransp{"#055", "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"};
inline constexpr TGrupoLayout infUnidCarga{"#056", "infUnidCarga"};
inline constexpr TCampoLayout tpUnidCarga{"#057", "tpUnidCarga", tcStr, 1, 1, 1, "Tipo de Unidade de Carga"};
inline constexpr TCampoLayout idUnidCarga{"#058", "idUnidCarga", tcStr, 1, 20, 1, "Identificação da Unidade de Carga"};
inline constexpr TGrupoLayout lacUnidCarga{"#059", "lacUnidCarga"};
inline constexpr TCampoLayout nLacreUnidCarga{"#060", "nLacre", tcStr, 1, 20, 1, "Número dos Lacres"};
// Two rows for the tag qtdRat: this one closes the inner cargo unit, the next one the transport
// unit around it. Swapping them would leave the XML tag unchanged but put the wrong ID in an
// alert.
inline constexpr TCampoLayout qtdRatUnidCarga{"#061", "qtdRat", tcDe2, 1, 5, 0, "Quantidade Rateada"};
inline constexpr TCampoLayout qtdRatUnidTransp{"#062", "qtdRat", tcDe2, 1, 5, 0, "Quantidade Rateada"};

// Dangerous goods of a CT-e (alerts under #89) and of an NF-e or a transported MDF-e (alerts under #369).
inline constexpr TListaLayout periCTe{{"#89", "peri"}, "", "990"};
inline constexpr TListaLayout periOutros{{"#89", "peri"}, "", "990", "#369"};
// This row and those down to qVolTipo serve both peri lists. The number is text because UN numbers
// can start with zeros, as in 0004.
inline constexpr TCampoLayout nONU{"#90", "nONU", tcStr, 1, 4, 1, "Número ONU/UN"};
inline constexpr TCampoLayout xNomeAE{"#91", "xNomeAE", tcStr, 1, 150, 1, "Nome apropriado para embarque do produto"};
inline constexpr TCampoLayout xClaRisco{"#92", "xClaRisco", tcStr, 1, 40, 1, "Classe e Risco secundário"};
inline constexpr TCampoLayout grEmb{"#93", "grEmb", tcStr, 1, 6, 0, "Grupo de Embalagem"};
// Text of up to 20 characters, not a number, unlike the quantities of infEntregaParcial below.
inline constexpr TCampoLayout qTotProd{"#94", "qTotProd", tcStr, 1, 20, 1, "Quantidade total por produto"};
inline constexpr TCampoLayout qVolTipo{"#95", "qVolTipo", tcStr, 1, 60, 0, "Quantidade e tipo de volumes"};

inline constexpr TGrupoLayout infEntregaParcial{"#96", "infEntregaParcial"};
// Both partial delivery quantities are tcDe4, as is tot::qCarga, while the money values vCarga and
// vNF are tcDe2; the sizes are 1 to 15 in all of them.
inline constexpr TCampoLayout qtdTotal{"#97", "qtdTotal", tcDe4, 1, 15, 1, "Quantidade Total"};
inline constexpr TCampoLayout qtdParcial{"#98", "qtdParcial", tcDe4, 1, 15, 1, "Quantidade Parcial"};
}  // namespace infDoc

namespace tot {
inline constexpr TGrupoLayout Grupo{"#068", "tot"};
// The document counts are optional and at most four digits long, so 9999 is the largest that fits.
inline constexpr TCampoLayout qCTe{"#069", "qCTe", tcInt, 1, 4, 0, "Quantidade total de CTe relacionados no Manifesto"};
inline constexpr TCampoLayout qCT{"#070", "qCT", tcInt, 1, 4, 0, "Quantidade total de CT relacionados no Manifesto"};
inline constexpr TCampoLayout qNFe{"#071", "qNFe", tcInt, 1, 4, 0, "Quantidade total de NFe relacionados no Manifesto"};
inline constexpr TCampoLayout qNF{"#072", "qNF", tcInt, 1, 4, 0, "Quantidade total de NF relacionados no Manifesto"};
inline constexpr TCampoLayout qMDFe{
    "#072", "qMDFe", tcInt, 1, 4, 0, "Quantidade total de MDF-e relacionados no Manifesto"};
inline constexpr TCampoLayout vCarga{"#073", "vCarga", tcDe2, 1, 15, 1, "Valor do documento"};
// Text of exactly two characters, so that a code such as 01 keeps its zero.
inline constexpr TCampoLayout cUnid{"#074", "cUnid", tcStr, 2, 2, 1, "Código da unidade de medida"};
inline constexpr TCampoLayout qCarga{
    "#075", "qCarga", tcDe4, 1, 15, 1, "Peso Bruto Total da Carga / Mercadoria Transportada"};
}  // namespace tot

namespace infMDFeSupl {
// Stands beside infMDFe within MDFe, not inside it, and therefore outside the element that carries
// the Id.
inline constexpr TGrupoLayout Grupo{"#195", "infMDFeSupl"};
inline constexpr TCampoLayout qrCodMDFe{
    "#196", "qrCodMDFe", tcStr, 50, 1000, 1, "Texto com o QR-Code impresso no DAMDFE"};
}  // namespace infMDFeSupl

namespace protMDFe {
// Rows of the authority's protocol. They have neither item ID nor description, so an alert raised
// from one could show little more than the tag.
inline constexpr TGrupoLayout Grupo{"", "protMDFe"};
inline constexpr TGrupoLayout infProt{"", "infProt"};
inline constexpr TCampoLayout tpAmb{"", "tpAmb", tcStr, 1, 1, 1, ""};
inline constexpr TCampoLayout verAplic{"", "verAplic", tcStr, 1, 20, 1, ""};
inline constexpr TCampoLayout chMDFe{"", "chMDFe", tcStr, 44, 44, 1, ""};
inline constexpr TCampoLayout dhRecbto{"", "dhRecbto", tcStr, 25, 25, 1, ""};
// Fifteen characters, the same size as the nProt row of the event request, where this number is
// quoted again.
inline constexpr TCampoLayout nProt{"", "nProt", tcStr, 15, 15, 1, ""};
// A SHA-1 digest has 20 bytes, and Base64 turns them into 7 blocks of 4 characters, which gives
// the fixed 28.
inline constexpr TCampoLayout digVal{"", "digVal", tcStr, 28, 28, 1, ""};
inline constexpr TCampoLayout cStat{"", "cStat", tcInt, 3, 3, 1, ""};
inline constexpr TCampoLayout xMotivo{"", "xMotivo", tcStr, 1, 255, 1, ""};
inline constexpr TGrupoLayout infFisco{"", "infFisco"};
inline constexpr TCampoLayout cMsg{"", "cMsg", tcInt, 1, 3, 1, ""};
inline constexpr TCampoLayout xMsg{"", "xMsg", tcStr, 1, 200, 1, ""};
}  // namespace protMDFe

}  // namespace mdfe::layout
