// The complement group compl of the CT-e writer: flow, delivery schedule and the observation lists.
#include "fiscal/cte/pcteCTeW.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

bool Preenchido(const std::string& Texto) { return !Trim(Texto).empty(); }

bool FluxoPresente(const TFluxo& fluxo) {
    return Preenchido(fluxo.xOrig) || Preenchido(fluxo.xDest) || Preenchido(fluxo.xRota) || fluxo.pass.Count() > 0;
}

bool EntregaInformada(const TEntrega& entrega) {
    return entrega.TipoData != tdNaoInformado && entrega.TipoHora != thNaoInformado;
}

// The layout's hh:mm:ss, fixed: a process's regional time format must not change the document.
std::string Hora(TDateTime Valor) { return FormatDateTime("hh:nn:ss", Valor); }

// The observation's field name goes into an attribute: escaped like any written text, accents kept.
std::string AtributoXCampo(const std::string& xCampo) {
    return "xCampo=\"" + PrepararTextoXML(false, xCampo, false, false) + "\"";
}

}  // namespace

void TCTeW::GerarCompl() {
    namespace L = layout::compl_;
    const TCompl& c = CTe.compl_;
    const int32_t modelo = CTe.ide.modelo;

    bool presente = Preenchido(c.xCaracAd) || Preenchido(c.xCaracSer) || Preenchido(c.xEmi) || Preenchido(c.xObs) ||
                    c.ObsCont.Count() > 0 || c.ObsFisco.Count() > 0;
    if (modelo != 64) presente = presente || FluxoPresente(c.fluxo);
    if (Modelo57())
        presente = presente || EntregaInformada(c.Entrega) || Preenchido(c.origCalc) || Preenchido(c.destCalc);
    if (!presente) return;

    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    Gerador.wCampo(L::xCaracAd, c.xCaracAd);
    Gerador.wCampo(L::xCaracSer, c.xCaracSer);
    Gerador.wCampo(L::xEmi, c.xEmi);
    if (modelo != 64) GerarFluxo();
    if (Modelo57()) {
        if (EntregaInformada(c.Entrega)) GerarEntrega();
        Gerador.wCampo(L::origCalc, c.origCalc);
        Gerador.wCampo(L::destCalc, c.destCalc);
    }
    Gerador.wCampo(L::xObs, c.xObs);
    GerarObsCont();
    GerarObsFisco();
    Gerador.wGrupo(std::string("/") + L::Grupo.TAG);
}

void TCTeW::GerarFluxo() {
    namespace L = layout::fluxo;
    const TFluxo& fluxo = CTe.compl_.fluxo;
    if (!FluxoPresente(fluxo)) return;

    Gerador.wGrupo(L::Grupo.TAG, L::Grupo.ID);
    Gerador.wCampo(L::xOrig, fluxo.xOrig);
    for (const auto& item : fluxo.pass) {
        Gerador.wGrupo(L::pass.TAG, L::pass.ID);
        Gerador.wCampo(L::xPass, item.xPass);
        Gerador.wGrupo(std::string("/") + L::pass.TAG);
    }
    wMaximo(L::pass.ID, L::pass.TAG, L::passDescricao, fluxo.pass.Count(), L::passMaximo);
    Gerador.wCampo(L::xDest, fluxo.xDest);
    Gerador.wCampo(L::xRota, fluxo.xRota);
    Gerador.wGrupo(std::string("/") + L::Grupo.TAG);
}

void TCTeW::GerarEntrega() {
    namespace L = layout::Entrega;
    const TEntrega& e = CTe.compl_.Entrega;
    auto abrir = [this](const layout::TGrupoLayout& g) { Gerador.wGrupo(g.TAG, g.ID); };
    auto fechar = [this](const layout::TGrupoLayout& g) { Gerador.wGrupo(std::string("/") + g.TAG); };

    abrir(L::Grupo);
    switch (e.TipoData) {
        case tdSemData:
            abrir(L::semData);
            Gerador.wCampo(L::semData_tpPer, TipoDataPeriodoCTeToStr(e.semData.tpPer));
            fechar(L::semData);
            break;
        case tdNaData:
        case tdAteData:
        case tdApartirData:
            abrir(L::comData);
            Gerador.wCampo(L::comData_tpPer, TipoDataPeriodoCTeToStr(e.comData.tpPer));
            Gerador.wCampo(L::dProg, e.comData.dProg);
            fechar(L::comData);
            break;
        case tdNoPeriodo:
            abrir(L::noPeriodo);
            Gerador.wCampo(L::noPeriodo_tpPer, TipoDataPeriodoCTeToStr(e.noPeriodo.tpPer));
            Gerador.wCampo(L::dIni, e.noPeriodo.dIni);
            Gerador.wCampo(L::dFim, e.noPeriodo.dFim);
            fechar(L::noPeriodo);
            break;
        case tdNaoInformado:
            break;
    }
    switch (e.TipoHora) {
        case thSemHorario:
            abrir(L::semHora);
            Gerador.wCampo(L::semHora_tpHor, TipoHorarioIntervaloCTeToStr(e.semHora.tpHor));
            fechar(L::semHora);
            break;
        case thNoHorario:
        case thAteHorario:
        case thApartirHorario:
            abrir(L::comHora);
            Gerador.wCampo(L::comHora_tpHor, TipoHorarioIntervaloCTeToStr(e.comHora.tpHor));
            Gerador.wCampo(L::hProg, Hora(e.comHora.hProg));
            fechar(L::comHora);
            break;
        case thNoIntervalo:
            abrir(L::noInter);
            Gerador.wCampo(L::noInter_tpHor, TipoHorarioIntervaloCTeToStr(e.noInter.tpHor));
            Gerador.wCampo(L::hIni, Hora(e.noInter.hIni));
            Gerador.wCampo(L::hFim, Hora(e.noInter.hFim));
            fechar(L::noInter);
            break;
        case thNaoInformado:
            break;
    }
    fechar(L::Grupo);
}

void TCTeW::GerarObsCont() {
    namespace L = layout::ObsCont;
    const TObsContCollection& lista = CTe.compl_.ObsCont;
    for (const auto& item : lista) {
        Gerador.wGrupo(std::string(L::Grupo.TAG) + " " + AtributoXCampo(item.xCampo), L::Grupo.ID);
        Gerador.wCampo(L::xTexto, item.xTexto);
        Gerador.wGrupo(std::string("/") + L::Grupo.TAG);
    }
    wMaximo(L::ListaID, L::Grupo.TAG, L::xTexto.Descricao, lista.Count(), L::Maximo);
}

void TCTeW::GerarObsFisco() {
    namespace L = layout::ObsFisco;
    const TObsContCollection& lista = CTe.compl_.ObsFisco;
    for (const auto& item : lista) {
        Gerador.wGrupo(std::string(L::Grupo.TAG) + " " + AtributoXCampo(item.xCampo), L::Grupo.ID);
        Gerador.wCampo(L::xTexto, item.xTexto);
        Gerador.wGrupo(std::string("/") + L::Grupo.TAG);
    }
    wMaximo(L::ListaID, L::Grupo.TAG, L::xTexto.Descricao, lista.Count(), L::Maximo);
}

}  // namespace cte
