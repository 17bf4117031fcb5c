// The service value (vPrest) and the taxes (imp) of the CT-e writer, for the CT-e and the CT-e OS.
#include <vector>

#include "fiscal/cte/pcteCTeCampos_valores.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The ICMS group of one tax situation: its CST (none for the simplified regime before layout 3.00), then its
// numeric rows in writing order with their values. No group: ICMS is written empty.
struct TLinhaICMS {
    const TCampoLayout* Campo;
    double Valor;
};
struct TGrupoICMS {
    const TGrupoLayout* Grupo = nullptr;
    const TCampoLayout* CST = nullptr;
    std::string CSTTexto;
    std::vector<TLinhaICMS> Linhas;
};

// The situation picks the group; the CST written is the group's own, which may differ from the situation
// (situation 41 with a group holding 40 writes "40").
TGrupoICMS GrupoDaSituacao(const TICMS& icms, bool Layout300) {
    switch (icms.SituTrib) {
        case cst00: {
            namespace L = layout::ICMS00;
            const TCST00& g = icms.ICMS00;
            return {&L::Grupo,
                    &L::CST,
                    CSTIcmsToStr(g.CST),
                    {{&L::vBC, g.vBC}, {&L::pICMS, g.pICMS}, {&L::vICMS, g.vICMS}}};
        }
        case cst20: {
            namespace L = layout::ICMS20;
            const TCST20& g = icms.ICMS20;
            return {&L::Grupo,
                    &L::CST,
                    CSTIcmsToStr(g.CST),
                    {{&L::pRedBC, g.pRedBC}, {&L::vBC, g.vBC}, {&L::pICMS, g.pICMS}, {&L::vICMS, g.vICMS}}};
        }
        case cst40:
        case cst41:
        case cst51:
            return {&layout::ICMS45::Grupo, &layout::ICMS45::CST, CSTIcmsToStr(icms.ICMS45.CST), {}};
        case cst60: {
            namespace L = layout::ICMS60;
            const TCST60& g = icms.ICMS60;
            return {&L::Grupo,
                    &L::CST,
                    CSTIcmsToStr(g.CST),
                    {{&L::vBCSTRet, g.vBCSTRet},
                     {&L::vICMSSTRet, g.vICMSSTRet},
                     {&L::pICMSSTRet, g.pICMSSTRet},
                     {&L::vCred, g.vCred}}};
        }
        case cst90: {
            namespace L = layout::ICMS90;
            const TCST90& g = icms.ICMS90;
            return {&L::Grupo,
                    &L::CST,
                    CSTIcmsToStr(g.CST),
                    {{&L::pRedBC, g.pRedBC},
                     {&L::vBC, g.vBC},
                     {&L::pICMS, g.pICMS},
                     {&L::vICMS, g.vICMS},
                     {&L::vCred, g.vCred}}};
        }
        case cstICMSOutraUF: {
            namespace L = layout::ICMSOutraUF;
            const TICMSOutraUF& g = icms.ICMSOutraUF;
            return {&L::Grupo,
                    &L::CST,
                    CSTIcmsToStr(g.CST),
                    {{&L::pRedBCOutraUF, g.pRedBCOutraUF},
                     {&L::vBCOutraUF, g.vBCOutraUF},
                     {&L::pICMSOutraUF, g.pICMSOutraUF},
                     {&L::vICMSOutraUF, g.vICMSOutraUF}}};
        }
        case cstICMSSN: {
            namespace L = layout::ICMSSN;
            return {&L::Grupo,
                    Layout300 ? &L::CST : nullptr,
                    L::CSTFixo,
                    {{&L::indSN, static_cast<double>(icms.ICMSSN.indSN)}}};
        }
        default:
            return {};
    }
}

}  // namespace

void TCTeW::GerarVPrest() {
    namespace L = layout::vPrest;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vTPrest, CTe.vPrest.vTPrest);
    Gerador.wCampo(L::vRec, CTe.vPrest.vRec);
    GerarComp();
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarComp() {
    namespace L = layout::vPrest;
    for (const auto& item : CTe.vPrest.Comp) {
        // A component without a name or without a value says nothing: left out, with no alert.
        if (!Preenchido(item.xNome) || item.vComp == 0) continue;
        Abrir(Gerador, L::Comp);
        Gerador.wCampo(L::xNome, item.xNome);
        Gerador.wCampo(L::vComp, item.vComp);
        Fechar(Gerador, L::Comp);
    }
}

void TCTeW::GerarImp() {
    namespace L = layout::imp;
    const TImp& imp = CTe.imp;
    Abrir(Gerador, L::Grupo);
    GerarICMS();
    Gerador.wCampo(L::vTotTrib, imp.vTotTrib);
    Gerador.wCampo(L::infAdFisco, imp.infAdFisco);
    GerarICMSUFFim();
    if (Versao() >= 3.0 && CTe.ide.modelo == 67) GerarInfTribFed();
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarICMS() {
    const TGrupoICMS grupo = GrupoDaSituacao(CTe.imp.ICMS, Versao() >= 3.0);
    Abrir(Gerador, layout::imp::ICMS);
    if (grupo.Grupo) {
        Gerador.wGrupo(grupo.Grupo->TAG, grupo.Grupo->ID);
        if (grupo.CST) Gerador.wCampo(*grupo.CST, grupo.CSTTexto);
        for (const TLinhaICMS& linha : grupo.Linhas) Gerador.wCampo(*linha.Campo, linha.Valor);
        Fechar(Gerador, *grupo.Grupo);
    }
    Fechar(Gerador, layout::imp::ICMS);
}

void TCTeW::GerarICMSUFFim() {
    namespace L = layout::ICMSUFFim;
    const TICMSUFFim& u = CTe.imp.ICMSUFFim;
    // The interstate rate alone does not call for the group.
    const bool comValores = u.vBCUFFim != 0 || u.pFCPUFFim != 0 || u.pICMSUFFim != 0 || u.vFCPUFFim != 0 ||
                            u.vICMSUFFim != 0 || u.vICMSUFIni != 0;
    const bool interestadualNaoContribuinte = CTe.ide.UFIni != CTe.ide.UFFim && CTe.ide.indIEToma == inNaoContribuinte;
    if (!comValores && !interestadualNaoContribuinte) return;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBCUFFim, u.vBCUFFim);
    Gerador.wCampo(L::pFCPUFFim, u.pFCPUFFim);
    Gerador.wCampo(L::pICMSUFFim, u.pICMSUFFim);
    Gerador.wCampo(L::pICMSInter, u.pICMSInter);
    Gerador.wCampo(L::vFCPUFFim, u.vFCPUFFim);
    Gerador.wCampo(L::vICMSUFFim, u.vICMSUFFim);
    Gerador.wCampo(L::vICMSUFIni, u.vICMSUFIni);
    Fechar(Gerador, L::Grupo);
}

bool TCTeW::INSSObrigatorio() const {
    // A Brazilian payer identified by CPF never owes INSS here; a company or a foreign payer does for
    // passenger and excess-baggage services.
    const std::string documento = SomenteDigitos(Trim(CTe.toma.CNPJCPF));
    if (documento.size() != 14 && CTe.toma.enderToma.cPais == CodigoPaisBrasil) return false;
    return CTe.ide.tpServ == tsTranspPessoas || CTe.ide.tpServ == tsExcessoBagagem;
}

void TCTeW::GerarInfTribFed() {
    namespace L = layout::infTribFed;
    const TinfTribFed& f = CTe.imp.infTribFed;
    const bool inss = INSSObrigatorio();
    if (!(f.vPIS > 0 || f.vCOFINS > 0 || f.vIR > 0 || f.vINSS > 0 || f.vCSLL > 0 || inss)) return;

    TCampoLayout vINSS = L::vINSS;
    vINSS.ocorrencias = inss ? 1 : 0;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vPIS, f.vPIS);
    Gerador.wCampo(L::vCOFINS, f.vCOFINS);
    Gerador.wCampo(L::vIR, f.vIR);
    Gerador.wCampo(vINSS, f.vINSS);
    Gerador.wCampo(L::vCSLL, f.vCSLL);
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
