// The ICMS sections of the CT-e INI format: one row per section, each with its group and its value keys.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "fiscal/cte/pcteCTeIni.h"

namespace cte::ini {

namespace {

// Each ICMS group is a different struct. Hiding the type behind two functions lets all the
// sections stand in one vector and be walked by the same loop.
struct TSecaoICMS {
    std::function<void(TMemIniFile&, const TICMS&)> Gravar;
    std::function<void(const TMemIniFile&, TICMS&)> Ler;
};

// Written when the group's own CST is one of Escritos; read when its CST is present and not empty, setting the
// tax situation to Situacao, or to the CST read when there is none.
template <class G>
TSecaoICMS SecaoICMS(std::string Nome, G TICMS::*Grupo, const TCampos<G>& Valores, std::vector<TpcnCSTIcms> Escritos,
                     std::optional<TpcnCSTIcms> Situacao = std::nullopt) {
    // CST is put in front of the group's own values here, so the table below lists values only and
    // each G must have a CST member.
    const TCampos<G> Campos =
        Juntar<G>({{Codigo("CST", &G::CST, TPar<TpcnCSTIcms>{CSTIcmsToStr, StrToCSTIcms}, "")}, Valores});
    // Captured by copy: the parameters and Campos end with this call, while the functions live on
    // in the static table.
    return {[=](TMemIniFile& Ini, const TICMS& ICMS) {
                // The test looks at the CST inside the group, not at SituTrib. ICMS45 lists three
                // codes, so a group with cst41 is written under that section name.
                if (std::find(Escritos.begin(), Escritos.end(), (ICMS.*Grupo).CST) != Escritos.end())
                    Gravar(Ini, Nome, ICMS.*Grupo, Campos);
            },
            [=](const TMemIniFile& Ini, TICMS& ICMS) {
                // Without a CST the section is skipped, and neither the group nor SituTrib is
                // touched.
                if (Ini.ReadString(Nome, "CST", "").empty()) return;
                Ler(Ini, Nome, ICMS.*Grupo, Campos);
                // Must come after Ler, because value_or may need the CST just read. For ICMS45
                // with cst51 the situation becomes cst51, while ICMSOutraUF passes a fixed
                // Situacao and gets that whatever its CST.
                ICMS.SituTrib = Situacao.value_or((ICMS.*Grupo).CST);
            }};
}

const std::vector<TSecaoICMS>& SecoesICMS() {
    // Built on the first call and reused afterwards. The order counts when reading: if several
    // sections have a CST, each sets SituTrib in turn and the last one here prevails.
    static const std::vector<TSecaoICMS> Secoes = {
        SecaoICMS("ICMS00", &TICMS::ICMS00,
                  {Decimal("vBC", &TCST00::vBC), Decimal("pICMS", &TCST00::pICMS), Decimal("vICMS", &TCST00::vICMS)},
                  {cst00}),
        SecaoICMS("ICMS20", &TICMS::ICMS20,
                  {Decimal("pRedBC", &TCST20::pRedBC), Decimal("vBC", &TCST20::vBC), Decimal("pICMS", &TCST20::pICMS),
                   Decimal("vICMS", &TCST20::vICMS)},
                  {cst20}),
        SecaoICMS("ICMS45", &TICMS::ICMS45, {}, {cst40, cst41, cst51}),
        SecaoICMS("ICMS60", &TICMS::ICMS60,
                  {Decimal("vBCSTRet", &TCST60::vBCSTRet), Decimal("vICMSSTRet", &TCST60::vICMSSTRet),
                   Decimal("pICMSSTRet", &TCST60::pICMSSTRet), Decimal("vCred", &TCST60::vCred)},
                  {cst60}),
        SecaoICMS("ICMS90", &TICMS::ICMS90,
                  {Decimal("pRedBC", &TCST90::pRedBC), Decimal("vBC", &TCST90::vBC), Decimal("pICMS", &TCST90::pICMS),
                   Decimal("vICMS", &TCST90::vICMS), Decimal("vCred", &TCST90::vCred)},
                  {cst90}),
        SecaoICMS(
            "ICMSOutraUF", &TICMS::ICMSOutraUF,
            {Decimal("pRedBCOutraUF", &TICMSOutraUF::pRedBCOutraUF), Decimal("vBCOutraUF", &TICMSOutraUF::vBCOutraUF),
             Decimal("pICMSOutraUF", &TICMSOutraUF::pICMSOutraUF),
             Decimal("vICMSOutraUF", &TICMSOutraUF::vICMSOutraUF)},
            {cstICMSOutraUF}, cstICMSOutraUF),
    };
    return Secoes;
}

}  // namespace

void GravarICMS(TMemIniFile& Ini, const TICMS& ICMS) {
    for (const auto& Secao : SecoesICMS()) Secao.Gravar(Ini, ICMS);
    // ICMSSN is recognised by indSN and not by a CST, so it does not fit the table. Both the
    // indicator and the tax situation must agree before it is written.
    if (ICMS.ICMSSN.indSN == 1 && ICMS.SituTrib == cstICMSSN) Gravar(Ini, "ICMSSN", ICMS.ICMSSN, CamposICMSSN());
}

void LerICMS(const TMemIniFile& Ini, TICMS& ICMS) {
    for (const auto& Secao : SecoesICMS()) Secao.Ler(Ini, ICMS);
    // Runs after the table, so indSN equal to 1 overrides any SituTrib set there. A missing key
    // counts as 0 and changes nothing.
    if (Ini.ReadInteger("ICMSSN", "indSN", 0) == 1) {
        ICMS.SituTrib = cstICMSSN;
        ICMS.ICMSSN.indSN = 1;
    }
}

}  // namespace cte::ini
