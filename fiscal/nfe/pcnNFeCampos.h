#pragma once

// Field rows of the NF-e layout (layouts 2.00 to 4.00), shared by the NF-e reader, its writer and their tests:
// one row per field with the layout item ID, tag, type, sizes, occurrence and the description used in alert
// texts. This file holds the frame, identification, referenced documents and parties; the items are in
// pcnNFeCampos_det.h, their ICMS in pcnNFeCampos_icms.h, their other taxes in pcnNFeCampos_impostos.h, totals to
// the protocol in pcnNFeCampos_finais.h.
// A field whose tag changes with the layout version (dEmi of 2.00, dhEmi from 3.00) has one row per tag; where
// only a size or occurrence changes, the writer adjusts a copy of the row (see Ajustado).
//
// Rows made with Linha carry no item ID, sizes, occurrence or description yet: the reader needs only tag and
// type, and their writer groups complete them as they land.

#include "fiscal/xml/IdDocumento.h"
#include "fiscal/xml/pcnTipoCampo.h"

namespace nfe::layout {

consteval TCampoLayout Linha(const char* TAG, TpcnTipoCampo Tipo) { return {"", TAG, Tipo, 0, 0, 0, ""}; }

// The row with another size or occurrence, for the versions and models that write it so.
constexpr TCampoLayout Ajustado(const TCampoLayout& Campo, int16_t min, int16_t max, int16_t ocorrencias) {
    TCampoLayout r = Campo;
    r.min = min;
    r.max = max;
    r.ocorrencias = ocorrencias;
    return r;
}
// The row with another occurrence only.
constexpr TCampoLayout Ajustado(const TCampoLayout& Campo, int16_t ocorrencias) {
    return Ajustado(Campo, Campo.min, Campo.max, ocorrencias);
}
// The row with another type, for the versions that write the value in another form.
constexpr TCampoLayout Tipado(const TCampoLayout& Campo, TpcnTipoCampo Tipo) {
    TCampoLayout r = Campo;
    r.Tipo = Tipo;
    return r;
}

// A percentage of the tax groups (a tcDe4 row of size 1-7) in the form the writer's four-decimal switch asks for:
// two decimals (size 1-5) below layout 3.10. Any other row as it stands.
constexpr TCampoLayout Percentual(const TCampoLayout& Campo, bool Usar_tcDe4) {
    if (Campo.Tipo != tcDe4 || Usar_tcDe4) return Campo;
    TCampoLayout r = Campo;
    r.Tipo = tcDe2;
    r.min = 1;
    r.max = 5;
    return r;
}

inline constexpr TGrupoLayout infNFe{"A01", "infNFe"};
// The key in infNFe's Id and in the authority's protocol.
inline constexpr TIdDocumento IdNFe{infNFe, "NFe", "NF-e", true, "chNFe"};

namespace ide {
inline constexpr TGrupoLayout Grupo{"B01", "ide"};
inline constexpr TCampoLayout cUF{"B02", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
// The writer puts the key's eight digits here, so the number's width keeps its leading zeros.
inline constexpr TCampoLayout cNF{"B03", "cNF", tcInt, 8, 8, 1, "Número da Nota Fiscal Eletrônica"};
inline constexpr TCampoLayout natOp{"B04", "natOp", tcStr, 1, 60, 1, "Descrição da Natureza da Operação"};
inline constexpr TCampoLayout indPag{"B05", "indPag", tcStr, 1, 1, 1, "Indicador da forma de pagamento"};
inline constexpr TCampoLayout mod{"B06", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"B07", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"B08", "nNF", tcInt, 1, 9, 1, "Número do Documento Fiscal"};
// From layout 3.00 the date-times are written as text with the issuing state's UTC offset.
inline constexpr TCampoLayout dhEmi{"B09", "dhEmi", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dEmi{"B09", "dEmi", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout dhSaiEnt{
    "B10", "dhSaiEnt", tcStr, 25, 25, 0, "Data de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout dSaiEnt{
    "B10", "dSaiEnt", tcDat, 10, 10, 0, "Data de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout hSaiEnt{
    "B10a", "hSaiEnt", tcHor, 8, 8, 0, "Hora de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout tpNF{"B11", "tpNF", tcStr, 1, 1, 1, "Tipo do Documento Fiscal"};
inline constexpr TCampoLayout idDest{"B11a", "idDest", tcStr, 1, 1, 1, "Destino da Operação"};
inline constexpr TCampoLayout cMunFG{"B12", "cMunFG", tcInt, 7, 7, 1, "Código do Município FG"};
inline constexpr TCampoLayout tpImp{"B21", "tpImp", tcStr, 1, 1, 1, "Formato de Impressão do Documento Auxiliar"};
inline constexpr TCampoLayout tpEmis{"B22", "tpEmis", tcStr, 1, 1, 1, "Forma de Emissão do DF-e"};
inline constexpr TCampoLayout cDV{"B23", "cDV", tcInt, 1, 1, 1, "Digito Verificador"};
inline constexpr TCampoLayout tpAmb{"B24", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout finNFe{"B25", "finNFe", tcStr, 1, 1, 1, "Finalidade de emissão da NFe"};
inline constexpr TCampoLayout indFinal{
    "B25a", "indFinal", tcStr, 1, 1, 1, "Indicador de Operação com Consumidor Final"};
inline constexpr TCampoLayout indPres{"B25b", "indPres", tcStr, 1, 1, 1, "Indicador de Presença do Consumidor Final"};
inline constexpr TCampoLayout indIntermed{
    "B25b", "indIntermed", tcStr, 1, 1, 0, "Indicador de Intermediador/marketplace"};
inline constexpr TCampoLayout procEmi{"B26", "procEmi", tcStr, 1, 1, 1, "Processo de emissão do DF-e"};
inline constexpr TCampoLayout verProc{"B27", "verProc", tcStr, 1, 20, 1, "Versão do Processo de emissão do DF-e"};
// 25 characters with the offset; below layout 3.00 the 19 of the date-time alone.
inline constexpr TCampoLayout dhCont{"B28", "dhCont", tcStr, 25, 25, 1, "Data e Hora de entrada em contingencia"};
inline constexpr TCampoLayout xJust{"B29", "xJust", tcStr, 1, 256, 1, "Justificativa de entrada em contingencia"};

inline constexpr const TCampoLayout* Todos[] = {
    &cUF,      &cNF,     &natOp,    &indPag,  &mod,         &serie,   &nNF,     &dhEmi,  &dEmi,
    &dhSaiEnt, &dSaiEnt, &hSaiEnt,  &tpNF,    &idDest,      &cMunFG,  &tpImp,   &tpEmis, &cDV,
    &tpAmb,    &finNFe,  &indFinal, &indPres, &indIntermed, &procEmi, &verProc, &dhCont, &xJust};
}  // namespace ide

// Referenced documents: each NFref holds one or more of these members.
namespace NFref {
inline constexpr TListaLayout Lista{{"B12a", "NFref"}, "Quantidade de Documento Fiscal", "500"};
inline constexpr TCampoLayout refNFe{"B13", "refNFe", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout refCTe{"B20i", "refCTe", tcEsp, 44, 44, 1, "Chave de acesso do CT-e referenciado"};

// A model 1 or 1A paper invoice. Its CNPJ or CPF goes out under one ID.
namespace refNF {
inline constexpr TGrupoLayout Grupo{"B14", "refNF"};
inline constexpr TCampoLayout cUF{"B15", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout AAMM{"B16", "AAMM", tcEsp, 4, 4, 1, "Ano e Mês"};
inline constexpr TCampoLayout CNPJ{"B17", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout mod{"B18", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"B19", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"B20", "nNF", tcInt, 1, 9, 1, "Número do Documento Fiscal"};
}  // namespace refNF

// A rural producer's invoice.
namespace refNFP {
inline constexpr TGrupoLayout Grupo{"B20a", "refNFP"};
inline constexpr TCampoLayout cUF{"B20b", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
inline constexpr TCampoLayout AAMM{"B20c", "AAMM", tcEsp, 4, 4, 1, "Ano e Mês"};
inline constexpr TCampoLayout CNPJ{"B20d", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"B20e", "CPF", tcEsp, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout IE{"B20f", "IE", tcStr, 1, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout mod{"B20f", "mod", tcInt, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout serie{"B20g", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"B20h", "nNF", tcInt, 1, 9, 1, "Número do Documento Fiscal"};
}  // namespace refNFP

// A fiscal-printer coupon; its numbers are texts in the model, written as numbers of fixed width.
namespace refECF {
inline constexpr TGrupoLayout Grupo{"B20j", "refECF"};
inline constexpr TCampoLayout mod{"B20k", "mod", tcStr, 2, 2, 1, "Modelo"};
inline constexpr TCampoLayout nECF{"B20l", "nECF", tcInt, 3, 3, 1, "Número de ordem seqüencial do ECF"};
inline constexpr TCampoLayout nCOO{"B20m", "nCOO", tcInt, 6, 6, 1, "Número do Contador de Ordem de Operação - COO"};
}  // namespace refECF
}  // namespace NFref

// The issuer. Its IE may be empty (an empty element); "ISENTO" goes out as it stands.
namespace emit {
inline constexpr TGrupoLayout Grupo{"C01", "emit"};
inline constexpr TCampoLayout CNPJ{"C02", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"C02a", "CPF", tcEsp, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout xNome{"C03", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout xFant{"C04", "xFant", tcStr, 1, 60, 0, "Nome de Fantasia"};
inline constexpr TCampoLayout IE{"C17", "IE", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout IEST{"C18", "IEST", tcStr, 2, 14, 0, "Inscrição Estadual do Substituto tributário"};
inline constexpr TCampoLayout IM{"C19", "IM", tcStr, 1, 15, 0, "Inscrição Municipal"};
inline constexpr TCampoLayout CNAE{"C20", "CNAE", tcStr, 7, 7, 0, "Classificação Nacional de Atividades Econômicas"};
inline constexpr TCampoLayout CRT{"C21", "CRT", tcStr, 1, 1, 1, "Código de Regime Tributário"};

inline constexpr const TCampoLayout* Todos[] = {&CNPJ, &CPF, &xNome, &xFant, &IE, &IEST, &IM, &CNAE, &CRT};
}  // namespace emit

// The issuer's and the recipient's address: the same fields under their own IDs, sizes and occurrences.
struct TCamposEndereco {
    TGrupoLayout Grupo;
    TCampoLayout xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais, fone;
};

inline constexpr TCamposEndereco enderEmit{{"C05", "enderEmit"},
                                           {"C06", "xLgr", tcStr, 2, 60, 1, "Logradouro"},
                                           {"C07", "nro", tcStr, 1, 60, 1, "Número"},
                                           {"C08", "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"},
                                           {"C09", "xBairro", tcStr, 2, 60, 1, "Bairro"},
                                           {"C10", "cMun", tcInt, 1, 7, 1, "Código do Município"},
                                           {"C11", "xMun", tcStr, 2, 60, 1, "Nome do Município"},
                                           {"C12", "UF", tcStr, 2, 2, 1, "Sigla da UF"},
                                           {"C13", "CEP", tcInt, 8, 8, 1, "CEP"},
                                           {"C14", "cPais", tcInt, 4, 4, 0, "Código do País"},
                                           {"C15", "xPais", tcStr, 1, 60, 0, "Nome do País"},
                                           {"C16", "fone", tcStr, 6, 14, 0, "Telefone"}};

inline constexpr TCamposEndereco enderDest{{"E05", "enderDest"},
                                           {"E06", "xLgr", tcStr, 2, 60, 1, "Logradouro"},
                                           {"E07", "nro", tcStr, 1, 60, 1, "Número"},
                                           {"E08", "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"},
                                           {"E09", "xBairro", tcStr, 1, 60, 1, "Bairro"},
                                           {"E10", "cMun", tcInt, 1, 7, 1, "Código do Município"},
                                           {"E11", "xMun", tcStr, 2, 60, 1, "Nome do Município"},
                                           {"E12", "UF", tcStr, 2, 2, 1, "Sigla da UF"},
                                           {"E13", "CEP", tcInt, 8, 8, 0, "CEP"},
                                           {"E14", "cPais", tcInt, 2, 4, 0, "Código do País"},
                                           {"E15", "xPais", tcStr, 2, 60, 0, "Nome do País"},
                                           {"E16", "fone", tcStr, 6, 14, 0, "Telefone"}};

namespace avulsa {
inline constexpr TGrupoLayout Grupo{"D01", "avulsa"};
inline constexpr TCampoLayout CNPJ{"D02", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout xOrgao{"D03", "xOrgao", tcStr, 1, 60, 1, "Orgão emitente"};
inline constexpr TCampoLayout matr{"D04", "matr", tcStr, 1, 60, 1, "Matrícula do agente"};
inline constexpr TCampoLayout xAgente{"D05", "xAgente", tcStr, 1, 60, 1, "Nome do agente"};
inline constexpr TCampoLayout fone{"D06", "fone", tcStr, 6, 14, 0, "Telefone"};
inline constexpr TCampoLayout UF{"D07", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout nDAR{"D08", "nDAR", tcStr, 1, 60, 0, "Número do Documento Arrecadação de Receita"};
inline constexpr TCampoLayout dEmi{"D09", "dEmi", tcDat, 10, 10, 0, "Data de emissão"};
inline constexpr TCampoLayout vDAR{
    "D10", "vDAR", tcDe2, 1, 15, 0, "Valor total constante no Documento de arrecadação de Receita"};
inline constexpr TCampoLayout repEmi{"D11", "repEmi", tcStr, 1, 60, 1, "Repartição Fiscal emitente"};
inline constexpr TCampoLayout dPag{"D12", "dPag", tcDat, 10, 10, 0, "Data de pagamento do Documento de Arrecadação"};

inline constexpr const TCampoLayout* Todos[] = {&CNPJ, &xOrgao, &matr, &xAgente, &fone, &UF,
                                                &nDAR, &dEmi,   &vDAR, &repEmi,  &dPag};
}  // namespace avulsa

// The recipient. xNome is required on a model 55 only; below 3.10 there is no IE indicator.
namespace dest {
inline constexpr TGrupoLayout Grupo{"E01", "dest"};
inline constexpr TCampoLayout CNPJ{"E02", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"E03", "CPF", tcEsp, 11, 11, 1, "CPF"};
inline constexpr TCampoLayout idEstrangeiro{
    "E03a", "idEstrangeiro", tcStr, 0, 20, 1, "Documento de Identificação do Estrangeiro"};
inline constexpr TCampoLayout xNome{"E04", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout indIEDest{"E16a", "indIEDest", tcStr, 1, 1, 1, "Indicador da IE do Destinatário"};
inline constexpr TCampoLayout IE{"E17", "IE", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout ISUF{"E18", "ISUF", tcStr, 8, 9, 0, "Inscrição na SUFRAMA"};
inline constexpr TCampoLayout IM{"E18a", "IM", tcStr, 1, 15, 0, "Inscrição Municipal"};
inline constexpr TCampoLayout email{"E19", "email", tcStr, 1, 60, 0, "Endereço de Email"};

inline constexpr const TCampoLayout* Todos[] = {&CNPJ, &CPF, &idEstrangeiro, &xNome, &indIEDest, &IE,
                                                &ISUF, &IM,  &email};
}  // namespace dest

// Places of pick-up and delivery: the same fields under the F and the G IDs. The IE row is that of a
// registration's digits; "ISENTO" goes out required (see the writer).
struct TCamposLocal {
    TGrupoLayout Grupo;
    TCampoLayout CNPJ, CPF, xNome, xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais, fone, email, IE;
};

// The rows of a place from the IDs of its fields, its group's ID and its tag.
consteval TCamposLocal Local(const char (&ids)[16][5], const char* ID, const char* TAG) {
    return {{ID, TAG},
            {ids[0], "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"},
            {ids[1], "CPF", tcEsp, 11, 11, 1, "CPF"},
            {ids[2], "xNome", tcStr, 2, 60, 0, "Razão Social ou Nome"},
            {ids[3], "xLgr", tcStr, 2, 60, 1, "Logradouro"},
            {ids[4], "nro", tcStr, 1, 60, 1, "Número"},
            {ids[5], "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"},
            {ids[6], "xBairro", tcStr, 1, 60, 1, "Bairro"},
            {ids[7], "cMun", tcInt, 1, 7, 1, "Código do Município"},
            {ids[8], "xMun", tcStr, 2, 60, 1, "Nome do Município"},
            {ids[9], "UF", tcStr, 2, 2, 1, "Sigla da UF"},
            {ids[10], "CEP", tcInt, 8, 8, 0, "CEP"},
            {ids[11], "cPais", tcInt, 2, 4, 0, "Código do País"},
            {ids[12], "xPais", tcStr, 2, 60, 0, "Nome do País"},
            {ids[13], "fone", tcStr, 6, 14, 0, "Telefone"},
            {ids[14], "email", tcStr, 1, 60, 0, "Endereço de Email"},
            {ids[15], "IE", tcStr, 2, 14, 0, "Inscrição Estadual"}};
}

inline constexpr char IDsRetirada[16][5] = {"F02", "F02a", "F02b", "F03", "F04", "F05", "F06", "F07",
                                            "F08", "F09",  "F10",  "F11", "F12", "F13", "F14", "F15"};
inline constexpr char IDsEntrega[16][5] = {"G02", "G02a", "G02b", "G03", "G04", "G05", "G06", "G07",
                                           "G08", "G09",  "G10",  "G11", "G12", "G13", "G14", "G15"};
inline constexpr TCamposLocal retirada = Local(IDsRetirada, "F01", "retirada");
inline constexpr TCamposLocal entrega = Local(IDsEntrega, "G01", "entrega");

// Parties allowed to download the XML; the cap alert carries no description.
namespace autXML {
inline constexpr TListaLayout Lista{{"G50", "autXML"}, "", "10"};
inline constexpr TCampoLayout CNPJ{"G51", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout CPF{"G52", "CPF", tcEsp, 11, 11, 1, "CPF"};
}  // namespace autXML

}  // namespace nfe::layout
