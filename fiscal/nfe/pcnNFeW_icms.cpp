// The ICMS group of an NF-e item. The issuer's regime picks the CST groups (normal regime and Simples Nacional
// above its revenue limit) or the CSOSN groups (Simples Nacional); the situation picks the inner group. Every
// inner group is a table of steps below, read by one routine: a step is a run of fields (a shared block such as
// ST or FCP, or fields of the group's own) with the layout versions, partition CSTs and values that call it.
#include "fiscal/nfe/pcnNFeW.h"

#include <span>

#include "fiscal/nfe/pcnNFeCampos_icms.h"
#include "fiscal/xml/GeradorLayout.h"

namespace nfe {

namespace {

namespace LIcms = layout::ICMS;

// Writes the ICMS group of one item by walking constexpr tables: a situation leads to a list of
// steps, a step to a run of fields, and a field to a layout row with its amount or text. GerarICMS
// opens the group, picks the list by CST or CSOSN suffix and hands it to TEscritorICMS, which
// holds the version, forcing option and partition flag for that item. Steps are filtered by
// version and CST scope, then by whether their values call them; fields are filtered by version
// and scope again. Table order is document order.
enum class Ocorrencia : uint8_t { Opcional, Obrigatoria, Forcada };  // Forcada: required when the option forces
// How a field's value calls the step it belongs to, in a step written only when called.
enum class Chamada : uint8_t { Nao, Positivo, Preenchido };  // Preenchido: a code or text, or an amount not zero
// Whether a step or field belongs to the partition CSTs (ICMSPart), to the others, or to both.
enum class Alcance : uint8_t { Ambos, Propria, Partilha };
// A step marked Chamado needs at least one field with Chama set, or no item can bring it out.
// ChamadoOuForcado lets the forcing option stand in for such a field.
enum class Presenca : uint8_t { Sempre, Chamado, ChamadoOuForcado };

// Default upper bound of the version ranges. It has to stay above the layout versions in use,
// since Vale tests Versao < Abaixo and would otherwise drop the entries that set no bound.
constexpr double SemLimite = 99;

// These small functions give the text fields one signature, so a table can hold a plain function
// pointer where an amount uses a member pointer.
std::string Origem(const TICMS& i) { return OrigemMercadoriaToStr(i.orig); }
std::string CodigoCST(const TICMS& i) { return CSTIcmsToStr(i.CST); }
std::string CodigoCSOSN(const TICMS& i) { return CSOSNIcmsToStr(i.CSOSN); }
std::string ModBC(const TICMS& i) { return DeterminacaoBaseIcmsToStr(i.modBC); }
std::string ModBCST(const TICMS& i) { return DeterminacaoBaseIcmsSTToStr(i.modBCST); }
std::string MotDesICMS(const TICMS& i) { return MotivoDesoneracaoICMSToStr(i.motDesICMS); }
std::string MotDesICMSST(const TICMS& i) { return MotivoDesoneracaoICMSToStr(i.motDesICMSST); }
std::string UFST(const TICMS& i) { return i.UFST; }

// One field as a group writes it: its row, the item ID and occurrence it has there, where its value comes from
// (an amount of the model or a text made from it), how it calls its step, and the versions and CSTs it is for.
struct TCampoICMS {
    // Not owned. The row must have static storage because the tables are compile-time constants.
    const TCampoLayout* Linha;
    const char* ID;
    Ocorrencia Ocorre;
    // An entry sets either Montante or Texto. The writer tests Montante first and calls Texto when
    // it is null, so an entry with neither would call a null function pointer.
    Currency TICMS::*Montante = nullptr;
    std::string (*Texto)(const TICMS&) = nullptr;
    Chamada Chama = Chamada::Nao;
    double Desde = 0;
    double Abaixo = SemLimite;
    Alcance Para = Alcance::Ambos;

    // Defined before its callers: clang evaluates them at compile time, where a template defined later in the
    // class is not yet there.
    template <class T>
    constexpr TCampoICMS Com(T TCampoICMS::*Membro, T Valor) const {
        // Works on a copy, so a field derived from a shared one, such as pST.ComID("N26.1"),
        // leaves the shared constant as it was and calls can be chained.
        TCampoICMS r = *this;
        r.*Membro = Valor;
        return r;
    }
    constexpr TCampoICMS Chamando(Chamada c = Chamada::Positivo) const { return Com(&TCampoICMS::Chama, c); }
    constexpr TCampoICMS ComID(const char* id) const { return Com(&TCampoICMS::ID, id); }
    constexpr TCampoICMS Ocorrendo(Ocorrencia o) const { return Com(&TCampoICMS::Ocorre, o); }
    constexpr TCampoICMS APartirDe(double v) const { return Com(&TCampoICMS::Desde, v); }
    constexpr TCampoICMS So(Alcance a) const { return Com(&TCampoICMS::Para, a); }
};

constexpr TCampoICMS Valor(const TCampoLayout& Linha, Currency TICMS::*Montante, const char* ID,
                           Ocorrencia O = Ocorrencia::Obrigatoria) {
    // The initialisers are positional and follow the member order of TCampoICMS; a member inserted
    // among the first ones would shift them.
    return {&Linha, ID, O, Montante};
}
constexpr TCampoICMS Texto(const TCampoLayout& Linha, std::string (*Funcao)(const TICMS&), const char* ID,
                           Ocorrencia O = Ocorrencia::Obrigatoria) {
    // The nullptr holds the place of Montante, and that null later marks the field as text.
    return {&Linha, ID, O, nullptr, Funcao};
}

// A run of fields and when it is written.
struct TPassoICMS {
    // A view, not a copy: the array behind it must live as long as the step, which is why the runs
    // are named constants at namespace scope.
    std::span<const TCampoICMS> Campos;
    Presenca Quando = Presenca::Sempre;
    double Desde = 0;
    double Abaixo = SemLimite;
    Alcance Para = Alcance::Ambos;
    bool Opcional = false;  // every field left out when zero or empty

    template <class T>
    constexpr TPassoICMS Com(T TPassoICMS::*Membro, T Valor) const {
        TPassoICMS r = *this;
        r.*Membro = Valor;
        return r;
    }
    constexpr TPassoICMS APartirDe(double v) const { return Com(&TPassoICMS::Desde, v); }
    constexpr TPassoICMS AntesDe(double v) const { return Com(&TPassoICMS::Abaixo, v); }
    constexpr TPassoICMS So(Alcance a) const { return Com(&TPassoICMS::Para, a); }
    constexpr TPassoICMS SeChamado() const { return Com(&TPassoICMS::Quando, Presenca::Chamado); }
    constexpr TPassoICMS Opcionais() const { return Com(&TPassoICMS::Opcional, true); }
};

// Zero means that no occurrence is required, not that the amount is zero.
constexpr auto Zero = Ocorrencia::Opcional;
constexpr auto Forcada = Ocorrencia::Forcada;

// --- Fields, with the ID and occurrence most groups give them ---
constexpr TCampoICMS orig = Texto(LIcms::orig, Origem, "N11");
constexpr TCampoICMS situacaoCST = Texto(LIcms::CST, CodigoCST, "N12");
constexpr TCampoICMS situacaoCSOSN = Texto(LIcms::CSOSN, CodigoCSOSN, "N12a");
constexpr TCampoICMS modBC = Texto(LIcms::modBC, ModBC, "N13");
constexpr TCampoICMS pRedBC = Valor(LIcms::pRedBC, &TICMS::pRedBC, "N14");
// Chamando without an argument lets an amount above zero call the step. In an unconditional step
// such as Base00 the mark has no effect; it counts where the same constant is reused in a called
// step such as Base90.
constexpr TCampoICMS vBC = Valor(LIcms::vBC, &TICMS::vBC, "N15").Chamando();
constexpr TCampoICMS pICMS = Valor(LIcms::pICMS, &TICMS::pICMS, "N16");
constexpr TCampoICMS vICMSOp = Valor(LIcms::vICMSOp, &TICMS::vICMSOp, "N16a");
constexpr TCampoICMS pDif = Valor(LIcms::pDif, &TICMS::pDif, "N16b");
constexpr TCampoICMS vICMSDif = Valor(LIcms::vICMSDif, &TICMS::vICMSDif, "N16c");
constexpr TCampoICMS vICMS = Valor(LIcms::vICMS, &TICMS::vICMS, "N17").Chamando();
constexpr TCampoICMS modBCST = Texto(LIcms::modBCST, ModBCST, "N18");
constexpr TCampoICMS pMVAST = Valor(LIcms::pMVAST, &TICMS::pMVAST, "N19", Zero);
constexpr TCampoICMS pRedBCST = Valor(LIcms::pRedBCST, &TICMS::pRedBCST, "N20", Zero);
constexpr TCampoICMS vBCST = Valor(LIcms::vBCST, &TICMS::vBCST, "N21").Chamando();
constexpr TCampoICMS pICMSST = Valor(LIcms::pICMSST, &TICMS::pICMSST, "N22");
constexpr TCampoICMS vICMSST = Valor(LIcms::vICMSST, &TICMS::vICMSST, "N23").Chamando();
constexpr TCampoICMS vICMSDeson = Valor(LIcms::vICMSDeson, &TICMS::vICMSDeson, "N27a").Chamando();
constexpr TCampoICMS motDesICMS = Texto(LIcms::motDesICMS, MotDesICMS, "N28");
constexpr TCampoICMS vBCSTRet = Valor(LIcms::vBCSTRet, &TICMS::vBCSTRet, "N26").Chamando();
constexpr TCampoICMS pST = Valor(LIcms::pST, &TICMS::pST, "N26a").Chamando().APartirDe(4.0);
constexpr TCampoICMS vICMSSubstituto =
    Valor(LIcms::vICMSSubstituto, &TICMS::vICMSSubstituto, "N26b", Forcada).Chamando().APartirDe(4.0);
constexpr TCampoICMS vICMSSTRet = Valor(LIcms::vICMSSTRet, &TICMS::vICMSSTRet, "N27").Chamando();
constexpr TCampoICMS vBCFCPSTRet = Valor(LIcms::vBCFCPSTRet, &TICMS::vBCFCPSTRet, "N27a").Chamando();
constexpr TCampoICMS pFCPSTRet = Valor(LIcms::pFCPSTRet, &TICMS::pFCPSTRet, "N27b").Chamando();
constexpr TCampoICMS vFCPSTRet = Valor(LIcms::vFCPSTRet, &TICMS::vFCPSTRet, "N27d").Chamando();

// --- Shared blocks ---
constexpr TCampoICMS FCP[] = {
    Valor(LIcms::vBCFCP, &TICMS::vBCFCP, "N17a").Chamando(),
    Valor(LIcms::pFCP, &TICMS::pFCP, "N17b").Chamando(),
    Valor(LIcms::vFCP, &TICMS::vFCP, "N17c").Chamando(),
};
// The groups for CST 10, 30 and 70 and CSOSN 201 and 202 take this run unconditionally; ICMSSN900
// takes it when vBCST or vICMSST is positive.
constexpr TCampoICMS ST[] = {modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST};
// Differs from ST in the layout row of the margin alone; the amount still comes from pMVAST. A
// change to the fields or order of ST has to be repeated here.
constexpr TCampoICMS STMargemDe2[] = {
    modBCST, Valor(LIcms::pMVASTDe2, &TICMS::pMVAST, "N19", Zero), pRedBCST, vBCST, pICMSST, vICMSST};
constexpr TCampoICMS FCPST[] = {
    Valor(LIcms::vBCFCPST, &TICMS::vBCFCPST, "N23a").Chamando(),
    Valor(LIcms::pFCPST, &TICMS::pFCPST, "N23b").Chamando(),
    Valor(LIcms::vFCPST, &TICMS::vFCPST, "N23d").Chamando(),
};
// The amount alone calls the relief, and the reason then goes with it as required. A reason with
// vICMSDeson at 0 leaves out both tags.
constexpr TCampoICMS DESON[] = {vICMSDeson, motDesICMS};
constexpr TCampoICMS STDESON[] = {
    Valor(LIcms::vICMSSTDeson, &TICMS::vICMSSTDeson, "N33a").Chamando(),
    Texto(LIcms::motDesICMSST, MotDesICMSST, "N33b"),
};
constexpr TCampoICMS RET[] = {vBCSTRet, pST, vICMSSubstituto, vICMSSTRet};
constexpr TCampoICMS RETSN500[] = {vBCSTRet, pST.ComID("N26.1"), vICMSSubstituto, vICMSSTRet};
constexpr TCampoICMS FCPSTRET60[] = {vBCFCPSTRet.ComID("N23a"), pFCPSTRet, vFCPSTRet};
constexpr TCampoICMS FCPSTRETSN500[] = {vBCFCPSTRet, pFCPSTRet, vFCPSTRet};
constexpr TCampoICMS EFET[] = {
    Valor(LIcms::pRedBCEfet, &TICMS::pRedBCEfet, "N34").Chamando(),
    Valor(LIcms::vBCEfet, &TICMS::vBCEfet, "N35").Chamando(),
    Valor(LIcms::pICMSEfet, &TICMS::pICMSEfet, "N36").Chamando(),
    Valor(LIcms::vICMSEfet, &TICMS::vICMSEfet, "N37").Chamando(),
};
// With pBCOp at 0 and UFST filled, the pair is still called and both fields are written as
// required.
constexpr TCampoICMS PART[] = {
    Valor(LIcms::pBCOp, &TICMS::pBCOp, "N25").Chamando(Chamada::Preenchido),
    Texto(LIcms::UFST, UFST, "N24").Chamando(Chamada::Preenchido),
};
// Only the rate calls the credit where it is optional.
constexpr TCampoICMS CRED[] = {
    Valor(LIcms::pCredSN, &TICMS::pCredSN, "N29").Chamando(),
    Valor(LIcms::vCredICMSSN, &TICMS::vCredICMSSN, "N30"),
};

constexpr TPassoICMS BlocoFCP = TPassoICMS{FCP}.SeChamado().APartirDe(4.0);
constexpr TPassoICMS BlocoFCPST = TPassoICMS{FCPST}.SeChamado().APartirDe(4.0);
constexpr TPassoICMS BlocoDESON = TPassoICMS{DESON}.SeChamado();
constexpr TPassoICMS BlocoSTDESON = TPassoICMS{STDESON}.SeChamado().APartirDe(4.0);
constexpr TPassoICMS BlocoRET{RET, Presenca::ChamadoOuForcado};
constexpr TPassoICMS BlocoEFET = TPassoICMS{EFET}.SeChamado();
constexpr TPassoICMS BlocoPART = TPassoICMS{PART}.SeChamado().So(Alcance::Partilha);

// --- Fields of the groups' own ---
constexpr TCampoICMS Base00[] = {modBC, vBC, pICMS, vICMS};
// Takes the rate and the amount from FCP by position, so reordering FCP changes this group. The
// base is not in the run and therefore cannot call it.
constexpr TCampoICMS FCP00[] = {FCP[1], FCP[2]};
// The reduction belongs to the partition CSTs here, follows vBC and is optional; in Base20 it is
// required and comes before vBC.
constexpr TCampoICMS Base10[] = {modBC, vBC, Valor(LIcms::pRedBCDe2, &TICMS::pRedBC, "N14", Zero).So(Alcance::Partilha),
                                 pICMS, vICMS};
constexpr TCampoICMS Base20[] = {modBC, pRedBC, vBC, pICMS, vICMS};
// vICMS keeps its calling mark when Ocorrendo changes its occurrence, so this step hangs on vICMS
// > 0 and a reason by itself does not open it.
constexpr TCampoICMS Deson40Anterior[] = {vICMS.Ocorrendo(Zero), Texto(LIcms::motDesICMS1, MotDesICMS, "N28", Zero)};
constexpr TCampoICMS Deson40[] = {vICMSDeson.ComID("N13a"), motDesICMS.ComID("N13b")};
// Kept apart from Base51 so that an empty modBC can be left out while the rest of the base is
// written regardless.
constexpr TCampoICMS ModBC51[] = {modBC.Chamando(Chamada::Preenchido)};
constexpr TCampoICMS Base51[] = {pRedBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS};
constexpr TCampoICMS FCPDif[] = {
    Valor(LIcms::pFCPDif, &TICMS::pFCPDif, "N17d").Chamando(),
    Valor(LIcms::vFCPDif, &TICMS::vFCPDif, "N17e").Chamando(),
    Valor(LIcms::vFCPEfet, &TICMS::vFCPEfet, "N17f", Zero).Chamando(),
};
constexpr TCampoICMS ST60Anterior[] = {vBCST, vICMSST};
// Called by vBC or vICMS alone.
constexpr TCampoICMS Base90[] = {modBC, vBC, pRedBC.Ocorrendo(Zero), pICMS, vICMS};
// The step that uses this run is unconditional. pST is required here under the forcing option
// alone, while RET keeps it required whenever the block is written.
constexpr TCampoICMS RetidoRepasse[] = {
    Valor(LIcms::repasse::vBCSTRet, &TICMS::vBCSTRet, "N26"),
    pST.Ocorrendo(Forcada),
    vICMSSubstituto,
    vICMSSTRet,
};
constexpr TCampoICMS FCPSTRETRepasse[] = {
    Valor(LIcms::repasse::vBCFCPSTRet, &TICMS::vBCFCPSTRet, "N27a", Zero).Chamando(),
    Valor(LIcms::repasse::pFCPSTRet, &TICMS::pFCPSTRet, "N27b", Zero).Chamando(),
    Valor(LIcms::repasse::vFCPSTRet, &TICMS::vFCPSTRet, "N27c", Zero).Chamando(),
};
constexpr TCampoICMS DestinoRepasse[] = {
    Valor(LIcms::vBCSTDest, &TICMS::vBCSTDest, "N31"),
    Valor(LIcms::vICMSSTDest, &TICMS::vICMSSTDest, "N32"),
};

// --- Normal-regime groups ---
constexpr TPassoICMS ICMS00[] = {{Base00}, TPassoICMS{FCP00}.SeChamado().APartirDe(4.0)};
// ICMS10 and the partition from CST 10.
constexpr TPassoICMS ICMS10[] = {{Base10},  BlocoFCP.So(Alcance::Propria),    {ST}, BlocoFCPST,
                                 BlocoPART, BlocoSTDESON.So(Alcance::Propria)};
constexpr TPassoICMS ICMS20[] = {{Base20}, BlocoFCP, BlocoDESON.APartirDe(3.10)};
constexpr TPassoICMS ICMS30[] = {{ST}, BlocoFCPST, BlocoDESON.APartirDe(3.10)};
// The two ranges meet without overlap: layout 3.10 fails AntesDe(3.10) and passes APartirDe(3.10),
// so one form of the relief at most is written.
constexpr TPassoICMS ICMS40[] = {
    TPassoICMS{Deson40Anterior}.SeChamado().AntesDe(3.10),
    TPassoICMS{Deson40}.SeChamado().APartirDe(3.10),
};
constexpr TPassoICMS ICMS51[] = {
    TPassoICMS{ModBC51}.SeChamado(), {Base51}, BlocoFCP, TPassoICMS{FCPDif}.SeChamado().APartirDe(4.0)};
// ST60Anterior shares no version with the steps above it, so its place at the end does not affect
// the order of tags.
constexpr TPassoICMS ICMS60[] = {
    BlocoRET.APartirDe(2.0),
    TPassoICMS{FCPSTRET60}.SeChamado().APartirDe(4.0),
    BlocoEFET.APartirDe(4.0),
    TPassoICMS{ST60Anterior}.AntesDe(2.0),
};
constexpr TPassoICMS ICMS70[] = {{Base20}, BlocoFCP, {ST}, BlocoFCPST, BlocoDESON.APartirDe(3.0), BlocoSTDESON};
// ICMS90 and the partition from CST 90.
constexpr TPassoICMS ICMS90[] = {
    TPassoICMS{Base90}.SeChamado(),
    BlocoFCP.Opcionais().So(Alcance::Propria),
    TPassoICMS{STMargemDe2}.SeChamado(),
    BlocoFCPST.Opcionais(),
    BlocoDESON.APartirDe(3.10).So(Alcance::Propria),
    BlocoPART,
    BlocoSTDESON.So(Alcance::Propria),
};
// The retained tax passed on (CST 41 and 60 of the repasse).
constexpr TPassoICMS ICMSST[] = {{RetidoRepasse}, TPassoICMS{FCPSTRETRepasse}.SeChamado(), {DestinoRepasse}, BlocoEFET};

// --- Simples Nacional groups ---
constexpr TPassoICMS ICMSSN101[] = {{CRED}};
// The credit is unconditional here and in ICMSSN101, so a zero rate still brings both fields.
constexpr TPassoICMS ICMSSN201[] = {{ST}, BlocoFCPST, {CRED}};
constexpr TPassoICMS ICMSSN202[] = {{ST}, BlocoFCPST};
constexpr TPassoICMS ICMSSN500[] = {
    {RETSN500, Presenca::ChamadoOuForcado},
    TPassoICMS{FCPSTRETSN500}.SeChamado().APartirDe(4.0),
    BlocoEFET.APartirDe(4.0),
};
// Each step waits for its own amounts: an item with pCredSN 2 and the other amounts zero gets
// origin, code and credit, with no base or ST tags.
constexpr TPassoICMS ICMSSN900[] = {TPassoICMS{Base90}.SeChamado(), TPassoICMS{ST}.SeChamado(), BlocoFCPST,
                                    TPassoICMS{CRED}.SeChamado()};

// CSTs may share a suffix and steps, as 40, 41 and 50 do under ICMS40, so a row is looked up by
// CST and not by suffix.
struct TGrupoCST {
    TpcnCSTIcms CST;
    const char* Sufixo;
    std::span<const TPassoICMS> Passos;
};
// The groups of ICMS80, ICMS81 and of the situations without a group hold the origin and the code only.
constexpr TGrupoCST GruposCST[] = {
    {cst00, "00", ICMS00},    {cst10, "10", ICMS10},       {cst20, "20", ICMS20},       {cst30, "30", ICMS30},
    {cst40, "40", ICMS40},    {cst41, "40", ICMS40},       {cst50, "40", ICMS40},       {cst51, "51", ICMS51},
    {cst60, "60", ICMS60},    {cst70, "70", ICMS70},       {cst80, "80", {}},           {cst81, "81", {}},
    {cst90, "90", ICMS90},    {cstPart10, "Part", ICMS10}, {cstPart90, "Part", ICMS90}, {cstRep41, "ST", ICMSST},
    {cstRep60, "ST", ICMSST},
};

struct TGrupoCSOSN {
    const char* Sufixo;  // as CSOSNIcmsToGrupoSN gives it
    std::span<const TPassoICMS> Passos;
};
constexpr TGrupoCSOSN GruposCSOSN[] = {
    {"101", ICMSSN101}, {"102", {}}, {"201", ICMSSN201}, {"202", ICMSSN202}, {"500", ICMSSN500}, {"900", ICMSSN900},
};

// The pointer leads into a static table and stays valid. A CST without a row gives nullptr, which
// the callers test.
const TGrupoCST* GrupoDoCST(TpcnCSTIcms CST) {
    for (const TGrupoCST& g : GruposCST)
        if (g.CST == CST) return &g;
    return nullptr;
}

// An unknown suffix and a row without steps, such as 102, both give an empty span, so the caller
// needs no check and writes origin and code alone.
std::span<const TPassoICMS> PassosDoCSOSN(const std::string& Sufixo) {
    for (const TGrupoCSOSN& g : GruposCSOSN)
        if (Sufixo == g.Sufixo) return g.Passos;
    return {};
}

// Writes the steps of one inner group from the item's ICMS.
class TEscritorICMS {
public:
    // Keeps references to the generator and the item's ICMS, so both must outlive the writer.
    TEscritorICMS(TGerador& Gerador, const TICMS& ICMS, double Versao, bool Usar_tcDe4, bool Forcado, bool Partilha)
        : Gerador(Gerador), ICMS(ICMS), Versao(Versao), Usar_tcDe4(Usar_tcDe4), Forcado(Forcado), Partilha(Partilha) {}

    // Testing the fields as well as the step lets one table serve several layouts. For CST 60 at
    // layout 3.10 the retained block can pass, yet pST and vICMSSubstituto drop out of it and
    // vBCSTRet and vICMSSTRet remain.
    void Escrever(std::span<const TPassoICMS> Passos) const {
        for (const TPassoICMS& passo : Passos)
            if (Vale(passo.Desde, passo.Abaixo, passo.Para) && Presente(passo))
                for (const TCampoICMS& campo : passo.Campos)
                    if (Vale(campo.Desde, campo.Abaixo, campo.Para)) Escrever(campo, passo.Opcional);
    }

    // Writes the field without asking Vale or Chama; GerarICMS calls it directly for the origin
    // and the situation code.
    void Escrever(const TCampoICMS& Campo, bool Opcional = false) const {
        // A local copy, so the ID and occurrence of this group can be set without touching the row
        // that other groups share.
        TCampoLayout linha = layout::Percentual(*Campo.Linha, Usar_tcDe4);
        linha.ID = Campo.ID;
        const bool obrigatorio =
            Campo.Ocorre == Ocorrencia::Obrigatoria || (Campo.Ocorre == Ocorrencia::Forcada && Forcado);
        // The step's Opcional outranks the field: pFCP is required in ICMS20, but ICMS90 marks its
        // block Opcionais and the same field gets 0.
        linha.ocorrencias = obrigatorio && !Opcional ? 1 : 0;
        if (Campo.Montante)
            Gerador.wCampo(linha, ICMS.*Campo.Montante);
        else
            Gerador.wCampo(linha, Campo.Texto(ICMS));
    }

private:
    bool Vale(double Desde, double Abaixo, Alcance Para) const {
        // For a scoped entry, scope and item must agree: Propria passes when the Partilha flag is
        // false, Partilha when it is true.
        const bool alcance = Para == Alcance::Ambos || (Para == Alcance::Partilha) == Partilha;
        return Versao >= Desde && Versao < Abaixo && alcance;
    }

    bool Presente(const TPassoICMS& Passo) const {
        if (Passo.Quando == Presenca::Sempre) return true;
        if (Passo.Quando == Presenca::ChamadoOuForcado && Forcado) return true;
        // One caller brings the whole run: with vBCFCP 100 and pFCP and vFCP at 0, the three
        // fields are written. The fields' own version limits are not consulted here, so a field
        // outside the current layout still counts as a caller.
        for (const TCampoICMS& campo : Passo.Campos)
            if (Chama(campo)) return true;
        return false;
    }

    bool Chama(const TCampoICMS& Campo) const {
        if (Campo.Chama == Chamada::Nao) return false;
        // A text calls by not being empty, whether it is marked Positivo or Preenchido.
        if (!Campo.Montante) return !Campo.Texto(ICMS).empty();
        const Currency valor = ICMS.*Campo.Montante;
        // A negative amount calls under Preenchido but not under Positivo.
        return Campo.Chama == Chamada::Positivo ? valor > 0 : valor != 0;
    }

    TGerador& Gerador;
    const TICMS& ICMS;
    const double Versao;
    const bool Usar_tcDe4;
    const bool Forcado;
    const bool Partilha;
};

}  // namespace

void TNFeW::GerarICMS(int Index) {
    const TICMS& icms = NFe.Det[Index].Imposto.ICMS;
    // Taken from the CST under both regimes. It has no effect in the Simples Nacional branch,
    // whose tables scope no step or field with So.
    const bool partilha = icms.CST == cstPart10 || icms.CST == cstPart90;
    const TEscritorICMS escritor(Gerador, icms, VersaoLayout(), Usar_tcDe4, ExigeTagRejeicao938(), partilha);
    Abrir(Gerador, LIcms::Grupo);
    if (NFe.Emit.CRT == crtSimplesNacional) {
        const std::string sufixo = CSOSNIcmsToGrupoSN(icms.CSOSN);
        const std::string grupo = "ICMSSN" + sufixo;
        Gerador.wGrupo(grupo, "N" + CSOSNIcmsToIdLayout(icms.CSOSN));
        escritor.Escrever(orig);
        escritor.Escrever(situacaoCSOSN);
        escritor.Escrever(PassosDoCSOSN(sufixo));
        Gerador.wGrupo("/" + grupo);
    } else {
        const std::string grupo = "ICMS" + SufixoGrupoICMS(icms.CST);
        Gerador.wGrupo(grupo, "N" + CSTIcmsToIdLayout(icms.CST));
        escritor.Escrever(orig);
        escritor.Escrever(situacaoCST);
        // Looked up by the CST itself, so cstRep60 keeps the ICMSST steps below layout 4.00 even
        // though its group is then named ICMS60.
        if (const TGrupoCST* g = GrupoDoCST(icms.CST)) escritor.Escrever(g->Passos);
        Gerador.wGrupo("/" + grupo);
    }
    Fechar(Gerador, LIcms::Grupo);
}

// Before layout 4.00 the repasse of CST 60 was written under the name of ICMS60.
std::string TNFeW::SufixoGrupoICMS(TpcnCSTIcms CST) const {
    // Must come before the lookup, whose row would answer ST: cstRep60 gives ICMS60 at layout 3.10
    // and ICMSST at 4.00.
    if (CST == cstRep60 && VersaoLayout() < 4.0) return "60";
    const TGrupoCST* g = GrupoDoCST(CST);
    return g ? g->Sufixo : "";
}

// Gives the Forcado flag of the writer. Two of the settings depend on the environment in the
// note's own tpAmb, so one configuration can give different tags in production and homologation;
// other values do not force.
bool TNFeW::ExigeTagRejeicao938() const {
    switch (Opcoes.ForcarGerarTagRejeicao938) {
        case fgtSempre:
            return true;
        case fgtSomenteProducao:
            return NFe.Ide.tpAmb == taProducao;
        case fgtSomenteHomologacao:
            return NFe.Ide.tpAmb == taHomologacao;
        default:
            return false;
    }
}

}  // namespace nfe
