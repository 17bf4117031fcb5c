#pragma once

// Field rows of the CT-e issuer and parties (other payer of ide, CT-e OS payer, sender, dispatcher, receiver,
// recipient), shared by the writer, the reader and their tests. Every party follows one shape: CNPJ or CPF,
// IE, names, telephone, an address group of ten fields with consecutive IDs, email; only the IDs differ.

#include "fiscal/cte/pcteCTeCampos.h"

namespace cte::layout {

// The address group of a party: the group and its fields in writing order.
struct TCamposEndereco {
    TGrupoLayout Grupo;
    TCampoLayout xLgr, nro, xCpl, xBairro, cMun, xMun, CEP, UF, cPais, xPais;
};

// A party's own fields. A party without trade name or SUFRAMA registration leaves that row's TAG null.
struct TCamposParte {
    TGrupoLayout Grupo;
    TCampoLayout CNPJ, CPF, IE, xNome, xFant, fone, ISUF;
    TCamposEndereco Endereco;
    TCampoLayout email;
};

namespace detalhe {
constexpr TCampoLayout Ausente{nullptr, nullptr, tcStr, 0, 0, -1, nullptr};
constexpr TCampoLayout CNPJ(const char* id) { return {id, "CNPJ", tcStr, 0, 14, 1, "CNPJ(MF)"}; }
constexpr TCampoLayout CPF(const char* id) { return {id, "CPF", tcStr, 0, 11, 1, "CPF"}; }
// Digits of the registration are optional; "ISENTO" is written as a required value (see the writer).
constexpr TCampoLayout IE(const char* id) { return {id, "IE", tcStr, 0, 14, 0, "Inscrição Estadual"}; }
constexpr TCampoLayout xNome(const char* id) { return {id, "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"}; }
constexpr TCampoLayout xFant(const char* id) { return {id, "xFant", tcStr, 2, 60, 0, "Nome de Fantasia"}; }
constexpr TCampoLayout fone(const char* id) { return {id, "fone", tcStr, 7, 12, 0, "Telefone"}; }
constexpr TCampoLayout email(const char* id) { return {id, "email", tcStr, 1, 60, 0, "Endereço de Email"}; }
// The rows every address shape shares; the street's size is the shape's own.
constexpr TCampoLayout xLgr(const char* id, int16_t max) { return {id, "xLgr", tcStr, 2, max, 1, "Logradouro"}; }
constexpr TCampoLayout nro(const char* id) { return {id, "nro", tcStr, 1, 60, 1, "Número"}; }
constexpr TCampoLayout xCpl(const char* id) { return {id, "xCpl", tcStr, 1, 60, 0, "Complemento (Endereço)"}; }
constexpr TCampoLayout xBairro(const char* id) { return {id, "xBairro", tcStr, 2, 60, 1, "Bairro"}; }
constexpr TCampoLayout cMun(const char* id) { return {id, "cMun", tcInt, 7, 7, 1, "Código do Município"}; }
constexpr TCampoLayout xMun(const char* id) { return {id, "xMun", tcStr, 2, 60, 1, "Nome do Município"}; }
constexpr TCampoLayout CEP(const char* id) { return {id, "CEP", tcInt, 8, 8, 0, "CEP"}; }
constexpr TCampoLayout UF(const char* id) { return {id, "UF", tcStr, 2, 2, 1, "Sigla da UF"}; }
}  // namespace detalhe

// The rows of a party, from the IDs of its fields (the address fields take the ten IDs after the group's).
constexpr TCamposEndereco EnderecoParte(const char* grupoID, const char* grupoTAG, const char* const (&ids)[10]) {
    using namespace detalhe;
    return {{grupoID, grupoTAG},
            xLgr(ids[0], 255),
            nro(ids[1]),
            xCpl(ids[2]),
            xBairro(ids[3]),
            cMun(ids[4]),
            xMun(ids[5]),
            CEP(ids[6]),
            UF(ids[7]),
            {ids[8], "cPais", tcInt, 4, 4, 0, "Código do País"},
            {ids[9], "xPais", tcStr, 2, 60, 0, "Nome do País"}};
}

// Other payer inside ide: toma4 (CT-e) or tomaTerceiro (GTV-e, the same fields under another group tag); its
// payer code comes first.
inline constexpr TGrupoLayout tomaTerceiro{"#037", "tomaTerceiro"};
inline constexpr TCampoLayout toma4_toma{"#038", "toma", tcStr, 1, 1, 1, "Tomador do Serviço"};
inline constexpr TCamposParte toma4{
    {"#037", "toma4"},
    detalhe::CNPJ("#039"),
    detalhe::CPF("#040"),
    detalhe::IE("#041"),
    detalhe::xNome("#042"),
    detalhe::xFant("#043"),
    detalhe::fone("#044"),
    detalhe::Ausente,
    EnderecoParte("#045", "enderToma",
                  {"#046", "#047", "#048", "#049", "#050", "#051", "#052", "#053", "#054", "#055"}),
    detalhe::email("#056")};

// Payer of a CT-e OS.
inline constexpr TCamposParte toma{
    {"#063", "toma"},
    detalhe::CNPJ("#064"),
    detalhe::CPF("#065"),
    detalhe::IE("#067"),
    detalhe::xNome("#068"),
    detalhe::xFant("#069"),
    detalhe::fone("#070"),
    detalhe::Ausente,
    EnderecoParte("#071", "enderToma",
                  {"#072", "#073", "#074", "#075", "#076", "#077", "#078", "#079", "#080", "#081"}),
    detalhe::email("#082")};

inline constexpr TCamposParte rem{
    {"#112", "rem"},
    detalhe::CNPJ("#113"),
    detalhe::CPF("#114"),
    detalhe::IE("#115"),
    detalhe::xNome("#116"),
    detalhe::xFant("#117"),
    detalhe::fone("#118"),
    detalhe::Ausente,
    EnderecoParte("#119", "enderReme",
                  {"#120", "#121", "#122", "#123", "#124", "#125", "#126", "#127", "#128", "#129"}),
    detalhe::email("#130")};

inline constexpr TCamposParte exped{
    {"#142", "exped"},
    detalhe::CNPJ("#143"),
    detalhe::CPF("#144"),
    detalhe::IE("#145"),
    detalhe::xNome("#146"),
    detalhe::Ausente,
    detalhe::fone("#147"),
    detalhe::Ausente,
    EnderecoParte("#148", "enderExped",
                  {"#149", "#150", "#151", "#152", "#153", "#154", "#155", "#156", "#157", "#158"}),
    detalhe::email("#159")};

inline constexpr TCamposParte receb{
    {"#160", "receb"},
    detalhe::CNPJ("#161"),
    detalhe::CPF("#162"),
    detalhe::IE("#163"),
    detalhe::xNome("#164"),
    detalhe::Ausente,
    detalhe::fone("#165"),
    detalhe::Ausente,
    EnderecoParte("#166", "enderReceb",
                  {"#167", "#168", "#169", "#170", "#171", "#172", "#173", "#174", "#175", "#176"}),
    detalhe::email("#177")};

inline constexpr TCamposParte dest{
    {"#178", "dest"},
    detalhe::CNPJ("#179"),
    detalhe::CPF("#180"),
    detalhe::IE("#181"),
    detalhe::xNome("#182"),
    detalhe::Ausente,
    detalhe::fone("#183"),
    {"#184", "ISUF", tcStr, 8, 9, 0, "Inscrição na SUFRAMA"},
    EnderecoParte("#185", "enderDest",
                  {"#186", "#187", "#188", "#189", "#190", "#191", "#192", "#193", "#194", "#195"}),
    detalhe::email("#196")};

inline constexpr const TCamposParte* Partes[] = {&toma4, &toma, &rem, &exped, &receb, &dest};

// The sender's pick-up place and the recipient's delivery place: kept in the model and read back, never written,
// so their rows serve the reader alone and carry no IDs. The document is the CNPJ or the CPF.
struct TCamposLocal {
    TGrupoLayout Grupo;
    TCampoLayout xNome, xLgr, nro, xCpl, xBairro, cMun, xMun, UF;
};

constexpr TCamposLocal Local(const char* grupoTAG) {
    using namespace detalhe;
    return {{"#", grupoTAG}, xNome("#"), xLgr("#", 255), nro("#"), xCpl("#"),
            xBairro("#"),    cMun("#"),  xMun("#"),      UF("#")};
}

inline constexpr TCamposLocal locColeta = Local("locColeta");
inline constexpr TCamposLocal locEnt = Local("locEnt");

// The issuer: its IE is its digits only (required), its address has no country and holds the telephone.
namespace emit {
inline constexpr TGrupoLayout Grupo{"#097", "emit"};
inline constexpr TCampoLayout CNPJ{"#098", "CNPJ", tcEsp, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout IE{"#099", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout IEST{"#100", "IEST", tcStr, 2, 14, 0, "Inscrição Estadual do Substituto tributário"};
inline constexpr TCampoLayout xNome{"#101", "xNome", tcStr, 2, 60, 1, "Razão Social ou Nome"};
inline constexpr TCampoLayout xFant{"#102", "xFant", tcStr, 2, 60, 0, "Nome de Fantasia"};
inline constexpr TCampoLayout CRT{"#", "CRT", tcStr, 1, 1, 0, "Código do Regime Tributário"};
inline constexpr const TCampoLayout* Todos[] = {&CNPJ, &IE, &IEST, &xNome, &xFant, &CRT};
}  // namespace emit

// An address without country that carries the telephone: the issuer's, and the GTV-e's origin and destination.
struct TCamposEnderEmit {
    TGrupoLayout Grupo;
    TCampoLayout xLgr, nro, xCpl, xBairro, cMun, xMun, CEP, UF, fone;
};

// The rows of such an address from the group's ID and the nine field IDs that follow it.
constexpr TCamposEnderEmit EnderEmit(const char* grupoID, const char* grupoTAG, const char* const (&ids)[9]) {
    using namespace detalhe;
    return {{grupoID, grupoTAG}, xLgr(ids[0], 60), nro(ids[1]), xCpl(ids[2]), xBairro(ids[3]),
            cMun(ids[4]),        xMun(ids[5]),     CEP(ids[6]), UF(ids[7]),   fone(ids[8])};
}

inline constexpr const char* enderEmitIDs[9] = {"#103", "#104", "#105", "#106", "#107", "#108", "#109", "#110", "#111"};
inline constexpr TCamposEnderEmit enderEmit = EnderEmit("#102", "enderEmit", enderEmitIDs);

}  // namespace cte::layout
